/*
 * Tests how the settings file is located, how its stored version is read, and how start-up
 * prepares it. On first start it writes the defaults. An equal version leaves the file current.
 * Another version keeps the file until reinitialising moves it to a .BAK copy. Unreadable files
 * and folders that cannot be made are reported through the prompter. Each fixture test builds its
 * path under a temporary folder and drives a Session bound to a ScriptedPrompter, whose expected
 * message is queued before the call that reports it.
 */
#include "settings/settings_path.h"

#include <gtest/gtest.h>

#include "settings/default_settings.h"
#include "settings/ini_store.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

using test::ReadAll;
using test::ScriptedPrompter;
using test::TempDir;
using test::WriteAll;

// The first non-empty root wins, and only the home fallback adds .config: an empty app-data and
// XDG root with /home/u gives /home/u/.config/Brindlemark/Brindlemark.INI.
TEST(SettingsPath, FollowsAppDataThenXdgThenHome) {
  EXPECT_EQ(SettingsFilePathFor("/w/appdata", "/x", "/home/u"),
            "/w/appdata/Brindlemark/Brindlemark.INI");
  EXPECT_EQ(SettingsFilePathFor("", "/x/config", "/home/u"),
            "/x/config/Brindlemark/Brindlemark.INI");
  EXPECT_EQ(SettingsFilePathFor("", "", "/home/u"), "/home/u/.config/Brindlemark/Brindlemark.INI");
  // With no roots given only the file name is checked, since the folder depends on the
  // environment.
  EXPECT_EQ(SettingsFilePath().filename(), "Brindlemark.INI");
  // The backup keeps the folder and stem and swaps the extension, so /a/Brindlemark.INI becomes
  // /a/Brindlemark.BAK.
  EXPECT_EQ(SettingsBackupPath("/a/Brindlemark.INI"), "/a/Brindlemark.BAK");
}

// The cases pin the scan. It takes the first "Version=" anywhere, even inside AppVersion=, and
// needs no spaces around the equals sign. It keeps at most six characters and stops at a line
// break, so 10.20.3 becomes 10.20. and an empty text gives an empty version.
TEST(SettingsPath, ReadsTheStoredVersionAsStartUpComparesIt) {
  const struct {
    const char* Text;
    const char* Version;
  } cases[] = {
      {"[General]\r\nVersion=0.1.0\r\nX=1", "0.1.0"},
      {"[General]\nVersion=0.1.0\nX=1", "0.1.0"},
      {"Version=10.20.3\r\n", "10.20."},  // six characters at most
      {"Version=1.2.34", "1.2.34"},
      {"Version=0.1.0", "0.1.0"},
      {"AppVersion=9.9.9\r\nVersion=0.1.0", "9.9.9"},  // the first "Version=" anywhere
      {"[General]\r\nVersion = 0.1.0", ""},
      {"", ""},
  };
  // Streaming the text makes a failing case name its own input.
  for (const auto& c : cases) EXPECT_EQ(StoredSettingsVersion(c.Text), c.Version) << c.Text;
}

class PrepareTest : public ::testing::Test {
 protected:
  TempDir dir_;
  // Neither folder above the file exists at first, so tests that need them create them.
  std::filesystem::path path_ = dir_ / "config" / "Brindlemark" / "Brindlemark.INI";
  ScriptedPrompter prompter_;
  // Members are built in declaration order, so prompter_ exists before the Session takes it.
  Session session_{prompter_};
};

TEST_F(PrepareTest, FirstStartMakesTheFolderAndWritesTheDefaultsSilently) {
  // From nothing, the call creates both folders, writes the defaults for the given version and
  // records the path in the session without any prompt.
  SettingsFileCheck check = PrepareSettingsFile(session_, path_, "0.1.0");
  EXPECT_EQ(check.State, SettingsFileState::WroteDefaults);
  EXPECT_EQ(session_.SettingsPath, path_);
  EXPECT_EQ(ReadAll(path_), DefaultSettingsText("0.1.0"));
  std::string language;
  IniValue(session_, kGeneralSection, kCurrentLanguageKey, language, "");
  EXPECT_EQ(language, "English");
}

// An empty file counts as missing, not as another version.
TEST_F(PrepareTest, AnEmptyFileGetsTheDefaults) {
  std::filesystem::create_directories(path_.parent_path());
  WriteAll(path_, "");
  EXPECT_EQ(PrepareSettingsFile(session_, path_, "0.1.0").State, SettingsFileState::WroteDefaults);
  EXPECT_EQ(ReadAll(path_), DefaultSettingsText("0.1.0"));
}

TEST_F(PrepareTest, ComparesTheStoredVersion) {
  std::filesystem::create_directories(path_.parent_path());
  WriteAll(path_, DefaultSettingsText("0.1.0"));
  EXPECT_EQ(PrepareSettingsFile(session_, path_, "0.1.0").State, SettingsFileState::Current);
  SettingsFileCheck other = PrepareSettingsFile(session_, path_, "0.2.0");
  EXPECT_EQ(other.State, SettingsFileState::OtherVersion);
  EXPECT_EQ(other.StoredVersion, "0.1.0");
  // A file with no Version line also counts as OtherVersion, and preparing it leaves its text
  // unchanged.
  WriteAll(path_, "[General]\r\nCurrentLanguage=Spanish");
  EXPECT_EQ(PrepareSettingsFile(session_, path_, "0.1.0").State, SettingsFileState::OtherVersion);
  EXPECT_EQ(ReadAll(path_), "[General]\r\nCurrentLanguage=Spanish");
}

TEST_F(PrepareTest, AnUnreadableFileIsReportedAndNeverWrittenOver) {
  // A directory at the file's path makes reading fail.
  std::filesystem::create_directories(path_);  // a folder where the file should be
  prompter_.expectOk("Cannot read the settings file");
  EXPECT_EQ(PrepareSettingsFile(session_, path_, "0.1.0").State, SettingsFileState::Failed);
  // The store then works in memory without reporting or writing again.
  std::string value = "Spanish";
  IniValue(session_, kGeneralSection, kCurrentLanguageKey, value, "G");
  // The path is still a directory afterwards, so the failed store did not replace it.
  EXPECT_TRUE(std::filesystem::is_directory(path_));
}

TEST_F(PrepareTest, AFolderThatCannotBeMadeIsReported) {
  std::filesystem::create_directories(dir_ / "config");
  // A plain file where the Brindlemark folder should be stops folder creation, which is reported
  // as a create failure rather than a read failure.
  WriteAll(dir_ / "config" / "Brindlemark", "a file, not a folder");
  prompter_.expectOk("Cannot create the settings file");
  EXPECT_EQ(PrepareSettingsFile(session_, path_, "0.1.0").State, SettingsFileState::Failed);
}

TEST_F(PrepareTest, ReinitialisingKeepsTheOldFileAsBakAndTheStoreSeesTheDefaults) {
  std::filesystem::create_directories(path_.parent_path());
  const std::string old = "[General]\r\nVersion=0.0.9\r\nCurrentLanguage=Spanish";
  WriteAll(path_, old);
  // The existing backup shows that reinitialising overwrites it with the old settings.
  WriteAll(SettingsBackupPath(path_), "an older backup");
  // ASSERT stops here, because the later steps rely on the store having loaded the old file.
  ASSERT_EQ(PrepareSettingsFile(session_, path_, "0.1.0").State, SettingsFileState::OtherVersion);
  std::string language;
  IniValue(session_, kGeneralSection, kCurrentLanguageKey, language,
           "");  // the store reads the old file
  EXPECT_EQ(language, "Spanish");

  EXPECT_TRUE(ReinitialiseSettingsFile(session_, "0.1.0"));
  EXPECT_EQ(ReadAll(SettingsBackupPath(path_)), old);
  EXPECT_EQ(ReadAll(path_), DefaultSettingsText("0.1.0"));
  IniValue(session_, kGeneralSection, kCurrentLanguageKey, language, "");
  EXPECT_EQ(language, "English");
  // A later change is made to the new text, not to the old one.
  std::string file = "/a/b.dsk";
  IniValue(session_, kGeneralSection, kArchivoActualKey, file, "G");
  // The leading [General] header and the 211-line count tie the written file to the default text,
  // not to the three-line old one.
  EXPECT_EQ(ReadAll(path_).substr(0, 9), "[General]");
  EXPECT_EQ(SplitSettingsLines(ReadAll(path_)).size(), 211u);
}

TEST_F(PrepareTest, WithoutABackupTheOldFileStays) {
  std::filesystem::create_directories(path_.parent_path());
  WriteAll(path_, "[General]\r\nVersion=0.0.9");
  // A folder at the .BAK path, holding a child so it is not empty, blocks saving the backup.
  // Reinitialising then reports, returns false and leaves the old file as it was.
  std::filesystem::create_directories(SettingsBackupPath(path_) / "blocked");
  ASSERT_EQ(PrepareSettingsFile(session_, path_, "0.1.0").State, SettingsFileState::OtherVersion);
  prompter_.expectOk("Cannot save the .BAK copy");
  EXPECT_FALSE(ReinitialiseSettingsFile(session_, "0.1.0"));
  EXPECT_EQ(ReadAll(path_), "[General]\r\nVersion=0.0.9");
}

TEST(SettingsPath, AsksTheVersionQuestionInBothLanguages) {
  // Spanish comes first, then English, with CR LF between lines and a blank line between the
  // languages. The path appears in both.
  std::string text = VersionQuestionText("/h/.config/Brindlemark/Brindlemark.INI");
  EXPECT_EQ(
      text,
      "Nueva versi\xF3n, se inicializar\xE1 el archivo: /h/.config/Brindlemark/Brindlemark.INI"
      "\r\nEl anterior ser\xE1 guardado como .BAK"
      "\r\nPor si necesita alguna opci\xF3n modificada manualmente por Usted\r\n"
      "\r\nNew version, initialize the file: /h/.config/Brindlemark/Brindlemark.INI"
      "\r\nThe former will be saved as .BAK"
      "\r\nIf you need any settings changed manually by you");
}

}  // namespace
}  // namespace brindle
