/*
 * Tests the audio options dialog against a settings file written into a fresh temporary folder.
 * Stored values outside the synthesis's ranges are corrected with one prompt when the dialog
 * opens. Typed values it would not use are corrected at Ok and stored only at the next Ok. Cancel
 * leaves the file alone, and captions follow the chosen language. The scripted prompter fails a
 * test on any prompt not queued before the step that shows it.
 */
#include "ui/audio_options_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "convert/cas/wav_audio.h"
#include "settings/default_settings.h"
#include "settings/ini_store.h"
#include "support/settings_file.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

class AudioOptionsDialogTest : public ::testing::Test {
 protected:
  void useFile(std::string_view bytes) {
    test::UseSettingsFile(session_, path_, bytes);
  }
  test::TempDir dir_;
  // Declared after dir_ because members are initialised in declaration order, so the folder exists
  // before this path is built from it.
  std::filesystem::path path_ = dir_ / "Brindlemark.INI";
  test::ScriptedPrompter prompter_;
  // Declared after prompter_, which it is given, for the same reason.
  Session session_{prompter_};
};

TEST_F(AudioOptionsDialogTest, ShowsStoredTextsRecalculatesAndStoresOnOkOnly) {
  useFile("[Audio Options]\r\nSampleRate=44100\r\n");
  AudioOptionsDialog dialog(session_);
  EXPECT_EQ(dialog.list("SampleRate")->currentText(), "44100");  // no item, still shown
  EXPECT_EQ(dialog.figure("Increment")->text(), "22,050");
  dialog.list("BitsPerSample")->setCurrentIndex(1);
  dialog.list("NumChannels")->setCurrentIndex(1);
  // ByteRate is the rate times BlockAlin: 44100 × 4 = 176400.
  EXPECT_EQ(dialog.figure("BlockAlin")->text(), "4");
  EXPECT_EQ(dialog.figure("ByteRate")->text(), "176400");

  const Bytes loaded = test::ReadAll(path_);
  dialog.Default_Click();
  EXPECT_EQ(dialog.list("SampleRate")->currentText(), "44100 (Default)");
  dialog.Cancel_Click();
  // Default changed only the dialog, so after Cancel the file must match the loaded bytes exactly.
  EXPECT_EQ(test::ReadAll(path_), loaded);

  AudioOptionsDialog again(session_);
  again.Default_Click();
  again.Ok_Click();
  EXPECT_NE(test::ReadAll(path_).find("SampleRate=44100 (Default)\r\n"), std::string::npos);
}

TEST_F(AudioOptionsDialogTest, KeepsOnlyValuesTheSynthesisUses) {
  useFile("[Audio Options]\r\nSampleRate=4294967295\r\nVolume=0\r\nFrec1200=0\r\nSilenceStart=99999999\r\n"
          "Frec2400=2200\r\n");
  prompter_.expectOk("SampleRate: \"4294967295\" -> \"44100 (Default)\" (it uses 8000 to 96000)");
  AudioOptionsDialog dialog(session_);
  // Asserted before shown()[0] is read, so a missing prompt stops the test instead of indexing an
  // empty list.
  ASSERT_TRUE(prompter_.done());
  // The one message lists every corrected value, not just the text that was queued for it.
  for (const auto& line : {"Volume: \"0\" -> \"110\"", "Frec1200: \"0\" -> \"1200 (Default)\"",
                           "SilenceStart: \"99999999\" -> \"60000\""})
    EXPECT_NE(prompter_.shown()[0].find(line), std::string::npos) << line;
  EXPECT_EQ(dialog.list("SampleRate")->currentText(), "44100 (Default)");
  EXPECT_EQ(dialog.list("Frec1200")->currentText(), "1200 (Default)");
  EXPECT_EQ(dialog.list("Frec2400")->currentText(), "2200");  // used as stored
  EXPECT_EQ(dialog.list("SilenceStart")->currentText(), "60000");
  EXPECT_EQ(dialog.findChild<QSlider*>("Volumen")->value(), 110);
  EXPECT_EQ(dialog.figure("ByteRate")->text(), "44100");

  // Typed values the synthesis would not use: shown as it uses them, and
  // stored only at the next Ok.
  const Bytes before = test::ReadAll(path_);
  dialog.list("SampleRate")->setEditText("17179869180");
  // ByteRate stays 44100 (44100 × 1) because the figures are worked from the rate the synthesis
  // would use, not from the typed one.
  EXPECT_EQ(dialog.figure("ByteRate")->text(), "44100");
  dialog.list("SilenceHeader")->setEditText("-5");
  prompter_.expectOk("Check them and press Ok again");
  // This first Ok corrects the typed values and writes nothing, as the comparison with before
  // shows.
  dialog.Ok_Click();
  EXPECT_EQ(test::ReadAll(path_), before);
  EXPECT_EQ(dialog.list("SampleRate")->currentText(), "44100 (Default)");
  EXPECT_EQ(dialog.list("SilenceHeader")->currentText(), "0");
  dialog.findChild<QSlider*>("Volumen")->setValue(400);  // beyond the slider's end
  // The slider stops at 145, so the 400 set above is stored as Volume=145.
  dialog.Ok_Click();
  const Bytes stored = test::ReadAll(path_);
  for (const char* line : {"SampleRate=44100 (Default)\r\n", "Volume=145\r\n", "Frec1200=1200 (Default)\r\n",
                           "SilenceStart=60000\r\n", "SilenceHeader=0\r\n"})
    EXPECT_NE(stored.find(line), std::string::npos) << line;
  const AudioSettings used = AudioSettingsFromLines(SplitSettingsLines(stored));
  EXPECT_EQ(used.SampleRate, 44100u);
  EXPECT_EQ(used.Volume, 145);
}

TEST_F(AudioOptionsDialogTest, TakesOnlyTonesWhoseAudioReadsBack) {
  // Stored by an earlier version, whose ranges allowed tones the reader loses.
  useFile("[Audio Options]\r\nFrec1200=1500\r\nFrec2400=3000\r\n");
  prompter_.expectOk("Frec1200: \"1500\" -> \"1200 (Default)\" (it uses 1000 to 1200)");
  AudioOptionsDialog dialog(session_);
  ASSERT_TRUE(prompter_.done());
  EXPECT_NE(prompter_.shown()[0].find("Frec2400: \"3000\" -> \"2400 (Default)\" (it uses 2000 to 2600)"),
            std::string::npos);

  // A rate too low for the ones' tone shown: the tone is brought down, in
  // the language chosen, and stored at the next Ok.
  session_.Language.Section = "Spanish";
  dialog.list("SampleRate")->setEditText("8000");
  // The message is expected in Spanish because the language section was changed before this Ok.
  prompter_.expectOk("Frec2400: \"2400 (Default)\" -> \"2000\" (usa 2000 con 8000 muestras por segundo)");
  dialog.Ok_Click();
  EXPECT_EQ(dialog.list("Frec2400")->currentText(), "2000");
  // The first Ok only brought Frec2400 down to 2000; this second Ok stores the rate and both
  // tones.
  dialog.Ok_Click();
  const AudioSettings used = AudioSettingsFromLines(SplitSettingsLines(test::ReadAll(path_)));
  EXPECT_EQ(used.SampleRate, 8000u);
  EXPECT_EQ(used.Frec1200, 1200);
  EXPECT_EQ(used.Frec2400, 2000);
}

TEST_F(AudioOptionsDialogTest, CaptionsFollowTheLanguageSection) {
  useFile(DefaultSettingsText("1.0"));
  // Both the file and the session's lines get the same default text, whose Spanish section the
  // captions are expected to come from.
  session_.IniLines = SplitSettingsLines(DefaultSettingsText("1.0"));
  session_.Language.Section = "Spanish";
  AudioOptionsDialog dialog(session_);
  EXPECT_EQ(dialog.findChild<QPushButton*>("Ok")->text(), "Aceptar");
  EXPECT_EQ(dialog.findChild<QLabel*>("LabelSampleRate")->text(), "Muestras X Seg:");
}

}  // namespace
}  // namespace brindle
