// Builds OS-9 (RBF) volume images in code for tests and benchmarks: LSN0, an
// allocation map with one bit per sector, then for each node in depth-first
// order its file descriptor followed by its data. Directories begin with ".."
// and ".", as real ones do. Free of GoogleTest so that benchmarks can use it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/bytes.h"

namespace brindle::test {

class Os9ImageBuilder {
 public:
  static constexpr int kRoot = 0;

  explicit Os9ImageBuilder(std::uint32_t totalSectors, int sectorsPerTrack = 18);

  // A subdirectory of `parent`; returns its node.
  int addDir(int parent, std::string name);
  // A file of `parent` whose data is split into `segments` runs of sectors
  // with a free sector after each run but the last.
  int addFile(int parent, std::string name, Bytes data, int segments = 1);
  // A directory entry with its first byte cleared, as a delete leaves it.
  void addDeletedEntry(int parent, std::string name, std::uint32_t lsn);

  void setVolumeName(std::string name) { volumeName_ = std::move(name); }

  // The image: `totalSectors` sectors, lengthened with zero bytes to
  // `imageBytes` when that is larger.
  Bytes build(std::size_t imageBytes = 0);

  // After build(): where a node's descriptor and first data sector are.
  std::uint32_t descriptorLsn(int node) const { return nodes_[node].fdLsn; }
  std::uint32_t firstDataLsn(int node) const {
    return nodes_[node].segs.empty() ? 0 : nodes_[node].segs.front().first;
  }
  std::uint32_t mapBytes() const { return (total_ + 7) / 8; }

 private:
  struct Node {
    std::string name;
    bool dir = false;
    bool deletedEntry = false;
    int parent = kRoot;
    Bytes data;
    int segments = 1;
    std::uint32_t entryLsn = 0;  // for deleted entries
    std::vector<int> children;
    std::uint32_t fdLsn = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> segs;  // LSN, count
  };

  void layOut(int node, std::uint32_t& next, std::vector<bool>& used);
  void write(int node, Bytes& image) const;

  std::uint32_t total_;
  int spt_;
  std::string volumeName_ = "TESTDISK";
  std::vector<Node> nodes_;
};

}  // namespace brindle::test
