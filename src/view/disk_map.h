// The disk map apart from any window: every track of the open image as a
// black outlined box, ten to a row, and in each box one column of pixels per
// sector, coloured by what holds it. The map is drawn into a PixelCanvas;
// the overlap and allocation checks read back the colours already drawn
// there, so the canvas is the only record of the drawing.
//
// Geometry (spt = sectors per track): row r holds tracks 10r to 10r + 9 and
// lies from y = 12r to 12r + 12, rows sharing their boundary line. Track t
// has its box from x = c(spt + 1) to c(spt + 1) + spt + 1 (c = t mod 10);
// sector s of track t is the column x = c(spt + 1) + s, y = 12r + 1 to
// 12r + 11. Logical sector L is track L / spt, sector L mod spt + 1, on the
// same grid as the boxes.
#pragma once

#include <optional>
#include <string>

#include "core/session.h"
#include "view/pixel_canvas.h"
#include "view/sector_dump.h"

namespace brindle {

inline constexpr int kMapRowHeight = 12;
inline constexpr int kMapTracksPerRow = 10;
// Tracks drawn whatever the image holds; past them, only the tracks its
// data reaches.
inline constexpr int kMapTracksAlwaysDrawn = 80;

// The colours of the map.
inline constexpr Rgb kMapOutline{0, 0, 0};
inline constexpr Rgb kMapSelectedFile{150, 255, 255};
inline constexpr Rgb kMapFile{100, 100, 200};
inline constexpr Rgb kMapOverlap{255, 50, 50};
inline constexpr Rgb kMapSelectedOverlap{255, 180, 180};
inline constexpr Rgb kMapSelectedDirectory{255, 255, 0};
inline constexpr Rgb kMapDirectory{220, 220, 0};
inline constexpr Rgb kMapAllocationTable{180, 180, 180};
inline constexpr Rgb kMapFree{100, 200, 100};
inline constexpr Rgb kMapWronglyFree{200, 100, 100};
// Sectors the reading of the image found damage in (Disk.DamagedSectors),
// painted over everything else.
inline constexpr Rgb kMapDamage{255, 0, 255};

// Map rows for a number of tracks (one even without tracks).
int MapRows(int tracks);
// The picture's size in pixels.
int MapWidth(int sectorsPerTrack);
int MapHeight(int tracks);

// The ruler beside the rows: "Track 0-9", "10-19", ..., the last ending at
// the last track; one line per row, each ended by "\n".
std::string MapRuler(int tracks, const LanguageState& language);

// Draws the map of the open image with record `selected` (an index of
// DirEntries; -1 or any index no record has: none) as the current file,
// resizing the canvas to the map (see kMapTracksAlwaysDrawn), and the
// damaged sectors of the image over everything else. Returns the EditFAT text: the allocation
// table's bytes in decimal, each followed by a space ("" when the image has
// no table the map can show). Nothing is drawn, and nullopt returned, when
// the image holds no data.
std::optional<std::string> DrawDiskMap(PixelCanvas& canvas, const Session& s, int selected);

// The sector under the pointer at (x, y) of the picture, clamped to the
// image; nullopt when there is no image or the pointer is left of the first
// box or right of the last column of a row.
std::optional<SectorPosition> MapHitTest(int x, int y, int tracks, int sectorsPerTrack);

// What the colour under the pointer means.
enum class MapLegend { Keep, Empty, CurrentFile, Overlap, Used, WronglyFree, Free, Damaged };
MapLegend MapLegendAt(const PixelCanvas& canvas, int x, int y);
// The tooltip text of a legend, in the session's language ("" for Keep and
// Empty).
std::string MapLegendText(const Session& s, MapLegend legend);

// The arrow keys on the map: the sector after moving from (track, sector),
// nullopt when there is no image or the key is not an arrow.
enum class MapKey { Left, Right, Up, Down };
std::optional<SectorPosition> MapKeyMove(MapKey key, double track, double sector, int tracks,
                                         int sectorsPerTrack);

// The current sector's mark on the map: a line over the sector's column,
// black on an empty cell and white on a painted one, and the colour it hid,
// painted back when the mark moves.
class MapMark {
 public:
  // Forgets the mark without removing it (the map has been redrawn, or is
  // about to be).
  void forget() { hidden_.reset(); }
  // Restores the previous mark's column, then marks sector s of track t.
  void move(PixelCanvas& canvas, int track, int sector, int sectorsPerTrack);

 private:
  int x_ = 0, y_ = 0;
  std::optional<Rgb> hidden_;
};

}  // namespace brindle
