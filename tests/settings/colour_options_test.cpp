/*
 * Tests how colour choices are stored and shown, and how the tabbed options dialog gets its texts.
 * The ColourOptionsStore fixture writes the default settings into a temporary file. Each storing
 * test then compares that file with the default text through ChangedLines, so any changed line
 * outside the expected ones shows up. ColourText, ColourOfText, ColourLabel, NextOptionsTab and
 * the tab texts are pure functions and are checked without a file.
 */
#include "settings/colour_options.h"

#include <gtest/gtest.h>

#include "settings/default_settings.h"
#include "settings/ini_store.h"
#include "settings/tabbed_options.h"
#include "support/settings_file.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

// The lines of text that differ, by position (both texts have the same
// number of lines here).
std::vector<std::string> ChangedLines(const std::string& before, const std::string& after) {
  // Both texts go through the store's own splitter, so line ends count the way the store sees
  // them. A size mismatch is reported, but the loop still compares the common lines.
  const std::vector<std::string> a = SplitSettingsLines(before), b = SplitSettingsLines(after);
  std::vector<std::string> changed;
  EXPECT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) changed.push_back(b[i]);
  return changed;
}

class ColourOptionsStore : public ::testing::Test {
 protected:
  ColourOptionsStore() {
    // The file starts as the exact default text, so ChangedLines begins with no differences.
    test::UseSettingsFile(session_, path_, defaults_);
  }
  // defaults_ is declared first, so it is already built when the constructor body uses it.
  const std::string defaults_ = DefaultSettingsText("1.0");
  test::TempDir dir_;
  std::filesystem::path path_ = dir_ / "Brindlemark.INI";
  test::ScriptedPrompter prompter_;
  Session session_{prompter_};
};

TEST_F(ColourOptionsStore, AChosenColourIsStoredUnderItsKeyOnlyWithALeadingSpace) {
  // 197121 = 3 × 65536 + 2 × 256 + 1: the value is one integer with the first component in its low
  // byte.
  StoreColour(session_, kSectorErrorColor, 197121);  // RGB 1, 2, 3
  EXPECT_EQ(session_.Language.Colors[kSectorErrorColor].Value, 197121);
  // Storing one entry leaves the other colours at their values in memory.
  EXPECT_EQ(session_.Language.Colors[kAlternateRowColor].Value, 15138044);
  EXPECT_EQ(ChangedLines(defaults_, test::ReadAll(path_)),
            std::vector<std::string>{"SectorErrorColor= 197121"});
}

TEST_F(ColourOptionsStore, NormalStoresTheThreeBuiltInColours) {
  // Every entry is first moved off its default, so the restore has to write all three back.
  for (int e = 0; e < kColourOptionCount; ++e) StoreColour(session_, e, 1000 + e);
  RestoreDefaultColours(session_);
  // The restored lines differ from the default text only by the space the store puts after the
  // equals sign; the values themselves are the defaults.
  EXPECT_EQ(ChangedLines(defaults_, test::ReadAll(path_)),
            (std::vector<std::string>{"AlternateRowBackGroundColor= 15138044",
                                      "SectorErrorColor= 13158655",
                                      "ContinueDirEntryColor= 13158600"}));
  for (int e = 0; e < kColourOptionCount; ++e)
    EXPECT_EQ(session_.Language.Colors[e].Value, session_.Language.Colors[e].Default);
}

TEST_F(ColourOptionsStore, AKeyTheLoaderNamedIsTheOneStored) {
  // With the loader's key name cleared, the store falls back to the built-in key and still writes
  // ContinueDirEntryColor.
  session_.Language.Colors[kContinueDirEntryColor].Name = "";  // none named: built-in key
  StoreColour(session_, kContinueDirEntryColor, 5);
  // Index 3 is past the last colour entry: the file and memory stay as they were.
  StoreColour(session_, 3, 7);  // no such entry: nothing stored
  EXPECT_EQ(ChangedLines(defaults_, test::ReadAll(path_)),
            std::vector<std::string>{"ContinueDirEntryColor= 5"});
}

TEST(ColourOptions, ABoxShowsDecimalAndItsBackgroundIsTheNumberItsTextStartsWith) {
  EXPECT_EQ(ColourText(15138044), "15138044");
  // Parsing takes the leading digits after an optional space. Text without digits gives 0, and a
  // number above 0xFFFFFF gives 0xFFFFFF.
  const std::pair<const char*, long> cases[] = {
      {"15138044", 15138044}, {" 197121", 197121}, {"12abc", 12},
      {"", 0},                {"abc", 0},          {"99999999999", 0xFFFFFF},
  };
  for (const auto& [text, colour] : cases) EXPECT_EQ(ColourOfText(text), colour) << text;
}

TEST(ColourOptions, CaptionAndLabelsComeFromTheMessageTable) {
  test::ScriptedPrompter prompter;
  Session session{prompter};
  // Label index 0 reads slot 36 and index 2 reads slot 38. Index 3 lies outside the labels and
  // gives an empty text.
  session.Messages[30] = "Opciones";
  session.Messages[36] = "A";
  session.Messages[38] = "C";
  EXPECT_EQ(ColourOptionsCaption(session), "Opciones");
  EXPECT_EQ(ColourLabel(session, 0), "A");
  EXPECT_EQ(ColourLabel(session, 2), "C");
  EXPECT_EQ(ColourLabel(session, 3), "");
}

TEST(TabbedOptions, CtrlTabWalksTheTabsAndWrapsFromTheLast) {
  // From the last of the four tabs the step wraps to 0, and a negative start also gives 0.
  const std::pair<int, int> cases[] = {{0, 1}, {2, 3}, {3, 0}, {-1, 0}};
  for (const auto& [from, to] : cases) EXPECT_EQ(NextOptionsTab(from, kOptionsTabCount), to) << from;
}

TEST(TabbedOptions, TextsFollowTheLanguageAndKeysStayTheSame) {
  LanguageState spanish, english;
  spanish.Section = "Spanish";
  english.Section = "English";
  const TabbedOptionsTexts es = TabbedOptionsTextsOf(spanish), en = TabbedOptionsTextsOf(english);
  EXPECT_EQ(es.Caption, "Opciones");
  EXPECT_EQ(es.Ok, "Aceptar");
  EXPECT_EQ(es.Cancel, "Cancelar");
  EXPECT_EQ(es.Apply, "Aplicar");
  // The literal is split after each escape: a hex escape keeps taking hex digits, so the next
  // letter, here a d, would otherwise be swallowed into it.
  EXPECT_EQ(es.ApplyMessage,
            "Coloque c\xF3"
            "digo aqu\xED para establecer opciones o cerrar el cuadro de di\xE1logo");
  EXPECT_EQ(es.OkMessage,
            "Coloque c\xF3"
            "digo aqu\xED para establecer opciones y cerrar el cuadro de di\xE1logo");
  EXPECT_EQ(en.Ok, "OK");
  EXPECT_EQ(en.OkMessage, "Place code here to set options and close the dialog box");

  const std::vector<OptionsTab> tabsEs = OptionsTabs(spanish), tabsEn = OptionsTabs(english);
  ASSERT_EQ(tabsEs.size(), 4u);
  ASSERT_EQ(tabsEn.size(), 4u);
  EXPECT_EQ(tabsEs[0].Caption, "Grupo 1");
  EXPECT_EQ(tabsEs[3].ToolTip, "Establecer opciones para el grupo 4");
  EXPECT_EQ(tabsEn[0].Caption, "Group 1");
  EXPECT_EQ(tabsEn[0].ToolTip, "Set Options for Group 1");
  for (int i = 0; i < 4; ++i) {
    // Tab keys stay the same in both languages; only the captions and tooltips follow the
    // language.
    EXPECT_EQ(tabsEs[i].Key, "Group" + std::to_string(i + 1));
    EXPECT_EQ(tabsEn[i].Key, tabsEs[i].Key);
  }
  // Sample index 0 gives no caption; from index 1 on, the caption number is the index plus 1.
  EXPECT_EQ(OptionsSampleCaption(spanish, 0), "");
  EXPECT_EQ(OptionsSampleCaption(spanish, 1), "Ejemplo 2");
  EXPECT_EQ(OptionsSampleCaption(english, 3), "Sample 4");
}

}  // namespace
}  // namespace brindle
