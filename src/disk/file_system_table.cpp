#include "disk/file_system_table.h"

#include <algorithm>
#include <bit>

#include "core/bytes.h"
#include "core/text.h"
#include "core/ui_text.h"
#include "disk/decb/decb_doubts.h"
#include "disk/decb/decb_layout.h"
#include "disk/decb/decb_sides.h"
#include "disk/geometry.h"
#include "disk/delete_entry.h"
#include "disk/dragondos/dragon_allocator.h"
#include "disk/dragondos/dragondos_bitmap_check.h"
#include "disk/dragondos/dragondos_layout.h"
#include "disk/os9/os9_names.h"
#include "disk/os9/os9_tree.h"
#include "disk/put_steps.h"
#include "disk/readers.h"
#include "disk/writer_messages.h"

namespace brindle {

namespace {

constexpr std::int64_t kSector = kSectorSize;

std::int64_t WholeSectors(std::int64_t bytes) { return (bytes + kSector - 1) / kSector; }

std::int64_t ExtentSectors(const Extents& extents) {
  std::int64_t n = 0;
  for (const Extent& x : extents) n += x.Count;
  return n;
}

// ---- DECB -----------------------------------------------------------------

std::string DecbImageRefusal(const Session& s) {
  if (s.Disk.DiskData.size() < decb::kDirectoryEnd)
    return std::string(Tr(s.Language,
                          "The image ends inside its granule table or directory: it can be read "
                          "but not changed.",
                          "La imagen termina dentro de su tabla de granulos o de su directorio: "
                          "se puede leer pero no modificar."));
  return {};
}

Extents DecbRecordExtents(const DirEntry& e) { return DecbChainExtents(e.Chain); }

// On a two-sided image, track t of the file system is side 0 of the image's
// track t: the image's sectors 36t + 0 to 17.
Extents DecbPlaceInImage(const Session& s, Extents extents) {
  if (!decb::HoldsTwoSides(s)) return extents;
  constexpr std::int64_t kSide = decb::kSectorsPerTrack;
  Extents placed;
  for (const Extent& x : extents) {
    std::int64_t lsn = x.FirstLsn;
    std::int64_t left = x.Count;
    while (left > 0 && lsn >= 0) {
      const std::int64_t n = std::min(left, kSide - lsn % kSide);
      placed.push_back({decb::ImageLsnOfFirstSide(lsn), n});
      lsn += n;
      left -= n;
    }
  }
  return placed;
}

std::string DecbAllocationText(const DirEntry& e) {
  std::string out;
  for (unsigned char g : e.Chain) out += std::to_string(g) + " ";
  return out;
}

// The entry's first 16 bytes go into the image at once.
void DecbEdited(Session& s, int index) {
  DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  e.FullName = TrimRight(e.Name) + "." + TrimRight(e.Ext);
  if (index >= decb::kMaxEntries) return;
  const Bytes entry = BuildDecbEntry(e);
  const std::size_t at = decb::EntryOffset(index);
  if (at + entry.size() <= s.Disk.DiskData.size()) s.Disk.DiskData.edit().replace(at, entry.size(), entry);
}

constexpr PutOperations kDecbPut = {
    .NamePad = ' ',
    .BlankFirstByteMarksEntry = true,
    .DirectoryRecords = decb::kMaxEntries,
    .CheckSpace = CheckDecbSpace,
    .Write = WriteDecbFile,
    .AllocUnits = [](const PutPlan& plan) { return plan.Units; },
};

// ---- DragonDOS ------------------------------------------------------------

std::string DragonImageRefusal(const Session& s) {
  const int spt = s.Disk.SectorsPerTrack;
  if (spt != dragondos::kSectorsPerTrack && spt != dragondos::kDoubleSidedSectorsPerTrack)
    return std::string(Tr(s.Language,
                          "This DragonDOS disk does not have 18 or 36 sectors per track: it "
                          "can be read but not changed.",
                          "Este disco DragonDOS no tiene 18 ni 36 sectores por track: se "
                          "puede leer pero no modificar."));
  // The directory ends at LSN 377 on a single-sided disk, 737 on a
  // double-sided one.
  if (s.Disk.DiskData.size() <
      dragondos::SectorOffset(dragondos::DirectoryLsn(spt) + dragondos::kDirectorySectors))
    return std::string(Tr(s.Language,
                          "The image ends inside its allocation bitmap or directory: it can be "
                          "read but not changed.",
                          "La imagen termina dentro de su mapa de bits o de su directorio: se "
                          "puede leer pero no modificar."));
  return {};
}

Extents DragonRecordExtents(const DirEntry& e) { return DragonChainExtents(e.Chain); }

// Each extent as "LSN(count)"; a bar after the main entry's four extents and
// after each continuation's seven.
std::string DragonAllocationText(const DirEntry& e) {
  std::string out;
  std::size_t k = 0;
  for (const Extent& x : DragonChainExtents(e.Chain)) {
    if (k > 2 && (k - 4) % 6 == 0) out += "| ";
    out += std::to_string(static_cast<std::int16_t>(x.FirstLsn)) + "(" + std::to_string(x.Count) +
           ") ";
    ++k;
  }
  return out;
}

std::string DragonAttributeText(const DirEntry& e) {
  return (e.Flags & dragondos::kFlagProtected) ? "P " : "";
}

std::optional<AllocationBitmap> DragonAllocationMap(const Session& s) {
  return AllocationBitmap(s.Disk.AllocMap, BitOrder::LeastSignificantFirst, SetBitMeans::Free);
}

std::string DragonEditRefusal(const Session& s, int index) {
  const DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  if (e.Flags & dragondos::kFlagContinuation)
    return std::string(Tr(s.Language, "This is a continuation entry of \"",
                          "Esta es una entrada de continuaci\xF3n de \"")) +
           e.FullName +
           std::string(Tr(s.Language, "\": edit the file it belongs to.",
                          "\": modifique el fichero al que pertenece."));
  return {};
}

// Fields as the reader fills them (padded with spaces); the continuation
// records of the file follow its name. The entries are written by the commit.
void DragonEdited(Session& s, int index) {
  DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  for (std::string* field : {&e.Name, &e.Ext})
    for (char& c : *field)
      if (c == '\0') c = ' ';
  e.Name.resize(dragondos::kNameLength, ' ');
  e.Ext.resize(dragondos::kExtLength, ' ');
  e.FullName = TrimRight(e.Name) + "." + TrimRight(e.Ext);
  e.FileType = e.Ext == "BAS" ? 0 : 2;
  for (int j : DragonContinuationRecords(s, index)) {
    DirEntry& c = s.DirEntries[static_cast<std::size_t>(j)];
    c.Name = e.Name;
    c.Ext = e.Ext;
    c.FullName = e.FullName;
    c.FileType = e.FileType;
  }
  s.Disk.RecordsChanged = true;
}

constexpr PutOperations kDragonPut = {
    .NamePad = '\0',
    .DirectoryRecords = dragondos::kMaxEntries,
    .CheckSpace = CheckDragonSpace,
    .PlanRecords = PlanDragonContinuations,
    .Write = [](Session& s, const PutPlan& plan, const Bytes&) { return WriteDragonFile(s, plan); },
    // Groups of nine sectors, as the reader counts them.
    .AllocUnits = [](const PutPlan& plan) { return (plan.NeededBytes / kSector + 8) / 9; },
    .KeptFlags = dragondos::kFlagProtected,
};

// ---- OS-9 -----------------------------------------------------------------

std::string Os9ImageRefusal(const Session& s) {
  // LSN 0, then the allocation map of DD.MAP bytes from LSN 1 on.
  const std::size_t mapBytes = BigEndian16(s.Disk.DiskData, 4);
  if (s.Disk.DiskData.size() < kSector + mapBytes)
    return std::string(Tr(s.Language,
                          "The image ends inside its identification sector or allocation map: "
                          "it can be read but not changed.",
                          "La imagen termina dentro de su sector de identificaci\xF3n o de su "
                          "mapa de asignaci\xF3n: se puede leer pero no modificar."));
  return {};
}

// The descriptor (Start) when the record has one, then its segments.
Extents Os9RecordExtents(const DirEntry& e) {
  Extents out;
  if (!e.Descriptor.empty()) out.push_back({e.Start, 1});
  for (const Extent& x : Os9ChainExtents(e.Chain)) out.push_back(x);
  return out;
}

// The first segment's first sector; a file without segments has only its
// descriptor.
std::optional<std::int64_t> Os9FirstDataSector(const DirEntry& e) {
  const Extents segments = Os9ChainExtents(e.Chain);
  if (!segments.empty()) return segments.front().FirstLsn;
  if (!e.Descriptor.empty()) return e.Start;
  return std::nullopt;
}

// Each segment as "LSN(count)", the first as "LSN(1+count)".
std::string Os9AllocationText(const DirEntry& e) {
  std::string out;
  bool first = true;
  for (const Extent& x : Os9ChainExtents(e.Chain)) {
    out += std::to_string(x.FirstLsn) + (first ? "(1+" : "(") + std::to_string(x.Count) + ") ";
    first = false;
  }
  return out;
}

std::string Os9AttributeText(const DirEntry& e) {
  static const char kLetters[] = "rweRWESD";
  std::string out;
  for (int j = 0; j < 8; ++j) out += (e.Attributes >> j) & 1 ? kLetters[j] : ' ';
  return out;
}

// Only entries of a directory have a name the commit writes: the root, the
// identification and boot records and the "." entries have none of their own.
std::string Os9EditRefusal(const Session& s, int index) {
  const DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  if (e.Descriptor.empty() || e.Depth == 0 || e.Name == "BOOTDECB" || e.Name == "." ||
      e.Name == "..")
    return "\"" + e.FullName +
           std::string(Tr(s.Language,
                          "\" is part of the structure of this OS-9 disk and cannot be renamed.",
                          "\" es parte de la estructura de este disco OS-9 y no se puede "
                          "renombrar."));
  return {};
}

// A name OS-9 can read back as written: no byte with bit 7 (it would end
// the name), no space, control character or "/" (a path's separator), not
// "." or ".." (every directory's own entries), and no name another live
// entry of the same directory holds (OS-9 compares names without regard to
// case).
std::string Os9NameRefusal(const Session& s, int index, std::string_view name) {
  const LanguageState& l = s.Language;
  const bool unreadable = std::any_of(name.begin(), name.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b <= 0x20 || b >= 0x7F || c == '/';
  });
  if (unreadable || name == "." || name == "..")
    return std::string(Tr(l,
                          "An OS-9 name is made of letters, digits and signs such as . _ $, "
                          "without spaces, \"/\" or accented letters, and is not \".\" or \"..\".",
                          "Un nombre OS-9 se compone de letras, d\xEDgitos y signos como . _ $, "
                          "sin espacios, \"/\" ni letras acentuadas, y no es \".\" ni \"..\"."));
  const int parent = ParentRecord(s, index);
  if (parent < 0) return {};
  const std::string wanted = UpperAscii(name);
  bool taken = false;
  ForEachChild(s, parent, [&](int i) {
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    taken = taken || (i != index && !e.deleted() && UpperAscii(e.Name) == wanted);
  });
  if (!taken) return {};
  return "\"" + std::string(name) +
         std::string(Tr(l, "\" already exists in this directory: choose another name.",
                        "\" ya existe en este directorio: elija otro nombre."));
}

// The whole name is the Name; the extension is its end after the last ".".
void Os9Edited(Session& s, int index) {
  DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  const std::size_t dot = e.Name.rfind('.');
  e.Ext = dot == std::string::npos ? std::string() : e.Name.substr(dot + 1);
  e.FullName = e.Name + "." + e.Ext;
  s.Disk.RecordsChanged = true;
}

std::optional<AllocationBitmap> Os9AllocationMap(const Session& s) {
  return AllocationBitmap(s.Disk.AllocMap, BitOrder::MostSignificantFirst, SetBitMeans::Used,
                          s.Disk.SectorsPerCluster);
}

// Each clear bit frees its cluster, counted only as far as the volume
// reaches: a map longer than the volume has bits for no sectors, and one
// shorter leaves the sectors past its end without a bit, and so not free.
// Never more than the data sectors, so that the used count stays >= 0.
std::int64_t Os9FreeSectors(const Session& s) {
  const Bytes& map = s.Disk.AllocMap;
  const std::int64_t perBit = std::max(1, s.Disk.SectorsPerCluster);
  const std::int64_t total = std::max<std::int64_t>(s.Disk.TotalSectors, 0);
  const std::int64_t bits =
      std::min(static_cast<std::int64_t>(map.size()) * 8, (total + perBit - 1) / perBit);
  std::int64_t clear = 0;
  for (std::int64_t byte = 0; byte < bits / 8; ++byte)
    clear += 8 - std::popcount(static_cast<std::uint8_t>(map[static_cast<std::size_t>(byte)]));
  for (std::int64_t bit = bits / 8 * 8; bit < bits; ++bit)
    if ((static_cast<std::uint8_t>(map[static_cast<std::size_t>(bit / 8)]) &
         AllocationBitmap::Mask(BitOrder::MostSignificantFirst, bit)) == 0)
      ++clear;
  std::int64_t free = clear * perBit;
  // The last cluster may reach past the volume's end.
  const std::int64_t lastBit = bits - 1;
  if (bits > 0 && (bits * perBit) > total &&
      (static_cast<std::uint8_t>(map[static_cast<std::size_t>(lastBit / 8)]) &
       AllocationBitmap::Mask(BitOrder::MostSignificantFirst, lastBit)) == 0)
    free -= bits * perBit - total;
  return std::min(free, std::max<std::int64_t>(s.Disk.DataSectors, 0));
}

// ---- FLEX -----------------------------------------------------------------

std::string FlexImageRefusal(const Session& s) {
  return std::string(Tr(s.Language, "FLEX images are read-only: nothing can be changed in them.",
                        "Las im\xE1genes FLEX son solo de lectura: no se puede modificar nada en "
                        "ellas."));
}

std::string FlexAttributeText(const DirEntry& e) {
  static const char kLetters[] = "MCRDW";
  std::string out;
  for (int j = 3; j <= 7; ++j)
    if ((e.Attributes >> j) & 1) out += kLetters[j - 3];
  return out;
}

// ---- the table ------------------------------------------------------------

std::int64_t SectorsField(const DirEntry& e) { return e.Sectors; }
std::int64_t AllocUnitBytes(const DirEntry& e) { return e.AllocUnits * kSector; }
std::string NoText(const DirEntry&) { return {}; }

const FileSystemOps kTable[] = {
    {
        .Code = kDecb,
        .Name = "DECB",
        .TitleName = "CoCo",
        .CocoBasic = true,
        .Read = ReadDecb,
        .GeometryFromContainer = true,
        .ReadingDoubts = DecbReadingDoubts,
        .ImageRefusal = DecbImageRefusal,
        .PutRefusal = WriteRefusalReason,
        .Commit = CommitDecb,
        .Delete = [](Session& s, int index, const DirEntry&) { DeleteDecbFile(s, index); },
        .CountedSectors = SectorsField,
        .Put = &kDecbPut,
        .RecordExtents = DecbRecordExtents,
        .PlaceInImage = DecbPlaceInImage,
        .UsedBytes =
            [](const DirEntry& e) { return ExtentSectors(DecbRecordExtents(e)) * kSector; },
        .AllocationText = DecbAllocationText,
        .AttributeText = NoText,
        .NameWidth = 8,
        .ExtWidth = 3,
        .KeepsTypeAndFormat = true,
        .Edited = DecbEdited,
    },
    {
        .Code = kDragonDos,
        .Name = "DragonDOS",
        .TitleName = "Dragon",
        .Read = ReadDragonDos,
        .ImageRefusal = DragonImageRefusal,
        .PutRefusal = WriteRefusalReason,
        .RecordRefusal = DragonDeleteRefusal,
        .Commit = CommitDragonDos,
        .Delete = [](Session& s, int index,
                     const DirEntry& before) { DeleteDragonFile(s, index, before.Flags); },
        .CountedSectors = SectorsField,
        .Put = &kDragonPut,
        .RecordExtents = DragonRecordExtents,
        .AllocationMap = DragonAllocationMap,
        .CheckAllocation = dragondos::CheckBitmapAgainstRecords,
        .UsedBytes = [](const DirEntry& e) { return WholeSectors(e.Size) * kSector; },
        .AllocationText = DragonAllocationText,
        .AttributeText = DragonAttributeText,
        .ShowsProtection = true,
        .NameWidth = dragondos::kNameLength,
        .ExtWidth = dragondos::kExtLength,
        .EditRecordRefusal = DragonEditRefusal,
        .Edited = DragonEdited,
    },
    {
        .Code = kOs9,
        .Name = "OS-9",
        .TitleName = "OS9/NitrOS9",
        .Read = AnalyseOs9Volume,
        .ReaderEndsOnLastRecord = true,
        .ImageRefusal = Os9ImageRefusal,
        .PutRefusal =
            [](const Session& s) {
              return std::string(Tr(s.Language,
                                    "Putting files into OS-9 images is not supported: the image "
                                    "was not changed.",
                                    "No se pueden poner archivos en im\xE1genes OS-9: la imagen "
                                    "no se modific\xF3."));
            },
        .RecordRefusal = Os9DeleteRefusal,
        .Commit = CommitOs9,
        .Delete = [](Session& s, int index,
                     const DirEntry& before) { DeleteOs9File(s, index, before.Start); },
        // Counted by size, as the reader counts them.
        .CountedSectors = [](const DirEntry& e) { return WholeSectors(e.Size); },
        .RecordExtents = Os9RecordExtents,
        .FirstDataSector = Os9FirstDataSector,
        .AllocationMap = Os9AllocationMap,
        .MapFreeSectors = Os9FreeSectors,
        // What the file takes from the volume: its descriptor and the
        // sectors its segments list, as the allocation map counts them.
        .UsedBytes =
            [](const DirEntry& e) { return ExtentSectors(Os9RecordExtents(e)) * kSector; },
        .AllocationText = Os9AllocationText,
        .AttributeText = Os9AttributeText,
        .HasDirectories = true,
        .DotEntriesAreLinks = true,
        .NameWidth = static_cast<int>(kOs9EntryNameWidth),
        .EditRecordRefusal = Os9EditRefusal,
        .NameRefusal = Os9NameRefusal,
        .Edited = Os9Edited,
    },
    {
        .Code = kFlex,
        .Name = "FLEX",
        .TitleName = "FLEX/UniFlex",
        .Read = ReadFlex,
        .ImageRefusal = FlexImageRefusal,
        .PutRefusal = WriteRefusalReason,
        .KeptAsRead = "FLEX images are written back unchanged.",
        .KeptAsReadSpanish = "Las im\xE1genes FLEX se graban sin cambios.",
        .CountedSectors = SectorsField,
        .UsedBytes = AllocUnitBytes,
        .AllocationText = NoText,
        .AttributeText = FlexAttributeText,
    },
};

const FileSystemOps kNoFileSystem = {
    .ImageRefusal =
        [](const Session& s) {
          return std::string(
              Tr(s.Language, "No disk image is open.", "No hay ninguna imagen de disco abierta."));
        },
    .PutRefusal = WriteRefusalReason,
    .CountedSectors = SectorsField,
    .UsedBytes = AllocUnitBytes,
    .AllocationText = NoText,
    .AttributeText = NoText,
};

}  // namespace

const FileSystemOps& FileSystemOpsFor(int code) {
  for (const FileSystemOps& ops : kTable)
    if (ops.Code == code) return ops;
  return kNoFileSystem;
}

std::int64_t FreeSectors(const Session& s) {
  const FileSystemOps& fs = FileSystemOf(s);
  if (fs.MapFreeSectors) return fs.MapFreeSectors(s);
  return s.Disk.DataSectors - s.Disk.UsedSectors;
}

Extents RecordExtents(const Session& s, int index) {
  const FileSystemOps& fs = FileSystemOf(s);
  if (index < 0 || index >= s.Disk.EntryCount || index >= kMaxDirEntries || !fs.RecordExtents)
    return {};
  Extents extents = fs.RecordExtents(s.DirEntries[static_cast<std::size_t>(index)]);
  return fs.PlaceInImage ? fs.PlaceInImage(s, std::move(extents)) : extents;
}

std::optional<std::int64_t> FirstShownSector(const Session& s, int index) {
  const FileSystemOps& fs = FileSystemOf(s);
  if (fs.FirstDataSector && index >= 0 && index < s.Disk.EntryCount && index < kMaxDirEntries) {
    const std::optional<std::int64_t> lsn =
        fs.FirstDataSector(s.DirEntries[static_cast<std::size_t>(index)]);
    if (!lsn || !fs.PlaceInImage) return lsn;
    const Extents placed = fs.PlaceInImage(s, {{*lsn, 1}});
    if (placed.empty()) return std::nullopt;
    return placed.front().FirstLsn;
  }
  const Extents where = RecordExtents(s, index);
  if (where.empty()) return std::nullopt;
  return where.front().FirstLsn;
}

}  // namespace brindle
