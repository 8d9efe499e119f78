// The disk map apart from any window: every track of the open image as a
// black outlined box, ten to a row, and in each box one column of pixels per
// sector, coloured by what holds it. The map is drawn into a PixelCanvas
// from its cells (DiskMap::Cells), which record what decides each colour:
// the drawing never reads a colour back from the canvas.
//
// Geometry (spt = sectors per track): row r holds tracks 10r to 10r + 9 and
// lies from y = 12r to 12r + 12, rows sharing their boundary line. Track t
// has its box from x = c(spt + 1) to c(spt + 1) + spt + 1 (c = t mod 10);
// sector s of track t is the column x = c(spt + 1) + s, y = 12r + 1 to
// 12r + 11. Logical sector L is track L / spt, sector L mod spt + 1, on the
// same grid as the boxes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/session.h"
#include "disk/extents.h"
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

// The map of the open image as read once, and drawn from that: the colour of
// each cell follows from what holds it and from which record is the current
// file, so a new current file, or a change of the image that leaves most of
// it as it was, repaints only the cells that change. The canvas a DiskMap
// draws into is changed by nobody else (the mark of the current sector
// apart: see repaintCell).
class DiskMap {
 public:
  // Reads the open image and draws its map whole, as DrawDiskMap does.
  std::optional<std::string> draw(PixelCanvas& canvas, const Session& s, int selected);
  // Record `selected` becomes the current file: repaints the cells of the
  // record that stops being current and of the one that starts.
  void select(PixelCanvas& canvas, int selected);
  // Reads the image again, after its bytes or its records changed, and
  // repaints only the cells whose colour changed (the whole map when its
  // size changed, or nothing was drawn yet); otherwise as draw.
  std::optional<std::string> update(PixelCanvas& canvas, const Session& s, int selected);
  // Paints the cell of sector lsn back as the map has it.
  void repaintCell(PixelCanvas& canvas, std::int64_t lsn) const;

  int selected() const { return selected_; }
  // The colour of the cell of sector lsn as the map has it.
  Rgb colourOf(std::int64_t lsn) const;

  // What each cell shows: the colour it has while record Owner[lsn] is not
  // the current file (Plain), and while it is (Current); Owner -1 when no
  // record decides it. Colours are indexes of the map's palette.
  struct Cells {
    int Tracks = 0;
    int SectorsPerTrack = 0;
    std::vector<std::int32_t> Owner;
    std::vector<std::uint8_t> Plain;
    std::vector<std::uint8_t> Current;
    // The sectors of each record on the map: Runs[RunStart[i]] up to
    // Runs[RunStart[i + 1]], for each record i.
    std::vector<Extent> Runs;
    std::vector<std::size_t> RunStart;
    // Free units whose colour follows whether a record is current.
    struct TiedUnit {
      Extent Where;
      int Record = -1;
    };
    std::vector<TiedUnit> Tied;
  };

 private:
  void paint(PixelCanvas& canvas, std::int64_t lsn) const;
  void repaintRecord(PixelCanvas& canvas, int record) const;

  Cells cells_;
  int selected_ = -1;
  bool drawn_ = false;
};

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
  // Whether a mark is on the map (one that has not been forgotten).
  bool shown() const { return hidden_.has_value(); }
  // Restores the mark's column and forgets the mark.
  void lift(PixelCanvas& canvas);

 private:
  int x_ = 0, y_ = 0;
  std::optional<Rgb> hidden_;
};

}  // namespace brindle
