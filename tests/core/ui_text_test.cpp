/*
 * Tests that the language section name, in any case and in English or Spanish spelling, chooses
 * Spanish, and that every other name, including an empty one, falls back to English. Tr then
 * returns the text for the chosen language.
 */
#include "core/ui_text.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

TEST(UiText, FollowsTheChosenSection) {
  struct Case {
    const char* section;
    UiLanguage expected;
  } cases[] = {
      {"Spanish", UiLanguage::Spanish},   {"spanish", UiLanguage::Spanish},
      {"Espa\xF1ol", UiLanguage::Spanish}, {"English", UiLanguage::English},
      {"", UiLanguage::English},          {"Klingon", UiLanguage::English},
  };
  for (const Case& c : cases) {
    LanguageState language;
    language.Section = c.section;
    EXPECT_EQ(UiLanguageOf(language), c.expected) << c.section;
    EXPECT_EQ(Tr(language, "Yes", "S\xED"),
              c.expected == UiLanguage::Spanish ? "S\xED" : "Yes");
  }
}

}  // namespace
}  // namespace brindle
