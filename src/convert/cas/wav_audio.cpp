#include "convert/cas/wav_audio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "convert/cas/cas_container.h"
#include "core/ui_text.h"
#include "settings/audio_values.h"
#include "settings/default_settings.h"
#include "settings/ini_store.h"

namespace brindle {
namespace {

void Note(std::vector<WavProblem>& problems, WavProblem p) {
  if (std::find(problems.begin(), problems.end(), p) == problems.end()) problems.push_back(p);
}

std::uint32_t LittleEndian32(std::string_view b, std::size_t pos) {
  return LittleEndian16(b, pos) | (LittleEndian16(b, pos + 2) << 16);
}

void AppendLittleEndian(Bytes& out, std::uint32_t v, int width) {
  for (int k = 0; k < width; ++k) out.push_back(ToChar(v >> (8 * k)));
}

// Cycle-length limits of the reader, in Hz: a cycle between them is a bit,
// above the split a 1, below it a 0; anything else is a gap.
constexpr double kLowestCycle = 600;
constexpr double kSplitCycle = 1600;
constexpr double kHighestCycle = 4000;

// The pattern 0x55 0x55 0x3C as bits in the order they arrive: a block's
// mark with the leader byte before it. Noise, which the filter passes as
// cycles, rarely holds all 24 bits.
constexpr std::array<std::uint8_t, 24> kSyncBits = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0,
                                                    1, 0, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0};
constexpr std::size_t kMarkBits = 16;  // the block's own 0x55 0x3C
// The fewest bits a block takes: 0x55 0x3C type length checksum 0x55.
constexpr std::size_t kSmallestBlockBits = 6 * 8;

// Bytes taken from the cycles of the audio: every block found by its mark,
// with the leader bytes before it. What could not be read is kept as losses.
struct TapeReader {
  Bytes Out;
  int GoodBlocks = 0;
  std::vector<CasLoss> Losses;

  static int ByteFrom(const std::vector<std::uint8_t>& bits, std::size_t at) {
    int v = 0;
    for (int k = 0; k < 8; ++k) v |= bits[at + static_cast<std::size_t>(k)] << k;
    return v;
  }

  // The blocks of one stretch of bits between gaps. A block found right
  // after the one before it needs no leader byte (blocks of a continuous
  // file follow each other); any other needs one.
  void Read(const std::vector<std::uint8_t>& bits) {
    const std::size_t n = bits.size();
    std::size_t i = 0;
    bool afterBlock = false;
    while (i + kMarkBits <= n) {
      auto markAt = [&](std::size_t s, std::size_t from) {
        return std::equal(kSyncBits.begin() + static_cast<std::ptrdiff_t>(from), kSyncBits.end(),
                          bits.begin() + static_cast<std::ptrdiff_t>(s));
      };
      std::size_t s = i;
      const bool adjoining = afterBlock && markAt(i, kSyncBits.size() - kMarkBits);
      if (!adjoining) {
        s = i + 8;
        while (s + kMarkBits <= n && !markAt(s - 8, 0)) ++s;
        if (s + kMarkBits > n) break;
      }
      std::size_t leader = 0;
      while (s >= i + 8 * (leader + 1) && ByteFrom(bits, s - 8 * (leader + 1)) == 0x55) ++leader;
      // Signal between two blocks that held neither a block nor leader.
      if (afterBlock && s - 8 * leader - i >= kSmallestBlockBits) Losses.push_back({Out.size(), false});
      Out.append(leader, '\x55');
      const std::size_t blockStart = Out.size();
      Out += "\x55\x3C";
      std::size_t p = s + kMarkBits;
      auto next = [&](int& v) {
        if (p + 8 > n) return false;
        v = ByteFrom(bits, p);
        p += 8;
        Out.push_back(ToChar(static_cast<unsigned>(v)));
        return true;
      };
      int type = 0, length = 0, v = 0;
      if (!next(type) || !next(length)) {
        // Too little of the block to know its length: nothing of it is kept.
        Out.resize(blockStart);
        Losses.push_back({blockStart, false});
        break;
      }
      unsigned sum = static_cast<unsigned>(type + length);
      bool whole = true;
      for (int k = 0; whole && k < length; ++k) {
        whole = next(v);
        sum += static_cast<unsigned>(v);
      }
      int checksum = 0, closer = 0;
      whole = whole && next(checksum);
      if (!whole) {
        // Cut short: filled out to its length, with a checksum that fails,
        // so that the blocks after it still read as blocks.
        Losses.push_back({blockStart, true});
        cutEnd_ = blockStart + 2 + 2 + static_cast<std::size_t>(length);
        cutFrom_ = Out.size();
        Out.resize(cutEnd_, '\0');
        for (std::size_t k = cutFrom_; k < cutEnd_; ++k) sum += ByteAt(Out, k);
        Out.push_back(ToChar(sum + 1));
        Out.push_back(ToChar(kCasSync));
        cutEnd_ = Out.size();
        break;
      }
      if (static_cast<unsigned>(checksum) == (sum & 0xFF)) ++GoodBlocks;
      if (!next(closer)) break;
      i = p;
      afterBlock = true;
    }
  }

  // Ends the reading: a block cut short by the end of the audio is left as
  // it was read.
  void Finish() {
    if (cutEnd_ != 0 && cutEnd_ == Out.size()) Out.resize(cutFrom_);
  }

 private:
  std::size_t cutFrom_ = 0, cutEnd_ = 0;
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

// Where the signal crosses zero upwards and downwards, in samples (with
// sub-sample precision). The signal is band-passed first; a crossing counts
// only once the signal has moved a share of its running amplitude past
// zero (hysteresis).
struct Crossings {
  std::vector<double> Ups, Downs;
};

template <typename SampleAt>
Crossings FindCrossings(std::size_t count, double rate, SampleAt sampleAt) {
  Crossings out;
  if (count == 0) return out;
  Biquad highPass = Biquad::HighPass(kBandLow, rate, std::numbers::sqrt2 / 2);
  Biquad lowPass = Biquad::LowPass(std::min(kBandHigh, 0.45 * rate), rate, std::numbers::sqrt2 / 2);
  const double tau = 1.0 - std::exp(-1.0 / (rate * 0.005));
  const double start = sampleAt(0);  // a constant offset is no signal
  double envelope = 0, prev = 0, candUp = -1, candDown = -1;
  int state = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double d = lowPass(highPass(sampleAt(i) - start));
    envelope += (std::fabs(d) - envelope) * tau;
    const double h = std::max(0.3 * envelope, 0.003);
    if (i > 0) {
      if (prev <= 0 && d > 0) candUp = static_cast<double>(i - 1) + (-prev) / (d - prev);
      if (prev >= 0 && d < 0) candDown = static_cast<double>(i - 1) + prev / (prev - d);
    }
    if (d > h && state != 1) {
      if (state == -1 && candUp >= 0) out.Ups.push_back(candUp);
      state = 1;
    } else if (d < -h && state != -1) {
      if (state == 1 && candDown >= 0) out.Downs.push_back(candDown);
      state = -1;
    }
    prev = d;
  }
  return out;
}

// Each direction of crossing read as whole cycles; the one that gives the
// more sound blocks wins (it is the one that times cycle boundaries).
TapeReader ReadCrossings(const Crossings& crossings, double rate) {
  TapeReader best;
  for (const std::vector<double>* edges : {&crossings.Downs, &crossings.Ups}) {
    TapeReader reader;
    std::vector<std::uint8_t> bits;
    for (std::size_t k = 1; k < edges->size(); ++k) {
      const double period = (*edges)[k] - (*edges)[k - 1];
      const double hz = period > 0 ? rate / period : 0;
      if (hz < kLowestCycle || hz > kHighestCycle) {
        reader.Read(bits);
        bits.clear();
        continue;
      }
      bits.push_back(hz > kSplitCycle ? 1 : 0);
    }
    reader.Read(bits);
    reader.Finish();
    if (reader.GoodBlocks > best.GoodBlocks ||
        (reader.GoodBlocks == best.GoodBlocks && reader.Out.size() > best.Out.size()))
      best = std::move(reader);
  }
  return best;
}

// RIFF chunks: a four-character id, a little-endian 32-bit length, the
// body, and a pad byte when the length is odd.
bool ChunkHeaderAt(std::string_view wav, std::size_t pos) {
  if (!HasBytes(wav, pos, 8)) return false;
  for (std::size_t k = 0; k < 4; ++k)
    if (ByteAt(wav, pos + k) < 0x20 || ByteAt(wav, pos + k) > 0x7E) return false;
  return ByteAt(wav, pos) != ' ';
}

// True when what stands from `pos` to the end of the file is chunks, one
// after the other (or nothing, or a stray pad byte), not samples.
bool ChunksFollow(std::string_view wav, std::size_t pos) {
  for (;;) {
    if (pos + 1 >= wav.size()) return true;
    if (!ChunkHeaderAt(wav, pos)) return false;
    const std::uint64_t size = LittleEndian32(wav, pos + 4);
    const std::uint64_t next = pos + 8 + size + (size & 1);
    if (next > wav.size() + 1) return false;
    pos = static_cast<std::size_t>(next);
  }
}

// The format and the samples of a WAV file, found by walking its chunks.
struct WavLayout {
  std::string_view Format;
  std::string_view Samples;
  bool HasFormat = false;
  bool HasSamples = false;
};

WavLayout FindChunks(std::string_view wav, std::vector<WavProblem>& problems) {
  WavLayout layout;
  for (std::size_t pos = 12; HasBytes(wav, pos, 8);) {
    const std::string_view id = wav.substr(pos, 4);
    std::uint64_t size = LittleEndian32(wav, pos + 4);
    const std::size_t body = pos + 8;
    const std::size_t avail = wav.size() - body;
    if (id == "fmt " && !layout.HasFormat) {
      // A 16-byte format whose length says more: the next chunk starts
      // where 16 bytes end.
      if (size > 16 && size <= avail && !ChunkHeaderAt(wav, body + size + (size & 1)) && ChunkHeaderAt(wav, body + 16)) {
        Note(problems, WavProblem::FormatLengthWrong);
        size = 16;
      }
      layout.Format = wav.substr(body, static_cast<std::size_t>(std::min<std::uint64_t>(size, avail)));
      layout.HasFormat = true;
    } else if (id == "data" && !layout.HasSamples) {
      layout.HasSamples = true;
      if (size > avail) {
        Note(problems, WavProblem::DataCut);
        size = avail;
      } else if (size < avail && !ChunksFollow(wav, body + static_cast<std::size_t>(size + (size & 1)))) {
        // A length of 0 (what an interrupted recording leaves) or one that
        // stops short of samples that are not chunks.
        Note(problems, WavProblem::DataToEnd);
        size = avail;
      }
      layout.Samples = wav.substr(body, static_cast<std::size_t>(size));
    }
    if (size >= avail) break;
    pos = body + static_cast<std::size_t>(size) + (size & 1);
  }
  return layout;
}

}  // namespace

std::string WavProblemText(WavProblem problem, const LanguageState& language) {
  switch (problem) {
    case WavProblem::NotCasOrWav:
      return std::string(Tr(language, "The input file must be a CAS image or a WAV file",
                            "El Archivo de entrada debe ser CAS o WAV"));
    case WavProblem::NotWav:
      return std::string(Tr(language, "The file is not a WAV file (no RIFF/WAVE header)",
                            "El archivo no es WAV (no tiene cabecera RIFF/WAVE)"));
    case WavProblem::NoFormat:
      return std::string(Tr(language, "The WAV file has no usable 'fmt ' chunk",
                            "Error No Existe la clave 'fmt ' en el Archivo"));
    case WavProblem::NotPcm:
      return std::string(Tr(language, "The WAV file is not plain PCM audio",
                            "El archivo WAV no es audio PCM"));
    case WavProblem::BadFormat:
      return std::string(Tr(language, "The WAV file's channels, bits per sample or sample rate cannot be read",
                            "Los canales, bits por muestra o frecuencia de muestreo del WAV no son v\xE1lidos"));
    case WavProblem::BadBlockAlign:
      return std::string(Tr(language, "Wrong block align in the WAV file: it must equal NumChannels * BitsPerSample/8",
                            "ERROR!!! En Block Alin debe ser igual a NumChannels * BitsPerSample/8"));
    case WavProblem::NoData:
      return std::string(Tr(language, "The WAV file has no 'data' chunk",
                            "Error No Existe la clave 'data' en el Archivo"));
    case WavProblem::DataCut:
      return std::string(Tr(language, "The WAV file is shorter than its data size says; what is there was read",
                            "Error El tama\xF1o de los datos es incorrecto; se ley\xF3 lo que hay"));
    case WavProblem::DataToEnd:
      return std::string(Tr(language,
                            "The WAV file's 'data' chunk gives a length of 0, or one shorter than the samples "
                            "that follow it: the samples were read to the end of the file",
                            "El bloque 'data' del archivo WAV indica una longitud 0, o menor que las muestras "
                            "que le siguen: se leyeron las muestras hasta el final del archivo"));
    case WavProblem::FormatLengthWrong:
      return std::string(Tr(language,
                            "The WAV file's 'fmt ' chunk says it is longer than the 16 bytes it holds: it was "
                            "read as 16 bytes",
                            "El bloque 'fmt ' del archivo WAV dice ser m\xE1s largo que los 16 bytes que tiene: "
                            "se ley\xF3 como de 16 bytes"));
    case WavProblem::TooLong:
      return std::string(Tr(language, "The audio would be too long for a WAV file",
                            "El audio ser\xED" "a demasiado largo para un archivo WAV"));
    case WavProblem::NoBlocks:
      return std::string(Tr(language, "No cassette block was found in the audio",
                            "No encuentro ning\xFAn Bloque en el audio"));
    case WavProblem::DamagedBlocks:
      return std::string(Tr(language,
                            "Some cassette blocks in the audio were misread, cut short or lost: the CAS image "
                            "made from it is damaged (what was read is kept; a block cut short where more "
                            "audio follows is filled out with zeros)",
                            "Algunos bloques de cassette del audio se leyeron mal, est\xE1n incompletos o se "
                            "perdieron: la imagen CAS obtenida est\xE1 da\xF1" "ada (se guarda lo le\xED" "do; un "
                            "bloque incompleto seguido de m\xE1s audio se rellena con ceros)"));
    case WavProblem::Count:
      break;
  }
  return {};
}

AudioSettings AudioSettingsFromLines(const std::vector<std::string>& lines) {
  double rate = 0;
  auto value = [&](std::string_view key) {
    const AudioValueRule rule = *AudioValueRuleAt(key, rate);
    const std::optional<std::string> text = IniLookup(lines, kAudioSection, key);
    return UsedAudioValue(rule, text ? *text : AudioValueText(rule.Default)).Used;
  };
  AudioSettings s;
  rate = value("SampleRate");  // first: a tone's rule depends on it
  s.SampleRate = static_cast<unsigned>(rate);
  s.BitsPerSample = static_cast<unsigned>(value("BitsPerSample"));
  s.NumChannels = static_cast<unsigned>(value("NumChannels"));
  s.Volume = static_cast<int>(value("Volume"));
  s.Frec1200 = value("Frec1200");
  s.Frec2400 = value("Frec2400");
  s.SilenceStartMs = static_cast<unsigned>(value("SilenceStart"));
  s.SilenceHeaderMs = static_cast<unsigned>(value("SilenceHeader"));
  s.SilenceBlockMs = static_cast<unsigned>(value("SilenceBlock"));
  return s;
}

Bytes SineCycle(double samplesPerCycle, int level) {
  Bytes out;
  if (!(samplesPerCycle >= 1) || samplesPerCycle > 1e6) return out;
  for (int i = 0; i <= samplesPerCycle - 1; ++i) {
    const double v = std::nearbyint(level + 110 * std::sin(3.1415926 + i * 6.2831852 / samplesPerCycle));
    out.push_back(ToChar(static_cast<unsigned>(std::clamp(v, 0.0, 255.0))));
  }
  return out;
}

Bytes WavHeader(const AudioSettings& settings, std::uint32_t dataSize) {
  const std::uint32_t blockAlign = settings.NumChannels * settings.BitsPerSample / 8;
  Bytes h = "RIFF";
  AppendLittleEndian(h, 36 + dataSize + (dataSize & 1), 4);
  h += "WAVEfmt ";
  AppendLittleEndian(h, 16, 4);
  AppendLittleEndian(h, 1, 2);
  AppendLittleEndian(h, settings.NumChannels, 2);
  AppendLittleEndian(h, settings.SampleRate, 4);
  AppendLittleEndian(h, settings.SampleRate * blockAlign, 4);
  AppendLittleEndian(h, blockAlign, 2);
  AppendLittleEndian(h, settings.BitsPerSample, 2);
  h += "data";
  AppendLittleEndian(h, dataSize, 4);
  return h;
}

Bytes SynthesizeWav(std::string_view cas, const AudioSettings& settings,
                    std::vector<WavProblem>& problems) {
  const Bytes zero = SineCycle(settings.SampleRate / settings.Frec1200, settings.Volume);
  const Bytes one = SineCycle(settings.SampleRate / settings.Frec2400, settings.Volume);
  std::array<Bytes, 256> wave;
  for (unsigned b = 0; b < 256; ++b)
    for (unsigned k = 0; k < 8; ++k) wave[b] += (b >> k) & 1 ? one : zero;

  // Where silences go: after each byte where a run of 128 0x55 bytes begins
  // (from byte 120 on). The first is the end of the name block, where the
  // header silence goes; each later one a gap in the tape (a leader before a
  // block of a gapped file, or before another file), where the block
  // silence goes.
  std::vector<std::size_t> gaps;
  for (std::size_t i = 120, run = 0; i < cas.size(); ++i) {
    run = ByteAt(cas, i) == 0x55 ? run + 1 : 0;
    if (run == 128) gaps.push_back(i - 127);
  }
  auto framesOf = [&](unsigned ms) { return std::uint64_t{settings.SampleRate} * ms / 1000; };
  const std::uint64_t startFrames = framesOf(settings.SilenceStartMs);
  const std::uint64_t headerFrames = framesOf(settings.SilenceHeaderMs);
  const std::uint64_t blockFrames = framesOf(settings.SilenceBlockMs);
  std::uint64_t frames = startFrames;
  if (!gaps.empty()) frames += headerFrames + (gaps.size() - 1) * blockFrames;
  for (char c : cas) frames += wave[static_cast<std::uint8_t>(c)].size();
  const std::uint64_t frameBytes = settings.NumChannels * settings.BitsPerSample / 8;
  const std::uint64_t dataSize = frames * frameBytes;
  if (dataSize > std::numeric_limits<std::uint32_t>::max() - 64) {
    Note(problems, WavProblem::TooLong);
    return {};
  }

  // The 8-bit mono samples first, then widened to the depth and channels
  // asked for (16-bit samples are the same wave, centred on zero).
  Bytes mono;
  mono.reserve(static_cast<std::size_t>(frames));
  mono.append(static_cast<std::size_t>(startFrames), '\x80');
  for (std::size_t i = 0, gap = 0; i < cas.size(); ++i) {
    mono += wave[static_cast<std::uint8_t>(cas[i])];
    if (gap < gaps.size() && i == gaps[gap])
      mono.append(static_cast<std::size_t>(gap++ == 0 ? headerFrames : blockFrames), '\x80');
  }
  Bytes out = WavHeader(settings, static_cast<std::uint32_t>(dataSize));
  if (frameBytes == 1) {
    out += mono;
  } else {
    out.reserve(out.size() + static_cast<std::size_t>(dataSize) + 1);
    for (char c : mono) {
      const int v = static_cast<std::uint8_t>(c);
      for (unsigned ch = 0; ch < settings.NumChannels; ++ch) {
        if (settings.BitsPerSample == 16) AppendLittleEndian(out, static_cast<std::uint32_t>((v - 128) * 256), 2);
        else out.push_back(c);
      }
    }
  }
  if (dataSize & 1) out.push_back('\0');  // RIFF chunks are padded to even length
  return out;
}

Bytes DecodeWav(std::string_view wav, std::vector<WavProblem>& problems, std::vector<CasFile>* files) {
  if (wav.size() < 12 || wav.substr(0, 4) != "RIFF" || wav.substr(8, 4) != "WAVE") {
    Note(problems, WavProblem::NotWav);
    return {};
  }
  const WavLayout layout = FindChunks(wav, problems);
  const std::string_view fmt = layout.Format, data = layout.Samples;
  if (!layout.HasFormat || fmt.size() < 16) {
    Note(problems, WavProblem::NoFormat);
    return {};
  }
  const unsigned format = LittleEndian16(fmt, 0);
  const unsigned channels = LittleEndian16(fmt, 2);
  const std::uint32_t rate = LittleEndian32(fmt, 4);
  const unsigned align = LittleEndian16(fmt, 12);
  const unsigned bits = LittleEndian16(fmt, 14);
  if (format != 1 && format != 0xFFFE) {
    Note(problems, WavProblem::NotPcm);
    return {};
  }
  if (channels == 0 || (bits != 8 && bits != 16 && bits != 24 && bits != 32) || rate < 4000 || rate > 768000) {
    Note(problems, WavProblem::BadFormat);
    return {};
  }
  const std::size_t bytesPerSample = bits / 8;
  const std::size_t frame = channels * bytesPerSample;
  if (align != frame) Note(problems, WavProblem::BadBlockAlign);
  if (!layout.HasSamples) {
    Note(problems, WavProblem::NoData);
    return {};
  }

  const double scale = 1.0 / std::ldexp(1.0, static_cast<int>(bits) - 1);
  const std::size_t count = data.size() / frame;
  auto channelSamples = [&](std::size_t channel) {
    return [&, channel](std::size_t i) {
      const std::size_t at = i * frame + channel * bytesPerSample;
      if (bits == 8) return (static_cast<int>(ByteAt(data, at)) - 128) * scale;
      std::int64_t v = 0;
      for (std::size_t k = 0; k < bytesPerSample; ++k) v |= std::int64_t{ByteAt(data, at + k)} << (8 * k);
      const std::int64_t sign = std::int64_t{1} << (bits - 1);
      return static_cast<double>((v ^ sign) - sign) * scale;
    };
  };
  auto sameChannels = [&](std::size_t a, std::size_t b) {
    for (std::size_t i = 0; i < count; ++i)
      if (data.compare(i * frame + a * bytesPerSample, bytesPerSample, data, i * frame + b * bytesPerSample,
                       bytesPerSample) != 0)
        return false;
    return true;
  };

  // Every channel that differs from those before it is read (of the first
  // eight: no tape needs more, and a file with thousands of channels must
  // not take hours), and the reading with the more sound blocks wins: a
  // tape recorded on one channel of a stereo file is read from that channel.
  TapeReader best;
  for (std::size_t channel = 0; channel < std::min<std::size_t>(channels, 8); ++channel) {
    bool repeated = false;
    for (std::size_t other = 0; other < channel && !repeated; ++other) repeated = sameChannels(channel, other);
    if (repeated) continue;
    TapeReader reader = ReadCrossings(FindCrossings(count, rate, channelSamples(channel)), rate);
    if (reader.GoodBlocks > best.GoodBlocks ||
        (reader.GoodBlocks == best.GoodBlocks && reader.Out.size() > best.Out.size()))
      best = std::move(reader);
  }
  if (best.Out.empty()) {
    Note(problems, WavProblem::NoBlocks);
    if (files) files->clear();
    return {};
  }
  // Counting the good blocks chose the reading; what it got wrong is
  // found by reading the result as a tape.
  CasTape tape = ReadCasTape(best.Out, best.Losses);
  const bool damaged =
      std::any_of(tape.Files.begin(), tape.Files.end(), [](const CasFile& f) { return !f.Damage.empty(); }) ||
      std::any_of(tape.Problems.begin(), tape.Problems.end(),
                  [](CasProblem p) { return p == CasProblem::BadChecksum || p == CasProblem::TruncatedBlock; });
  if (damaged) Note(problems, WavProblem::DamagedBlocks);
  if (files) *files = std::move(tape.Files);
  return std::move(best.Out);
}

bool IsWavFile(std::string_view data) { return data.substr(0, 4) == "RIFF"; }

Bytes ConvertCasWav(std::string_view data, std::string& name, const AudioSettings& settings,
                    std::vector<WavProblem>& problems, std::vector<CasFile>* files) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t file = slash == std::string::npos ? 0 : slash + 1;
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot >= file) name.erase(dot);
  if (IsWavFile(data)) {
    name += ".CAS";
    return DecodeWav(data, problems, files);
  }
  if (IsCasImage(data)) {
    name += ".WAV";
    return SynthesizeWav(data, settings, problems);
  }
  Note(problems, WavProblem::NotCasOrWav);
  return {};
}

}  // namespace brindle
