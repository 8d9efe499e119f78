#include "disk/decb/decb_ops.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/text.h"
#include "core/ui_text.h"
#include "disk/decb/decb_doubts.h"
#include "disk/decb/decb_layout.h"
#include "disk/decb/decb_sides.h"
#include "disk/decb/granule_allocator.h"
#include "disk/delete_entry.h"
#include "disk/put_steps.h"
#include "disk/readers.h"
#include "disk/writer_messages.h"

namespace brindle {

namespace {

constexpr std::int64_t kSector = kSectorSize;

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

// The granule table's first (tracks - 1) x 2 bytes. Free are the granules of
// the standard table that it marks free, where a put may take them (see
// FreeDecbGranules): those that a live file also claims show as wrongly
// free. They are placed only where the granules lie as on 18-sector tracks,
// a two-sided image's first side included.
std::optional<UnitTable> DecbShownUnitTable(const Session& s, int tracks) {
  const std::size_t n = tracks > 0 ? static_cast<std::size_t>(tracks - 1) * 2 : 0;
  UnitTable table;
  table.Shown = GranuleTableBytes(s, n);
  if (table.Shown.size() < n) return std::nullopt;
  const bool twoSided = decb::HoldsTwoSides(s);
  if (s.Disk.SectorsPerTrack != decb::kSectorsPerTrack && !twoSided) return table;
  for (std::size_t g = 0; g < n && g < decb::kFatGranules; ++g) {
    if (static_cast<std::uint8_t>(table.Shown[g]) != decb::kFreeGranule) continue;
    const std::int64_t first = decb::GranuleFirstLsn(static_cast<int>(g));
    table.FreeUnits.push_back(
        {twoSided ? decb::ImageLsnOfFirstSide(first) : first, decb::kGranuleSectors});
  }
  return table;
}

// The sectors of the granules a put may take.
std::int64_t DecbFreeSectors(const Session& s) {
  return std::int64_t{FreeDecbGranules(s)} * decb::kGranuleSectors;
}

constexpr SystemArea kDecbSystemAreas[] = {
    {decb::kDirectoryTrack, 1, 3, SystemAreaKind::AllocationTable},
    {decb::kDirectoryTrack, 4, 18, SystemAreaKind::Directory},
};

// The nine sectors of the granule a finding names (only where the granules
// lie as on an 18-sector track).
std::optional<Extents> DecbUnitFindingPlace(const ReadFinding& f, int spt) {
  switch (f.Kind) {
    case ReadDamage::kDecbStartInUse:
    case ReadDamage::kDecbChainLoop:
    case ReadDamage::kDecbSharedGranule:
    case ReadDamage::kDecbChainReachesFree:
    case ReadDamage::kDecbFatDifference:
    case ReadDamage::kDecbLastGranuleSectors:
      break;
    default:
      return std::nullopt;
  }
  const std::int64_t g = f.Number;
  if (spt != decb::kSectorsPerTrack || g < 0 || g > 0xFF) return Extents{};
  return Extents{{static_cast<std::int64_t>(decb::GranuleFirstLsn(static_cast<int>(g))),
                  decb::kGranuleSectors}};
}

bool IsPermutation(const std::vector<int>& order, int n) {
  if (static_cast<int>(order.size()) != n) return false;
  std::vector<bool> seen(order.size(), false);
  for (int r : order) {
    if (r < 0 || r >= n || seen[static_cast<std::size_t>(r)]) return false;
    seen[static_cast<std::size_t>(r)] = true;
  }
  return true;
}

// Moves the directory entries so that entry i holds what entry order[i]
// held (all 32 bytes, so a name keeps every byte), and the records with
// them. The allocation table and the files' bytes are not touched. Does
// nothing, and says so, when order is not a permutation of the records.
bool DecbWriteSortedDirectory(Session& s, const std::vector<int>& order) {
  const int n = std::min(s.Disk.EntryCount, static_cast<int>(decb::kMaxEntries));
  if (!IsPermutation(order, n)) return false;
  if (s.Disk.DiskData.size() < decb::EntryOffset(n)) return false;
  Bytes& data = s.Disk.DiskData.edit();
  const Bytes old(data.begin() + static_cast<std::ptrdiff_t>(decb::EntryOffset(0)),
                  data.begin() + static_cast<std::ptrdiff_t>(decb::EntryOffset(n)));
  std::vector<DirEntry> records(s.DirEntries.begin(), s.DirEntries.begin() + n);
  int current = -1;
  for (int i = 0; i < n; ++i) {
    const int from = order[static_cast<std::size_t>(i)];
    std::copy_n(old.begin() + static_cast<std::ptrdiff_t>(from * decb::kEntryBytes),
                decb::kEntryBytes,
                data.begin() + static_cast<std::ptrdiff_t>(decb::EntryOffset(i)));
    s.DirEntries[static_cast<std::size_t>(i)] = records[static_cast<std::size_t>(from)];
    if (from == s.CurrentEntryIndex) current = i;
  }
  if (current >= 0) s.CurrentEntryIndex = current;
  return true;
}

constexpr PutOperations kDecbPut = {
    .NamePad = ' ',
    .BlankFirstByteMarksEntry = true,
    .DirectoryRecords = decb::kMaxEntries,
    .CheckSpace = CheckDecbSpace,
    .Write = WriteDecbFile,
    .AllocUnits = [](const PutPlan& plan) { return plan.Units; },
};

}  // namespace

std::string DecbGranuleText(int track, int sector) {
  if (track == decb::kDirectoryTrack) {
    if (sector == 1) return "";
    return sector == 2 ? "FAT" : "DIR";
  }
  const int firstOfTrack = track < decb::kDirectoryTrack ? 2 * track : 2 * (track - 1);
  return std::to_string(firstOfTrack + (sector > 9 ? 1 : 0));
}

const FileSystemOps kDecbOps = {
    .Code = kDecb,
    .Name = "DECB",
    .TitleName = "CoCo",
    .CocoBasic = true,
    .TapeTarget = CasTarget::Decb,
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
    .MapFreeSectors = DecbFreeSectors,
    .UnitFindingPlace = DecbUnitFindingPlace,
    .ShownUnitTable = DecbShownUnitTable,
    .SystemAreas = kDecbSystemAreas,
    .PaleSelectedOverlap = false,
    .UnitCaption = DecbGranuleText,
    .UsedBytes =
        [](const DirEntry& e) { return ExtentSectors(DecbRecordExtents(e)) * kSector; },
    .AllocationText = DecbAllocationText,
    .AttributeText = NoText,
    .WriteSortedDirectory = DecbWriteSortedDirectory,
    .NameWidth = 8,
    .ExtWidth = 3,
    .KeepsTypeAndFormat = true,
    .Edited = DecbEdited,
};

}  // namespace brindle
