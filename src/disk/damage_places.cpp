#include "disk/damage_places.h"

#include <algorithm>
#include <optional>
#include <string>

#include "disk/file_system_table.h"

namespace brindle {

namespace {

// A file-system field can name a granule or a segment far past any disk;
// no finding adds more sectors than this.
constexpr std::int64_t kMostSectorsPerFinding = 1 << 16;

void AddRun(std::vector<std::int64_t>& out, std::int64_t first, std::int64_t count) {
  if (first < 0) return;
  count = std::clamp<std::int64_t>(count, 0, kMostSectorsPerFinding);
  for (std::int64_t k = 0; k < count; ++k) out.push_back(first + k);
}

}  // namespace

std::vector<std::int64_t> DamagedSectors(const ReadReport& report, int fileSystem,
                                         int sectorsPerTrack, bool allocationDifferences) {
  std::vector<std::int64_t> out;
  const int spt = sectorsPerTrack;
  const FileSystemOps& fs = FileSystemOpsFor(fileSystem);
  for (const ReadFinding& f : report.findings()) {
    if (!allocationDifferences && (f.Kind == ReadDamage::kDecbFatDifference ||
                                   f.Kind == ReadDamage::kDragonBitmapDifference))
      continue;
    // A finding that names an allocation unit by its number carries no
    // sector of its own: under another file system it adds none.
    if (fs.UnitFindingPlace) {
      if (const std::optional<Extents> units = fs.UnitFindingPlace(f, spt)) {
        for (const Extent& x : *units) AddRun(out, x.FirstLsn, x.Count);
        continue;
      }
    }
    switch (f.Kind) {
      case ReadDamage::kOs9SegmentOutside:
      case ReadDamage::kOs9SegmentOverlap:
        AddRun(out, f.SegmentLsn, f.SegmentSectors);
        AddRun(out, f.Lsn, 1);
        break;
      default:
        AddRun(out, f.Lsn, 1);
        break;
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void RefreshAllocationDamage(Session& s) {
  const FileSystemOps& fs = FileSystemOf(s);
  if (!fs.CheckAllocation) return;
  ReadReport now;
  fs.CheckAllocation(s, now);
  std::vector<std::int64_t> marks = s.Disk.LastingDamagedSectors;
  for (std::int64_t lsn : DamagedSectors(now, s.Disk.FileSystemType, s.Disk.SectorsPerTrack))
    marks.push_back(lsn);
  std::sort(marks.begin(), marks.end());
  marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
  s.Disk.DamagedSectors = std::move(marks);
}

}  // namespace brindle
