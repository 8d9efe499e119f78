// Deleting an OS-9 file: its record is marked deleted (the commit before
// saving clears its directory entry), and its descriptor and segments are
// freed in the allocation map at once (in the image and in Disk.AllocMap),
// as OS-9's own delete does, unless another live record claims them (a
// damaged disk may hold such sectors twice). No other byte changes: the
// descriptor and the data keep their bytes.
#include <algorithm>
#include <vector>

#include "core/bytes.h"
#include "core/ui_text.h"
#include "disk/allocation_bitmap.h"
#include "disk/delete_entry.h"
#include "disk/extents.h"
#include "disk/geometry.h"
#include "disk/os9/os9_layout.h"
#include "disk/os9/os9_refusals.h"
#include "disk/os9/os9_tree.h"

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
  for (const Extent& x : Os9ChainExtents(e.Chain)) visit(x.FirstLsn, x.Count);
}

bool IsDotName(std::string_view name) { return name == "." || name == ".."; }

// True when an OS-9 directory record is followed by a live record of its
// subtree other than its "." and ".." entries, or when its content as read
// holds more used entries than it has records (entries never read, which
// may name files).
bool DirectoryHoldsFiles(const Session& s, int index) {
  const DirEntry& dir = s.DirEntries[static_cast<std::size_t>(index)];
  int records = 0;
  bool holdsFiles = false;
  ForEachChild(s, index, [&](int j) {
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(j)];
    ++records;
    holdsFiles = holdsFiles || (!e.deleted() && !IsDotName(e.Name));
  });
  if (holdsFiles) return true;
  int used = 0;
  for (std::size_t at = 0; at + os9::kDirectoryEntryBytes <= dir.Data.size();
       at += os9::kDirectoryEntryBytes)
    used += dir.Data[at] != '\0' ? 1 : 0;
  return used > records;
}

}  // namespace

std::string Os9DeleteRefusal(const Session& s, int index) {
  const DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  if (e.Descriptor.empty() || e.Depth == 0 || e.Name == "BOOTDECB")
    return Os9RefusalText(Os9Refusal::kStructureDelete, s.Language, e.FullName);
  if (IsDotName(e.Name)) return Os9RefusalText(Os9Refusal::kDotEntryDelete, s.Language, e.Name);
  if ((e.Attributes & os9::kDirectoryAttribute) && DirectoryHoldsFiles(s, index))
    return Os9RefusalText(Os9Refusal::kDirectoryNotEmpty, s.Language, e.Name);
  return {};
}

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

  Bytes& image = s.Disk.DiskData.edit();
  int claims = 0, frees = 0;
  for (std::int64_t bit = 0; bit < map.Bits; ++bit) {
    claims += claimed[static_cast<std::size_t>(bit)];
    frees += freed[static_cast<std::size_t>(bit)];
    if (frees == 0 || claims != 0) continue;
    char& byte = image[map.Offset + static_cast<std::size_t>(bit / 8)];
    byte = ToChar(static_cast<std::uint8_t>(byte) &
                  ~AllocationBitmap::Mask(BitOrder::MostSignificantFirst, bit));
  }
  // The map as the disk map and the free space read it follows the image.
  s.Disk.AllocMap = SliceBytes(image, map.Offset, static_cast<std::size_t>(map.Bits / 8));
}

}  // namespace brindle
