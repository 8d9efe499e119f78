#include "disk/os9/os9_ops.h"

#include <algorithm>
#include <bit>

#include "core/bytes.h"
#include "core/text.h"
#include "core/ui_text.h"
#include "disk/delete_entry.h"
#include "disk/os9/os9_names.h"
#include "disk/os9/os9_paths.h"
#include "disk/os9/os9_refusals.h"
#include "disk/os9/os9_tree.h"
#include "disk/readers.h"

namespace brindle {

namespace {

constexpr std::int64_t kSector = kSectorSize;

std::string Os9ImageRefusal(const Session& s) {
  // LSN 0, then the allocation map of DD.MAP bytes from LSN 1 on.
  const std::size_t mapBytes = BigEndian16(s.Disk.DiskData, 4);
  if (s.Disk.DiskData.size() < kSector + mapBytes)
    return Os9RefusalText(Os9Refusal::kImageCut, s.Language);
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
    return Os9RefusalText(Os9Refusal::kStructureRename, s.Language, e.FullName);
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
    return Os9RefusalText(Os9Refusal::kUnreadableName, l);
  const int parent = ParentRecord(s, index);
  if (parent < 0) return {};
  const std::string wanted = UpperAscii(name);
  bool taken = false;
  ForEachChild(s, parent, [&](int i) {
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    taken = taken || (i != index && !e.deleted() && UpperAscii(e.Name) == wanted);
  });
  if (!taken) return {};
  return Os9RefusalText(Os9Refusal::kNameTaken, l, name);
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

}  // namespace

const FileSystemOps kOs9Ops = {
    .Code = kOs9,
    .Name = "OS-9",
    .TitleName = "OS9/NitrOS9",
    .Read = AnalyseOs9Volume,
    .ReaderEndsOnLastRecord = true,
    .ImageRefusal = Os9ImageRefusal,
    .PutRefusal = [](const Session& s) { return Os9RefusalText(Os9Refusal::kNoPuts, s.Language); },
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
    .UsedBytes = [](const DirEntry& e) { return ExtentSectors(Os9RecordExtents(e)) * kSector; },
    .AllocationText = Os9AllocationText,
    .AttributeText = Os9AttributeText,
    .HasDirectories = true,
    .DotEntriesAreLinks = true,
    .RecordPath = Os9RecordPath,
    .LookUpRecord = LookUpOs9Record,
    .NameWidth = static_cast<int>(kOs9EntryNameWidth),
    .EditRecordRefusal = Os9EditRefusal,
    .NameRefusal = Os9NameRefusal,
    .Edited = Os9Edited,
};

}  // namespace brindle
