#include "ui/audio_options_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
  std::filesystem::path path_ = dir_ / "Brindlemark.INI";
  test::ScriptedPrompter prompter_;
  Session session_{prompter_};
};

TEST_F(AudioOptionsDialogTest, ShowsStoredTextsRecalculatesAndStoresOnOkOnly) {
  useFile("[Audio Options]\r\nSampleRate=44100\r\n");
  AudioOptionsDialog dialog(session_);
  EXPECT_EQ(dialog.list("SampleRate")->currentText(), "44100");  // no item, still shown
  EXPECT_EQ(dialog.figure("Increment")->text(), "22,050");
  dialog.list("BitsPerSample")->setCurrentIndex(1);
  dialog.list("NumChannels")->setCurrentIndex(1);
  EXPECT_EQ(dialog.figure("BlockAlin")->text(), "4");
  EXPECT_EQ(dialog.figure("ByteRate")->text(), "176400");

  const Bytes loaded = test::ReadAll(path_);
  dialog.Default_Click();
  EXPECT_EQ(dialog.list("SampleRate")->currentText(), "44100 (Default)");
  dialog.Cancel_Click();
  EXPECT_EQ(test::ReadAll(path_), loaded);

  AudioOptionsDialog again(session_);
  again.Default_Click();
  again.Ok_Click();
  EXPECT_NE(test::ReadAll(path_).find("SampleRate=44100 (Default)\r\n"), std::string::npos);
}

TEST_F(AudioOptionsDialogTest, CaptionsFollowTheLanguageSection) {
  useFile(DefaultSettingsText("1.0"));
  session_.IniLines = SplitSettingsLines(DefaultSettingsText("1.0"));
  session_.Language.Section = "Spanish";
  AudioOptionsDialog dialog(session_);
  EXPECT_EQ(dialog.findChild<QPushButton*>("Ok")->text(), "Aceptar");
  EXPECT_EQ(dialog.findChild<QLabel*>("LabelSampleRate")->text(), "Muestras X Seg:");
}

}  // namespace
}  // namespace brindle
