// The sector view apart from any window: which sector the Track, Sector and
// Granulo boxes choose, the granule a DECB position lies in and back, and
// the dump of a sector as eight lines of 32 bytes.
//
// DECB granules are nine sectors; track 17 holds the granule table and the
// directory and has none, so granules 34 and up lie one track further on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "view/pixel_canvas.h"

namespace brindle {

inline constexpr int kDumpLineBytes = 32;
inline constexpr int kDumpLines = 8;

struct SectorPosition {
  int Track = 0;
  int Sector = 1;
  bool operator==(const SectorPosition&) const = default;
};

// The position a dump shows for the boxes' values: a track past the last is
// the last, below 0 is 0; a sector above spt is spt, below 1 is 1.
SectorPosition ClampSectorPosition(double track, double sector, int tracks, int sectorsPerTrack);

// What the Track box is corrected to for its value (the value itself, as a
// whole number, when it is inside 0 .. tracks - 1).
long long ClampTrackBox(double value, int tracks);
// What the Sector box is corrected to (1 .. spt).
long long ClampSectorBox(double value, int sectorsPerTrack);

// The first sector of a typed granule (the text's number): granules above 33
// lie past the directory track.
SectorPosition GranuleFirstSector(double typed);

// The bytes of a sector: the 256 bytes from (t x spt + s - 1) x 256, or as
// many as the image holds there (possibly none).
Bytes SectorBytes(const Bytes& disk, int track, int sector, int sectorsPerTrack);

// The dump's lines: 32 bytes each (fewer in the last line of a short
// sector, none past the data), with bytes 9, 10 and 13 shown as byte 0 so
// that nothing in the data breaks a line or jumps to a tab stop. Always 8
// lines.
std::vector<std::string> SectorDumpLines(std::string_view sectorBytes);

// Prints the lines from the top-left corner of a cleared canvas, one byte
// to a character cell.
void DrawSectorDump(PixelCanvas& canvas, const std::vector<std::string>& lines);

}  // namespace brindle
