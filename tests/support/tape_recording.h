// Cassette recordings as machines and other tools make them, synthesised
// sample by sample for the cassette tests and benchmarks (no recording is
// stored): tones off the nominal 1,200 and 2,400 Hz, the eighth cycle of
// every byte stretched as a ROM's byte loop stretches it, waves that rise
// or fall first, pauses between blocks, and the block layouts other tools
// write (blocks joined by one 0x55, a pause and one 0x55 before every block).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "convert/cas/wav_audio.h"

namespace brindle::test {

// How the machine that made a recording plays its bits.
struct TapeMachine {
  unsigned Rate = 44100;
  unsigned Bits = 16;          // 8 or 16
  double ZeroHz = 1200;        // one cycle a 0 bit
  double OneHz = 2400;         // one cycle a 1 bit
  double EighthStretch = 0;    // the eighth cycle of every byte lasts this much longer (0.1: 10 %),
                               // the wave held at its middle after it
  bool RisesFirst = true;      // every cycle goes up first
  double Level = 0.6;          // the wave's peak, of full scale
};

// A recording being made: bytes played as cycles, and pauses.
class TapeRecording {
 public:
  explicit TapeRecording(const TapeMachine& machine) : m_(machine) {}

  TapeRecording& play(std::string_view bytes) {
    for (char c : bytes) {
      const unsigned b = static_cast<unsigned char>(c);
      for (unsigned k = 0; k < 8; ++k) {
        const double hz = (b >> k) & 1 ? m_.OneHz : m_.ZeroHz;
        cycle(1.0 / hz);
        // The ROM's byte loop holds the wave at its middle a while.
        if (k == 7) hold(m_.EighthStretch / hz);
      }
    }
    return *this;
  }

  TapeRecording& pause(double ms) {
    hold(ms / 1000);
    return *this;
  }

  // A dropout: the time the bytes take passes in silence.
  TapeRecording& dropout(std::string_view bytes) {
    for (char c : bytes) {
      const unsigned b = static_cast<unsigned char>(c);
      for (unsigned k = 0; k < 8; ++k) hold(1 / ((b >> k) & 1 ? m_.OneHz : m_.ZeroHz));
    }
    return *this;
  }

  // The PCM WAV file (mono, 44-byte header).
  std::string wav() const {
    const unsigned width = m_.Bits / 8;
    const auto data = static_cast<std::uint32_t>(samples_.size() * width);
    std::string out = WavHeader(AudioSettings{.SampleRate = m_.Rate, .BitsPerSample = m_.Bits}, data);
    for (double v : samples_) {
      if (width == 1) put(out, static_cast<std::uint32_t>(std::lround(128 + 127 * v)), 1);
      else put(out, static_cast<std::uint32_t>(std::lround(32767 * v)), 2);
    }
    if (data & 1) out.push_back('\0');
    return out;
  }

 private:
  void cycle(double seconds) {
    const double end = time_ + seconds;
    const double sign = m_.RisesFirst ? 1 : -1;
    for (auto n = static_cast<double>(samples_.size()); n < end * m_.Rate; ++n)
      samples_.push_back(sign * m_.Level * std::sin(2 * std::numbers::pi * (n / m_.Rate - time_) / seconds));
    time_ = end;
  }
  void hold(double seconds) {
    const double end = time_ + seconds;
    while (static_cast<double>(samples_.size()) < end * m_.Rate) samples_.push_back(0);
    time_ = end;
  }
  static void put(std::string& out, std::uint32_t v, int width) {
    for (int k = 0; k < width; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
  }

  TapeMachine m_;
  double time_ = 0;
  std::vector<double> samples_;
};

// The blocks of a CAS image in tape order, each from its 0x55 0x3C to its
// checksum (the 0x55 that closes it left off).
inline std::vector<std::string> TapeBlocks(std::string_view cas) {
  std::vector<std::string> blocks;
  for (std::size_t at = cas.find("\x55\x3C"); at != std::string_view::npos && at + 4 <= cas.size();
       at = cas.find("\x55\x3C", at)) {
    const std::size_t length = static_cast<unsigned char>(cas[at + 3]);
    blocks.emplace_back(cas.substr(at, std::min<std::size_t>(5 + length, cas.size() - at)));
    at += 5 + length;
  }
  return blocks;
}

// The tape as tools write it that join blocks by one 0x55: a leader, the
// name block, a leader, then every later block right after the one before,
// the 0x55 that closes one being the 0x55 that starts the next.
inline std::string JoinedTape(std::string_view cas) {
  const std::vector<std::string> blocks = TapeBlocks(cas);
  const std::string leader(128, '\x55');
  std::string out = leader;
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    if (k == 1) out += "\x55" + leader;
    out += blocks[k];
  }
  return out + "\x55";
}

// A recording made the way some machines write every block (the MC-10
// among them): a pause, then one 0x55 and the block.
inline std::string PausedRecording(std::string_view cas, const TapeMachine& machine, double pauseMs) {
  TapeRecording tape(machine);
  for (const std::string& block : TapeBlocks(cas)) tape.pause(pauseMs).play(block + "\x55");
  return tape.pause(pauseMs).wav();
}

}  // namespace brindle::test
