#include "convert/cas/wav_audio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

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

// The pattern 0x55 0x3C as bits in the order they arrive.
constexpr std::array<std::uint8_t, 16> kSyncBits = {1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0};

struct SegmentReader {
  Bytes Out;
  int GoodBlocks = 0;

  static int ByteFrom(const std::vector<std::uint8_t>& bits, std::size_t at) {
    int v = 0;
    for (int k = 0; k < 8; ++k) v |= bits[at + static_cast<std::size_t>(k)] << k;
    return v;
  }

  // The blocks of one stretch of bits between gaps, with the leader bytes
  // that stand before each.
  void Read(const std::vector<std::uint8_t>& bits) {
    std::size_t i = 0;
    const std::size_t n = bits.size();
    while (i + 16 <= n) {
      std::size_t s = i;
      while (s + 16 <= n && !std::equal(kSyncBits.begin(), kSyncBits.end(), bits.begin() + static_cast<std::ptrdiff_t>(s)))
        ++s;
      if (s + 16 > n) break;
      std::size_t leader = 0;
      while (s >= i + 8 * (leader + 1) && ByteFrom(bits, s - 8 * (leader + 1)) == 0x55) ++leader;
      Out.append(leader, '\x55');
      Out += "\x55\x3C";
      std::size_t p = s + 16;
      auto next = [&](int& v) {
        if (p + 8 > n) return false;
        v = ByteFrom(bits, p);
        p += 8;
        Out.push_back(ToChar(static_cast<unsigned>(v)));
        return true;
      };
      int type = 0, length = 0, v = 0;
      bool whole = next(type) && next(length);
      unsigned sum = static_cast<unsigned>(type + length);
      for (int k = 0; whole && k < length; ++k) {
        whole = next(v);
        sum += static_cast<unsigned>(v);
      }
      int checksum = 0, closer = 0;
      if (whole && next(checksum)) {
        if (static_cast<unsigned>(checksum) == (sum & 0xFF)) ++GoodBlocks;
        next(closer);
      }
      i = p;
    }
  }
};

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
    case WavProblem::TooLong:
      return std::string(Tr(language, "The audio would be too long for a WAV file",
                            "El audio ser\xED" "a demasiado largo para un archivo WAV"));
    case WavProblem::NoBlocks:
      return std::string(Tr(language, "No cassette block was found in the audio",
                            "No encuentro ning\xFAn Bloque en el audio"));
    case WavProblem::DamagedBlocks:
      return std::string(Tr(language,
                            "Some cassette blocks in the audio were misread or cut short: the CAS image "
                            "made from it is damaged (the blocks are kept as they were read)",
                            "Algunos bloques de cassette del audio se leyeron mal o est\xE1n incompletos: la "
                            "imagen CAS obtenida est\xE1 da\xF1" "ada (los bloques se guardan tal como se leyeron)"));
  }
  return {};
}

AudioSettings AudioSettingsFromLines(const std::vector<std::string>& lines) {
  auto value = [&](std::string_view key) {
    const AudioValueRule& rule = *FindAudioValueRule(key);
    const std::optional<std::string> text = IniLookup(lines, kAudioSection, key);
    return text ? UsedAudioValue(rule, *text).Used : rule.Default;
  };
  AudioSettings s;
  s.SampleRate = static_cast<unsigned>(value("SampleRate"));
  s.BitsPerSample = static_cast<unsigned>(value("BitsPerSample"));
  s.NumChannels = static_cast<unsigned>(value("NumChannels"));
  s.Volume = static_cast<int>(value("Volume"));
  s.Frec1200 = value("Frec1200");
  s.Frec2400 = value("Frec2400");
  s.SilenceStartMs = static_cast<unsigned>(value("SilenceStart"));
  s.SilenceHeaderMs = static_cast<unsigned>(value("SilenceHeader"));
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

  // Where the header silence goes: after the byte where the first run of
  // 128 0x55 bytes from byte 120 on begins.
  std::size_t gapAt = std::string_view::npos;
  for (std::size_t i = 120, run = 0; i < cas.size(); ++i) {
    run = ByteAt(cas, i) == 0x55 ? run + 1 : 0;
    if (run == 128) {
      gapAt = i - 127;
      break;
    }
  }
  const std::uint64_t startFrames = std::uint64_t{settings.SampleRate} * settings.SilenceStartMs / 1000;
  const std::uint64_t headerFrames =
      gapAt == std::string_view::npos ? 0 : std::uint64_t{settings.SampleRate} * settings.SilenceHeaderMs / 1000;
  std::uint64_t frames = startFrames + headerFrames;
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
  for (std::size_t i = 0; i < cas.size(); ++i) {
    mono += wave[static_cast<std::uint8_t>(cas[i])];
    if (i == gapAt) mono.append(static_cast<std::size_t>(headerFrames), '\x80');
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

Bytes DecodeWav(std::string_view wav, std::vector<WavProblem>& problems) {
  if (wav.size() < 12 || wav.substr(0, 4) != "RIFF" || wav.substr(8, 4) != "WAVE") {
    Note(problems, WavProblem::NotWav);
    return {};
  }
  std::string_view fmt, data;
  bool haveFmt = false, haveData = false;
  for (std::size_t pos = 12; HasBytes(wav, pos, 8);) {
    const std::string_view id = wav.substr(pos, 4);
    const std::uint64_t size = LittleEndian32(wav, pos + 4);
    const std::size_t body = pos + 8;
    const std::size_t avail = wav.size() - body;
    if (id == "fmt " && !haveFmt) {
      fmt = wav.substr(body, static_cast<std::size_t>(std::min<std::uint64_t>(size, avail)));
      haveFmt = true;
    } else if (id == "data" && !haveData) {
      if (size > avail) Note(problems, WavProblem::DataCut);
      data = wav.substr(body, static_cast<std::size_t>(std::min<std::uint64_t>(size, avail)));
      haveData = true;
    }
    if (size >= avail) break;
    pos = body + static_cast<std::size_t>(size) + (size & 1);
  }
  if (!haveFmt || fmt.size() < 16) {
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
  if (!haveData) {
    Note(problems, WavProblem::NoData);
    return {};
  }

  // Zero crossings of the first channel around its running mean, confirmed
  // only once the signal has moved a share of its running amplitude past
  // the mean (hysteresis), at sub-sample precision.
  const double tau = 1.0 - std::exp(-1.0 / (rate * 0.005));
  const double scale = 1.0 / std::ldexp(1.0, static_cast<int>(bits) - 1);
  std::vector<double> ups, downs;
  double base = 0, envelope = 0, prev = 0, candUp = -1, candDown = -1;
  int state = 0;
  const std::size_t count = data.size() / frame;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = i * frame;
    double x;
    if (bits == 8) {
      x = (static_cast<int>(ByteAt(data, at)) - 128) * scale;
    } else {
      std::int64_t v = 0;
      for (std::size_t k = 0; k < bytesPerSample; ++k) v |= std::int64_t{ByteAt(data, at + k)} << (8 * k);
      const std::int64_t sign = std::int64_t{1} << (bits - 1);
      v = (v ^ sign) - sign;
      x = static_cast<double>(v) * scale;
    }
    if (i == 0) base = x;
    base += (x - base) * tau;
    const double d = x - base;
    envelope += (std::fabs(d) - envelope) * tau;
    const double h = std::max(0.3 * envelope, 0.003);
    if (i > 0) {
      if (prev <= 0 && d > 0) candUp = static_cast<double>(i - 1) + (-prev) / (d - prev);
      if (prev >= 0 && d < 0) candDown = static_cast<double>(i - 1) + prev / (prev - d);
    }
    if (d > h && state != 1) {
      if (state == -1 && candUp >= 0) ups.push_back(candUp);
      state = 1;
    } else if (d < -h && state != -1) {
      if (state == 1 && candDown >= 0) downs.push_back(candDown);
      state = -1;
    }
    prev = d;
  }

  // Each direction of crossing read as whole cycles; the one that gives the
  // more sound blocks wins (it is the one that times cycle boundaries).
  SegmentReader best;
  for (const std::vector<double>* crossings : {&downs, &ups}) {
    SegmentReader reader;
    std::vector<std::uint8_t> bits;
    for (std::size_t k = 1; k < crossings->size(); ++k) {
      const double period = (*crossings)[k] - (*crossings)[k - 1];
      const double hz = period > 0 ? rate / period : 0;
      if (hz < kLowestCycle || hz > kHighestCycle) {
        reader.Read(bits);
        bits.clear();
        continue;
      }
      bits.push_back(hz > kSplitCycle ? 1 : 0);
    }
    reader.Read(bits);
    if (reader.GoodBlocks > best.GoodBlocks ||
        (reader.GoodBlocks == best.GoodBlocks && reader.Out.size() > best.Out.size()))
      best = std::move(reader);
  }
  if (best.Out.empty()) {
    Note(problems, WavProblem::NoBlocks);
  } else {
    // Counting the good blocks chose the reading; what it got wrong is
    // found by reading the result as a tape.
    for (CasProblem p : ReadCasTape(best.Out).Problems)
      if (p == CasProblem::BadChecksum || p == CasProblem::TruncatedBlock) Note(problems, WavProblem::DamagedBlocks);
  }
  return std::move(best.Out);
}

bool IsWavFile(std::string_view data) { return data.substr(0, 4) == "RIFF"; }

Bytes ConvertCasWav(std::string_view data, std::string& name, const AudioSettings& settings,
                    std::vector<WavProblem>& problems) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t file = slash == std::string::npos ? 0 : slash + 1;
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot >= file) name.erase(dot);
  if (IsWavFile(data)) {
    name += ".CAS";
    return DecodeWav(data, problems);
  }
  if (IsCasImage(data)) {
    name += ".WAV";
    return SynthesizeWav(data, settings, problems);
  }
  Note(problems, WavProblem::NotCasOrWav);
  return {};
}

}  // namespace brindle
