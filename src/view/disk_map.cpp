#include "view/disk_map.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/disk_record.h"
#include "disk/file_system_table.h"
#include "view/view_texts.h"

namespace brindle {

namespace {

// The allocation bytes EditFAT shows at most.
constexpr std::size_t kShownTableBytes = 1000;

class MapPainter {
 public:
  MapPainter(PixelCanvas& canvas, int tracks, int spt)
      : canvas_(canvas), tracks_(tracks), spt_(spt) {}

  // Top-left of the column of sector s (1-based) of track t.
  int columnX(std::int64_t t, int s) const {
    return static_cast<int>(t % kMapTracksPerRow) * (spt_ + 1) + s;
  }
  int rowTop(std::int64_t t) const {
    return static_cast<int>(std::min<std::int64_t>(t / kMapTracksPerRow, 1 << 26)) *
           kMapRowHeight;
  }
  bool onMap(std::int64_t lsn) const {
    return lsn >= 0 && spt_ > 0 && lsn < static_cast<std::int64_t>(tracks_) * spt_;
  }
  int xOf(std::int64_t lsn) const { return columnX(lsn / spt_, static_cast<int>(lsn % spt_) + 1); }
  int yOf(std::int64_t lsn) const { return rowTop(lsn / spt_) + 1; }

  Rgb cell(std::int64_t lsn) const { return canvas_.pixel(xOf(lsn), yOf(lsn)); }
  void paint(std::int64_t lsn, Rgb c) { paintRun(lsn, 1, c); }
  // Sectors lsn to lsn + count - 1, all on one track, in one colour: one
  // stretch of columns.
  void paintRun(std::int64_t lsn, int count, Rgb c) {
    canvas_.fillRect(xOf(lsn), yOf(lsn), count, kMapRowHeight - 1, c);
  }

  void outlines() {
    const std::uint32_t black = PixelCanvas::Pack(kMapOutline);
    std::uint32_t* px = canvas_.data();
    const int w = canvas_.width();
    for (int t = 0; t < tracks_; ++t) {
      const int x0 = columnX(t, 0), x1 = x0 + spt_ + 1, y0 = rowTop(t), y1 = y0 + kMapRowHeight;
      if (x1 >= w || y1 >= canvas_.height()) continue;
      std::fill(px + static_cast<std::size_t>(y0) * w + x0, px + static_cast<std::size_t>(y0) * w + x1 + 1, black);
      std::fill(px + static_cast<std::size_t>(y1) * w + x0, px + static_cast<std::size_t>(y1) * w + x1 + 1, black);
      for (int y = y0; y <= y1; ++y) {
        px[static_cast<std::size_t>(y) * w + x0] = black;
        px[static_cast<std::size_t>(y) * w + x1] = black;
      }
    }
  }

  // Sectors 'first' to 'last' of track t in one colour.
  void area(int t, int first, int last, Rgb c) {
    if (t >= tracks_) return;
    for (int s = first; s <= last && s <= spt_; ++s)
      paint(static_cast<std::int64_t>(t) * spt_ + s - 1, c);
  }

 private:
  PixelCanvas& canvas_;
  int tracks_;
  int spt_;
};

void AppendDecimal(std::string& out, unsigned char b) {
  out += std::to_string(b);
  out += ' ';
}

}  // namespace

int MapRows(int tracks) { return tracks <= 0 ? 1 : (tracks - 1) / kMapTracksPerRow + 1; }
int MapWidth(int sectorsPerTrack) { return kMapTracksPerRow * (sectorsPerTrack + 1) + 1; }
int MapHeight(int tracks) { return MapRows(tracks) * kMapRowHeight + 1; }

std::string MapRuler(int tracks, const LanguageState& language) {
  std::string out(ViewTextOf(ViewText::Track, language));
  for (int f = 0; f <= tracks - 1; f += kMapTracksPerRow) {
    const int e = std::min(f + kMapTracksPerRow - 1, tracks - 1);
    out += std::to_string(f) + "-" + std::to_string(e) + "\n";
  }
  return out;
}

namespace {

std::string DrawAreas(MapPainter& map, const Session& s, int tracks, int spt, int selected);

}  // namespace

std::optional<std::string> DrawDiskMap(PixelCanvas& canvas, const Session& s, int selected) {
  const DiskInfo& d = s.Disk;
  if (d.DiskData.empty()) return std::nullopt;
  const int spt = std::max(0, d.SectorsPerTrack);
  // A damaged identification sector can claim far more tracks than the
  // image holds: beyond a floppy's worth, only the tracks the data reaches
  // are drawn, so that the picture stays in proportion to the image.
  const std::int64_t dataTracks =
      spt > 0 ? (static_cast<std::int64_t>(d.DiskData.size()) / 256 + spt - 1) / spt : 0;
  const int tracks = static_cast<int>(std::clamp<std::int64_t>(
      d.Tracks, 0, std::max<std::int64_t>(dataTracks, kMapTracksAlwaysDrawn)));
  canvas.setBackground(kWhite);
  canvas.resize(MapWidth(spt), MapHeight(tracks));
  MapPainter map(canvas, tracks, spt);
  map.outlines();
  if (spt == 0) return std::string{};
  std::string table = DrawAreas(map, s, tracks, spt, selected);
  // The damage the reading found shows whatever else holds the sector.
  for (const std::int64_t lsn : d.DamagedSectors)
    if (map.onMap(lsn)) map.paint(lsn, kMapDamage);
  return table;
}

namespace {

std::string DrawAreas(MapPainter& map, const Session& s, int tracks, int spt, int selected) {
  const DiskInfo& d = s.Disk;

  const FileSystemOps& fs = FileSystemOf(s);
  const std::int64_t cells = static_cast<std::int64_t>(tracks) * spt;
  // Which record painted each cell last, so that a record that lists a
  // sector twice is not taken for two files claiming it.
  std::vector<int> painter(static_cast<std::size_t>(cells), -1);
  if (fs.RecordExtents) {
    for (int i = 0; i < d.EntryCount && i < kMaxDirEntries; ++i) {
      const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
      if (e.deleted()) continue;
      if (fs.HasDirectories && !e.Name.empty() && e.Name[0] == '.') continue;
      const bool isSelected = i == selected;
      Rgb colour = isSelected ? kMapSelectedFile : kMapFile;
      if (fs.HasDirectories && (e.Attributes & 0x80))
        colour = isSelected ? kMapSelectedDirectory : kMapDirectory;
      const Rgb overlap = isSelected && fs.PaleSelectedOverlap ? kMapSelectedOverlap : kMapOverlap;
      ForEachExtentSector(RecordExtents(s, i), [&](std::int64_t lsn) {
        if (!map.onMap(lsn)) return;
        int& by = painter[static_cast<std::size_t>(lsn)];
        if (by == i) return;
        map.paint(lsn, map.cell(lsn) == kWhite ? colour : overlap);
        by = i;
      });
    }
  }

  std::string table;
  if (fs.ShownUnitTable) {
    const std::optional<UnitTable> units = fs.ShownUnitTable(s, tracks);
    if (!units) return table;
    for (const char b : units->Shown) AppendDecimal(table, static_cast<unsigned char>(b));
    for (const Extent& unit : units->FreeUnits) {
      const std::int64_t first = unit.FirstLsn;
      if (!map.onMap(first)) continue;
      const Rgb c = map.cell(first) == kMapFile ? kMapWronglyFree : kMapFree;
      for (std::int64_t k = 0; k < unit.Count; ++k)
        if (map.onMap(first + k)) map.paint(first + k, c);
    }
  } else if (fs.AllocationMap) {
    const std::optional<AllocationBitmap> bitmap = fs.AllocationMap(s);
    if (!bitmap) return table;
    const Bytes& bytes = bitmap->bytes();
    for (std::size_t k = 0; k < bytes.size() && k < kShownTableBytes; ++k)
      AppendDecimal(table, static_cast<unsigned char>(bytes[k]));
    const std::int64_t perUnit = bitmap->sectorsPerUnit();
    const std::int64_t units = std::min(bitmap->units(), (cells + perUnit - 1) / perUnit);
    // Free sectors a file holds show as wrongly free. Runs of sectors of one
    // track in one colour are painted together.
    std::int64_t runStart = 0;
    int runLength = 0;
    Rgb runColour = kMapFree;
    auto flush = [&] {
      if (runLength > 0) map.paintRun(runStart, runLength, runColour);
      runLength = 0;
    };
    for (std::int64_t u = 0; u < units; ++u) {
      if (!bitmap->isFree(u).value_or(false)) continue;
      for (std::int64_t lsn = u * perUnit; lsn < (u + 1) * perUnit && lsn < cells; ++lsn) {
        const Rgb c = map.cell(lsn) == kWhite ? kMapFree : kMapWronglyFree;
        if (runLength > 0 && (lsn != runStart + runLength || c != runColour || lsn % spt == 0))
          flush();
        if (runLength == 0) {
          runStart = lsn;
          runColour = c;
        }
        ++runLength;
      }
    }
    flush();
  } else {
    return table;
  }
  for (const SystemArea& a : fs.SystemAreas)
    map.area(a.Track, a.FirstSector, a.LastSector,
             a.Kind == SystemAreaKind::Directory ? kMapDirectory : kMapAllocationTable);
  return table;
}

}  // namespace

std::optional<SectorPosition> MapHitTest(int x, int y, int tracks, int sectorsPerTrack) {
  const int spt = sectorsPerTrack;
  if (spt <= 0 || tracks <= 0) return std::nullopt;
  const int u = (x - 1) - (x - 1) / (spt + 1);
  if (u < 0 || u > kMapTracksPerRow * spt - 1) return std::nullopt;
  const long long track = static_cast<long long>(y / kMapRowHeight) * kMapTracksPerRow + u / spt;
  int sector = std::clamp(u % spt + 1, 1, spt);
  if (track < 0) return SectorPosition{0, 1};
  if (track >= tracks) return SectorPosition{tracks - 1, spt};
  return SectorPosition{static_cast<int>(track), sector};
}

MapLegend MapLegendAt(const PixelCanvas& canvas, int x, int y) {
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

void MapMark::move(PixelCanvas& canvas, int track, int sector, int sectorsPerTrack) {
  if (hidden_) canvas.fillRect(x_, y_ + 1, 1, 11, *hidden_);
  const int x = (track % kMapTracksPerRow) * (sectorsPerTrack + 1) + sector;
  const int y = (track / kMapTracksPerRow) * kMapRowHeight;
  const Rgb c = canvas.pixel(x, y + 1);
  x_ = x;
  y_ = y;
  hidden_ = c;
  canvas.fillRect(x, y + 1, 1, 11, c == kWhite ? kBlack : kWhite);
}

}  // namespace brindle
