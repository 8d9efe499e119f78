#include "disk/damage_places.h"

#include <algorithm>
#include <string>

#include "core/disk_record.h"
#include "disk/decb/decb_layout.h"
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

// The nine sectors of DECB granule g (only where the granules lie as on an
// 18-sector track).
void AddGranule(std::vector<std::int64_t>& out, std::int64_t g, int spt) {
  if (spt != decb::kSectorsPerTrack || g < 0 || g > 0xFF) return;
  AddRun(out, static_cast<std::int64_t>(decb::GranuleFirstLsn(static_cast<int>(g))),
         decb::kGranuleSectors);
}

}  // namespace

std::vector<std::int64_t> DamagedSectors(const ReadReport& report, int fileSystem,
                                         int sectorsPerTrack, bool allocationDifferences) {
  std::vector<std::int64_t> out;
  const int spt = sectorsPerTrack;
  for (const ReadFinding& f : report.findings()) {
    if (!allocationDifferences && (f.Kind == ReadDamage::kDecbFatDifference ||
                                   f.Kind == ReadDamage::kDragonBitmapDifference))
      continue;
    switch (f.Kind) {
      case ReadDamage::kDecbStartInUse:
      case ReadDamage::kDecbChainLoop:
      case ReadDamage::kDecbSharedGranule:
      case ReadDamage::kDecbChainReachesFree:
      case ReadDamage::kDecbFatDifference:
      case ReadDamage::kDecbLastGranuleSectors:
        if (fileSystem == kDecb) AddGranule(out, f.Number, spt);
        break;
      case ReadDamage::kDragonBitmapDifference:
        // Bit b of bitmap byte k stands for sector 8k + b.
        if (fileSystem == kDragonDos) AddRun(out, f.Number * 8, 8);
        break;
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
