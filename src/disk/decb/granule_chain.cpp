/*
 * Reads one DECB file by walking its granule chain through the table: each step adds the granule
 * to the entry's Chain, appends its bytes to Data and follows the table byte onward, until a
 * last-granule mark, a bad link, a repeat or the image's end stops it. Every stop runs the
 * sector-error check, so ErrorMark is set however the walk ends.
 */
#include "disk/decb/granule_chain.h"

#include <vector>

#include "core/bytes.h"
#include "disk/decb/decb_layout.h"

namespace brindle::decb {

namespace {

constexpr char kSectorErrorByte = static_cast<char>(0xEB);

// Appends `wanted` bytes of granule g to data, or as many as the image
// holds and the allowance leaves; false when the image cuts them short.
bool AppendGranule(std::string_view image, int g, std::size_t wanted, Bytes& data,
                   std::size_t* allowance, ChainResult& result) {
  const std::size_t at = GranuleOffset(g);
  Bytes piece = SliceBytes(image, at, wanted);
  if (allowance) {
    if (piece.size() > *allowance) {
      piece.resize(*allowance);
      result.DataCut = true;
    }
    *allowance -= piece.size();
  }
  data += piece;
  // A granule the allowance trims to nothing adds no bytes and is not counted.
  if (!piece.empty()) ++result.Count;
  // The bytes read stay appended even when this reports the image cut short.
  return HasBytes(image, at, wanted);
}

}  // namespace

bool HoldsSectorErrorBlock(std::string_view data) {
  // Only whole 256-byte blocks at multiples of 256 are tested; a shorter tail is ignored.
  for (std::size_t at = 0; at + kSectorSize <= data.size(); at += kSectorSize) {
    std::string_view block = data.substr(at, kSectorSize);
    if (block.find_first_not_of(kSectorErrorByte) == std::string_view::npos) return true;
  }
  return false;
}

ChainResult FollowGranuleChain(std::string_view image, std::string_view fat, DirEntry& entry,
                               std::size_t* allowance) {
  const int granules = static_cast<int>(fat.size());
  std::vector<bool> visited(fat.size(), false);
  ChainResult result;
  int g = static_cast<int>(entry.Start);

  auto markErrors = [&entry] {
    if (HoldsSectorErrorBlock(entry.Data)) entry.ErrorMark = kSectorErrorMark;
  };
  auto stop = [&](ChainEnd end, int at) {
    result.End = end;
    result.At = at;
    markErrors();
    return result;
  };

  for (int steps = 0;; ++steps) {
    if (g < 0 || g >= granules) return stop(ChainEnd::BadLink, g);
    // A chain without repeats cannot be longer than the table; the step
    // limit stands behind the visited set all the same.
    if (visited[g] || steps >= granules) return stop(ChainEnd::Loop, g);
    visited[g] = true;

    const std::uint8_t v = ByteAt(fat, g);
    // The granule joins Chain before its bytes are read, so a stop for a short image still lists
    // it.
    entry.Chain += ToChar(g);

    if (IsLastGranule(v)) {
      const int sectors = LastGranuleSectors(v);
      // A last granule of 3 sectors with LastSectorBytes 100 wants 2 * 256 + 100 = 612 bytes.
      const std::size_t wanted = LastGranuleBytes(sectors, static_cast<int>(entry.LastSectorBytes));
      if (!AppendGranule(image, g, wanted, entry.Data, allowance, result))
        return stop(ChainEnd::OutsideImage, g);
      entry.LastGranuleSectors = static_cast<std::uint8_t>(sectors);
      entry.Size = static_cast<std::int64_t>(entry.Data.size());
      entry.AllocUnits = static_cast<std::int64_t>(entry.Chain.size());
      markErrors();
      return result;
    }

    if (!AppendGranule(image, g, kGranuleBytes, entry.Data, allowance, result))
      return stop(ChainEnd::OutsideImage, g);
    // A link at or past the table's end is caught as BadLink at the top of the next step.
    g = v;
  }
}

}  // namespace brindle::decb
