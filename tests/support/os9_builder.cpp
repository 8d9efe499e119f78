/*
 * Builds an RBF image in two passes. layOut() walks the node tree depth-first, gives each node a
 * descriptor sector and then data sectors, and marks them in a used-sector list. build() writes
 * LSN0 and the allocation map from that list, and write() fills in each descriptor, its segment
 * list and its data. Nodes live in one vector and are named by index, with the root at kRoot. The
 * passes must run in this order because a directory's entries carry the descriptor LSNs of its
 * parent and children, which exist only after layOut().
 */
#include "support/os9_builder.h"

#include <algorithm>

namespace brindle::test {

namespace {

constexpr std::uint32_t kSector = 256;

// Writes v big-endian in width bytes and drops any byte that falls past the end of b.
void Put(Bytes& b, std::size_t pos, std::uint32_t v, int width) {
  for (int k = 0; k < width; ++k)
    if (pos + k < b.size()) b[pos + k] = static_cast<char>((v >> (8 * (width - 1 - k))) & 0xFF);
}

void PutBytes(Bytes& b, std::size_t pos, std::string_view v) {
  for (std::size_t k = 0; k < v.size() && pos + k < b.size(); ++k) b[pos + k] = v[k];
}

// The media form of a name: bit 7 on its last character.
Bytes MediaName(std::string_view name) {
  Bytes m(name);
  if (!m.empty()) m.back() = static_cast<char>(m.back() | 0x80);
  return m;
}

std::uint32_t SectorsFor(std::size_t bytes) {
  // Rounds up: 0 bytes need 0 sectors, 257 bytes need 2.
  return static_cast<std::uint32_t>((bytes + kSector - 1) / kSector);
}

// Marks a sector used; a volume too small for its files simply gets a map
// that stops at its end.
void Mark(std::vector<bool>& used, std::uint32_t lsn) {
  if (lsn >= used.size()) used.resize(lsn + 1, false);
  used[lsn] = true;
}

}  // namespace

Os9ImageBuilder::Os9ImageBuilder(std::uint32_t totalSectors, int sectorsPerTrack)
    : total_(totalSectors), spt_(sectorsPerTrack) {
  // The root's parent stays kRoot, so its ".." entry points at its own descriptor.
  Node root;
  root.name = "ROOT";
  root.dir = true;
  nodes_.push_back(root);
}

int Os9ImageBuilder::addDir(int parent, std::string name) {
  Node n;
  n.name = std::move(name);
  n.dir = true;
  n.parent = parent;
  nodes_.push_back(std::move(n));
  const int id = static_cast<int>(nodes_.size()) - 1;
  nodes_[parent].children.push_back(id);
  return id;
}

int Os9ImageBuilder::addFile(int parent, std::string name, Bytes data, int segments) {
  Node n;
  n.name = std::move(name);
  n.parent = parent;
  n.data = std::move(data);
  // At least one run, even when segments is zero or negative.
  n.segments = std::max(1, segments);
  nodes_.push_back(std::move(n));
  const int id = static_cast<int>(nodes_.size()) - 1;
  nodes_[parent].children.push_back(id);
  return id;
}

void Os9ImageBuilder::addDeletedEntry(int parent, std::string name, std::uint32_t lsn) {
  Node n;
  n.name = std::move(name);
  n.parent = parent;
  n.deletedEntry = true;
  // A deleted entry gets no sectors of its own; lsn is only written into its entry.
  n.entryLsn = lsn;
  nodes_.push_back(std::move(n));
  nodes_[parent].children.push_back(static_cast<int>(nodes_.size()) - 1);
}

void Os9ImageBuilder::layOut(int id, std::uint32_t& next, std::vector<bool>& used) {
  Node& n = nodes_[id];
  if (n.deletedEntry) return;
  n.fdLsn = next;
  Mark(used, next++);
  n.segs.clear();
  if (n.dir) {
    // Room for ".." and "." and then 32 bytes per child, deleted entries included: three children
    // need 160 bytes, which is one sector.
    const std::uint32_t sectors = SectorsFor(32 * (2 + n.children.size()));
    n.segs.emplace_back(next, sectors);
    for (std::uint32_t k = 0; k < sectors; ++k) Mark(used, next++);
    for (int child : n.children) layOut(child, next, used);
    return;
  }
  std::uint32_t left = SectorsFor(n.data.size());
  // A file with fewer sectors than segments gets one run per sector. An empty file gets no run, so
  // firstDataLsn() gives 0.
  const std::uint32_t runs = std::min<std::uint32_t>(left, static_cast<std::uint32_t>(n.segments));
  for (std::uint32_t r = 0; r < runs; ++r) {
    // Each run but the last takes an even share of what is left, and the last takes the rest: 5
    // sectors in 3 segments give runs of 1, 2 and 2.
    const std::uint32_t count = r + 1 == runs ? left : std::max<std::uint32_t>(1, left / (runs - r));
    n.segs.emplace_back(next, count);
    for (std::uint32_t k = 0; k < count; ++k) Mark(used, next++);
    left -= count;
    // The skipped sector is never marked, so it stays free in the map.
    if (r + 1 < runs) ++next;  // a free sector between runs
  }
}

void Os9ImageBuilder::write(int id, Bytes& image) const {
  const Node& n = nodes_[id];
  if (n.deletedEntry) return;
  Bytes data = n.data;
  if (n.dir) {
    auto entry = [](std::string_view name, std::uint32_t lsn) {
      Bytes e(32, '\0');
      PutBytes(e, 0, MediaName(name));
      Put(e, 29, lsn, 3);
      return e;
    };
    data = entry("..", nodes_[n.parent].fdLsn) + entry(".", n.fdLsn);
    for (int c : n.children) {
      const Node& child = nodes_[c];
      Bytes e = entry(child.name, child.deletedEntry ? child.entryLsn : child.fdLsn);
      // Only the first byte is cleared; the rest of the name and the LSN stay.
      if (child.deletedEntry) e[0] = '\0';
      data += e;
    }
  }
  const std::size_t fd = static_cast<std::size_t>(n.fdLsn) * kSector;
  Put(image, fd, n.dir ? 0xBF : 0x1B, 1);
  PutBytes(image, fd + 3, std::string("\x7C\x05\x06\x07\x08", 5));  // 2024-05-06 07:08
  // Link count: two for a directory, one for a file.
  Put(image, fd + 8, n.dir ? 2 : 1, 1);
  Put(image, fd + 9, static_cast<std::uint32_t>(data.size()), 4);
  PutBytes(image, fd + 13, std::string("\x7C\x05\x06", 3));
  std::size_t at = 0;
  for (std::size_t k = 0; k < n.segs.size(); ++k) {
    const auto [lsn, count] = n.segs[k];
    // Each segment entry takes five bytes, a three-byte LSN and a two-byte sector count.
    Put(image, fd + 16 + 5 * k, lsn, 3);
    Put(image, fd + 19 + 5 * k, count, 2);
    // A last run may hold less data than its sectors can take; the rest stays zero because the
    // image starts zeroed.
    const std::size_t bytes = std::min<std::size_t>(count * kSector, data.size() - std::min(at, data.size()));
    PutBytes(image, static_cast<std::size_t>(lsn) * kSector, std::string_view(data).substr(std::min(at, data.size()), bytes));
    at += bytes;
  }
  for (int c : n.children) write(c, image);
}

Bytes Os9ImageBuilder::build(std::size_t imageBytes) {
  Bytes image(std::max<std::size_t>(static_cast<std::size_t>(total_) * kSector, imageBytes), '\0');
  const std::uint32_t map = mapBytes();
  std::vector<bool> used(total_ + 1, false);
  // LSN0 and the map's sectors come first. With 720 sectors the map is 90 bytes, which fits in one
  // sector, so the root descriptor lands on LSN 2.
  std::uint32_t next = 1 + SectorsFor(map);
  for (std::uint32_t k = 0; k < next; ++k) Mark(used, k);
  layOut(kRoot, next, used);

  // LSN0 holds the total sectors, the sectors per track, the map size in bytes, one sector per map
  // bit and the root descriptor's LSN; the volume name follows at 0x1F.
  Put(image, 0, total_, 3);
  Put(image, 3, static_cast<std::uint32_t>(spt_), 1);
  Put(image, 4, map, 2);
  Put(image, 6, 1, 2);
  Put(image, 8, nodes_[kRoot].fdLsn, 3);
  Put(image, 0x0D, 0xFF, 1);
  Put(image, 0x0E, 0x1234, 2);
  Put(image, 0x10, 0x03, 1);
  Put(image, 0x11, static_cast<std::uint32_t>(spt_), 2);
  PutBytes(image, 0x1A, std::string("\x7C\x05\x06\x07\x08", 5));
  PutBytes(image, 0x1F, MediaName(volumeName_));
  // Map bits start at LSN 1, most significant bit first: LSN 10 sets 0x20 in the map's second
  // byte. Sectors at or past total_ are left out.
  for (std::uint32_t lsn = 0; lsn < total_ && lsn < used.size(); ++lsn)
    if (used[lsn] && kSector + lsn / 8 < image.size())
      image[kSector + lsn / 8] = static_cast<char>(image[kSector + lsn / 8] | (0x80 >> (lsn % 8)));
  // write() needs the LSNs that layOut() gave, so it runs last.
  write(kRoot, image);
  return image;
}

}  // namespace brindle::test
