// Deleting a DragonDOS file: its sectors are freed in the bitmap (both copies
// stored), and its main entry and the continuation entries it leads to are
// flagged deleted in both directory copies. Sectors that another live file's
// extents also claim, and sectors of the directory tracks, stay used.
#include <vector>

#include "disk/delete_entry.h"
#include "disk/dragondos/dragon_allocator.h"
#include "disk/dragondos/dragon_directory_writer.h"
#include "disk/dragondos/dragon_refusals.h"
#include "disk/extents.h"

namespace brindle {

std::string DragonDeleteRefusal(const Session& s, int index) {
  const DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  if (e.Flags & dragondos::kFlagContinuation)
    return DragonRefusalText(DragonRefusal::kContinuationDelete, s.Language, e.FullName);
  return {};
}

void DeleteDragonFile(Session& s, int index, std::uint8_t flagsBefore) {
  FreeDragonSectorsOf(s, index, s.Disk.AllocMap);
  LoadOrSaveDragonBitmap(s, true);

  // The entry and its continuations, following the links the reader found.
  std::vector<bool> visited(dragondos::kMaxEntries, false);
  int j = index;
  std::uint8_t flags = flagsBefore;
  while (j >= 0 && j < dragondos::kMaxEntries && !visited[static_cast<std::size_t>(j)]) {
    visited[static_cast<std::size_t>(j)] = true;
    DirEntry& e = s.DirEntries[static_cast<std::size_t>(j)];
    e.Flags = dragondos::kFlagDeleted;
    WriteDragonFlags(s, j, dragondos::kFlagDeleted);
    if (!(flags & dragondos::kFlagContinued)) break;
    const int next = e.NextEntry;
    if (next >= s.Disk.EntryCount || next >= dragondos::kMaxEntries) break;
    const DirEntry& c = s.DirEntries[static_cast<std::size_t>(next)];
    if (!(c.Flags & dragondos::kFlagContinuation) || c.deleted()) break;
    flags = c.Flags;
    j = next;
    // Counted as the reader counts them: one more deleted entry, one
    // continuation entry less.
    s.Disk.DeletedCount += 1;
    s.Disk.ContinuationCount -= 1;
  }
}

}  // namespace brindle
