// The WAV synthesis reads its settings by the same rules the audio options
// dialog shows and stores them with.
#include <gtest/gtest.h>

#include "convert/cas/wav_audio.h"
#include "settings/audio_options.h"
#include "settings/audio_values.h"

namespace brindle {
namespace {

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

    std::vector<std::string> texts;
    for (const AudioOptionList& list : lists)
      texts.emplace_back(list.Name == c.Key ? std::string_view(c.Stored) : list.Items.front());
    const std::vector<AudioOptionChange> changes = BringAudioOptionsIntoRange(texts);
    for (std::size_t i = 0; i < lists.size(); ++i) {
      if (lists[i].Name == c.Key) {
        EXPECT_EQ(LeadingAudioNumber(texts[i]), c.Used) << texts[i];
      }
    }
    EXPECT_EQ(changes.size(), LeadingAudioNumber(c.Stored) == c.Used ? 0u : 1u);
  }
}

TEST(AudioSettingsFromLines, ReadsTheLineTheSettingsStoreShows) {
  // The first of two lines, and nothing after the blank line that ends the
  // section.
  const AudioSettings s = AudioSettingsFromLines(
      {"[Audio Options]", "SampleRate=22050", "SampleRate=11025", "", "Frec1200=1100", "[Audio Options]",
       "Frec2400=2000"});
  EXPECT_EQ(s.SampleRate, 22050u);
  EXPECT_EQ(s.Frec1200, 1200);
  EXPECT_EQ(s.Frec2400, 2400);
}

}  // namespace
}  // namespace brindle
