// Where a record lies on the disk: its allocation (DirEntry::Chain) as runs
// of logical sectors. Each file system keeps Chain in its own shape:
//
//   DECB       one byte per granule, in file order; a granule is nine
//              sectors, and a run of adjacent granules is one extent
//   DragonDOS  3 bytes per extent: first LSN (big-endian 16-bit), count;
//              a count of 0 ends the list
//   OS-9       5 bytes per segment: first LSN (big-endian 24-bit), count
//              (big-endian 16-bit)
//
// These are the only decoders of Chain: the writers, the grid and the file-
// system table all read a record's allocation through them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace brindle {

struct Extent {
  std::int64_t FirstLsn = 0;
  std::int64_t Count = 0;  // sectors from FirstLsn on

  bool operator==(const Extent&) const = default;
};
using Extents = std::vector<Extent>;

// Whole granules; adjacent granules (0 and 1, but not 33 and 34, which the
// directory track parts) join into one extent.
Extents DecbChainExtents(std::string_view chain);
// The extents as stored, up to the first of count 0.
Extents DragonChainExtents(std::string_view chain);
// Every whole 5-byte segment, as stored.
Extents Os9ChainExtents(std::string_view chain);

// Calls visit(lsn) for every sector of the extents, in order.
template <typename Visit>
void ForEachExtentSector(const Extents& extents, Visit visit) {
  for (const Extent& x : extents)
    for (std::int64_t n = 0; n < x.Count; ++n) visit(x.FirstLsn + n);
}

}  // namespace brindle
