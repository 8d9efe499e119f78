/*
 * Tests the conversion between CAS tape images and WAV audio: SynthesizeWav plays a CAS byte
 * stream as PCM cycles, DecodeWav hears audio back into CAS blocks while reporting WavProblem
 * values and per-file damage, and ConvertCasWav picks the direction from the bytes. Most checks
 * compare the block list from the local Blocks helper against the source tape's, across dialog
 * settings, noise, other recorders, malformed headers and damaged or cut audio. Local helpers
 * build stereo, resampled and 8-bit copies of recordings, count progress reports, and supply a 4
 * GiB recording on demand, so that piecewise reading and stopping can be tested.
 */
#include "convert/cas/wav_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstdint>
#include <random>
#include <utility>

#include "convert/cas/cas_container.h"
#include "support/shell.h"
#include "support/tape_recording.h"
#include "support/temp_dir.h"
#include "support/white_noise.h"

namespace brindle {
namespace {

// This is one block as read, giving its type, its payload and whether its checksum matched. Blocks
// are compared as a whole, so decoding must reproduce the payloads and the checksum outcomes, not
// only the types.
struct Block {
  int Type;
  Bytes Data;
  bool Ok;
  bool operator==(const Block&) const = default;
};

// Reads blocks from the front of cas until ReadCasBlock yields none. The loop can only end because
// ReadCasBlock consumes from cas what it reads.
std::vector<Block> Blocks(std::string_view cas) {
  std::vector<Block> out;
  while (std::optional<CasBlock> b = ReadCasBlock(cas)) out.push_back({b->Type, b->Data, b->ChecksumOk});
  return out;
}

// A tape of two files: a gapped ASCII program and a continuous binary.
Bytes SampleTape() {
  Bytes text = "\r";
  // Forty lines of about 20 bytes each give the text program several hundred bytes.
  for (int i = 0; i < 40; ++i) text += std::to_string(10 * i) + " PRINT \"LINE\";" + std::to_string(i) + "\r";
  Bytes body;
  // i * 37 reduced to a byte runs through varied byte values rather than one repeated pattern.
  for (int i = 0; i < 600; ++i) body.push_back(static_cast<char>(i * 37));
  // The 600 bytes are framed by a 5-byte record before and a 5-byte record after.
  Bytes bin = Bytes("\x00\x02\x58\x0E\x00", 5) + body + Bytes("\xFF\x00\x00\x0E\x00", 5);
  return EncodeCas(text, "TEXT").Cas + EncodeCas(bin, "CODE").Cas;
}

// At 44,100 Hz a 1200 Hz cycle lasts 36.75 samples, and the cycle length is truncated: 36.75 gives
// 36 samples, 18.375 for 2400 Hz gives 18, 40.29 gives 40, and 0.5 gives none. Level 110 is the
// centre, so the swing runs from 0 to 220.
TEST(SineCycle, SamplesOneCycleStartingDownward) {
  const Bytes zero = SineCycle(36.75, 110);
  ASSERT_EQ(zero.size(), 36u);
  EXPECT_EQ(static_cast<std::uint8_t>(zero[0]), 110);
  EXPECT_LT(static_cast<std::uint8_t>(zero[1]), 110);  // goes down first
  const auto [low, high] = std::minmax_element(zero.begin(), zero.end(), [](char a, char b) {
    return static_cast<std::uint8_t>(a) < static_cast<std::uint8_t>(b);
  });
  EXPECT_EQ(static_cast<std::uint8_t>(*low), 0);
  EXPECT_EQ(static_cast<std::uint8_t>(*high), 220);
  EXPECT_EQ(SineCycle(18.375, 110).size(), 18u);
  EXPECT_EQ(SineCycle(40.29, 110).size(), 40u);
  EXPECT_TRUE(SineCycle(0.5, 110).empty());
  // Never outside a byte, whatever the level.
  for (char c : SineCycle(20, 200)) EXPECT_LE(static_cast<std::uint8_t>(c), 255);
}

// With no leading silence, the data length is exactly the cycle count. 0x55 has four 1 bits and
// four 0 bits, so it takes 4 × 18 + 4 × 36 = 216 samples and five bytes give 1080. 0x00 gives 8 ×
// 36 = 288 and 0xFF gives 8 × 18 = 144, one byte per 8-bit mono sample.
TEST(SynthesizeWav, WritesHeaderAndOneWavePerBit) {
  AudioSettings s;
  s.SilenceHeaderMs = 0;
  std::vector<WavProblem> problems;
  const Bytes wav = SynthesizeWav(Bytes(5, '\x55'), s, problems);
  ASSERT_EQ(wav.size(), 44u + 1080);
  EXPECT_EQ(wav.substr(0, 44), WavHeader(s, 1080));
  // The RIFF length field holds 36 + 1080 = 1116, the file length less its first 8 bytes.
  EXPECT_EQ(wav.substr(0, 16), Bytes("RIFF\x5C\x04\x00\x00WAVEfmt ", 16));
  EXPECT_EQ(SynthesizeWav(Bytes(1, '\x00'), s, problems).size(), 44u + 288);
  EXPECT_EQ(SynthesizeWav(Bytes(1, '\xFF'), s, problems).size(), 44u + 144);
  // Silences in milliseconds: 500 ms after the name block at 44,100 per second.
  s.SilenceHeaderMs = 500;
  s.SilenceStartMs = 2000;
  const Bytes tape = EncodeCas("\rX", "A").Cas;
  const Bytes plain = SynthesizeWav(tape, AudioSettings{.SilenceHeaderMs = 0}, problems);
  const Bytes silent = SynthesizeWav(tape, s, problems);
  // The silences add 500 ms, or 22,050 samples, and 2000 ms, or 88,200 samples. The last term
  // allows one more byte when the silent file's data length is odd.
  EXPECT_EQ(silent.size() - plain.size(), 22050u + 88200u + ((silent.size() - 44) & 1));
  // problems is never cleared between these calls, so every call above must have reported nothing.
  EXPECT_TRUE(problems.empty());
}

// Only the [Audio Options] section is read, so the earlier SampleRate is ignored. Each value is
// taken from its leading number, so "2 - Stereo" gives 2 and the Frec1200 text gives 1094.68,
// while a zero frequency and an over-large volume are replaced.
TEST(AudioSettingsFromLines, ReadsLeadingNumbersByKeyAndRefusesUnsafeValues) {
  const AudioSettings s = AudioSettingsFromLines(
      {"[General]", "SampleRate=11025", "[Audio Options]", "Show=False", "SampleRate=22050",
       "BitsPerSample=16", "NumChannels=2 - Stereo", "Frec1200=1094.68085106384 Empirical Toolshed",
       "Frec2400=0", "Volume=400", "SilenceStart=2000", "SilenceHeader=0"});
  EXPECT_EQ(s.SampleRate, 22050u);
  EXPECT_EQ(s.BitsPerSample, 16u);
  EXPECT_EQ(s.NumChannels, 2u);
  EXPECT_NEAR(s.Frec1200, 1094.68, 0.01);
  EXPECT_EQ(s.Frec2400, 2400);  // 0 would divide by zero
  EXPECT_EQ(s.Volume, 145);     // a higher level would overflow the samples
  EXPECT_EQ(s.SilenceStartMs, 2000u);
  // SilenceHeader=0 is kept as 0, unlike Frec2400=0.
  EXPECT_EQ(s.SilenceHeaderMs, 0u);
}

// The loops cover 3 rates, 3 low tones, 5 high tones, 2 sample sizes and 2 channel counts, 180
// combinations in all. Each is synthesized and decoded back to the same blocks with no problems.
TEST(DecodeWav, ReadsItsOwnAudioForEveryDialogSetting) {
  const Bytes tape = SampleTape();
  const std::vector<Block> expected = Blocks(tape);
  for (unsigned rate : {44100u, 22050u, 11025u})
    for (double f0 : {1200.0, 1100.0, 1094.68085106384})
      for (double f1 : {2400.0, 2200.0, 2100.0, 2004.54545454545, 2000.0})
        for (unsigned bits : {8u, 16u})
          for (unsigned channels : {1u, 2u}) {
            // Stereo runs set one silence to 500 ms and 8-bit runs set the other, so each silence
            // is present in some combinations and absent in others.
            const AudioSettings s{rate, bits, channels, 110, f0, f1, channels == 2 ? 500u : 0u,
                                  bits == 8 ? 500u : 0u};
            SCOPED_TRACE(testing::Message() << rate << " " << f0 << "/" << f1 << " " << bits << "-bit x" << channels);
            std::vector<WavProblem> problems;
            const Bytes wav = SynthesizeWav(tape, s, problems);
            const Bytes cas = DecodeWav(wav, problems);
            EXPECT_TRUE(problems.empty());
            EXPECT_EQ(Blocks(cas), expected);
          }
}

// Each of three formats is tried with two noise seeds; 10 is the signal-to-noise ratio in dB.
TEST(DecodeWav, HearsItsOwnAudioThroughWhiteNoiseAt10dB) {
  const Bytes tape = SampleTape();
  const std::vector<Block> expected = Blocks(tape);
  const struct {
    unsigned Rate, Bits, Channels;
  } cases[] = {{44100, 8, 1}, {44100, 16, 2}, {22050, 16, 1}};
  for (const auto& c : cases)
    for (std::uint64_t seed : {1, 2}) {
      SCOPED_TRACE(testing::Message() << c.Rate << " Hz " << c.Bits << "-bit x" << c.Channels << " seed " << seed);
      // The rate, bits and channels come from the case, and everything else from the AudioSettings
      // defaults.
      AudioSettings s{.SampleRate = c.Rate, .BitsPerSample = c.Bits, .NumChannels = c.Channels};
      std::vector<WavProblem> problems;
      const Bytes wav = test::WithWhiteNoise(SynthesizeWav(tape, s, problems), 10, seed);
      EXPECT_EQ(Blocks(DecodeWav(wav, problems)), expected);
      EXPECT_TRUE(problems.empty());
    }
}

// Tapes as real machines and other tools record them: every file must be
// read whole, block for block.
TEST(DecodeWav, ReadsTapesAsMachinesAndOtherToolsRecordThem) {
  const Bytes tape = SampleTape();
  std::vector<WavProblem> problems;
  // A Dragon 32 plays about 2,080 and 1,060 Hz and draws the eighth cycle
  // of every byte about 10 % longer; an emulator records it at 22,050 Hz in
  // 8 bits.
  const test::TapeMachine nominal;
  const test::TapeMachine dragon{.ZeroHz = 1060, .OneHz = 2080, .EighthStretch = 0.1};
  const test::TapeMachine emulator{
      .Rate = 22050, .Bits = 8, .ZeroHz = 1060, .OneHz = 2080, .EighthStretch = 0.1, .RisesFirst = false};
  const struct {
    const char* What;
    Bytes Wav;
  } cases[] = {
      {"blocks joined by one 0x55, played by wav", SynthesizeWav(test::JoinedTape(tape), AudioSettings{}, problems)},
      {"blocks joined by one 0x55, recorded", test::TapeRecording(nominal).play(test::JoinedTape(tape)).wav()},
      {"a pause and one 0x55 before every block", test::PausedRecording(tape, nominal, 100)},
      {"Dragon 32 tones and stretched eighth cycles", test::TapeRecording(dragon).pause(300).play(tape).pause(300).wav()},
      {"an emulator's 22,050 Hz 8-bit recording of a Dragon", test::TapeRecording(emulator).pause(300).play(tape).wav()},
      {"Dragon tones, a pause and one 0x55 before every block", test::PausedRecording(tape, dragon, 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    problems.clear();
    std::vector<CasFile> files;
    // Whatever joins the blocks, each recording must yield two files and exactly the block list of
    // the unjoined tape.
    EXPECT_EQ(Blocks(DecodeWav(c.Wav, problems, &files)), Blocks(tape));
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(files.size(), 2u);
  }
}

// A stereo 16-bit WAV file of two mono 16-bit ones of the same length.
Bytes StereoWav(const Bytes& left, const Bytes& right) {
  AudioSettings s{.BitsPerSample = 16, .NumChannels = 2};
  // The data length is twice the mono one, since each frame now holds two 2-byte samples.
  Bytes wav = WavHeader(s, static_cast<std::uint32_t>(2 * (left.size() - 44)));
  // After each 44-byte header, one 2-byte sample from each side makes a frame, left first. Both
  // inputs must have the same length.
  for (std::size_t p = 44; p + 2 <= left.size(); p += 2) wav += left.substr(p, 2) + right.substr(p, 2);
  return wav;
}

// The decoder must find the tape on whichever channel carries it, including when the other channel
// is hissing rather than silent.
TEST(DecodeWav, ReadsTheChannelThatCarriesTheTape) {
  const Bytes tape = SampleTape();
  std::vector<WavProblem> problems;
  const AudioSettings s{.BitsPerSample = 16};
  const Bytes signal = SynthesizeWav(tape, s, problems);
  // Zero bytes are silence for signed 16-bit samples.
  const Bytes silence = WavHeader(s, 0) + Bytes(signal.size() - 44, '\0');
  Bytes hiss = silence;
  test::WhiteNoise noise(3);
  for (std::size_t p = 44; p + 2 <= hiss.size(); p += 2) {
    // The noise is scaled by 8000, clamped to the 16-bit range and written little-endian.
    const long v = std::clamp(std::lround(noise.next() * 8000), -32768L, 32767L);
    hiss[p] = ToChar(static_cast<unsigned>(v));
    hiss[p + 1] = ToChar(static_cast<unsigned>(v) >> 8);
  }
  const struct {
    const char* What;
    Bytes Wav;
  } cases[] = {
      {"left", StereoWav(signal, silence)},
      {"right, left silent", StereoWav(silence, signal)},
      {"right, left hissing", StereoWav(hiss, signal)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    problems.clear();
    EXPECT_EQ(Blocks(DecodeWav(c.Wav, problems)), Blocks(tape));
    EXPECT_TRUE(problems.empty());
  }
}

// A WAV file's samples as numbers from -1 to 1 (first channel), and back.
struct Audio {
  unsigned Rate = 0;
  std::vector<double> Samples;
};

// Takes the rate, channels and bits from offsets 24, 22 and 34 of the 44-byte header, then steps
// one frame at a time from offset 44, keeping the first channel. 8-bit samples are unsigned around
// 128 and 16-bit ones are signed, both scaled to about -1..1.
Audio Samples(const Bytes& wav) {
  Audio a;
  a.Rate = LittleEndian16(wav, 24) | (LittleEndian16(wav, 26) << 16);
  const unsigned bits = LittleEndian16(wav, 34), channels = LittleEndian16(wav, 22);
  const std::size_t frame = channels * bits / 8;
  for (std::size_t p = 44; p + frame <= wav.size(); p += frame)
    a.Samples.push_back(bits == 8 ? (ByteAt(wav, p) - 128) / 128.0
                                  : static_cast<std::int16_t>(LittleEndian16(wav, p)) / 32768.0);
  return a;
}

// Uses the default settings with the given rate, and the length is the sample count at one byte
// per sample. Each value maps to 128 + v × 127 clamped to 0..255, so -1 gives 1 and 1 gives 255.
Bytes EightBitWav(const Audio& a) {
  AudioSettings s;
  s.SampleRate = a.Rate;
  Bytes wav = WavHeader(s, static_cast<std::uint32_t>(a.Samples.size()));
  for (double v : a.Samples) wav.push_back(ToChar(static_cast<unsigned>(std::clamp(std::lround(128 + v * 127), 0L, 255L))));
  return wav;
}

// Interpolates linearly at steps of the old rate over the new one, so from 96,000 to 44,100 Hz
// each output sample lies about 2.18 input samples past the one before. It stops before the last
// input sample, which keeps i + 1 in range.
Audio Resampled(const Audio& a, unsigned rate) {
  Audio out;
  out.Rate = rate;
  const double step = static_cast<double>(a.Rate) / rate;
  for (double t = 0; t + 1 < a.Samples.size(); t += step) {
    const std::size_t i = static_cast<std::size_t>(t);
    out.Samples.push_back(a.Samples[i] + (a.Samples[i + 1] - a.Samples[i]) * (t - i));
  }
  return out;
}

// The test is skipped unless castool is on the PATH. Its CoCo output, expected at 96 kHz, is
// decoded as made, then resampled to 8-bit, inverted, at 8 % gain and with added noise, and every
// version must give the same blocks.
TEST(DecodeWav, ReadsCastoolTapesAndCopiesOfThem) {
  if (test::RunProgram("command -v castool").Exit != 0) GTEST_SKIP() << "castool not installed";
  test::TempDir dir;
  const Bytes tape = SampleTape();
  test::WriteAll(dir / "t.cas", tape);
  ASSERT_EQ(test::RunProgram("castool convert coco '" + (dir / "t.cas").string() + "' '" +
                             (dir / "t.wav").string() + "'").Exit, 0);
  const Bytes native = test::ReadAll(dir / "t.wav");
  const std::vector<Block> expected = Blocks(tape);
  const Audio original = Samples(native);
  ASSERT_EQ(original.Rate, 96000u);

  // Fixed seeds give the same noise on every run.
  std::mt19937 rng(7);
  std::normal_distribution<double> noise(0, 0.04);
  // inverted, quiet and noisy all start as the 44.1 kHz copy and are changed in place below.
  Audio inverted = Resampled(original, 44100), quiet = inverted, noisy = inverted;
  for (double& v : inverted.Samples) v = -v;
  for (double& v : quiet.Samples) v *= 0.08;
  for (double& v : noisy.Samples) v = v * 0.7 + noise(rng);
  const struct {
    const char* What;
    Bytes Wav;
  } cases[] = {
      {"castool's own", native},
      {"44.1 kHz 8-bit", EightBitWav(Resampled(original, 44100))},
      {"22.05 kHz 8-bit", EightBitWav(Resampled(original, 22050))},
      {"inverted", EightBitWav(inverted)},
      {"low gain", EightBitWav(quiet)},
      {"noise", EightBitWav(noisy)},
      {"white noise at 10 dB SNR", test::WithWhiteNoise(native, 10, 1)},
      {"44.1 kHz 8-bit, white noise at 10 dB SNR", test::WithWhiteNoise(EightBitWav(Resampled(original, 44100)), 10, 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<WavProblem> problems;
    EXPECT_EQ(Blocks(DecodeWav(c.Wav, problems)), expected);
    EXPECT_TRUE(problems.empty());
  }
}

// Each case corrupts a header field at its standard offset, or cuts or adds chunks: 4 is the RIFF
// length, 8 the form type, 16 the format length, 20 the format tag, 22 the channels, 32 the block
// align and 40 the data length. The exact problem list is checked in order, and where Reads is
// set, the one-file tape must still decode.
TEST(DecodeWav, ReportsMalformedFilesWithoutReadingPastThem) {
  AudioSettings s;
  std::vector<WavProblem> ignored;
  const Bytes good = SynthesizeWav(EncodeCas("\rA", "A").Cas, s, ignored);
  // Overwrites bytes of good starting at an offset, keeping its length.
  auto with = [&](std::size_t at, std::string_view bytes) {
    Bytes w = good;
    w.replace(at, bytes.size(), bytes);
    return w;
  };
  // A LIST chunk and a longer format chunk before "data".
  Bytes extra = good.substr(0, 16) + Bytes("\x12\x00\x00\x00", 4) + good.substr(20, 16) + Bytes(2, '\0') +
                "LIST" + Bytes("\x03\x00\x00\x00xyz\x00", 8) + good.substr(36);
  const Bytes list = "LIST" + Bytes("\x04\x00\x00\x00INFO", 8);
  Bytes halfLength(4, '\0');
  // This is half the real data length, little-endian, so the header claims fewer samples than the
  // file holds.
  for (int k = 0; k < 4; ++k) halfLength[k] = ToChar(static_cast<unsigned>((good.size() - 44) / 2) >> (8 * k));
  // What an interrupted recorder leaves: no lengths at all.
  Bytes interrupted = with(4, Bytes(4, '\0'));
  interrupted.replace(40, 4, Bytes(4, '\0'));
  const struct {
    const char* What;
    Bytes Wav;
    std::vector<WavProblem> Expected;
    bool Reads;
  } cases[] = {
      {"short", good.substr(0, 10), {WavProblem::NotWav}, false},
      {"no WAVE", with(8, "WAVX"), {WavProblem::NotWav}, false},
      {"header only", good.substr(0, 36), {WavProblem::NoData}, false},
      {"zero block align", with(32, Bytes(2, '\0')), {WavProblem::BadBlockAlign}, true},
      {"zero channels", with(22, Bytes(2, '\0')), {WavProblem::BadFormat}, false},
      {"compressed", with(20, Bytes("\x02\x00", 2)), {WavProblem::NotPcm}, false},
      {"cut data", good.substr(0, good.size() / 2), {WavProblem::DataCut, WavProblem::DamagedBlocks}, false},
      {"chunks before data", extra, {}, true},
      {"a chunk after data", good + list, {}, true},
      {"data length 0", interrupted, {WavProblem::DataToEnd}, true},
      {"data length short", with(40, halfLength), {WavProblem::DataToEnd}, true},
      {"data length short, a chunk after the samples", with(40, halfLength) + list, {WavProblem::DataToEnd}, true},
      {"16-byte format said to be 18", with(16, Bytes("\x12\x00\x00\x00", 4)), {WavProblem::FormatLengthWrong}, true},
      {"format said to be 18, data length 0", with(16, Bytes("\x12\x00\x00\x00", 4)).substr(0, 40) + Bytes(4, '\0') + good.substr(44),
       {WavProblem::FormatLengthWrong, WavProblem::DataToEnd}, true},
      {"silence only", WavHeader(s, 4000) + Bytes(4000, '\x80'), {WavProblem::NoBlocks}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // An exact-size copy, so that the sanitizer sees any read past the end.
    const std::unique_ptr<char[]> copy(new char[c.Wav.size()]);
    std::copy(c.Wav.begin(), c.Wav.end(), copy.get());
    std::vector<WavProblem> problems;
    const Bytes cas = DecodeWav(std::string_view(copy.get(), c.Wav.size()), problems);
    // Problems are compared in order, so each malformed file must report exactly these and no
    // others.
    EXPECT_EQ(problems, c.Expected);
    if (c.Reads) {
      EXPECT_EQ(Blocks(cas), Blocks(EncodeCas("\rA", "A").Cas));
    }
  }
}

TEST(DecodeWav, ReportsBlocksThatFailTheirChecksumOrAreCutShort) {
  // A block whose checksum fails on the tape fails it in the audio too.
  Bytes tape = EncodeCas("\r10 PRINT \"HELLO\"\r", "HELLO").Cas;
  tape[tape.find(Bytes("\x55\x3C\x01", 3)) + 5] ^= 0x01;
  std::vector<WavProblem> problems;
  const Bytes wav = SynthesizeWav(tape, AudioSettings{}, problems);
  // Synthesis plays the bad block as it is, without complaint.
  ASSERT_TRUE(problems.empty());
  const Bytes cas = DecodeWav(wav, problems);
  EXPECT_EQ(problems, std::vector<WavProblem>{WavProblem::DamagedBlocks});
  EXPECT_EQ(Blocks(cas), Blocks(tape));  // kept as read

  // Audio that stops inside the data block (its header mended to match).
  const Bytes good = SynthesizeWav(EncodeCas(Bytes(200, 'A'), "A").Cas, AudioSettings{}, problems);
  // Keeps three quarters of the samples, rounded down to a multiple of 4, which ends inside the
  // 200-byte data block.
  const std::size_t kept = (good.size() - 44) * 3 / 4 / 4 * 4;
  const Bytes cut = WavHeader(AudioSettings{}, static_cast<std::uint32_t>(kept)) + good.substr(44, kept);
  problems.clear();
  DecodeWav(cut, problems);
  EXPECT_EQ(problems, std::vector<WavProblem>{WavProblem::DamagedBlocks});

  // WavProblemText picks its words by the Section of the LanguageState it is given.
  for (const auto& [section, said] : {std::pair{"English", "damaged"}, std::pair{"Spanish", "da\xF1" "ada"}}) {
    LanguageState language;
    language.Section = section;
    EXPECT_NE(WavProblemText(WavProblem::DamagedBlocks, language).find(said), std::string::npos);
  }
}

// A 600-byte data file gives three data blocks. Each case damages one place in the audio and
// checks the name, the damage list and the data block count that DecodeWav reports. It then checks
// that the CAS image made also marks the file incomplete, so that unwrapping leaves it out.
TEST(DecodeWav, NamesTheFileAndBlocksItCouldNotRead) {
  // DATA: three continuous data blocks, played at 44.1 kHz with no silences.
  const Bytes tape = EncodeCas(Bytes(600, 'd'), "DATA", CasKind{kCasTypeData, 0}).Cas;
  const AudioSettings s{.SilenceHeaderMs = 0};
  std::vector<WavProblem> problems;
  const Bytes wav = SynthesizeWav(tape, s, problems);
  // Where the wave of the byte at `at` of a tape starts, in samples.
  auto sampleOf = [&](const Bytes& t, std::size_t at) {
    const Bytes prefix = SynthesizeWav(t.substr(0, at), s, problems);
    return 44 + static_cast<std::size_t>(LittleEndian16(prefix, 40) | (LittleEndian16(prefix, 42) << 16));
  };
  // Keeps the header and the first samples, with the header's length set to match.
  auto cut = [&](std::size_t samples) { return WavHeader(s, static_cast<std::uint32_t>(samples)) + wav.substr(44, samples); };
  std::vector<std::size_t> data;
  // Finds every data block start by scanning on from just past the last match.
  for (std::size_t at = tape.find("\x55\x3C\x01"); at != Bytes::npos; at = tape.find("\x55\x3C\x01", at + 1))
    data.push_back(at);
  ASSERT_EQ(data.size(), 3u);
  Bytes dropout = wav;
  // 200 samples of 0x80, the 8-bit centre level, overwrite the audio 100 bytes into the second
  // data block.
  dropout.replace(sampleOf(tape, data[1] + 100), 200, 200, '\x80');
  Bytes badMark = tape;
  // Changing the byte after the second data block's 0x55 spoils its mark.
  badMark[data[1] + 1] = '\x3D';
  Bytes misreadEnd = tape;
  // Changes one byte of the end-of-file block, so that it no longer reads as one.
  misreadEnd[tape.rfind("\x55\x3C\xFF") + 4] = '\xFE';
  const test::TapeMachine machine;
  using F = CasFileFault;
  const struct {
    const char* What;
    Bytes Wav;
    std::vector<CasFileDamage> Expected;
    std::size_t DataBlocks;
  } cases[] = {
      {"a dropout in data block 2", dropout, {{F::CutDataBlock, 2}}, 3},
      {"audio that stops in data block 2", cut(sampleOf(tape, data[1] + 100) - 44), {{F::CutDataBlock, 2}, {F::NoEndBlock, 2}}, 2},
      {"audio that stops after the name block", cut(sampleOf(tape, data[0]) - 44), {{F::NoEndBlock, 0}}, 0},
      {"the mark of data block 2 misread", SynthesizeWav(badMark, s, problems), {{F::LostSignal, 1}}, 2},
      {"a dropout that swallows the sync of data block 2",
       test::TapeRecording(machine).play(tape.substr(0, data[1])).dropout(tape.substr(data[1], 2)).play(tape.substr(data[1] + 2)).wav(),
       {{F::LostSignal, 1}}, 2},
      {"the end-of-file block misread", test::TapeRecording(machine).play(misreadEnd).wav(), {{F::NoEndBlock, 3}}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    problems.clear();
    std::vector<CasFile> files;
    const Bytes cas = DecodeWav(c.Wav, problems, &files);
    EXPECT_EQ(problems, std::vector<WavProblem>{WavProblem::DamagedBlocks});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].Name, "DATA");
    EXPECT_EQ(files[0].Damage, c.Expected);
    EXPECT_EQ(files[0].DataBlocks, c.DataBlocks);
    // The CAS image made shows its damage too (the signal lost excepted),
    // and a block cut short does not swallow the blocks after it.
    const CasTape again = ReadCasTape(cas);
    ASSERT_EQ(again.Files.size(), 1u);
    EXPECT_EQ(again.Files[0].DataBlocks, c.DataBlocks);
    if (c.Expected[0].Fault != F::LostSignal) EXPECT_FALSE(again.Files[0].Damage.empty());
    // It keeps no end-of-file block for the file, so that, read again, the
    // file is never taken for whole: unwrapped, it is left out.
    EXPECT_TRUE(again.Files[0].DataMissing());
    // UnwrapCasTape reports the file as damaged and writes none of it.
    const CasUnwrapping unwrapped = UnwrapCasTape(cas, "T", CasTarget::Decb);
    EXPECT_TRUE(unwrapped.Files.empty());
    EXPECT_EQ(unwrapped.Damaged.size(), 1u);
  }
}

// Audio that holds no file yields an empty CAS image, no files and NoBlocks alone. The cases are a
// lone end-of-file block, only leader, a block of unknown type, and hiss.
TEST(DecodeWav, AudioInWhichNoFileIsHeardMakesNoTape) {
  const test::TapeMachine machine;
  const Bytes leader(kCasLeaderLength, '\x55');
  // 441,000 bytes of 8-bit mono samples make ten seconds at 44,100 Hz.
  Bytes noise = WavHeader(AudioSettings{}, 441000);
  test::WhiteNoise hiss(4);
  for (int i = 0; i < 441000; ++i)
    noise.push_back(ToChar(static_cast<unsigned>(std::clamp(std::lround(128 + 30 * hiss.next()), 0L, 255L))));
  const struct {
    const char* What;
    Bytes Wav;
  } cases[] = {
      {"a lone end-of-file block", test::TapeRecording(machine).pause(100).play(leader + BuildCasBlock({}, kCasEndBlock)).wav()},
      {"a leader only", test::TapeRecording(machine).pause(100).play(leader + leader).pause(100).wav()},
      {"a block of no known type", test::TapeRecording(machine).play(leader + BuildCasBlock("X", 7)).wav()},
      {"ten seconds of hiss", noise},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<WavProblem> problems;
    std::vector<CasFile> files;
    EXPECT_TRUE(DecodeWav(c.Wav, problems, &files).empty());
    EXPECT_EQ(problems, std::vector<WavProblem>{WavProblem::NoBlocks});
    EXPECT_TRUE(files.empty());
  }
}

// A 16-byte format chunk whose length says 18 is read, whatever the low
// bytes of the data chunk's length that stand where 18 bytes would end.
TEST(DecodeWav, ReadsAFormatChunkSaidToBeLongerWhateverTheDataLength) {
  const Bytes tape = EncodeCas("\r10 PRINT\r", "P").Cas;
  std::vector<WavProblem> problems;
  const Bytes samples = SynthesizeWav(tape, AudioSettings{}, problems).substr(44);
  // base is the first multiple of 65,536 above the sample count, so the data length's low 16 bits
  // can be set freely while the length stays large enough. For 70,000 bytes of samples, base would
  // be 131,072.
  const std::uint32_t base = (static_cast<std::uint32_t>(samples.size()) / 65536 + 1) * 65536;
  for (const std::uint32_t low : {0x4241u, 0x7E20u, 0x3030u, 0x0100u, 0xFFFFu}) {
    SCOPED_TRACE(testing::Message() << std::hex << low);
    const std::uint32_t length = base + low;
    // The samples are padded with 0x80, the silence level, so the file holds exactly the length
    // its header states.
    Bytes wav = WavHeader(AudioSettings{}, length) + samples + Bytes(length - samples.size(), '\x80');
    // Byte 16 is the low byte of the format chunk's length, and 0x12 says 18.
    wav[16] = '\x12';
    problems.clear();
    EXPECT_EQ(Blocks(DecodeWav(wav, problems)), Blocks(tape));
    EXPECT_EQ(problems, std::vector<WavProblem>{WavProblem::FormatLengthWrong});
  }
}

// What work was told of how far it had come; it is told to stop after
// `reports` reports.
struct RecordingProgress final : Progress {
  explicit RecordingProgress(std::size_t reports = SIZE_MAX) : Reports(reports) {}
  // Records each report and returns false, asking to stop, once the count reaches Reports. With
  // Reports of 20 the twentieth call returns false; the default SIZE_MAX never stops.
  bool advance(std::uint64_t done, std::uint64_t total) override {
    Told.emplace_back(done, total);
    return Told.size() < Reports;
  }
  std::size_t Reports;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> Told;
};

// Every report of the same total, none going back, the last at the end.
void ExpectReportsUpTo(const RecordingProgress& progress, std::uint64_t total) {
  ASSERT_FALSE(progress.Told.empty());
  for (std::size_t k = 0; k < progress.Told.size(); ++k) {
    EXPECT_EQ(progress.Told[k].second, total);
    if (k > 0) EXPECT_LE(progress.Told[k - 1].first, progress.Told[k].first);
  }
  EXPECT_EQ(progress.Told.back().first, total);
}

// A recording of 4 GiB, made as it is read: a header and a leader that
// never ends. It notes the most bytes asked for at once.
class EndlessLeader final : public ByteSource {
 public:
  // This makes 36 + kSamples, the RIFF length, come to 0xFFFFFFFE, so the header's 32-bit lengths
  // can still hold it.
  static constexpr std::uint64_t kSamples = 0xFFFFFFFFull - 37;
  std::uint64_t size() const override { return 44 + kSamples; }
  // Builds only the range asked for, clipped to size(): header bytes below 44, then the leader
  // repeated. The returned view points into piece_, so it stays valid only until the next read.
  std::string_view read(std::uint64_t offset, std::size_t length) override {
    Largest = std::max(Largest, length);
    piece_.clear();
    for (std::uint64_t at = offset; at < std::min(size(), offset + length); ++at) {
      if (at < 44) piece_.push_back(header_[at]);
      else piece_.push_back(leader_[(at - 44) % leader_.size()]);
    }
    return piece_;
  }
  std::size_t Largest = 0;

 private:
  Bytes header_ = WavHeader(AudioSettings{}, static_cast<std::uint32_t>(kSamples));
  // One 2400 Hz cycle followed by one 1200 Hz cycle at 44,100 Hz, repeated without end.
  Bytes leader_ = SineCycle(44100 / 2400.0, 110) + SineCycle(44100 / 1200.0, 110);
  Bytes piece_;
};

TEST(DecodeWav, ReadsARecordingInPiecesSayingHowFarItHasComeAndStopsWhenTold) {
  // A long recording is read a piece at a time; told to stop, the decoder
  // makes nothing.
  EndlessLeader endless;
  RecordingProgress stopping(20);
  std::vector<WavProblem> problems;
  std::vector<CasFile> files;
  EXPECT_TRUE(DecodeWav(endless, problems, &files, stopping).empty());
  EXPECT_EQ(problems, std::vector<WavProblem>{WavProblem::Stopped});
  EXPECT_EQ(stopping.Told.size(), 20u);
  // The total reported is the data length, not the file size.
  EXPECT_EQ(stopping.Told.back().second, EndlessLeader::kSamples);
  // No single read asks for more than 1 MiB, so the 4 GiB recording is never held all at once.
  EXPECT_LE(endless.Largest, 1u << 20);

  // Told to go on, it reports up to the end and reads what it would read
  // without being told.
  const Bytes tape = SampleTape();
  const Bytes wav = SynthesizeWav(tape, AudioSettings{.NumChannels = 2}, problems);
  RecordingProgress going;
  problems.clear();
  // With reports that never ask to stop, the result equals that of the plain call.
  EXPECT_EQ(DecodeWav(wav, problems, nullptr, going), DecodeWav(wav, problems));
  EXPECT_TRUE(problems.empty());
  // The reports run up to the data length.
  ExpectReportsUpTo(going, wav.size() - 44);
  EXPECT_GT(going.Told.size(), 2u);
}

// Six copies of the sample tape make enough work for several reports, and the total reported is
// the tape's byte count. When stopped after two reports, synthesis returns nothing and reports
// Stopped.
TEST(SynthesizeWav, SaysHowFarItHasComeAndStopsWhenTold) {
  Bytes tape;
  for (int k = 0; k < 6; ++k) tape += SampleTape();
  std::vector<WavProblem> problems;
  RecordingProgress going;
  EXPECT_EQ(SynthesizeWav(tape, AudioSettings{}, problems, going), SynthesizeWav(tape, AudioSettings{}, problems));
  EXPECT_TRUE(problems.empty());
  ExpectReportsUpTo(going, tape.size());
  EXPECT_GT(going.Told.size(), 2u);

  RecordingProgress stopping(2);
  EXPECT_TRUE(SynthesizeWav(tape, AudioSettings{}, problems, stopping).empty());
  EXPECT_EQ(problems, std::vector<WavProblem>{WavProblem::Stopped});
  EXPECT_EQ(stopping.Told.size(), 2u);
}

// ConvertCasWav decides the direction from the bytes, not the extension: a CAS image becomes a WAV
// and a WAV becomes a CAS image. Only the final extension of the name is replaced, or added if
// there is none, in capitals, so the dot in the folder name is left alone. Bytes that are neither
// give an empty result and NotCasOrWav.
TEST(ConvertCasWav, PicksTheDirectionAndRenamesTheFileOnly) {
  std::vector<WavProblem> problems;
  std::string name = "/tapes.old/game.cas";
  const Bytes wav = ConvertCasWav(EncodeCas("\rA", "A").Cas, name, AudioSettings{}, problems);
  EXPECT_EQ(name, "/tapes.old/game.WAV");
  name = "/tapes.old/game";
  ConvertCasWav(wav, name, AudioSettings{}, problems);
  EXPECT_EQ(name, "/tapes.old/game.CAS");
  EXPECT_TRUE(problems.empty());
  EXPECT_TRUE(ConvertCasWav("plain text", name, AudioSettings{}, problems).empty());
  EXPECT_EQ(problems, std::vector<WavProblem>{WavProblem::NotCasOrWav});
}

}  // namespace
}  // namespace brindle
