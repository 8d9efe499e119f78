// The DragonDOS steps of a put: the space check from the bitmap on the disk,
// the continuation entries a file of more than four extents needs, and the
// write of the sectors, the bitmap and the directory entries (at once, in both
// directory copies).
#include <algorithm>
#include <set>

#include "disk/dragondos/dragon_allocator.h"
#include "disk/dragondos/dragon_directory_writer.h"
#include "disk/extents.h"
#include "disk/geometry.h"
#include "disk/put_steps.h"

namespace brindle {

namespace {

Bytes BitmapOnDisk(const Session& s) {
  const std::size_t lsn =
      dragondos::kDirectoryTrack * static_cast<std::size_t>(s.Disk.SectorsPerTrack);
  return SliceBytes(s.Disk.DiskData, lsn * kSectorSize, dragondos::kBitmapBytesPerSector) +
         SliceBytes(s.Disk.DiskData, (lsn + 1) * kSectorSize, dragondos::kBitmapBytesPerSector);
}


}  // namespace

bool CheckDragonSpace(const Session& s, PutPlan& plan) {
  plan.Bitmap = BitmapOnDisk(s);
  if (plan.ReplaceIndex >= 0) FreeDragonSectorsOf(s, plan.ReplaceIndex, plan.Bitmap);
  const auto length = static_cast<std::int64_t>(plan.Data.size());
  plan.Units = (length + 255) / 256;
  plan.NeededBytes = plan.Units * 256;
  // Sectors that another live file's extents hold are not free, whatever
  // the bitmap says of them.
  plan.FreeSectors = CountFreeDragonSectors(s, plan.Bitmap, plan.ReplaceIndex);
  return plan.Units <= plan.FreeSectors;
}

bool PlanDragonContinuations(const Session& s, PutPlan& plan) {
  std::optional<std::vector<int>> sectors =
      PlanDragonSectors(s, plan.Bitmap, plan.Units, plan.ReplaceIndex);
  if (!sectors) return false;
  const int needed = DragonContinuationsNeeded(DragonExtentsFor(*sectors).size());
  if (needed == 0) return true;

  std::set<int> candidates;
  if (plan.ReplaceIndex >= 0)
    for (int j : DragonContinuationRecords(s, plan.ReplaceIndex)) candidates.insert(j);
  for (int j = 0; j < s.Disk.EntryCount && j < dragondos::kMaxEntries; ++j)
    if (j != plan.Index && s.DirEntries[static_cast<std::size_t>(j)].deleted())
      candidates.insert(j);
  for (int j = s.Disk.EntryCount; j < dragondos::kMaxEntries; ++j)
    if (j != plan.Index) candidates.insert(j);
  // Free records inside the directory come first, new ones after it, in order.
  for (int j : candidates) {
    if (static_cast<int>(plan.Continuations.size()) == needed) break;
    plan.Continuations.push_back(j);
  }
  return static_cast<int>(plan.Continuations.size()) == needed;
}

bool WriteDragonFile(Session& s, const PutPlan& plan) {
  LoadOrSaveDragonBitmap(s, false);
  if (!AllocateDragonSectors(s, plan.Index, plan.Units)) return false;

  const std::vector<int>& links = plan.Continuations;
  DirEntry& main = s.DirEntries[static_cast<std::size_t>(plan.Index)];
  if (!links.empty()) {
    main.Flags |= dragondos::kFlagContinued;
    main.NextEntry = static_cast<std::uint8_t>(links.front());
  }
  for (std::size_t k = 0; k < links.size(); ++k) {
    const int j = links[k];
    DirEntry& c = s.DirEntries[static_cast<std::size_t>(j)];
    if (j < s.Disk.EntryCount && c.deleted()) s.Disk.DeletedCount -= 1;
    const bool more = k + 1 < links.size();
    c = DirEntry{};
    c.Flags = static_cast<std::uint8_t>(dragondos::kFlagContinuation |
                                        (more ? dragondos::kFlagContinued : 0));
    c.NextEntry = static_cast<std::uint8_t>(more ? links[k + 1] : 0);
    c.Name = main.Name;
    c.Ext = main.Ext;
    c.FullName = main.FullName;
    c.FileType = main.FileType;
    c.Format = main.Format;
    s.Disk.ContinuationCount += 1;
    if (j >= s.Disk.EntryCount) s.Disk.EntryCount = j + 1;
  }
  if (!WriteDragonFileEntries(s, plan.Index)) return false;

  // The entry after the last record ends the directory, so that nothing
  // beyond it reads as a file.
  const int end = s.Disk.EntryCount;
  if (end < dragondos::kMaxEntries &&
      !(ByteAt(s.Disk.DiskData, dragondos::EntryOffset(end, s.Disk.SectorsPerTrack)) &
        dragondos::kFlagEndOfDirectory)) {
    Bytes unused(std::size_t{dragondos::kEntrySize}, '\0');
    unused[0] = ToChar(kDragonUnusedEntry);
    WriteDragonEntry(s, end, unused);
  }
  return true;
}

}  // namespace brindle
