// The WAV synthesis reads its settings by the same rules the audio options
// dialog shows and stores them with.
#include <gtest/gtest.h>

#include "convert/cas/cas_container.h"
#include "convert/cas/wav_audio.h"
#include "settings/audio_options.h"
#include "settings/audio_values.h"

namespace brindle {
namespace {

// Returns the AudioSettings field that the options key sets; SilenceStart and SilenceHeader land
// in the millisecond fields, and an unknown key gives -1, which no case expects.
double SynthesisValue(const AudioSettings& s, std::string_view key) {
  if (key == "SampleRate") return s.SampleRate;
  if (key == "BitsPerSample") return s.BitsPerSample;
  if (key == "NumChannels") return s.NumChannels;
  if (key == "Frec1200") return s.Frec1200;
  if (key == "Frec2400") return s.Frec2400;
  if (key == "SilenceStart") return s.SilenceStartMs;
  if (key == "SilenceHeader") return s.SilenceHeaderMs;
  return -1;
}

TEST(AudioSettingsFromLines, GetsWhatTheAudioDialogShows) {
  struct Case {
    const char* Key;
    const char* Stored;
    double Used;
  };
  // The stored texts include overflowing, fractional, trailing-text and unreadable values: both
  // overflowing rates give 44100, 44100.7 gives 44100, 2 - Stereo reads its leading 2, and abc
  // gives 500.
  const Case cases[] = {
      {"SampleRate", "4294967295", 44100},  {"SampleRate", "22050", 22050},
      {"SampleRate", "44100.7", 44100},     {"SampleRate", "9999999999999999999999", 44100},
      {"BitsPerSample", "12", 8},           {"BitsPerSample", "16", 16},
      {"NumChannels", "2 - Stereo", 2},     {"NumChannels", "0", 1},
      {"Frec1200", "0", 1200},              {"Frec1200", "1100 ", 1100},
      {"Frec2400", "99999", 2400},          {"SilenceStart", "99999999", 60000},
      {"SilenceHeader", "abc", 500},        {"SilenceHeader", "0", 0},
  };
  const auto& lists = AudioOptionLists();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Key) + "=" + c.Stored);
    const AudioSettings s = AudioSettingsFromLines({"[Audio Options]", std::string(c.Key) + "=" + c.Stored});
    EXPECT_EQ(SynthesisValue(s, c.Key), c.Used);

    // Builds one text per dialog list: the stored text for the key under test and each other
    // list's first item, so only that one list can need bringing into range.
    std::vector<std::string> texts;
    for (const AudioOptionList& list : lists)
      texts.emplace_back(list.Name == c.Key ? std::string_view(c.Stored) : list.Items.front());
    // The texts are changed in place, so the check below sees the value the dialog would store.
    const std::vector<AudioOptionChange> changes = BringAudioOptionsIntoRange(texts);
    for (std::size_t i = 0; i < lists.size(); ++i) {
      if (lists[i].Name == c.Key) {
        EXPECT_EQ(LeadingAudioNumber(texts[i]), c.Used) << texts[i];
      }
    }
    // A change is reported only when the leading number differs from the value used: "1100 " and
    // "2 - Stereo" give none, while 12 bits gives one.
    EXPECT_EQ(changes.size(), LeadingAudioNumber(c.Stored) == c.Used ? 0u : 1u);
  }
}

TEST(AudioSettingsFromLines, ReadsTheLineTheSettingsStoreShows) {
  // The first of two lines, and nothing after the blank line that ends the
  // section.
  const AudioSettings s = AudioSettingsFromLines(
      {"[Audio Options]", "SampleRate=22050", "SampleRate=11025", "", "Frec1200=1100", "[Audio Options]",
       "Frec2400=2000"});
  // Only the first SampleRate line counts, 22050 and not 11025. The blank line ends the section,
  // so neither Frec1200=1100 nor the second section's Frec2400 is read, and they stay at 1200 and
  // 2400.
  EXPECT_EQ(s.SampleRate, 22050u);
  EXPECT_EQ(s.Frec1200, 1200);
  EXPECT_EQ(s.Frec2400, 2400);
}

// The blocks of a tape as read: type, data and whether the checksum holds.
std::vector<std::tuple<int, Bytes, bool>> Blocks(std::string_view cas) {
  std::vector<std::tuple<int, Bytes, bool>> out;
  while (std::optional<CasBlock> b = ReadCasBlock(cas)) out.emplace_back(b->Type, b->Data, b->ChecksumOk);
  return out;
}

// Two files: one whose blocks follow each other, one with a leader (a gap)
// before every later block.
Bytes TwoFileTape() {
  Bytes all;
  // Since 7 is odd, i * 7 modulo 256 takes every byte value once in 256 bytes, so the 512 bytes
  // hold each value twice.
  for (int i = 0; i < 512; ++i) all.push_back(static_cast<char>(i * 7));
  Bytes text = "\r";
  for (int i = 0; i < 30; ++i) text += std::to_string(10 * i) + " PRINT \"LINE\";" + std::to_string(i) + "\r";
  return EncodeCas(all, "ALL", CasKind{kCasTypeData, 0}).Cas + EncodeCas(text, "TEXT").Cas;
}

// step picks the rest: odd steps give 16 bits, steps not divisible by 3 give mono, and multiples
// of 4 drop the header silence. SilenceStart is step % 5 * 100 and SilenceBlock is step % 3 * 250,
// so step 6 gives 8 bits, stereo, 500, 100 and 0.
std::vector<std::string> AudioLines(double rate, double zeros, double ones, int step) {
  // Depth, channels and silences vary from one case to the next.
  return {"[Audio Options]",
          "SampleRate=" + AudioValueText(rate),
          "Frec1200=" + AudioValueText(zeros),
          "Frec2400=" + AudioValueText(ones),
          step % 2 ? "BitsPerSample=16" : "BitsPerSample=8",
          step % 3 ? "NumChannels=1" : "NumChannels=2",
          step % 4 ? "SilenceHeader=500" : "SilenceHeader=0",
          "SilenceStart=" + std::to_string(step % 5 * 100),
          "SilenceBlock=" + std::to_string(step % 3 * 250)};
}

TEST(AudioTones, WhatTheSynthesisTakesReadsBackBlockForBlock) {
  const Bytes tape = TwoFileTape();
  const auto expected = Blocks(tape);
  int step = 0;
  // Ten rates, each with the low and high ends of both tones' ranges, make 40 settings, steps 1 to
  // 40.
  for (double rate : {8000.0, 9600.0, 11025.0, 12900.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 96000.0}) {
    const AudioValueRule zeros = *AudioValueRuleAt("Frec1200", rate);
    const AudioValueRule ones = *AudioValueRuleAt("Frec2400", rate);
    for (double f0 : {zeros.Low, zeros.High})
      for (double f1 : {ones.Low, ones.High}) {
        const std::vector<std::string> lines = AudioLines(rate, f0, f1, ++step);
        SCOPED_TRACE(testing::Message() << rate << " Hz, " << f0 << "/" << f1 << " Hz, " << lines[4] << " "
                                        << lines[5]);
        ASSERT_TRUE(RefusedAudioTones(lines).empty());
        const AudioSettings s = AudioSettingsFromLines(lines);
        ASSERT_EQ(s.SampleRate, rate);
        ASSERT_EQ(s.Frec2400, f1);
        std::vector<WavProblem> problems;
        const Bytes cas = DecodeWav(SynthesizeWav(tape, s, problems), problems);
        EXPECT_TRUE(problems.empty());
        EXPECT_EQ(Blocks(cas), expected);
      }
  }
}

TEST(AudioTones, WhatWouldNotReadBackIsRefusedAndNamed) {
  // Each of these made audio that lost blocks.
  const struct {
    double Rate, Zeros, Ones;
    const char* Said;
  } cases[] = {
      {44100, 1600, 1600, "Frec1200: \"1600\" (it takes 1000 to 1200)"},
      {44100, 1500, 3000, "Frec2400: \"3000\" (it takes 2000 to 2600)"},
      {8000, 600, 1600, "Frec2400: \"1600\" (it takes 2000 at 8000 samples a second)"},
      {8000, 1200, 2400, "Frec2400: \"2400\" (it takes 2000 at 8000 samples a second)"},
      {10200, 1000, 2600, "Frec2400: \"2600\" (it takes 2000 to 2550 at 10200 samples a second)"},
      {44100, 700, 2400, "Frec1200: \"700\" (it takes 1000 to 1200)"},
      {7999, 1200, 2000, "SampleRate: \"7999\" (it takes 8000 to 96000)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Said);
    // Step 0 means 8 bits, stereo and no silences, so only the rate and tones differ between
    // cases.
    const std::vector<AudioOptionChange> refused = RefusedAudioTones(AudioLines(c.Rate, c.Zeros, c.Ones, 0));
    ASSERT_FALSE(refused.empty());
    // A default LanguageState gives the English text, which must start with the refusal and name
    // the key, its value and the range.
    const std::string text = RefusedAudioTonesText(refused, LanguageState{});
    EXPECT_EQ(text.rfind("No WAV file was made", 0), 0u) << text;
    EXPECT_NE(text.find(c.Said), std::string::npos) << text;
  }
  LanguageState spanish;
  spanish.Section = "Spanish";
  EXPECT_NE(RefusedAudioTonesText(RefusedAudioTones(AudioLines(8000, 1200, 2400, 0)), spanish)
                .find("Frec2400: \"2400\" (admite 2000 con 8000 muestras por segundo)"),
            std::string::npos);
}

TEST(SynthesizeWav, PutsTheBlockSilenceAtEveryLaterGapOfTheTape) {
  // The name block's gap takes the header silence; the leaders before the
  // text's later blocks, its end block and the second file the block silence.
  const Bytes tape = TwoFileTape();
  // Searching from byte 200 passes the data file's name block and finds the text file's; backing
  // up one leader length gives the start of its leader.
  const std::size_t textStart = tape.find("\x55\x3C\x00", 200) - kCasLeaderLength;
  std::size_t gaps = 0;  // runs of a leader's length from byte 120 on
  // Each search resumes past the run just found, so each run counts once. The tape's first leader,
  // at byte 0, lies before 120 and is not counted.
  for (std::size_t at = tape.find(Bytes(kCasLeaderLength, '\x55'), 120); at != Bytes::npos;
       at = tape.find(Bytes(kCasLeaderLength, '\x55'), at + kCasLeaderLength + 1))
    ++gaps;
  ASSERT_GT(gaps, 3u);
  std::vector<WavProblem> problems;
  const AudioSettings plain{.SilenceHeaderMs = 0};
  const AudioSettings gapped{.SilenceHeaderMs = 0, .SilenceBlockMs = 100};
  // Every counted gap except the first, the name block's, adds 100 ms; 4410 bytes is 100 ms at
  // 44100 samples a second with one byte a sample.
  EXPECT_EQ(SynthesizeWav(tape, gapped, problems).size() - SynthesizeWav(tape, plain, problems).size(),
            (gaps - 1) * 4410);
  // A file whose blocks follow each other has no gap but the one after its name.
  const Bytes first = tape.substr(0, textStart);
  // The data file alone has only the gap after its name block, so the block silence adds nothing.
  EXPECT_EQ(SynthesizeWav(first, gapped, problems).size(), SynthesizeWav(first, plain, problems).size());
}

}  // namespace
}  // namespace brindle
