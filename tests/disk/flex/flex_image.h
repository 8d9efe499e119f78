// Builds FLEX images for the reader tests: a system information record, a
// directory chain and file chains, each sector named by its linear number
// (track * spt + sector, which is LSN + 1).
#pragma once

#include <string>
#include <vector>

#include "core/bytes.h"

namespace brindle::test {

class FlexImage {
 public:
  explicit FlexImage(int tracks = 20, int spt = 10) : spt_(spt) {
    image_.assign(static_cast<std::size_t>(tracks) * spt * 256, '\0');
    char* sir = sector(3);
    const std::string label = "SYSTEM";
    std::copy(label.begin(), label.end(), sir + 16);
    sir[28] = 1;                                // volume 1
    sir[35] = 12, sir[36] = 31, sir[37] = 112;  // 31 December 2012
    sir[38] = static_cast<char>(tracks - 1);
    sir[39] = static_cast<char>(spt);
    directory({5, 6});
  }

  char* sector(int linear) { return &image_[static_cast<std::size_t>(linear - 1) * 256]; }

  // Links sector `from` to `to` (0 for none), or to an explicit track/sector.
  void link(int from, int to) {
    if (to == 0) return linkTs(from, 0, 0);
    linkTs(from, (to - 1) / spt_, (to - 1) % spt_ + 1);
  }
  void linkTs(int from, int track, int sec) {
    sector(from)[0] = static_cast<char>(track);
    sector(from)[1] = static_cast<char>(sec);
  }

  // The directory chain: these sectors in order, the last one ending it.
  void directory(std::vector<int> sectors) {
    dir_ = std::move(sectors);
    for (std::size_t k = 0; k < dir_.size(); ++k)
      link(dir_[k], k + 1 < dir_.size() ? dir_[k + 1] : 0);
  }

  // A file chain over `sectors` holding `data` (252 bytes a sector).
  void file(const std::vector<int>& sectors, const Bytes& data) {
    for (std::size_t k = 0; k < sectors.size(); ++k) {
      link(sectors[k], k + 1 < sectors.size() ? sectors[k + 1] : 0);
      const Bytes part = k * 252 < data.size() ? data.substr(k * 252, 252) : Bytes();
      std::copy(part.begin(), part.end(), sector(sectors[k]) + 4);
    }
  }

  // Directory entry i; `start` is a linear sector number (0 for none).
  char* entry(int i, const std::string& name, const std::string& ext, int start, int count,
              int attributes = 0, int random = 0) {
    char* e = sector(dir_[static_cast<std::size_t>(i / 10)]) + 16 + 24 * (i % 10);
    std::fill(e, e + 24, '\0');
    std::copy(name.begin(), name.end(), e);
    std::copy(ext.begin(), ext.end(), e + 8);
    e[11] = static_cast<char>(attributes);
    if (start != 0) {
      e[13] = static_cast<char>((start - 1) / spt_);
      e[14] = static_cast<char>((start - 1) % spt_ + 1);
    }
    e[17] = static_cast<char>(count >> 8);
    e[18] = static_cast<char>(count);
    e[19] = static_cast<char>(random);
    e[21] = 3, e[22] = 14, e[23] = 85;  // 14 March 1985
    return e;
  }

  Bytes& bytes() { return image_; }
  int spt() const { return spt_; }

 private:
  int spt_;
  std::vector<int> dir_;
  Bytes image_;
};

}  // namespace brindle::test
