// The OS-9 / NitrOS-9 directory tree reader.
//
// Every file and directory has a file descriptor sector, and a directory's
// contents are 32-byte entries (disk/os9/os9_layout.h). Real directories
// begin with ".." and ".".
//
// What the reader leaves in the records is what the tree writer relies on:
//  - records come depth first: a directory's record, then its entries in the
//    order of the directory file, each subdirectory followed at once by its
//    own subtree; "." and ".." get records (at their directory's level) that
//    hold a copy of the descriptor and data of the directory they name, but
//    they are not entered (every other directory is, whatever its name);
//  - Depth is set on every record, also one whose descriptor could not be
//    read, so a depth scan never stops early;
//  - Descriptor is the sector as read (shorter only at the image's end) and
//    stays empty when the descriptor was not read; Chain is the used
//    segments of FD.SEG, 5 bytes each, up to the first one whose count is 0
//    (where OS-9 ends the list); Data is the segments' bytes cut to FD.SIZ;
//    Sectors is 1 (the descriptor) plus the segments' counts; Start is the
//    descriptor's LSN from the directory entry;
//  - deleted directory entries get no record.
// Damage (loops, descriptors or segments outside the volume, sizes the
// segments do not hold, the table's limit) is bounded, told once, and makes
// the image read-only (Session::WriteRefusal); ReadOS9Tree shows it itself
// through ShowReadReport.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/session.h"

namespace brindle {

// Reads the record at `index`, whose Name, Ext, FullName and Start the caller
// has set, from the descriptor at the 1-based byte position
// `descriptorPosition` (LSN x 256 + 1), and when it is a directory appends
// its whole subtree. On return `index` is the last record filled. Adds to
// Disk.UsedSectors and Disk.ContinuationCount. Never writes to the image.
void ReadOS9Tree(Session& s, std::string_view name, std::int64_t descriptorPosition, int& index,
                 int level);

// Calls visit(record) for each record one level below the record at `index`
// (its directory's entries, deleted ones included), in order: they are the
// records of its subtree at that depth.
template <typename Visit>
void ForEachChild(const Session& s, int index, Visit visit) {
  const int depth = s.DirEntries[static_cast<std::size_t>(index)].Depth;
  for (int j = index + 1; j < s.Disk.EntryCount && j < kMaxDirEntries; ++j) {
    const int d = s.DirEntries[static_cast<std::size_t>(j)].Depth;
    if (d <= depth) break;
    if (d == depth + 1) visit(j);
  }
}

// The record of the directory whose entry the record at `index` is: the
// nearest record before it one level up; -1 when there is none.
inline int ParentRecord(const Session& s, int index) {
  const int depth = s.DirEntries[static_cast<std::size_t>(index)].Depth;
  for (int j = index - 1; j >= 0; --j)
    if (s.DirEntries[static_cast<std::size_t>(j)].Depth < depth) return j;
  return -1;
}

}  // namespace brindle
