/*
 * Turns typed Track, Sector and granule values into a disk position, cuts that sector's 256 bytes
 * out of the image, and lays them out as the eight lines DrawSectorDump prints. Tracks count from
 * 0 and sectors from 1. The image is read as tracks of sectorsPerTrack sectors stored one after
 * another.
 */
#include "view/sector_dump.h"

#include <algorithm>

#include "core/text.h"

namespace brindle {

SectorPosition ClampSectorPosition(double track, double sector, int tracks, int sectorsPerTrack) {
  SectorPosition p;
  // The cast truncates toward zero, so 3.9 gives track 3 here, while ClampTrackBox rounds it to 4.
  const long long t = static_cast<long long>(track);
  const long long s = static_cast<long long>(sector);
  // std::max keeps the upper bound from falling below the lower one when tracks is 0, since
  // std::clamp requires lo <= hi.
  p.Track = static_cast<int>(std::clamp<long long>(t, 0, std::max(0, tracks - 1)));
  p.Sector = static_cast<int>(std::clamp<long long>(s, 1, std::max(1, sectorsPerTrack)));
  return p;
}

long long ClampTrackBox(double value, int tracks) {
  if (value >= tracks) return std::max(0, tracks - 1);
  if (value < 0) return 0;
  return RoundHalfEven(value);
}

long long ClampSectorBox(double value, int sectorsPerTrack) {
  if (value > sectorsPerTrack) return std::max(1, sectorsPerTrack);
  if (value < 1) return 1;
  return RoundHalfEven(value);
}

SectorPosition GranuleFirstSector(double typed) {
  const long long g = RoundHalfEven(typed);
  SectorPosition p;
  // (g % 2 + 2) % 2 keeps the remainder at 0 or 1 even for negative g. Even granules start at
  // sector 1 and odd ones at sector 10.
  p.Sector = static_cast<int>((g % 2 + 2) % 2) * 9 + 1;
  // The test past the directory track reads the typed value, not the
  // rounded one.
  p.Track = static_cast<int>(g / 2 + (typed > 33 ? 1 : 0));
  return p;
}

Bytes SectorBytes(const Bytes& disk, int track, int sector, int sectorsPerTrack) {
  const long long offset =
      (static_cast<long long>(track) * sectorsPerTrack + sector - 1) * 256;
  // An offset beyond a short image yields no bytes. Near the end, substr returns only what
  // remains.
  if (offset < 0 || offset >= static_cast<long long>(disk.size())) return {};
  return disk.substr(static_cast<std::size_t>(offset), 256);
}

std::vector<std::string> SectorDumpLines(std::string_view sectorBytes) {
  std::vector<std::string> lines(kDumpLines);
  const std::size_t n = std::min<std::size_t>(sectorBytes.size(), kDumpLines * kDumpLineBytes);
  for (std::size_t i = 0; i < n; ++i) {
    char c = sectorBytes[i];
    // Only newline, carriage return and tab are replaced. Other control bytes pass through
    // unchanged.
    if (c == '\n' || c == '\r' || c == '\t') c = '\0';
    lines[i / kDumpLineBytes].push_back(c);
  }
  return lines;
}

void DrawSectorDump(PixelCanvas& canvas, const std::vector<std::string>& lines) {
  canvas.clear();
  canvas.setFontSize(8.25);
  canvas.printLines(lines);
}

}  // namespace brindle
