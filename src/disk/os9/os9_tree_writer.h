// Writing the OS-9 directory tree back into the image before a save, in
// place and only where a record changed: a directory entry whose record was
// renamed or deleted (a deleted entry gets its first byte cleared, as OS-9
// does), and a descriptor whose fields were edited. Nothing is allocated,
// file data is not written (nothing here changes it), and nothing else of the
// image changes: LSN0 (with any edit of the identification sector), the
// allocation map, the boot track and sectors no record covers keep their
// bytes, so a commit with no edits changes no byte. A directory record's
// Data stays its content as read, so that any number of commits match its
// entries with the same records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/session.h"
#include "disk/commit.h"

namespace brindle {

// The sectors the tree writer may write: from the first sector after LSN0
// and the allocation map, up to (not including) the smaller of DD.TOT and
// the image's sector count.
struct Os9WriteBounds {
  std::int64_t FirstLsn = 0;
  std::int64_t EndLsn = 0;
};
Os9WriteBounds Os9CommitBounds(const Session& s);

// The 32-byte entry of a record in its directory: the name in media form
// (cut to 29 characters, bit 7 on the last one, NUL padded) and the LSN of
// its descriptor; a deleted record's entry starts with a 0 byte.
Bytes Os9DirectoryEntry(const DirEntry& e);

// The content of directory record index as the records of its entries (the
// following records one level deeper, up to the end of its subtree) ask:
// its content as read, where the k-th used entry belongs to the k-th of
// those records, with the entries of renamed and deleted records replaced.
Bytes Os9DirectoryContent(const Session& s, int index);

// A change of the image: Data written at byte At; Descriptor is the record
// whose descriptor it is, or -1 for a directory entry.
struct Os9Write {
  std::size_t At = 0;
  Bytes Data;
  int Descriptor = -1;
};

// Adds to writes what brings the changes of record index and, for a
// directory, of its whole subtree into the image. Deleted records, records
// without a descriptor and the "." and ".." entries change nothing. False,
// with the name of its record in blocked, when a change lies outside
// the bounds: nothing may then be written.
bool PlanOs9Writes(const Session& s, const Os9WriteBounds& bounds, int index,
                   std::vector<Os9Write>& writes, std::string& blocked);

}  // namespace brindle
