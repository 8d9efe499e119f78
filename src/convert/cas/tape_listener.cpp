#include "convert/cas/tape_listener.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <utility>

namespace brindle {
namespace {

// Cycle lengths of the reader, in Hz: a cycle between them is a bit;
// anything else is a gap.
constexpr double kLowestCycle = 450;
constexpr double kHighestCycle = 4500;
// The 1/0 split before any leader is heard: the middle of the lengths of a
// 1,200 and a 2,400 Hz cycle.
constexpr double kNominalSplit = 1600;

// A leader: this many cycles in a row alternating short and long.
constexpr std::size_t kLeaderCycles = 32;
// Cycles of one tone differ from their mean by at most this share, and the
// 0 tone is this many times as long as the 1 tone, at least and at most.
constexpr double kToneSpread = 0.3;
constexpr double kShortestRatio = 1.25;
constexpr double kLongestRatio = 4.0;
// A bit is told for sure when its cycle is this share of the threshold
// away from it.
constexpr double kSureMargin = 0.15;

// The bits of 0x55 0x3C in the order they arrive (least significant bit
// of each byte first), the first bit highest.
constexpr std::uint32_t kSyncPattern = 0b1010101000111100;
constexpr std::size_t kSyncBits = 16;
// The fewest bits a block takes: 0x55 0x3C type length checksum 0x55.
constexpr std::uint64_t kSmallestBlockBits = 6 * 8;
// Signal that sounds like a tape, with at least this many pairs of equal
// bits in a row (a leader has none, noise does not sound like a tape for
// so long), held bytes that no block was found in.
constexpr std::uint64_t kLostSignalBreaks = 16;

// Whether cycles sound as two clean tones: each within kToneSpread of the
// mean of its tone, the 0 tone long enough against the 1 tone. `isOne`
// says which tone each cycle is; both must be there.
template <typename IsOne>
bool CleanTones(std::span<const double> periods, IsOne isOne, double* shortMean = nullptr,
                double* longMean = nullptr) {
  double sums[2] = {0, 0};
  int counts[2] = {0, 0};
  for (std::size_t k = 0; k < periods.size(); ++k) {
    const int tone = isOne(k) ? 1 : 0;
    sums[tone] += periods[k];
    ++counts[tone];
  }
  if (counts[0] == 0 || counts[1] == 0) return false;
  const double mean[2] = {sums[0] / counts[0], sums[1] / counts[1]};
  const double ratio = mean[0] / mean[1];
  if (ratio < kShortestRatio || ratio > kLongestRatio) return false;
  double longestOne = 0, shortestZero = mean[0] * 2;
  for (std::size_t k = 0; k < periods.size(); ++k) {
    const bool one = isOne(k);
    const double m = mean[one ? 1 : 0];
    if (std::fabs(periods[k] - m) > kToneSpread * m) return false;
    if (one) longestOne = std::max(longestOne, periods[k]);
    else shortestZero = std::min(shortestZero, periods[k]);
  }
  if (longestOne >= shortestZero) return false;
  if (shortMean) *shortMean = mean[1];
  if (longMean) *longMean = mean[0];
  return true;
}

// Bits into blocks: hunts the sync after a 0x55, reads the block, keeps the
// leader bytes heard before it, and notes what was lost.
class BlockHunter {
 public:
  HeardTape Heard;

  // The two tones of the last sync found, for the bits after it: the length
  // of a 0 and of a 1 cycle. Taken (and cleared) by the reader of cycles.
  std::optional<std::array<double, 2>> SyncTones;

  // A bit, the length of its cycle, whether that sounds like either tone of
  // a tape, and whether the bit is told for sure (its cycle well away from
  // the threshold).
  void bit(int b, double period, bool clean, bool sure) {
    if (full_) return;
    if (inBlock_) {
      blockBit(b);
      return;
    }
    const std::size_t slot = segmentBits_ % kSyncBits;
    periods_[slot] = period;
    const bool alternates = segmentBits_ > 0 && b != lastBit_;
    altRun_ = alternates ? altRun_ + 1 : 1;
    breaks_ = !clean ? 0 : sure && lastSure_ && b == lastBit_ ? breaks_ + 1 : breaks_;
    if (!clean || !alternates) runStartBreaks_ = breaks_;
    lastSure_ = sure;
    runs_[slot] = altRun_;
    runBreaks_[slot] = runStartBreaks_;
    lastBit_ = b;
    ++segmentBits_;
    if (afterBlock_ && trailingOpen_) trailingBit(b);
    if (segmentBits_ >= kSyncBits && syncSoundsClean()) startBlock();
  }

  // A gap in the signal ends what was being read. Signal that sounded like
  // a tape up to it, and was neither a block, nor a leader, nor the bytes
  // that close a block, was lost.
  void gap() {
    const bool cut = inBlock_;
    if (cut) {
      cutBlock();
    } else {
      if (afterBlock_) Heard.Cas.append(trailing55_, ToChar(kCasSync));
      if (lostBefore(segmentBits_ - altRun_, breaks_)) Heard.Losses.push_back({Heard.Cas.size(), false});
    }
    afterBlock_ = false;
    cutTail_ = cut ? cutTail_ : 0;
    resetSegment();
  }

  // The end of the audio: a block cut short by it is left as it was read.
  void finish() {
    gap();
    if (cutEnd_ != 0 && cutEnd_ == Heard.Cas.size()) Heard.Cas.resize(cutFrom_);
  }

 private:
  void resetSegment() {
    segmentBits_ = 0;
    altRun_ = 0;
    breaks_ = 0;
    runStartBreaks_ = 0;
    lastSure_ = false;
    lastBit_ = -1;
  }

  // Whether the last 16 cycles, oldest first, sound as 0x55 0x3C: two
  // clean tones, each cycle the tone of its bit there. The threshold does
  // not decide it (after a pause no leader may have set it), and the bits
  // after it are told by the tones it had.
  bool syncSoundsClean() {
    std::array<double, kSyncBits> periods{};
    for (std::size_t k = 0; k < kSyncBits; ++k) periods[k] = periods_[(segmentBits_ + k) % kSyncBits];
    double shortMean = 0, longMean = 0;
    if (!CleanTones(periods, [](std::size_t k) { return (kSyncPattern >> (kSyncBits - 1 - k)) & 1; },
                    &shortMean, &longMean))
      return false;
    SyncTones = std::array<double, 2>{longMean, shortMean};
    return true;
  }

  // Whether the bits of a stretch of signal that started after a gap and
  // held no block were lost signal: after a block cut short, more than the
  // rest of that block; otherwise signal that sounded like a tape.
  bool lostBefore(std::uint64_t bits, std::uint64_t breaks) const {
    if (cutTail_ > 0) return bits >= cutTail_ + kSmallestBlockBits;
    return breaks >= kLostSignalBreaks;
  }

  void startBlock() {
    // The 0x55 bytes heard before the 0x3C, the block's own among them: the
    // run of alternating bits that ended with the 0x55.
    const std::uint64_t run = runs_[(segmentBits_ - 9) % kSyncBits];
    const std::uint64_t leader = std::max<std::uint64_t>(run / 8, 1);
    Bytes& out = Heard.Cas;
    if (out.size() + leader + 4 + 2 * kCasMaxBlockData > kCasHeardLimit) {
      // No tape holds more: the rest is not read.
      Heard.Losses.push_back({out.size(), false});
      full_ = true;
      return;
    }
    // Signal before the leader that held no block: any, between two blocks;
    // signal that sounded like a tape, after a gap.
    const std::uint64_t before = segmentBits_ - kSyncBits - 8 * (leader - 1);
    if (afterBlock_ ? before >= kSmallestBlockBits : lostBefore(before, runBreaks_[(segmentBits_ - 9) % kSyncBits]))
      Heard.Losses.push_back({out.size(), false});
    cutTail_ = 0;
    out.append(static_cast<std::size_t>(leader), ToChar(kCasSync));
    blockStart_ = out.size() - 1;
    out.push_back(ToChar(kCasBlockMark));
    inBlock_ = true;
    field_ = 0;
    byteBits_ = 0;
    byteValue_ = 0;
    sum_ = 0;
    length_ = 0;
  }

  void blockBit(int b) {
    byteValue_ |= static_cast<unsigned>(b) << byteBits_;
    if (++byteBits_ < 8) return;
    const unsigned v = byteValue_;
    byteBits_ = 0;
    byteValue_ = 0;
    Heard.Cas.push_back(ToChar(v));
    if (field_ == 1) length_ = v;
    if (field_ < 2 + length_) {
      sum_ += v;
      ++field_;
      return;
    }
    // The checksum.
    if (v == (sum_ & 0xFF)) ++Heard.GoodBlocks;
    inBlock_ = false;
    afterBlock_ = true;
    trailingOpen_ = true;
    trailing55_ = 0;
    trailingBits_ = 0;
    trailingValue_ = 0;
    resetSegment();
  }

  // The 0x55 bytes right after a block (its closing byte, a leader), kept
  // when a gap follows them.
  void trailingBit(int b) {
    trailingValue_ |= static_cast<unsigned>(b) << trailingBits_;
    if (++trailingBits_ < 8) return;
    if (trailingValue_ == kCasSync) ++trailing55_;
    else trailingOpen_ = false;
    trailingBits_ = 0;
    trailingValue_ = 0;
  }

  void cutBlock() {
    Bytes& out = Heard.Cas;
    inBlock_ = false;
    if (field_ < 2) {
      // Too little of the block to know its length: nothing of it is kept.
      out.resize(blockStart_);
      Heard.Losses.push_back({blockStart_, false});
      return;
    }
    // Cut short: filled out to its length, with a checksum that fails, so
    // that the blocks after it still read as blocks.
    Heard.Losses.push_back({blockStart_, true});
    cutTail_ = 8 * (blockStart_ + 6 + length_ - out.size());
    cutFrom_ = out.size();
    out.resize(blockStart_ + 4 + length_, '\0');
    out.push_back(ToChar(sum_ + 1));
    out.push_back(ToChar(kCasSync));
    cutEnd_ = out.size();
  }

  bool full_ = false;
  // The bits since the start of the stretch of signal or the end of the
  // last block in it.
  std::uint64_t segmentBits_ = 0;
  bool lastSure_ = false;
  std::array<double, kSyncBits> periods_{};
  std::array<std::uint64_t, kSyncBits> runs_{};  // altRun_ at each of the latest bits
  std::uint64_t altRun_ = 0;                     // bits alternating up to the newest
  // Signal that sounds like a tape but holds no block: bits that sound
  // like its tones, in a row up to the newest, that do not alternate as a
  // leader's do (counted from the last bit that did not sound so).
  std::uint64_t breaks_ = 0;
  std::uint64_t runStartBreaks_ = 0;                 // breaks_ where the alternating run started
  std::array<std::uint64_t, kSyncBits> runBreaks_{};  // runStartBreaks_ at each of the latest bits
  int lastBit_ = -1;

  bool afterBlock_ = false;  // a block ended in this stretch of signal
  bool trailingOpen_ = false;
  std::size_t trailing55_ = 0;
  int trailingBits_ = 0;
  unsigned trailingValue_ = 0;

  bool inBlock_ = false;
  unsigned field_ = 0;  // 0 type, 1 length, then the data bytes and the checksum
  int byteBits_ = 0;
  unsigned byteValue_ = 0;
  unsigned length_ = 0;
  unsigned sum_ = 0;
  std::size_t blockStart_ = 0;
  std::size_t cutFrom_ = 0, cutEnd_ = 0;
  std::uint64_t cutTail_ = 0;  // the bits a block cut short by a gap still had to come
};

// Crossings of one direction into cycles, cycles into bits.
class CycleReader {
 public:
  explicit CycleReader(double rate)
      : shortest_(rate / kHighestCycle), longest_(rate / kLowestCycle), threshold_(rate / kNominalSplit),
        tone_{rate / 1200, rate / 2400} {}

  void crossing(double at) {
    const double period = at - last_;
    const bool first = last_ < 0;
    last_ = at;
    if (first) return;
    if (period < shortest_ || period > longest_) {
      hunter_.gap();
      run_ = 0;
      return;
    }
    ring_[run_ % kLeaderCycles] = period;
    ++run_;
    if (run_ >= kLeaderCycles) takeThresholdFromLeader();
    const int b = period < threshold_ ? 1 : 0;
    const bool clean = std::fabs(period - tone_[0]) <= kToneSpread * tone_[0] ||
                       std::fabs(period - tone_[1]) <= kToneSpread * tone_[1];
    hunter_.bit(b, period, clean, std::fabs(period - threshold_) > kSureMargin * threshold_);
    if (hunter_.SyncTones) {
      takeTones((*hunter_.SyncTones)[1], (*hunter_.SyncTones)[0]);
      hunter_.SyncTones.reset();
    }
  }

  HeardTape finish() {
    hunter_.finish();
    return std::move(hunter_.Heard);
  }
  int goodBlocks() const { return hunter_.Heard.GoodBlocks; }

 private:
  // The last kLeaderCycles cycles, when they alternate short and long.
  void takeThresholdFromLeader() {
    std::array<double, kLeaderCycles> periods{};
    for (std::size_t k = 0; k < kLeaderCycles; ++k) periods[k] = ring_[(run_ + k) % kLeaderCycles];
    double shortMean = 0, longMean = 0;
    const bool oddShort = periods[1] < periods[0];
    if (CleanTones(periods, [&](std::size_t k) { return (k % 2 == 1) == oddShort; }, &shortMean, &longMean))
      takeTones(shortMean, longMean);
  }

  void takeTones(double shortMean, double longMean) {
    threshold_ = (shortMean + longMean) / 2;
    tone_[0] = longMean;
    tone_[1] = shortMean;
  }

  double shortest_, longest_, threshold_;
  double tone_[2];  // the length of a 0 and of a 1 cycle: nominal, or the last leader's
  double last_ = -1;
  std::array<double, kLeaderCycles> ring_{};
  std::uint64_t run_ = 0;  // cycles since the last gap
  BlockHunter hunter_;
};

// One second-order section of a Butterworth filter (bilinear transform),
// run in transposed direct form.
class Biquad {
 public:
  static Biquad LowPass(double hz, double rate, double q) {
    const double w = 2 * std::numbers::pi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  }
  static Biquad HighPass(double hz, double rate, double q) {
    const double w = 2 * std::numbers::pi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  }
  double operator()(double x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
      : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
  double b0_, b1_, b2_, a1_, a2_;
  double z1_ = 0, z2_ = 0;
};

// The band the tones of a tape lie in; noise outside it is filtered away
// before the cycles are timed.
constexpr double kBandLow = 500;
constexpr double kBandHigh = 3500;

}  // namespace

struct TapeListener::State {
  State(double rate, double firstSample)
      : highPass(Biquad::HighPass(kBandLow, rate, std::numbers::sqrt2 / 2)),
        lowPass(Biquad::LowPass(std::min(kBandHigh, 0.45 * rate), rate, std::numbers::sqrt2 / 2)),
        tau(1.0 - std::exp(-1.0 / (rate * 0.005))),
        start(firstSample),
        falling(rate),
        rising(rate) {}

  // Where the signal crosses zero downwards and upwards, in samples (with
  // sub-sample precision). A crossing counts only once the signal has moved
  // a share of its running amplitude past zero (hysteresis).
  void hear(double sample) {
    const double d = lowPass(highPass(sample - start));
    envelope += (std::fabs(d) - envelope) * tau;
    const double h = std::max(0.3 * envelope, 0.003);
    const auto i = static_cast<double>(heard);
    if (heard > 0) {
      if (prev <= 0 && d > 0) candUp = i - 1 + (-prev) / (d - prev);
      if (prev >= 0 && d < 0) candDown = i - 1 + prev / (prev - d);
    }
    if (d > h && state != 1) {
      if (state == -1 && candUp >= 0) rising.crossing(candUp);
      state = 1;
    } else if (d < -h && state != -1) {
      if (state == 1 && candDown >= 0) falling.crossing(candDown);
      state = -1;
    }
    prev = d;
    ++heard;
  }

  Biquad highPass, lowPass;
  double tau;
  double start;
  double envelope = 0, prev = 0, candUp = -1, candDown = -1;
  int state = 0;
  std::uint64_t heard = 0;
  CycleReader falling, rising;
};

TapeListener::TapeListener(double rate, double firstSample)
    : s_(std::make_unique<State>(rate, firstSample)) {}
TapeListener::TapeListener(const TapeListener& other) : s_(std::make_unique<State>(*other.s_)) {}
TapeListener& TapeListener::operator=(const TapeListener& other) {
  s_ = std::make_unique<State>(*other.s_);
  return *this;
}
TapeListener::TapeListener(TapeListener&&) noexcept = default;
TapeListener& TapeListener::operator=(TapeListener&&) noexcept = default;
TapeListener::~TapeListener() = default;

void TapeListener::hear(std::span<const double> samples) {
  for (double v : samples) s_->hear(v);
}

HeardTape TapeListener::finish() {
  HeardTape falling = s_->falling.finish();
  HeardTape rising = s_->rising.finish();
  const bool risingBetter = rising.GoodBlocks > falling.GoodBlocks ||
                            (rising.GoodBlocks == falling.GoodBlocks && rising.Cas.size() > falling.Cas.size());
  return risingBetter ? std::move(rising) : std::move(falling);
}

}  // namespace brindle
