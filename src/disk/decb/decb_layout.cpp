#include "disk/decb/decb_layout.h"

#include <climits>

namespace brindle::decb {

int TracksForImageLength(std::size_t length) {
  // A whole number of tracks past the standard 35 is the disk's own size.
  if (length > 630 * std::size_t{kSectorSize} && length % kTrackBytes == 0) {
    const std::size_t tracks = length / kTrackBytes;
    return tracks > INT_MAX ? INT_MAX : static_cast<int>(tracks);
  }
  // The size classes compare the exact sector count n = length / 256, so
  // one byte past 630 sectors already makes a 40-track image.
  if (length <= 630 * std::size_t{kSectorSize}) return 35;
  if (length <= 720 * std::size_t{kSectorSize}) return 40;
  if (length <= 1440 * std::size_t{kSectorSize}) return 80;
  // Beyond that, n rounded to a whole number (halves to even), over 18.
  std::size_t sectors = length / kSectorSize;
  std::size_t rest = length % kSectorSize;
  if (rest > kSectorSize / 2 || (rest == kSectorSize / 2 && sectors % 2 == 1)) ++sectors;
  std::size_t tracks = sectors / kSectorsPerTrack;
  return tracks > INT_MAX ? INT_MAX : static_cast<int>(tracks);
}

Bytes FirstSideOfTwoSided(std::string_view image) {
  Bytes side;
  side.reserve(image.size() / 2 + kTrackBytes);
  for (std::size_t at = 0; at < image.size(); at += 2 * kTrackBytes)
    side += image.substr(at, kTrackBytes);
  return side;
}

Bytes ReadGranuleTable(std::string_view image, int granules) {
  const std::size_t n = granules > 0 ? static_cast<std::size_t>(granules) : 0;
  Bytes fat = SliceBytes(image, kFatOffset, n);
  fat.resize(n, ToChar(kFreeGranule));
  return fat;
}

}  // namespace brindle::decb
