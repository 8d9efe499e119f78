/*
 * Picks the operations row for the open image's file system and answers the views' sector
 * questions through it. Each row operation is called only when the row provides it; otherwise the
 * functions fall back to the session's totals or to the record's extents.
 */
#include "disk/file_system_table.h"

#include "disk/decb/decb_ops.h"
#include "disk/dragondos/dragon_ops.h"
#include "disk/flex/flex_ops.h"
#include "disk/os9/os9_ops.h"
#include "disk/writer_messages.h"

namespace brindle {

namespace {

// Each file system's row, given by its folder.
const FileSystemOps* const kRows[] = {&kDecbOps, &kDragonDosOps, &kOs9Ops, &kFlexOps};

// The row for any code not in kRows. It gives the no-image-open refusal, and the operations it
// leaves unset are absent, so the functions below take their fallbacks.
const FileSystemOps kNoFileSystem = {
    .ImageRefusal =
        [](const Session& s) { return WriterTextOf(WriterText::kNoImageOpen, s.Language); },
    .PutRefusal = WriteRefusalReason,
    .CountedSectors = SectorsField,
    .UsedBytes = AllocUnitBytes,
    .AllocationText = NoText,
    .AttributeText = NoText,
};

}  // namespace

const FileSystemOps& FileSystemOpsFor(int code) {
  // A linear search of the four rows: the first row whose Code matches is returned.
  for (const FileSystemOps* row : kRows)
    if (row->Code == code) return *row;
  return kNoFileSystem;
}

std::int64_t FreeSectors(const Session& s) {
  const FileSystemOps& fs = FileSystemOf(s);
  // Without a map count, free is the data sectors less the used sectors the reader summed.
  if (fs.MapFreeSectors) return fs.MapFreeSectors(s);
  return s.Disk.DataSectors - s.Disk.UsedSectors;
}

Extents RecordExtents(const Session& s, int index) {
  const FileSystemOps& fs = FileSystemOf(s);
  // Both limits are checked, the session's count and the table's fixed size, so a count above
  // kMaxDirEntries cannot index past the table.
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
    // Only the first data sector is mapped, as a one-sector extent; a mapping that leaves nothing
    // gives no sector.
    if (!lsn || !fs.PlaceInImage) return lsn;
    const Extents placed = fs.PlaceInImage(s, {{*lsn, 1}});
    if (placed.empty()) return std::nullopt;
    return placed.front().FirstLsn;
  }
  // Rows without FirstDataSector, and out-of-range indexes, fall back to the first extent; for a
  // bad index that list is empty, so nothing is returned.
  const Extents where = RecordExtents(s, index);
  if (where.empty()) return std::nullopt;
  return where.front().FirstLsn;
}

}  // namespace brindle
