// Following a FLEX chain of linked sectors and gathering its bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/session.h"
#include "disk/chain_result.h"

namespace brindle::flex {

// Remembers the sectors of the chain being walked; one instance serves many
// walks without clearing anything between them.
class ChainVisits {
 public:
  explicit ChainVisits(std::size_t sectors) : stamp_(sectors, 0) {}
  void startChain() { ++chain_; }
  // True when `lsn` was already seen in this chain; marks it seen.
  bool seen(std::size_t lsn) {
    if (stamp_[lsn] == chain_) return true;
    stamp_[lsn] = chain_;
    return false;
  }

 private:
  std::vector<std::uint32_t> stamp_;
  std::uint32_t chain_ = 0;
};

// True when track/sector name a sector: sector 1..spt, or 0/0 for none.
inline bool LinkNamesSector(int track, int sector, int spt) {
  return (track == 0 && sector == 0) || (sector >= 1 && sector <= spt);
}

// Walks the chain from linear sector `first` (spt > 0) and sets `data` to the
// bytes of its sectors, from byte 16 of each for the directory and from byte
// 4 for a file. A sector linked to itself ends the chain after its bytes,
// as a loop.
// `allowance`, when given, is the number of bytes that may still be taken
// and is reduced by what is taken. Shows nothing.
ChainResult WalkChain(const Bytes& image, int spt, std::int64_t first, bool directory, Bytes& data,
                      ChainVisits& visits, std::size_t* allowance = nullptr);

// The text that reports a chain that ended early.
std::string ChainEndMessage(ChainEnd end, const LanguageState& language = {});

// Reads the chain from `first` with the session's image and sectors per track,
// reports a chain that ends early in a message box, and returns the number of
// sectors read.
int ReadFlexChain(Session& s, std::int64_t first, Bytes& data, bool directory);

}  // namespace brindle::flex
