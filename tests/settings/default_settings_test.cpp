/*
 * Checks the default settings text that DefaultSettingsText builds for a given version. It covers
 * the exact line count, CR LF line ends without a final one, the size and order of each section,
 * single-byte accented texts, and the rule that the English and Spanish sections keep the same
 * keys at the same positions. Lines, Section, Count and ValueOf slice the text the way the tests
 * need it. The last test loads the text through IniValue: reading keys that exist leaves the file
 * untouched, while a missing key is added at the end of [General].
 */
#include "settings/default_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "settings/ini_store.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

// The version argument only fills Version=; every test here uses the same one.
std::vector<std::string> Lines() { return SplitSettingsLines(DefaultSettingsText("1.2.3")); }

// Lines from the header of section up to the next header.
std::vector<std::string> Section(const std::vector<std::string>& lines, std::string_view header) {
  // A missing header fails the test and yields an empty range. Later indexing by callers then
  // relies on the failure already being reported.
  auto begin = std::find(lines.begin(), lines.end(), header);
  EXPECT_NE(begin, lines.end()) << header;
  if (begin == lines.end()) return {};
  // The range ends at the next line starting with '[' or at the end. On an empty line, l[0] reads
  // the terminating null, so empty lines never end a section.
  auto end = std::find_if(begin + 1, lines.end(), [](const std::string& l) { return l[0] == '['; });
  return {begin, end};
}

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  // The search resumes one byte past each hit, so overlapping matches count: "aa" is found twice
  // in "aaa".
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

std::string ValueOf(const std::vector<std::string>& section, std::string_view key) {
  for (const auto& line : section)
    if (line.rfind(std::string(key) + "=", 0) == 0) return line.substr(key.size() + 1);
  // A missing key fails the test but returns an empty value, so the caller can continue.
  ADD_FAILURE() << "no key " << key;
  return {};
}

TEST(DefaultSettingsText, HasItsSectionsLineByLine) {
  const std::string text = DefaultSettingsText("1.2.3");
  auto lines = Lines();
  // 210 lines joined by 209 CR LF pairs: no line end follows the last line.
  ASSERT_EQ(lines.size(), 210u);
  EXPECT_EQ(lines.front(), "[General]");
  EXPECT_EQ(lines.back(), "LabelOutput=Formato de Salida :");
  EXPECT_NE(text.substr(text.size() - 2), "\r\n");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), ""), 0);
  // Every LF is part of a CR LF, and the 209 CRs match the 209 joins, so no lone CR or LF exists.
  EXPECT_EQ(Count(text, "\n"), Count(text, "\r\n"));
  EXPECT_EQ(Count(text, "\r"), 209u);

  // Section sizes count the header line as well.
  EXPECT_EQ(Section(lines, "[General]").size(), 11u);
  EXPECT_EQ(Section(lines, "[Audio Options]").size(), 13u);
  for (const char* header : {"[English]", "[Spanish]"}) {
    auto section = Section(lines, header);
    EXPECT_EQ(section.size(), 93u) << header;
    EXPECT_EQ(std::count_if(section.begin(), section.end(),
                            [](const std::string& l) { return l.rfind("Mensaje", 0) == 0; }),
              41)
        << header;
    // section[1] is a comment line, marked by a leading apostrophe.
    EXPECT_EQ(section[1][0], '\'');
    EXPECT_EQ(section[2], section[0] == "[English]" ? "MainMenu=Files,Options,Help"
                                                    : "MainMenu=Archivos,Opciones,Ayuda");
    // Index 70 is the audio marker comment. VerAsc at 68 lies before it and Show at 71 after it,
    // which is what AudioCaptions splits on.
    EXPECT_EQ(section[70], "'--------------Audio Convert-----------");
    EXPECT_EQ(section[68].substr(0, 7), "VerAsc=");
    EXPECT_EQ(section[71].substr(0, 5), "Show=");
  }
}

TEST(DefaultSettingsText, KeepsTheAudioOptionsInTheirFixedOrder) {
  auto lines = Lines();
  // The nine audio keys must follow WavFormat=1 directly and in this order.
  auto wav = std::find(lines.begin(), lines.end(), "WavFormat=1");
  ASSERT_NE(wav, lines.end());
  const char* following[] = {"SampleRate=44100", "BitsPerSample=8",   "NumChannels=1",
                             "Volume=110",       "Frec1200=1200",     "Frec2400=2400",
                             "SilenceStart=0",   "SilenceHeader=500", "SilenceBlock=0"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(*(wav + 1 + i), following[i]);
}

TEST(DefaultSettingsText, IsWindows1252WithTheExactTexts) {
  const std::string text = DefaultSettingsText("1.2.3");
  // UTF-8 encodes every Latin-1 letter with a lead byte of 0xC2 or 0xC3. Finding neither shows the
  // accented letters are single bytes.
  EXPECT_EQ(text.find('\xC2'), std::string::npos);
  EXPECT_EQ(text.find('\xC3'), std::string::npos);

  auto lines = Lines();
  auto general = Section(lines, "[General]");
  auto english = Section(lines, "[English]");
  auto spanish = Section(lines, "[Spanish]");
  // Version is the fourth line of [General], after the header and two others.
  EXPECT_EQ(general[3], "Version=1.2.3");
  EXPECT_EQ(ValueOf(general, "AlternateRowBackGroundColor"), "15138044");
  EXPECT_EQ(ValueOf(general, "SectorErrorColor"), "13158655");
  EXPECT_EQ(ValueOf(general, "ContinueDirEntryColor"), "13158600");
  EXPECT_EQ(ValueOf(general, "VisibleColumns"),
            "111101111100011101,111110111110000111,110010111111100001,110010111111100101");
  EXPECT_EQ(general[9], "'Visible Columns: CoCo, Dragon, Nitro, Flex");
  // The language list names the sections as their headers spell them.
  EXPECT_EQ(ValueOf(general, "Languages"), "English,Spanish");

  EXPECT_EQ(ValueOf(english, "LanguageMenu"), "English,Spanish");
  EXPECT_EQ(ValueOf(spanish, "LanguageMenu"), "Ingles,Espa\xF1ol");
  EXPECT_EQ(ValueOf(english, "Mensaje00"),
            "The file: []\xAC"
            "Already exist, overwrite? or rename");
  EXPECT_EQ(ValueOf(english, "Mensaje07"),
            "0=BASIC,1=BASIC data,2=Machine lenguage,3=Data text editor");
  EXPECT_EQ(ValueOf(english, "Mensaje11"), "");
  EXPECT_EQ(ValueOf(english, "Mensaje02"), "File: ");
  EXPECT_EQ(ValueOf(spanish, "Mensaje09"), "Est\xE1 Ud. seguro de querer eliminar el archivo: ");
  EXPECT_EQ(ValueOf(english, "ColumnsHeader"),
            "NAME,EXT,T,F,SE,GR,SIZE,USED,DIFER,EFFIC%,ATT,CREATION DATE,UPDATE,IGR,SLG,BLS,NCDE,"
            "Granules Or Sectors secuence   ");
  EXPECT_EQ(ValueOf(spanish, "ColumnsHeader").substr(0, 34),
            "NOMBRE,EXT,T,F,SE,GR,TAMA\xD1O,USADOS");
  EXPECT_EQ(ValueOf(spanish, "LabelSilenceHeader"),
            "Desp\xFA"
            "es de Cabezera:");
  EXPECT_EQ(ValueOf(english, "LabelIncrement"), "Increment in Bytes :");
  // English ConvMenu has 11 entries and Spanish 10, which is why a switch to Spanish keeps the
  // last English conversion entry.
  EXPECT_EQ(Count(ValueOf(english, "ConvMenu"), ","), 10u);
  EXPECT_EQ(Count(ValueOf(spanish, "ConvMenu"), ","), 9u);
  EXPECT_EQ(Count(ValueOf(english, "ColumnsMenu"), ","), 17u);

  // Both sections must carry the same counts of [] and \xAC markers in Mensaje18 and Mensaje00.
  for (const auto* section : {&english, &spanish}) {
    std::string m18 = ValueOf(*section, "Mensaje18");
    EXPECT_EQ(Count(m18, "[]"), 9u);
    EXPECT_EQ(Count(m18, "\xAC"), 6u);
    EXPECT_EQ(Count(m18, "\xAC\xAC"), 1u);
    std::string m0 = ValueOf(*section, "Mensaje00");
    EXPECT_EQ(Count(m0, "[]"), 1u);
    EXPECT_EQ(Count(m0, "\xAC"), 1u);
    // Both sections hold the same keys, comments and marker in the same order.
    ASSERT_EQ(section->size(), english.size());
    for (std::size_t i = 1; i < english.size(); ++i) {
      const std::string& line = (*section)[i];
      // A comment line only has to face a comment in English. The marker line has no '=', so the
      // comparison of the text before it takes the whole line, and the marker must match exactly.
      if (line[0] == '\'' && line != english[70])
        EXPECT_EQ(english[i][0], '\'') << i;
      else
        EXPECT_EQ(line.substr(0, line.find('=')), english[i].substr(0, english[i].find('='))) << i;
    }
  }
}

TEST(DefaultSettingsText, GettingDefaultKeysLeavesTheFileAloneAndAddsNewOnesInGeneral) {
  test::TempDir dir;
  auto path = dir / "Brindlemark.INI";
  const std::string text = DefaultSettingsText("1.2.3");
  test::WriteAll(path, text);
  // Same inode and same bytes before and after show the file was neither rewritten nor replaced.
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);

  test::ScriptedPrompter prompter;
  Session session(prompter);
  session.SettingsPath = path;
  std::string value;
  EXPECT_EQ(IniValue(session, kGeneralSection, kCurrentLanguageKey, value, ""), 2);
  EXPECT_EQ(value, "English");
  value = "0";
  // value holds "0" on entry, but a get overwrites it with the stored 1.
  int wav = IniValue(session, kAudioSection, "WavFormat", value, "");
  EXPECT_EQ(value, "1");
  // The returned index addresses session.IniLines, so the next line is the first audio key.
  EXPECT_EQ(session.IniLines[wav + 1], "SampleRate=44100");
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(test::ReadAll(path), text);

  // A key the default text lacks lands just before [Audio Options].
  value = "";
  EXPECT_EQ(IniValue(session, kGeneralSection, kArchivoActualKey, value, ""), 11);
  EXPECT_EQ(session.IniLines[11], "ArchivoActual=");
  EXPECT_EQ(session.IniLines[12], "[Audio Options]");
  // "ArchivoActual=" is 14 bytes, plus the 2 of the CR LF that now separates it from the next
  // line: 16.
  EXPECT_EQ(test::ReadAll(path).size(), text.size() + 16);
}

}  // namespace
}  // namespace brindle
