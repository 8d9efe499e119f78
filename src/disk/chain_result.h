// How the walk of a file's chain ended: DECB granule chains through the
// granule table, FLEX chains of linked sectors. A chain walk never reads a
// unit (granule or sector) twice and never reads outside the image; it says
// how and where it stopped, and the reader reports it.
#pragma once

#include <cstdint>

namespace brindle {

enum class ChainEnd {
  Complete,      // the chain's own end mark (a last-granule byte, a link of 0)
  Loop,          // came back to a unit it had already read
  BadLink,       // a link that names no unit of the geometry: a granule past
                 // the table, a sector numbered 0 or above the sectors per track
  OutsideImage,  // a unit whose bytes lie (partly) past the image's end
  DataLimit,     // the read allowance ran out where the bytes carry the links
};

struct ChainResult {
  ChainEnd End = ChainEnd::Complete;
  // Where a damaged walk stopped: the repeated unit, the number that names
  // none, or the unit the image cuts off; -1 when it did not stop early.
  std::int64_t At = -1;
  int Count = 0;  // units (granules, sectors) whose bytes were taken, whole or in part
  // The read allowance ran out: the data holds only part of the file's
  // bytes. Where the links lie outside the data (the granule table), the
  // walk still follows the chain to its end.
  bool DataCut = false;

  bool complete() const { return End == ChainEnd::Complete; }
};

}  // namespace brindle
