// Deleting an OS-9 file: its record is marked deleted (the commit before
// saving clears its directory entry), and its descriptor and segments are
// freed in the allocation map at once, as OS-9's own delete does, unless
// another live record claims them (a damaged disk may hold such sectors
// twice). No other byte changes: the descriptor and the data keep their
// bytes.
#include <algorithm>
#include <vector>

#include "core/bytes.h"
#include "disk/delete_entry.h"
#include "disk/geometry.h"
#include "disk/os9/os9_layout.h"

namespace brindle {

namespace {

struct Os9Map {
  std::size_t Offset = os9::kMapLsn * kSectorSize;
  std::int64_t Bits = 0;         // bits it holds: DD.MAP x 8
  std::int64_t SectorsPerBit = 1;
};

Os9Map MapOf(const Session& s) {
  const Bytes& image = s.Disk.DiskData;
  Os9Map m;
  const std::size_t there = image.size() > m.Offset ? image.size() - m.Offset : 0;
  m.Bits =
      std::min<std::int64_t>(os9::IdSector(image).mapBytes(), static_cast<std::int64_t>(there)) * 8;
  m.SectorsPerBit = std::max(1, s.Disk.SectorsPerCluster);
  return m;
}

// Calls visit(first LSN, sector count) for every run of sectors a record
// holds: its descriptor and its segments.
template <typename Visit>
void ForEachRun(const DirEntry& e, std::int64_t descriptorLsn, Visit visit) {
  if (!e.Descriptor.empty()) visit(descriptorLsn, 1);
  for (std::size_t k = 0; k + os9::kSegmentBytes <= e.Chain.size(); k += os9::kSegmentBytes)
    visit(os9::SegmentLsn(e.Chain, k), os9::SegmentSectors(e.Chain, k));
}

}  // namespace

void DeleteOs9File(Session& s, int index, std::int64_t descriptorLsn) {
  const Os9Map map = MapOf(s);
  if (map.Bits == 0) return;
  // Runs of map bits, as +1 at a run's first bit and -1 past its last.
  auto mark = [&](std::vector<int>& edges, std::int64_t lsn, std::int64_t count) {
    if (lsn < 0 || count <= 0) return;
    const std::int64_t first = lsn / map.SectorsPerBit;
    const std::int64_t end = std::min(map.Bits, (lsn + count - 1) / map.SectorsPerBit + 1);
    if (first >= end) return;
    ++edges[static_cast<std::size_t>(first)];
    --edges[static_cast<std::size_t>(end)];
  };
  std::vector<int> claimed(static_cast<std::size_t>(map.Bits) + 1, 0);
  for (int i = 0; i < s.Disk.EntryCount && i < kMaxDirEntries; ++i) {
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    // "." and ".." hold copies of the directories they name.
    if (i == index || e.deleted() || e.Name == "." || e.Name == "..") continue;
    ForEachRun(e, e.Start, [&](std::int64_t lsn, std::int64_t n) { mark(claimed, lsn, n); });
  }
  std::vector<int> freed(claimed.size(), 0);
  ForEachRun(s.DirEntries[static_cast<std::size_t>(index)], descriptorLsn,
             [&](std::int64_t lsn, std::int64_t n) { mark(freed, lsn, n); });

  Bytes& image = s.Disk.DiskData;
  int claims = 0, frees = 0;
  for (std::int64_t bit = 0; bit < map.Bits; ++bit) {
    claims += claimed[static_cast<std::size_t>(bit)];
    frees += freed[static_cast<std::size_t>(bit)];
    if (frees == 0 || claims != 0) continue;
    char& byte = image[map.Offset + static_cast<std::size_t>(bit / 8)];
    byte = ToChar(static_cast<std::uint8_t>(byte) & ~(0x80u >> (bit % 8)));
  }
}

}  // namespace brindle
