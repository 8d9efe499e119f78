// White noise added to PCM audio at a chosen signal-to-noise ratio, the
// same on every platform and standard library (splitmix64 and Box-Muller,
// no <random> distributions). Used by the cassette tests and benchmarks.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>

namespace brindle::test {

class WhiteNoise {
 public:
  explicit WhiteNoise(std::uint64_t seed) : state_(seed) {}

  // A normally distributed number, mean 0 and deviation 1.
  double next() {
    const double u = uniform(), v = uniform();
    return std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * v);
  }

 private:
  double uniform() {  // in (0, 1)
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return (static_cast<double>(z >> 11) + 0.5) / 9007199254740992.0;
  }
  std::uint64_t state_;
};

// A copy of a PCM WAV file (44-byte header, 8 or 16 bits) with white noise
// on every sample of every channel. The ratio is taken against the power of
// the signal where it sounds: the samples off the silent middle level
// (0x80, or 0 for 16 bits), around their mean.
inline std::string WithWhiteNoise(std::string_view wav, double snrDb, std::uint64_t seed) {
  const auto u16 = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(wav[at])) |
           (static_cast<unsigned>(static_cast<unsigned char>(wav[at + 1])) << 8);
  };
  const unsigned bits = u16(34);
  const std::size_t width = bits / 8;
  auto sampleAt = [&](std::size_t at) {
    return width == 1 ? (static_cast<unsigned char>(wav[at]) - 128) / 128.0
                      : static_cast<std::int16_t>(u16(at)) / 32768.0;
  };
  double sum = 0, squares = 0;
  std::size_t n = 0;
  for (std::size_t at = 44; at + width <= wav.size(); at += width) {
    const double x = sampleAt(at);
    if (x == 0) continue;
    sum += x;
    squares += x * x;
    ++n;
  }
  const double mean = n ? sum / n : 0;
  const double power = n ? squares / n - mean * mean : 0;
  const double deviation = std::sqrt(power / std::pow(10.0, snrDb / 10));
  WhiteNoise noise(seed);
  std::string out(wav);
  for (std::size_t at = 44; at + width <= wav.size(); at += width) {
    const double x = sampleAt(at) + deviation * noise.next();
    if (width == 1) {
      out[at] = static_cast<char>(std::clamp(std::lround(128 + x * 128), 0L, 255L));
    } else {
      const long v = std::clamp(std::lround(x * 32768), -32768L, 32767L);
      out[at] = static_cast<char>(v & 0xFF);
      out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    }
  }
  return out;
}

}  // namespace brindle::test
