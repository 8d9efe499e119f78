// Hearing a cassette in the samples of one audio channel, as they come: the
// state kept is the same whatever the length of the audio, so a recording
// of any length is read within a fixed amount of memory (apart from the
// CAS bytes heard, which no tape makes longer than kCasHeardLimit).
//
// The signal: every bit is one cycle, a 1 shorter than a 0 (nominally
// 2,400 and 1,200 Hz; real machines play them off those, about 2,080 and
// 1,060 Hz on a Dragon, and their ROMs draw the eighth cycle of every byte
// longer). Bytes go least significant bit first. A block is
//   0x55 0x3C type length data... checksum
// and before it stands either a leader (0x55 bytes), or the 0x55 that
// closes the block before it (blocks joined by one 0x55), or a pause and a
// single 0x55 (how the MC-10 writes every block).
//
// How it is heard:
//   - The samples are band-passed to the band of the tones (500 to
//     3,500 Hz), which leaves out most of any noise, and cut into cycles at
//     their zero crossings, with hysteresis against what noise is left. The
//     falling and the rising crossings are read apart, so that either
//     polarity reads; the reading that finds the more sound blocks wins.
//   - A cycle of 450 to 4,500 Hz is a bit; any other is a gap (a pause, a
//     dropout), which ends what was being read.
//   - The 1/0 threshold is taken from the cycles of each leader: wherever
//     32 cycles in a row alternate short and long, the threshold becomes
//     the middle of their two lengths. Until a leader is heard it lies
//     between 1,200 and 2,400 Hz.
//   - A block is found by its sync byte 0x3C after a 0x55, at any bit: the
//     16 cycles of 0x55 0x3C must sound as two clean tones (each cycle
//     within 30 % of its tone's mean, every 1 shorter than every 0), which
//     noise does not. The threshold does not decide it, and the block's
//     bits are told by the middle of those two tones, so a block after a
//     pause reads with no leader before it.
//   - A block cut by a gap is kept, filled out to its length with a
//     checksum that fails, when more audio follows, and left as read when
//     the audio ends; both are told as losses. So is signal between two
//     blocks that held neither a block nor a leader, and, after a gap,
//     signal that sounded like a tape (bits told for sure, not alternating
//     as a leader's) but held no block beyond the rest of one cut short.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "convert/cas/cas_container.h"
#include "core/bytes.h"

namespace brindle {

// The most CAS bytes heard on one channel: no cassette holds more (three
// hours at the fastest rate a machine writes). What follows is not read and
// is told as lost.
inline constexpr std::size_t kCasHeardLimit = 3 * 60 * 60 * 600;

// What was heard on one channel: every block found, each with the leader
// bytes heard before it, as CAS bytes; the blocks whose checksum held; and
// where signal was lost (as offsets in those bytes, sorted).
struct HeardTape {
  Bytes Cas;
  int GoodBlocks = 0;
  std::vector<CasLoss> Losses;
};

class TapeListener {
 public:
  // rate: samples a second; firstSample: the channel's first sample (a
  // constant offset is no signal).
  TapeListener(double rate, double firstSample);
  TapeListener(const TapeListener& other);
  TapeListener& operator=(const TapeListener& other);
  TapeListener(TapeListener&&) noexcept;
  TapeListener& operator=(TapeListener&&) noexcept;
  ~TapeListener();

  // The channel's next samples, as numbers from -1 to 1.
  void hear(std::span<const double> samples);
  // The end of the audio: the reading of the two directions of crossing
  // that found the more sound blocks (the longer, where they found as many).
  HeardTape finish();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace brindle
