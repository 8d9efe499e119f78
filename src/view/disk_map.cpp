/*
 * Works out what holds each sector of the open image and draws that as coloured pixel columns on a
 * PixelCanvas, then keeps the picture in step. ReadCells, through ReadAreas, fills Cells with each
 * sector's owning record and two palette indexes, and Render paints the whole grid from them.
 * DiskMap keeps the last Cells and the selected record, so select and update repaint only the
 * columns whose colour changes, working from the cells rather than the canvas. Repainting does
 * nothing until draw or update has drawn once. The free functions map pointer positions, colours
 * and arrow keys onto the same grid, and MapMark marks one column.
 */
#include "view/disk_map.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/disk_record.h"
#include "disk/file_system_table.h"
#include "view/view_texts.h"

namespace brindle {

namespace {

// The allocation bytes EditFAT shows at most.
constexpr std::size_t kShownTableBytes = 1000;

// The map's palette: what DiskMap::Cells holds for a colour.
enum Paint : std::uint8_t {
  kPaintWhite,
  kPaintFile,
  kPaintSelectedFile,
  kPaintDirectory,
  kPaintSelectedDirectory,
  kPaintOverlap,
  kPaintSelectedOverlap,
  kPaintAllocationTable,
  kPaintFree,
  kPaintWronglyFree,
  kPaintDamage,
  kPaints
};
// Indexed by Paint, so the entries must stay in the enum's order.
constexpr Rgb kPalette[kPaints] = {kWhite,
                                   kMapFile,
                                   kMapSelectedFile,
                                   kMapDirectory,
                                   kMapSelectedDirectory,
                                   kMapOverlap,
                                   kMapSelectedOverlap,
                                   kMapAllocationTable,
                                   kMapFree,
                                   kMapWronglyFree,
                                   kMapDamage};
constexpr std::uint32_t Packed(Paint p) { return PixelCanvas::Pack(kPalette[p]); }

using Cells = DiskMap::Cells;

// Counted in 64 bits so that tracks times sectors per track cannot overflow int.
std::int64_t CellCount(const Cells& m) {
  return static_cast<std::int64_t>(m.Tracks) * m.SectorsPerTrack;
}

// A cell takes its Current colour only while its owner is the selected record. Owner -1 never
// qualifies, even when selected is -1.
std::uint8_t PaintOf(const Cells& m, std::int64_t lsn, int selected) {
  const auto k = static_cast<std::size_t>(lsn);
  return m.Owner[k] >= 0 && m.Owner[k] == selected ? m.Current[k] : m.Plain[k];
}

// Top-left of the column of sector lsn, and its top pixel row.
int ColumnX(const Cells& m, std::int64_t lsn) {
  // With 18 sectors per track, sector 200 is track 11, the second box of row 1, so x is 19 + 2 + 1
  // = 22. ColumnY gives row 200 / 18 / 10 = 1, so y is 13.
  const int spt = m.SectorsPerTrack;
  return static_cast<int>((lsn / spt) % kMapTracksPerRow) * (spt + 1) + static_cast<int>(lsn % spt) + 1;
}
int ColumnY(const Cells& m, std::int64_t lsn) {
  return static_cast<int>(lsn / m.SectorsPerTrack / kMapTracksPerRow) * kMapRowHeight + 1;
}

void AppendDecimal(std::string& out, unsigned char b) {
  out += std::to_string(b);
  out += ' ';
}

// The tracks a map of the image shows. A damaged identification sector can
// claim far more tracks than the image holds: beyond a floppy's worth, only
// the tracks the data reaches are drawn, so that the picture stays in
// proportion to the image.
int ShownTracks(const DiskInfo& d, int spt) {
  // Whole sectors held, rounded up to tracks. With 18 sectors and 40 tracks of data, a claim of
  // 200 tracks shows max(40, 80) = 80 tracks, a claim of 35 shows 35, and a negative claim shows
  // 0.
  const std::int64_t dataTracks =
      spt > 0 ? (static_cast<std::int64_t>(d.DiskData.size()) / 256 + spt - 1) / spt : 0;
  return static_cast<int>(std::clamp<std::int64_t>(
      d.Tracks, 0, std::max<std::int64_t>(dataTracks, kMapTracksAlwaysDrawn)));
}

// What the records, the allocation table and the system's own sectors make
// of each cell; returns the EditFAT text.
std::string ReadAreas(Cells& m, const Session& s) {
  const DiskInfo& d = s.Disk;
  const FileSystemOps& fs = FileSystemOf(s);
  const std::int64_t cells = CellCount(m);
  // Free units are painted only where the image holds sectors: past its end
  // (a volume cut short in its last track) nothing is there to be free.
  const std::int64_t held = std::min<std::int64_t>(
      cells, (static_cast<std::int64_t>(d.DiskData.size()) + 255) / 256);
  const int spt = m.SectorsPerTrack;
  // Gives a cell a colour no selection changes, clearing its owner so that select and update treat
  // it as fixed.
  auto fixed = [&](std::int64_t lsn, Paint p) {
    const auto k = static_cast<std::size_t>(lsn);
    m.Owner[k] = -1;
    m.Plain[k] = m.Current[k] = p;
  };

  // Each record's sectors. A cell that a record finds painted by another
  // one is an overlap; a record that lists a sector twice is not taken for
  // two files claiming it. The colour of an overlap follows the last record
  // that holds the cell.
  const int records = fs.RecordExtents ? std::clamp(d.EntryCount, 0, kMaxDirEntries) : 0;
  // One start per record plus a closing entry. Each record's start is stored before the skips
  // below, so a skipped record gets an empty run range.
  m.RunStart.assign(static_cast<std::size_t>(records) + 1, 0);
  for (int i = 0; i < records; ++i) {
    m.RunStart[static_cast<std::size_t>(i)] = m.Runs.size();
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    if (e.deleted()) continue;
    if (fs.HasDirectories && !e.Name.empty() && e.Name[0] == '.') continue;
    // A record with attribute bit 0x80 set is painted as a directory, but only on systems with
    // directories.
    const bool directory = fs.HasDirectories && (e.Attributes & 0x80);
    const Paint plain = directory ? kPaintDirectory : kPaintFile;
    const Paint current = directory ? kPaintSelectedDirectory : kPaintSelectedFile;
    const Paint overlap = fs.PaleSelectedOverlap ? kPaintSelectedOverlap : kPaintOverlap;
    for (const Extent& x : RecordExtents(s, i)) {
      const std::int64_t first = std::max<std::int64_t>(x.FirstLsn, 0);
      // Clamped to the cells by comparing counts rather than adding, which cannot overflow. With
      // 720 cells, FirstLsn 700 and Count 50, end is 720.
      const std::int64_t end = x.Count > cells - x.FirstLsn ? cells : x.FirstLsn + x.Count;
      if (first >= end) continue;
      m.Runs.push_back({first, end - first});
      for (std::int64_t lsn = first; lsn < end; ++lsn) {
        const auto k = static_cast<std::size_t>(lsn);
        std::int32_t& by = m.Owner[k];
        // A record that repeats its own sector keeps its file colour rather than becoming an
        // overlap.
        if (by == i) continue;
        if (by < 0) {
          m.Plain[k] = plain;
          m.Current[k] = current;
        } else {
          // Ownership moves to this record, so its selection decides the overlap's Current colour.
          m.Plain[k] = kPaintOverlap;
          m.Current[k] = overlap;
        }
        by = i;
      }
    }
  }
  if (records > 0) m.RunStart[static_cast<std::size_t>(records)] = m.Runs.size();

  std::string table;
  if (fs.ShownUnitTable) {
    const std::optional<UnitTable> units = fs.ShownUnitTable(s, m.Tracks);
    // Without a table, no sector is painted free, system areas are not painted, and the text stays
    // empty.
    if (!units) return table;
    for (const char b : units->Shown) AppendDecimal(table, static_cast<unsigned char>(b));
    // A free unit whose first sector is a file's (and only that file's)
    // shows as wrongly free while that file is not the current one.
    for (const Extent& unit : units->FreeUnits) {
      const std::int64_t first = unit.FirstLsn;
      if (first < 0 || first >= held) continue;
      const auto k = static_cast<std::size_t>(first);
      // The unit takes its first sector's owner only when that sector has the plain file colour,
      // not an overlap or directory colour. Selecting that file then shows the unit as free, and
      // Tied lets repaintRecord reach it.
      const std::int32_t by = m.Owner[k] >= 0 && m.Plain[k] == kPaintFile ? m.Owner[k] : -1;
      const std::int64_t end = unit.Count > held - first ? held : first + unit.Count;
      for (std::int64_t lsn = first; lsn < end; ++lsn) {
        const auto c = static_cast<std::size_t>(lsn);
        m.Owner[c] = by;
        m.Plain[c] = by >= 0 ? kPaintWronglyFree : kPaintFree;
        m.Current[c] = kPaintFree;
      }
      if (by >= 0 && first < end) m.Tied.push_back({{first, end - first}, by});
    }
  } else if (fs.AllocationMap) {
    const std::optional<AllocationBitmap> bitmap = fs.AllocationMap(s);
    if (!bitmap) return table;
    const Bytes& bytes = bitmap->bytes();
    for (std::size_t k = 0; k < bytes.size() && k < kShownTableBytes; ++k)
      AppendDecimal(table, static_cast<unsigned char>(bytes[k]));
    const std::int64_t perUnit = bitmap->sectorsPerUnit();
    // Only the units that cover held sectors, rounded up: with 2 sectors per unit and 719 held,
    // 360 units.
    const std::int64_t units = std::min(bitmap->units(), (held + perUnit - 1) / perUnit);
    // Free sectors a file holds show as wrongly free. The bitmap is read a
    // byte at a time: a byte of eight used units is passed over at once,
    // one of eight free units marks their sectors together.
    auto freeUnits = [&](std::int64_t unit, std::int64_t count) {
      const std::int64_t end = std::min((unit + count) * perUnit, held);
      for (std::int64_t lsn = unit * perUnit; lsn < end; ++lsn)
        fixed(lsn, m.Owner[static_cast<std::size_t>(lsn)] < 0 ? kPaintFree : kPaintWronglyFree);
    };
    const bool setMeansFree = bitmap->meaning() == SetBitMeans::Free;
    for (std::int64_t u = 0; u < units; u += 8) {
      const auto b = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(u / 8)]);
      // One bit per free unit, whichever meaning the bitmap gives a set bit.
      const auto freeBits = static_cast<std::uint8_t>(setMeansFree ? b : ~b);
      if (freeBits == 0) continue;
      if (freeBits == 0xFF) {
        freeUnits(u, std::min<std::int64_t>(8, units - u));
        continue;
      }
      for (std::int64_t v = u; v < u + 8 && v < units; ++v)
        if (freeBits & AllocationBitmap::Mask(bitmap->order(), v)) freeUnits(v, 1);
    }
  } else {
    return table;
  }
  // Painted after the free sectors, so a system area overrides them. Sectors count from 1 and are
  // clipped to the track; tracks past the map are left out.
  for (const SystemArea& a : fs.SystemAreas) {
    if (a.Track >= m.Tracks) continue;
    for (int sec = std::max(a.FirstSector, 1); sec <= a.LastSector && sec <= spt; ++sec)
      fixed(static_cast<std::int64_t>(a.Track) * spt + sec - 1,
            a.Kind == SystemAreaKind::Directory ? kPaintDirectory : kPaintAllocationTable);
  }
  return table;
}

// The cells of the open image; nullopt when it holds no data.
std::optional<std::string> ReadCells(Cells& m, const Session& s) {
  const DiskInfo& d = s.Disk;
  // Returning before the reset leaves m, and so a DiskMap's cells, unchanged.
  if (d.DiskData.empty()) return std::nullopt;
  m = Cells{};
  m.SectorsPerTrack = std::max(0, d.SectorsPerTrack);
  m.Tracks = ShownTracks(d, m.SectorsPerTrack);
  const auto cells = static_cast<std::size_t>(CellCount(m));
  m.Owner.assign(cells, -1);
  m.Plain.assign(cells, kPaintWhite);
  m.Current.assign(cells, kPaintWhite);
  if (cells == 0) return std::string{};
  std::string table = ReadAreas(m, s);
  // The damage the reading found shows whatever else holds the sector.
  for (const std::int64_t lsn : d.DamagedSectors)
    if (lsn >= 0 && lsn < CellCount(m)) {
      // Painted last, so damage hides every other colour, and it follows no selection.
      const auto k = static_cast<std::size_t>(lsn);
      m.Owner[k] = -1;
      m.Plain[k] = m.Current[k] = kPaintDamage;
    }
  return table;
}

// The whole picture: each map row is one line of box edges and cells,
// repeated down the row, between the lines of the boxes' tops and bottoms.
void Render(PixelCanvas& canvas, const Cells& m, int selected) {
  // Each row is built on its first pixel line, with black box edges and one pixel per sector, and
  // that line is copied down the rest of the row.
  const int spt = m.SectorsPerTrack;
  const int w = MapWidth(spt);
  const int rows = MapRows(m.Tracks);
  canvas.setBackground(kWhite);
  canvas.resize(w, MapHeight(m.Tracks));
  std::uint32_t* px = canvas.data();
  const std::uint32_t black = PixelCanvas::Pack(kMapOutline);
  std::uint32_t palette[kPaints];
  for (int p = 0; p < kPaints; ++p) palette[p] = Packed(static_cast<Paint>(p));
  // Tracks in row r: with 35 tracks, rows 0 to 2 hold 10 each and row 3 holds 5.
  auto boxesIn = [&](int r) { return std::clamp(m.Tracks - r * kMapTracksPerRow, 0, kMapTracksPerRow); };
  auto line = [&](int y) { return px + static_cast<std::size_t>(y) * static_cast<std::size_t>(w); };
  for (int r = 0; r <= rows; ++r) {
    // The boundary between rows r - 1 and r, as far as either has boxes.
    const int boxes = std::max(r < rows ? boxesIn(r) : 0, r > 0 ? boxesIn(r - 1) : 0);
    // With 35 tracks, the line between rows 2 and 3 spans 10 boxes and the bottom line spans 5.
    // With 18 sectors, each box takes 19 pixels, plus 1 for the closing edge.
    if (boxes > 0) std::fill_n(line(r * kMapRowHeight), boxes * (spt + 1) + 1, black);
    if (r == rows) break;
    std::uint32_t* first = line(r * kMapRowHeight + 1);
    const int inRow = boxesIn(r);
    for (int c = 0; c < inRow; ++c) {
      std::uint32_t* box = first + c * (spt + 1);
      box[0] = black;
      box[spt + 1] = black;
      const std::int64_t lsn0 = (static_cast<std::int64_t>(r) * kMapTracksPerRow + c) * spt;
      for (int sec = 0; sec < spt; ++sec) box[sec + 1] = palette[PaintOf(m, lsn0 + sec, selected)];
    }
    // Copies the full width, including the white past a short row's last box.
    for (int y = 2; y < kMapRowHeight; ++y)
      std::copy_n(first, w, line(r * kMapRowHeight + y));
  }
}

}  // namespace

// For example, 35 tracks give 4 rows and 80 give 8. The height for 80 tracks is 97, and the width
// for 18 sectors is 191.
int MapRows(int tracks) { return tracks <= 0 ? 1 : (tracks - 1) / kMapTracksPerRow + 1; }
int MapWidth(int sectorsPerTrack) { return kMapTracksPerRow * (sectorsPerTrack + 1) + 1; }
int MapHeight(int tracks) { return MapRows(tracks) * kMapRowHeight + 1; }

std::string MapRuler(int tracks, const LanguageState& language) {
  std::string out(ViewTextOf(ViewText::Track, language));
  // With 35 tracks, the text is followed by 0-9, 10-19, 20-29 and 30-34. With no tracks, only the
  // text remains.
  for (int f = 0; f <= tracks - 1; f += kMapTracksPerRow) {
    const int e = std::min(f + kMapTracksPerRow - 1, tracks - 1);
    out += std::to_string(f) + "-" + std::to_string(e) + "\n";
  }
  return out;
}

std::optional<std::string> DrawDiskMap(PixelCanvas& canvas, const Session& s, int selected) {
  DiskMap map;
  return map.draw(canvas, s, selected);
}

std::optional<std::string> DiskMap::draw(PixelCanvas& canvas, const Session& s, int selected) {
  auto table = ReadCells(cells_, s);
  // On nullopt, the canvas, the cells and the selection stay as they were.
  if (!table) return table;
  selected_ = selected;
  Render(canvas, cells_, selected_);
  drawn_ = true;
  return table;
}

void DiskMap::select(PixelCanvas& canvas, int selected) {
  if (selected == selected_) return;
  // Both records are repainted through colourOf, which already uses the new selection, so the
  // order of the two calls does not matter.
  const int was = std::exchange(selected_, selected);
  repaintRecord(canvas, was);
  repaintRecord(canvas, selected_);
}

std::optional<std::string> DiskMap::update(PixelCanvas& canvas, const Session& s, int selected) {
  Cells fresh;
  auto table = ReadCells(fresh, s);
  if (!table) return table;
  // The canvas must still have the map's size; otherwise the whole map is rendered again.
  const bool sameSize = drawn_ && fresh.Tracks == cells_.Tracks &&
                        fresh.SectorsPerTrack == cells_.SectorsPerTrack &&
                        canvas.width() == MapWidth(fresh.SectorsPerTrack) &&
                        canvas.height() == MapHeight(fresh.Tracks);
  if (!sameSize) {
    cells_ = std::move(fresh);
    selected_ = selected;
    Render(canvas, cells_, selected_);
    drawn_ = true;
    return table;
  }
  const std::int64_t cells = CellCount(fresh);
  // Each cell's colour under the new selection is compared with its old colour under the old one.
  // Only the columns that differ are filled, over the 11 pixels below the box top.
  for (std::int64_t lsn = 0; lsn < cells; ++lsn)
    if (PaintOf(fresh, lsn, selected) != PaintOf(cells_, lsn, selected_))
      canvas.fillRect(ColumnX(fresh, lsn), ColumnY(fresh, lsn), 1, kMapRowHeight - 1,
                      kPalette[PaintOf(fresh, lsn, selected)]);
  cells_ = std::move(fresh);
  selected_ = selected;
  return table;
}

Rgb DiskMap::colourOf(std::int64_t lsn) const {
  if (lsn < 0 || lsn >= CellCount(cells_)) return kWhite;
  return kPalette[PaintOf(cells_, lsn, selected_)];
}

void DiskMap::paint(PixelCanvas& canvas, std::int64_t lsn) const {
  canvas.fillRect(ColumnX(cells_, lsn), ColumnY(cells_, lsn), 1, kMapRowHeight - 1, colourOf(lsn));
}

void DiskMap::repaintCell(PixelCanvas& canvas, std::int64_t lsn) const {
  if (drawn_ && lsn >= 0 && lsn < CellCount(cells_)) paint(canvas, lsn);
}

void DiskMap::repaintRecord(PixelCanvas& canvas, int record) const {
  // record + 1 must index RunStart, so -1 and indexes past the records do nothing.
  if (!drawn_ || record < 0 || static_cast<std::size_t>(record) + 1 >= cells_.RunStart.size())
    return;
  const auto i = static_cast<std::size_t>(record);
  for (std::size_t r = cells_.RunStart[i]; r < cells_.RunStart[i + 1]; ++r) {
    const Extent& run = cells_.Runs[r];
    for (std::int64_t lsn = run.FirstLsn; lsn < run.FirstLsn + run.Count; ++lsn) paint(canvas, lsn);
  }
  // Free units tied to this record change colour with it but are not among its runs.
  for (const Cells::TiedUnit& unit : cells_.Tied)
    if (unit.Record == record)
      for (std::int64_t k = 0; k < unit.Where.Count; ++k) paint(canvas, unit.Where.FirstLsn + k);
}

std::optional<SectorPosition> MapHitTest(int x, int y, int tracks, int sectorsPerTrack) {
  const int spt = sectorsPerTrack;
  if (spt <= 0 || tracks <= 0) return std::nullopt;
  // u counts sector columns in the row, leaving out edge pixels. With 18 sectors, x 22 gives 21 -
  // 1 = 20: track 1 of the row, sector 3. An edge pixel counts as the next box's first sector, and
  // x 0 gives -1, which is nothing.
  const int u = (x - 1) - (x - 1) / (spt + 1);
  if (u < 0 || u > kMapTracksPerRow * spt - 1) return std::nullopt;
  const long long track = static_cast<long long>(y / kMapRowHeight) * kMapTracksPerRow + u / spt;
  int sector = std::clamp(u % spt + 1, 1, spt);
  // A track before the first clamps to track 0, sector 1. A track past the last clamps to the last
  // sector of the last track.
  if (track < 0) return SectorPosition{0, 1};
  if (track >= tracks) return SectorPosition{tracks - 1, spt};
  return SectorPosition{static_cast<int>(track), sector};
}

MapLegend MapLegendAt(const PixelCanvas& canvas, int x, int y) {
  // Boundary lines give Empty. Any colour not listed, such as outline, white, directory or table,
  // gives Keep.
  if (y % kMapRowHeight == 0) return MapLegend::Empty;
  const Rgb c = canvas.pixel(x, y);
  if (c == kMapSelectedFile) return MapLegend::CurrentFile;
  if (c == kMapOverlap) return MapLegend::Overlap;
  if (c == kMapFile) return MapLegend::Used;
  if (c == kMapWronglyFree) return MapLegend::WronglyFree;
  if (c == kMapFree) return MapLegend::Free;
  if (c == kMapDamage) return MapLegend::Damaged;
  return MapLegend::Keep;
}

std::string MapLegendText(const Session& s, MapLegend legend) {
  switch (legend) {
    case MapLegend::CurrentFile:
      return std::string(ViewTextOf(ViewText::CurrentFile, s.Language));
    case MapLegend::Overlap:
      return std::string(ViewTextOf(ViewText::OverlappingSectors, s.Language));
    case MapLegend::Used:
      return std::string(ViewTextOf(ViewText::UsedSectors, s.Language));
    case MapLegend::WronglyFree:
      return std::string(ViewTextOf(ViewText::WronglyFree, s.Language));
    case MapLegend::Free:
      return std::string(ViewTextOf(ViewText::FreeSectors, s.Language));
    case MapLegend::Damaged:
      return std::string(ViewTextOf(ViewText::DamagedSectors, s.Language));
    default:
      return {};
  }
}

std::optional<SectorPosition> MapKeyMove(MapKey key, double track, double sector, int tracks,
                                         int sectorsPerTrack) {
  const long long spt = sectorsPerTrack;
  if (spt <= 0 || tracks <= 0) return std::nullopt;
  // Track and sector become one index, so Left and Right cross track ends. With 18 sectors, Right
  // from track 3, sector 18 gives index 72: track 4, sector 1. The doubles are truncated.
  long long p = static_cast<long long>(track) * spt + static_cast<long long>(sector) - 1;
  const long long total = static_cast<long long>(tracks) * spt;
  const long long step = spt * kMapTracksPerRow;
  switch (key) {
    case MapKey::Right:
      ++p;
      break;
    case MapKey::Left:
      --p;
      break;
    // Up and Down move a whole row of ten tracks, or stay put when that would leave the map.
    case MapKey::Up:
      if (p - step >= 0) p -= step;
      break;
    case MapKey::Down:
      if (p + step < total) p += step;
      break;
  }
  p = std::clamp(p, 0LL, total - 1);
  return SectorPosition{static_cast<int>(p / spt), static_cast<int>(p % spt) + 1};
}

void MapMark::lift(PixelCanvas& canvas) {
  // Restores the 11 pixels below the row's boundary line. A mark that was forgotten stays as
  // drawn.
  if (hidden_) canvas.fillRect(x_, y_ + 1, 1, 11, *hidden_);
  hidden_.reset();
}

void MapMark::move(PixelCanvas& canvas, int track, int sector, int sectorsPerTrack) {
  if (hidden_) canvas.fillRect(x_, y_ + 1, 1, 11, *hidden_);
  // The same column as ColumnX gives for a sector counted from 1. Its top pixel stands for the
  // whole column, which is painted in a single colour.
  const int x = (track % kMapTracksPerRow) * (sectorsPerTrack + 1) + sector;
  const int y = (track / kMapTracksPerRow) * kMapRowHeight;
  const Rgb c = canvas.pixel(x, y + 1);
  x_ = x;
  y_ = y;
  hidden_ = c;
  // Black over white, so the mark shows on empty cells, and white over any other colour.
  canvas.fillRect(x, y + 1, 1, 11, c == kWhite ? kBlack : kWhite);
}

}  // namespace brindle
