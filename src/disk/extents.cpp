/*
 * Turns each file system's raw allocation bytes into a list of runs, each a first LSN and a sector
 * count.
 */
#include "disk/extents.h"

#include "core/bytes.h"
#include "disk/decb/decb_layout.h"
#include "disk/dragondos/dragondos_layout.h"
#include "disk/os9/os9_layout.h"

namespace brindle {

// Each granule adds kGranuleSectors sectors. A granule whose first LSN equals the end of the last
// run extends that run instead of starting a new one.
Extents DecbChainExtents(std::string_view chain) {
  Extents out;
  for (unsigned char g : chain) {
    const auto first = static_cast<std::int64_t>(decb::GranuleFirstLsn(g));
    if (!out.empty() && out.back().FirstLsn + out.back().Count == first)
      out.back().Count += decb::kGranuleSectors;
    else
      out.push_back({first, decb::kGranuleSectors});
  }
  return out;
}

Extents DragonChainExtents(std::string_view chain) {
  Extents out;
  // Only whole 3-byte extents are read: trailing bytes are ignored, and the first count of 0 ends
  // the list.
  for (std::size_t k = 0; k + dragondos::kExtentSize <= chain.size(); k += dragondos::kExtentSize) {
    const dragondos::Extent x = dragondos::ExtentAt(chain, k);
    if (x.Count == 0) break;
    out.push_back({static_cast<std::int64_t>(x.Lsn), static_cast<std::int64_t>(x.Count)});
  }
  return out;
}

Extents Os9ChainExtents(std::string_view chain) {
  Extents out;
  // There is no terminator test: every whole segment is taken, and trailing bytes shorter than a
  // segment are ignored.
  for (std::size_t k = 0; k + os9::kSegmentBytes <= chain.size(); k += os9::kSegmentBytes)
    out.push_back({os9::SegmentLsn(chain, k), os9::SegmentSectors(chain, k)});
  return out;
}

}  // namespace brindle
