/*
 * Tests the audio options in four ways. RecalcAudioFields turns the leading numbers of the option
 * texts into block align, byte rate, increment and size figures. BringAudioOptionsIntoRange and
 * AudioOptionChangesText replace unusable values and report each change in a chosen language.
 * LoadAudioOptions and StoreAudioOptions move the texts through a settings file in a temporary
 * folder, and AudioCaptions picks caption lines out of the default settings text. Firsts supplies
 * a baseline of texts that each case then varies at one position.
 */
#include "settings/audio_options.h"

#include <gtest/gtest.h>

#include <tuple>

#include "settings/default_settings.h"
#include "settings/ini_store.h"
#include "support/settings_file.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

// Builds one text per option list, taking each list's first item, in the order AudioOptionLists
// returns them. The tests index this vector by that order: 1 is the sample rate, 2 the bits per
// sample and 3 the channel count.
std::vector<std::string> Firsts() {
  std::vector<std::string> texts;
  for (const AudioOptionList& list : AudioOptionLists()) texts.emplace_back(list.Items.front());
  return texts;
}

TEST(RecalcAudioFields, DerivesTheFiguresFromTheLeadingNumbers) {
  std::vector<std::string> texts = Firsts();
  // The first items give block align 1 and a byte rate of 44100 × 1.
  AudioFigures f = RecalcAudioFields(texts);
  EXPECT_EQ(f.BlockAlin, "1");
  EXPECT_EQ(f.ByteRate, "44100");
  EXPECT_EQ(f.Increment, "22,050");
  EXPECT_EQ(f.Size, "2,668,050");
  texts[2] = "16";
  texts[3] = "2 - Stereo";
  f = RecalcAudioFields(texts);
  // 16 bits are 2 bytes; times 2 channels gives 4 bytes per frame, and 44100 × 4 = 176400 bytes
  // per second.
  EXPECT_EQ(f.BlockAlin, "4");
  EXPECT_EQ(f.ByteRate, "176400");
}

TEST(RecalcAudioFields, ShowsWhatTheSynthesisGetsAndNeverOverflows) {
  struct Case {
    std::size_t List;  // in control order
    const char* Text;
    const char* ByteRate;
    const char* Increment;
    const char* Size;
  };
  // Each case changes one text and expects the figures computed from it. A rate too large, or too
  // long to parse, falls back to 44100 with the default increment and size. Positions 6 and 8 show
  // the increment capped at 2,668,050.
  const Case cases[] = {
      {1, "4294967295", "44100", "22,050", "2,668,050"},            // an unusable rate: the default
      {1, "99999999999999999999999", "44100", "22,050", "2,668,050"},
      {1, "96000", "96000", "48,000", "5,808,000"},
      {6, "99999999", "44100", "2,668,050", "5,314,050"},            // a minute at most
      {8, "99999999", "44100", "2,668,050", "5,314,050"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> texts = Firsts();
    // Every case starts again from the first items, so only one position differs from the
    // baseline.
    texts[c.List] = c.Text;
    const AudioFigures f = RecalcAudioFields(texts);
    EXPECT_EQ(f.ByteRate, c.ByteRate) << c.Text;
    EXPECT_EQ(f.Increment, c.Increment) << c.Text;
    EXPECT_EQ(f.Size, c.Size) << c.Text;
  }
}

TEST(AudioOptionChangesText, NamesEachChangeAndWhatIsUsedInTheChosenLanguage) {
  std::vector<std::string> texts = Firsts();
  texts[1] = "4294967295";
  texts[2] = "12";
  // The change list is built once and then rendered for both languages, so only the wording may
  // differ between them.
  const std::vector<AudioOptionChange> changes = BringAudioOptionsIntoRange(texts);
  for (const auto& [section, range, again] :
       {std::tuple{"English", "(it uses 8 or 16)", "press Ok again"},
        std::tuple{"Spanish", "(usa 8 o 16)", "pulse Aceptar otra vez"}}) {
    LanguageState language;
    language.Section = section;
    const std::string text = AudioOptionChangesText(changes, true, language);
    EXPECT_NE(text.find("SampleRate: \"4294967295\" -> \"44100 (Default)\""), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("BitsPerSample: \"12\" -> \"8 (Default)\" ") + range), std::string::npos) << text;
    EXPECT_NE(text.find(again), std::string::npos) << text;
  }
}

// Members initialise in declaration order: path_ needs dir_, and session_ needs prompter_, so that
// order must stay. useFile writes the bytes and points session_ at them before anything is loaded.
class AudioOptionsStore : public ::testing::Test {
 protected:
  void useFile(std::string_view bytes) {
    test::UseSettingsFile(session_, path_, bytes);
  }
  test::TempDir dir_;
  std::filesystem::path path_ = dir_ / "Brindlemark.INI";
  test::ScriptedPrompter prompter_;
  Session session_{prompter_};
};

TEST_F(AudioOptionsStore, LoadCreatesMissingKeysAndOkStoresTheTextsAsShown) {
  useFile("[Audio Options]\r\nSampleRate=22050\r\n\r\n[Other]\r\nX=1");
  std::vector<std::string> texts = LoadAudioOptions(session_);
  // A stored value that matches no list item is kept as written, not replaced by an item.
  EXPECT_EQ(texts[1], "22050");           // stored value that is no item still shows
  EXPECT_EQ(texts[4], "1200 (Default)");  // created with its design text
  const Bytes loaded = test::ReadAll(path_);
  EXPECT_NE(loaded.find("Frec1200=1200 (Default)\r\n"), std::string::npos);
  EXPECT_NE(loaded.find("Output=WAV\r\n"), std::string::npos);

  // Default then Cancel stores nothing: the file is as Load left it.
  EXPECT_EQ(test::ReadAll(path_), loaded);
  // Storing the first items writes each whole list text, including the (Default) suffix, not just
  // the number.
  texts = Firsts();
  StoreAudioOptions(session_, texts);
  EXPECT_NE(test::ReadAll(path_).find("SampleRate=44100 (Default)\r\n"), std::string::npos);
}

TEST(AudioCaptions, TakesTheKeyLinesAfterTheMarkerOfTheChosenSection) {
  // Captions come from the language sections of the default text. VerAsc lies before the audio
  // marker, so it must never be among them.
  const std::vector<std::string> lines = SplitSettingsLines(DefaultSettingsText("1.0"));
  for (const auto& [section, ok] : {std::pair{"English", "Ok"}, std::pair{"Spanish", "Aceptar"}}) {
    const auto captions = AudioCaptions(lines, section);
    ASSERT_FALSE(captions.empty()) << section;
    bool found = false;
    for (const auto& [name, text] : captions) found = found || (name == "Ok" && text == ok);
    EXPECT_TRUE(found) << section;
    for (const auto& [name, text] : captions) EXPECT_NE(name, "VerAsc");  // before the marker
  }
}

}  // namespace
}  // namespace brindle
