#include "convert/cas/wav_audio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <optional>
#include <span>

#include "convert/cas/cas_container.h"
#include "convert/cas/tape_listener.h"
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

// RIFF chunks: a four-character id, a little-endian 32-bit length, the
// body, and a pad byte when the length is odd.
struct ChunkHeader {
  std::string Id;
  std::uint64_t Size = 0;
};

// The header of a chunk at pos: four printable characters (not starting
// with a space) and a length; nullopt where no such header stands.
std::optional<ChunkHeader> ChunkHeaderAt(ByteSource& wav, std::uint64_t pos) {
  const std::string_view h = wav.read(pos, 8);
  if (h.size() < 8) return std::nullopt;
  for (std::size_t k = 0; k < 4; ++k)
    if (ByteAt(h, k) < 0x20 || ByteAt(h, k) > 0x7E) return std::nullopt;
  if (h[0] == ' ') return std::nullopt;
  return ChunkHeader{std::string(h.substr(0, 4)), LittleEndian32(h, 4)};
}

// A chunk that can be one: a "data" chunk (whose length may be wrong), or
// any other whose body fits in the file.
bool PlausibleChunkAt(ByteSource& wav, std::uint64_t pos) {
  const std::optional<ChunkHeader> h = ChunkHeaderAt(wav, pos);
  return h && (h->Id == "data" || pos + 8 + h->Size <= wav.size());
}

// True when what stands from `pos` to the end of the file is chunks, one
// after the other (or nothing, or a stray pad byte), not samples.
bool ChunksFollow(ByteSource& wav, std::uint64_t pos) {
  for (;;) {
    if (pos + 1 >= wav.size()) return true;
    const std::optional<ChunkHeader> h = ChunkHeaderAt(wav, pos);
    if (!h) return false;
    const std::uint64_t next = pos + 8 + h->Size + (h->Size & 1);
    if (next > wav.size() + 1) return false;
    pos = next;
  }
}

// The format and the place of the samples of a WAV file, found by walking
// its chunks.
struct WavLayout {
  Bytes Format;  // its first bytes (those read)
  std::uint64_t SamplesAt = 0;
  std::uint64_t SamplesLength = 0;
  bool HasFormat = false;
  bool HasSamples = false;
};

WavLayout FindChunks(ByteSource& wav, std::vector<WavProblem>& problems) {
  WavLayout layout;
  const std::uint64_t end = wav.size();
  for (std::uint64_t pos = 12;;) {
    const std::string_view h = wav.read(pos, 8);
    if (h.size() < 8) break;
    const std::string id(h.substr(0, 4));
    std::uint64_t size = LittleEndian32(h, 4);
    const std::uint64_t body = pos + 8;
    const std::uint64_t avail = end - body;
    if (id == "fmt " && !layout.HasFormat) {
      // A 16-byte format whose length says more: the next chunk starts
      // where 16 bytes end. Told by a chunk that can be one standing there
      // and none where the length says, or by the samples' own chunk
      // standing there and not where the length says.
      if (size > 16 && size <= avail) {
        const std::uint64_t said = body + size + (size & 1);
        const std::optional<ChunkHeader> at16 = ChunkHeaderAt(wav, body + 16);
        const std::optional<ChunkHeader> atSaid = ChunkHeaderAt(wav, said);
        const bool sixteen = PlausibleChunkAt(wav, body + 16) &&
                             (!PlausibleChunkAt(wav, said) ||
                              (at16->Id == "data" && (!atSaid || atSaid->Id != "data")));
        if (sixteen) {
          Note(problems, WavProblem::FormatLengthWrong);
          size = 16;
        }
      }
      layout.Format = Bytes(wav.read(body, static_cast<std::size_t>(std::min<std::uint64_t>({size, avail, 64}))));
      layout.HasFormat = true;
    } else if (id == "data" && !layout.HasSamples) {
      layout.HasSamples = true;
      if (size > avail) {
        Note(problems, WavProblem::DataCut);
        size = avail;
      } else if (size < avail && !ChunksFollow(wav, body + size + (size & 1))) {
        // A length of 0 (what an interrupted recording leaves) or one that
        // stops short of samples that are not chunks.
        Note(problems, WavProblem::DataToEnd);
        size = avail;
      }
      layout.SamplesAt = body;
      layout.SamplesLength = size;
    }
    if (size >= avail) break;
    pos = body + size + (size & 1);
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
      return std::string(Tr(language,
                            "No file of a tape was found in the audio: nothing was read, and no CAS image "
                            "was made",
                            "No encuentro ning\xFAn archivo de cinta en el audio: no se ley\xF3 nada y no se "
                            "hizo ninguna imagen CAS"));
    case WavProblem::DamagedBlocks:
      return std::string(Tr(language,
                            "Some cassette blocks in the audio were misread, cut short or lost: the CAS image "
                            "made from it is damaged (what was read is kept; a block cut short where more "
                            "audio follows is filled out with zeros)",
                            "Algunos bloques de cassette del audio se leyeron mal, est\xE1n incompletos o se "
                            "perdieron: la imagen CAS obtenida est\xE1 da\xF1" "ada (se guarda lo le\xED" "do; un "
                            "bloque incompleto seguido de m\xE1s audio se rellena con ceros)"));
    case WavProblem::Stopped:
      return std::string(Tr(language, "The conversion was stopped before its end: nothing was written",
                            "La conversi\xF3n se detuvo antes de terminar: no se escribi\xF3 nada"));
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
                    std::vector<WavProblem>& problems, Progress& progress) {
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

  // The 8-bit mono samples, widened to the depth and channels asked for
  // (16-bit samples are the same wave, centred on zero) as they are made.
  Bytes out = WavHeader(settings, static_cast<std::uint32_t>(dataSize));
  out.reserve(out.size() + static_cast<std::size_t>(dataSize) + 1);
  auto emit = [&](std::string_view mono) {
    if (frameBytes == 1) {
      out += mono;
      return;
    }
    for (char c : mono) {
      const int v = static_cast<std::uint8_t>(c);
      for (unsigned ch = 0; ch < settings.NumChannels; ++ch) {
        if (settings.BitsPerSample == 16) AppendLittleEndian(out, static_cast<std::uint32_t>((v - 128) * 256), 2);
        else out.push_back(c);
      }
    }
  };
  const Bytes startSilence(static_cast<std::size_t>(startFrames), '\x80');
  emit(startSilence);
  constexpr std::size_t kBytesBetweenReports = 4096;
  for (std::size_t i = 0, gap = 0; i < cas.size(); ++i) {
    if (i % kBytesBetweenReports == 0 && !progress.advance(i, cas.size())) {
      Note(problems, WavProblem::Stopped);
      return {};
    }
    emit(wave[static_cast<std::uint8_t>(cas[i])]);
    if (gap < gaps.size() && i == gaps[gap])
      emit(Bytes(static_cast<std::size_t>(gap++ == 0 ? headerFrames : blockFrames), '\x80'));
  }
  if (!progress.advance(cas.size(), cas.size())) {
    Note(problems, WavProblem::Stopped);
    return {};
  }
  if (dataSize & 1) out.push_back('\0');  // RIFF chunks are padded to even length
  return out;
}

namespace {

// The samples of the channels read, a piece at a time, each channel told to
// a listener of its own. A channel that has so far been sample for sample
// the same as another is not heard twice: it follows that one, and takes a
// copy of its listener where it first differs.
class ChannelReader {
 public:
  ChannelReader(std::size_t channels, std::size_t bytesPerSample, double rate)
      : channels_(channels), bytes_(bytesPerSample), rate_(rate),
        scale_(1.0 / std::ldexp(1.0, static_cast<int>(8 * bytesPerSample) - 1)), follows_(channels, 0),
        listeners_(channels), samples_(channels), heardUpTo_(channels, 0) {}

  // Whole frames of interleaved samples (frameBytes each).
  void hear(std::string_view frames, std::size_t frameBytes) {
    const std::size_t count = frames.size() / frameBytes;
    for (auto& s : samples_) s.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::string_view frame = frames.substr(i * frameBytes, frameBytes);
      for (std::size_t c = 0; c < channels_; ++c) {
        samples_[c][i] = SampleAt(frame, c);
        const std::size_t root = follows_[c];
        if (root == c) continue;
        if (frame.compare(c * bytes_, bytes_, frame, root * bytes_, bytes_) == 0) continue;
        // It differs from the channel it followed from here on: it is heard
        // from the state that one had reached, or from the start.
        flush(root, i);
        if (listeners_[root]) listeners_[c] = *listeners_[root];
        else listeners_[c].emplace(rate_, samples_[c][i]);
        follows_[c] = c;
        heardUpTo_[c] = i;
      }
    }
    for (std::size_t c = 0; c < channels_; ++c)
      if (follows_[c] == c) flush(c, count);
    heardUpTo_.assign(channels_, 0);
  }

  // The heard tapes of the channels heard.
  std::vector<HeardTape> finish() {
    std::vector<HeardTape> out;
    for (auto& listener : listeners_)
      if (listener) out.push_back(listener->finish());
    return out;
  }

 private:
  double SampleAt(std::string_view frame, std::size_t channel) const {
    const std::size_t at = channel * bytes_;
    if (bytes_ == 1) return (static_cast<int>(ByteAt(frame, at)) - 128) * scale_;
    std::int64_t v = 0;
    for (std::size_t k = 0; k < bytes_; ++k) v |= std::int64_t{ByteAt(frame, at + k)} << (8 * k);
    const std::int64_t sign = std::int64_t{1} << (8 * bytes_ - 1);
    return static_cast<double>((v ^ sign) - sign) * scale_;
  }

  // Tells channel c's listener its samples of this piece up to `to`.
  void flush(std::size_t c, std::size_t to) {
    std::size_t& from = heardUpTo_[c];
    if (to <= from) return;
    if (!listeners_[c]) listeners_[c].emplace(rate_, samples_[c][from]);
    listeners_[c]->hear(std::span<const double>(samples_[c]).subspan(from, to - from));
    from = to;
  }

  std::size_t channels_, bytes_;
  double rate_;
  double scale_;  // a sample's value to a number from -1 to 1
  std::vector<std::size_t> follows_;  // the channel each is heard as (itself when heard)
  std::vector<std::optional<TapeListener>> listeners_;
  std::vector<std::vector<double>> samples_;  // this piece's, by channel
  std::vector<std::size_t> heardUpTo_;       // this piece's samples told, by channel
};

// Pieces of this many frames are read at a time (fewer where frames are
// large): the samples of a piece are held as numbers, a channel at a time.
constexpr std::size_t kPieceFrames = 16 * 1024;
constexpr std::size_t kPieceBytes = 256 * 1024;

}  // namespace

Bytes DecodeWav(ByteSource& wav, std::vector<WavProblem>& problems, std::vector<CasFile>* files,
                Progress& progress) {
  if (files) files->clear();
  const std::string_view head = wav.read(0, 12);
  if (head.size() < 12 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE") {
    Note(problems, WavProblem::NotWav);
    return {};
  }
  const WavLayout layout = FindChunks(wav, problems);
  const std::string_view fmt = layout.Format;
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

  // Every channel that differs from those before it is heard (of the first
  // eight: no tape needs more, and a file with thousands of channels must
  // not take hours), and the reading with the more sound blocks wins: a
  // tape recorded on one channel of a stereo file is read from that channel.
  const std::size_t heard = std::min<std::size_t>(channels, 8);
  ChannelReader reader(heard, bytesPerSample, rate);
  const std::uint64_t total = layout.SamplesLength / frame * frame;
  const std::size_t piece = std::clamp<std::size_t>(kPieceBytes / frame, 1, kPieceFrames) * frame;
  // Only the channels heard are kept of a frame.
  Bytes kept;
  for (std::uint64_t done = 0; done < total;) {
    if (!progress.advance(done, total)) {
      Note(problems, WavProblem::Stopped);
      return {};
    }
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(piece, total - done));
    const std::string_view got = wav.read(layout.SamplesAt + done, want);
    const std::size_t whole = got.size() / frame * frame;
    if (whole == 0) break;  // the file ends (or can no longer be read) here
    std::string_view frames = got.substr(0, whole);
    if (heard < channels) {
      kept.clear();
      for (std::size_t at = 0; at < whole; at += frame) kept.append(frames.substr(at, heard * bytesPerSample));
      frames = kept;
    }
    reader.hear(frames, heard * bytesPerSample);
    done += whole;
  }
  if (!progress.advance(total, total)) {
    Note(problems, WavProblem::Stopped);
    return {};
  }
  if (wav.failed()) return {};  // what was read may be incomplete; the source said why

  HeardTape best;
  for (HeardTape& tape : reader.finish())
    if (tape.GoodBlocks > best.GoodBlocks || (tape.GoodBlocks == best.GoodBlocks && tape.Cas.size() > best.Cas.size()))
      best = std::move(tape);
  // Counting the good blocks chose the reading; what it got wrong is
  // found by reading the result as a tape.
  CasTape tape = ReadCasTape(best.Cas, best.Losses);
  if (tape.Files.empty()) {
    // Nothing of a file was heard: no tape to write.
    Note(problems, WavProblem::NoBlocks);
    return {};
  }
  const bool damaged =
      std::any_of(tape.Files.begin(), tape.Files.end(), [](const CasFile& f) { return !f.Damage.empty(); }) ||
      std::any_of(tape.Problems.begin(), tape.Problems.end(),
                  [](CasProblem p) { return p == CasProblem::BadChecksum || p == CasProblem::TruncatedBlock; });
  if (damaged) Note(problems, WavProblem::DamagedBlocks);
  // A file whose data is missing keeps no end-of-file block in the CAS
  // image made: read again, it is told as cut, never taken for whole.
  for (auto file = tape.Files.rbegin(); file != tape.Files.rend(); ++file)
    if (file->DataMissing() && file->EndBlockAt)
      best.Cas.erase(*file->EndBlockAt, 5 + std::size_t{ByteAt(best.Cas, *file->EndBlockAt + 3)});
  if (files) *files = std::move(tape.Files);
  return std::move(best.Cas);
}

Bytes DecodeWav(std::string_view wav, std::vector<WavProblem>& problems, std::vector<CasFile>* files,
                Progress& progress) {
  MemoryByteSource source(wav);
  return DecodeWav(source, problems, files, progress);
}

bool IsWavFile(std::string_view data) { return data.substr(0, 4) == "RIFF"; }

Bytes ConvertCasWav(ByteSource& data, std::string& name, const AudioSettings& settings,
                    std::vector<WavProblem>& problems, std::vector<CasFile>* files, Progress& progress) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t file = slash == std::string::npos ? 0 : slash + 1;
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot >= file) name.erase(dot);
  const std::string_view head = data.read(0, 12);
  if (IsWavFile(head)) {
    name += ".CAS";
    return DecodeWav(data, problems, files, progress);
  }
  if (IsCasImage(head)) {
    name += ".WAV";
    const Bytes cas(data.read(0, static_cast<std::size_t>(data.size())));
    return SynthesizeWav(cas, settings, problems, progress);
  }
  Note(problems, WavProblem::NotCasOrWav);
  return {};
}

Bytes ConvertCasWav(std::string_view data, std::string& name, const AudioSettings& settings,
                    std::vector<WavProblem>& problems, std::vector<CasFile>* files, Progress& progress) {
  MemoryByteSource source(data);
  return ConvertCasWav(source, name, settings, problems, files, progress);
}

}  // namespace brindle
