/*
 * Fills the DragonDOS row of the file-system table. kDragonDosOps points the generic operations at
 * the DragonDOS readers, writers and checks, and at the helpers here. Those helpers refuse images
 * that cannot be changed and edits of continuation entries, write a blank disk's system sectors,
 * and word allocation and attributes for display. They also map a bitmap finding back to its
 * sectors. kDragonPut groups the put steps (space check, continuation planning, write), with space
 * counted in whole sectors and shown in groups of nine. An empty string from a refusal helper lets
 * the change go ahead.
 */
#include "disk/dragondos/dragon_ops.h"

#include <cstdint>
#include <optional>

#include "core/text.h"
#include "disk/delete_entry.h"
#include "disk/dragondos/dragon_allocator.h"
#include "disk/dragondos/dragon_refusals.h"
#include "disk/dragondos/dragondos_bitmap_check.h"
#include "disk/dragondos/dragondos_directory.h"
#include "disk/dragondos/dragondos_layout.h"
#include "disk/put_steps.h"
#include "disk/readers.h"
#include "disk/writer_messages.h"

namespace brindle {

namespace {

// A 64-bit copy of the sector size, for arithmetic with the 64-bit byte counts of a put plan.
constexpr std::int64_t kSector = kSectorSize;

// Checks the geometry first, since the directory's position depends on it; an empty string means
// neither check failed.
std::string DragonImageRefusal(const Session& s) {
  const int spt = s.Disk.SectorsPerTrack;
  if (spt != dragondos::kSectorsPerTrack && spt != dragondos::kDoubleSidedSectorsPerTrack)
    return DragonRefusalText(DragonRefusal::kSectorsPerTrack, s.Language);
  // The directory ends at LSN 377 on a single-sided disk, 737 on a
  // double-sided one.
  if (s.Disk.DiskData.size() <
      dragondos::SectorOffset(dragondos::DirectoryLsn(spt) + dragondos::kDirectorySectors))
    return DragonRefusalText(DragonRefusal::kImageCut, s.Language);
  return {};
}

// Only main records hold a Chain, because the reader clears those of continuation records, so each
// file's extents come from one record.
Extents DragonRecordExtents(const DirEntry& e) { return DragonChainExtents(e.Chain); }

// Each extent as "LSN(count)"; a bar after the main entry's four extents and
// after each continuation's seven.
std::string DragonAllocationText(const DirEntry& e) {
  std::string out;
  // k counts the extents already printed across the whole chain, main entry and continuations
  // together.
  std::size_t k = 0;
  for (const Extent& x : DragonChainExtents(e.Chain)) {
    if (k > 2 && (k - 4) % 6 == 0) out += "| ";
    // The LSN prints as a signed 16-bit value, so one of 32768 or more shows as negative.
    out += std::to_string(static_cast<std::int16_t>(x.FirstLsn)) + "(" + std::to_string(x.Count) +
           ") ";
    ++k;
  }
  return out;
}

std::string DragonAttributeText(const DirEntry& e) {
  return (e.Flags & dragondos::kFlagProtected) ? "P " : "";
}

// Never empty: a set bit means a free sector, bit 0 of each byte first.
std::optional<AllocationBitmap> DragonAllocationMap(const Session& s) {
  return AllocationBitmap(s.Disk.AllocMap, BitOrder::LeastSignificantFirst, SetBitMeans::Free);
}

std::string DragonEditRefusal(const Session& s, int index) {
  const DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  // The reader gives a continuation record its file's name, so the refusal names the file to edit
  // instead.
  if (e.Flags & dragondos::kFlagContinuation)
    return DragonRefusalText(DragonRefusal::kContinuationEdit, s.Language, e.FullName);
  return {};
}

// Fields as the reader fills them (padded with spaces); the continuation
// records of the file follow its name. The entries are written by the commit.
void DragonEdited(Session& s, int index) {
  DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  // A NUL reads as a space, as the reader shows it; resize then pads with spaces or cuts to the
  // stored widths.
  for (std::string* field : {&e.Name, &e.Ext})
    for (char& c : *field)
      if (c == '\0') c = ' ';
  e.Name.resize(dragondos::kNameLength, ' ');
  e.Ext.resize(dragondos::kExtLength, ' ');
  e.FullName = TrimRight(e.Name) + "." + TrimRight(e.Ext);
  // FileType follows the extension (BAS or not), so it is derived again after a rename.
  dragondos::DeriveUnstoredFields(e);
  // Continuation records carry copies of the main record's names and type, which must follow the
  // edit.
  for (int j : DragonContinuationRecords(s, index)) {
    DirEntry& c = s.DirEntries[static_cast<std::size_t>(j)];
    c.Name = e.Name;
    c.Ext = e.Ext;
    c.FullName = e.FullName;
    c.FileType = e.FileType;
  }
  s.Disk.RecordsChanged = true;
}

// A blank disk's every byte.
constexpr char kBlank = '\xFF';

// The first sector of a new disk's system tracks: the bitmap with the
// system tracks' own sectors used, and the geometry with its check bytes.
Bytes DragonSystemSector(int tracks, int sectorsPerTrack) {
  // Every bit starts set (free); only the system sectors' bits and the four geometry bytes change.
  Bytes sector(kSectorSize, kBlank);
  const auto markUsed = [&](int track) {
    // Example: track 20 of an 18-sector disk starts at LSN 360, clearing bits from byte 45 on;
    // track 16 starts at LSN 288, byte 36.
    const int first = track * sectorsPerTrack;
    for (int lsn = first; lsn < first + dragondos::kSystemSectors; ++lsn) {
      const std::size_t byte = static_cast<std::size_t>(lsn) / 8;
      // Only the bitmap's first sector is built here, so bits that fall in bytes past it are left
      // out.
      if (byte < static_cast<std::size_t>(dragondos::kBitmapBytesPerSector))
        sector[byte] =
            static_cast<char>(static_cast<std::uint8_t>(sector[byte]) & ~(1u << (lsn % 8)));
    }
  };
  markUsed(dragondos::kDirectoryTrack);
  markUsed(dragondos::kBackupTrack);
  sector[dragondos::kTracksByte] = ToChar(tracks);
  sector[dragondos::kSectorsPerTrackByte] = ToChar(sectorsPerTrack);
  // Each check byte is the complement of its value: 40 tracks store 215.
  sector[dragondos::kTracksCheckByte] = ToChar(255 - tracks);
  sector[dragondos::kSectorsPerTrackCheckByte] = ToChar(255 - sectorsPerTrack);
  return sector;
}

void DragonFormatBlank(Bytes& sectors, int tracks, int sectorsPerTrack) {
  const Bytes system = DragonSystemSector(tracks, sectorsPerTrack);
  // The same sector goes to the start of track 20 and of its copy on track 16; the bitmap's second
  // sector is left as the image holds it.
  for (int track : {dragondos::kDirectoryTrack, dragondos::kBackupTrack})
    sectors.replace(static_cast<std::size_t>(track) * sectorsPerTrack * kSectorSize, kSectorSize,
                    system);
}

// Bit b of bitmap byte k stands for sector 8k + b.
std::optional<Extents> DragonUnitFindingPlace(const ReadFinding& f, int) {
  // Other findings have no place in the bitmap.
  if (f.Kind != ReadDamage::kDragonBitmapDifference) return std::nullopt;
  // Bitmap byte 45, for example, covers LSN 360 to 367.
  return Extents{{f.Number * 8, 8}};
}

// The bitmap and the directory on track 20 and their copy on track 16.
constexpr SystemArea kDragonSystemAreas[] = {
    {dragondos::kDirectoryTrack, 1, 2, SystemAreaKind::AllocationTable},
    {dragondos::kDirectoryTrack, 3, 18, SystemAreaKind::Directory},
    {dragondos::kBackupTrack, 1, 2, SystemAreaKind::AllocationTable},
    {dragondos::kBackupTrack, 3, 18, SystemAreaKind::Directory},
};

// For example, 18 sectors give (18 + 8) / 9 = 2 groups, and 19 sectors give 3.
constexpr PutOperations kDragonPut = {
    .NamePad = '\0',
    .DirectoryRecords = dragondos::kMaxEntries,
    .CheckSpace = CheckDragonSpace,
    .PlanRecords = PlanDragonContinuations,
    .Write = [](Session& s, const PutPlan& plan, const Bytes&) { return WriteDragonFile(s, plan); },
    // Groups of nine sectors, as the reader counts them.
    .AllocUnits = [](const PutPlan& plan) { return (plan.NeededBytes / kSector + 8) / 9; },
    .AsRead = dragondos::DeriveUnstoredFields,
    .KeptFlags = dragondos::kFlagProtected,
};

}  // namespace

// Delete receives the record's flags from before the change; used bytes count whole sectors of the
// file's size.
const FileSystemOps kDragonDosOps = {
    .Code = kDragonDos,
    .Name = "DragonDOS",
    .TitleName = "Dragon",
    .TapeTarget = CasTarget::DragonDos,
    .Read = ReadDragonDos,
    .ImageRefusal = DragonImageRefusal,
    .PutRefusal = WriteRefusalReason,
    .RecordRefusal = DragonDeleteRefusal,
    .Commit = CommitDragonDos,
    .FormatBlank = DragonFormatBlank,
    .Delete = [](Session& s, int index,
                 const DirEntry& before) { DeleteDragonFile(s, index, before.Flags); },
    .CountedSectors = SectorsField,
    .Put = &kDragonPut,
    .RecordExtents = DragonRecordExtents,
    .AllocationMap = DragonAllocationMap,
    .CheckAllocation = dragondos::CheckBitmapAgainstRecords,
    .UnitFindingPlace = DragonUnitFindingPlace,
    .BitmapEditable = true,
    .SystemAreas = kDragonSystemAreas,
    .UsedBytes = [](const DirEntry& e) { return WholeSectors(e.Size) * kSector; },
    .AllocationText = DragonAllocationText,
    .AttributeText = DragonAttributeText,
    .ShowsProtection = true,
    .NameWidth = dragondos::kNameLength,
    .ExtWidth = dragondos::kExtLength,
    .EditRecordRefusal = DragonEditRefusal,
    .Edited = DragonEdited,
};

}  // namespace brindle
