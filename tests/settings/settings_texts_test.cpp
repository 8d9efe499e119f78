/*
 * Checks that the SettingsText kinds reach the shared helper with a lambda that looks up each
 * kind's text. It then pins exact strings: CannotWrite in English and Spanish, and the combined
 * form, Spanish then English joined by CR LF. It also checks that the overload taking a UiLanguage
 * picks the same texts.
 */
#include "settings/settings_texts.h"

#include <gtest/gtest.h>

#include "support/kind_texts.h"

namespace brindle {
namespace {

TEST(SettingsTextOf, EveryKindHasItsTextInBothLanguages) {
  test::ExpectTextsInBothLanguages(SettingsText::CannotCreate,
                                   [](SettingsText kind, const LanguageState& language) {
                                     return SettingsTextOf(kind, language);
                                   });
  const LanguageState english;
  const LanguageState spanish = test::SpanishLanguage();
  EXPECT_EQ(SettingsTextOf(SettingsText::CannotWrite, english), "Cannot write the settings file.");
  EXPECT_EQ(SettingsTextOf(SettingsText::CannotWrite, spanish),
            "No se puede grabar el archivo de configuraci\xF3n.");
  EXPECT_EQ(
      SettingsTextInBothLanguages(SettingsText::CannotCreate),
      "No se puede crear el archivo de configuraci\xF3n.\r\nCannot create the settings file.");
  // The Group texts keep a trailing space, and the UiLanguage overload is checked directly.
  EXPECT_EQ(SettingsTextOf(SettingsText::Group, UiLanguage::English), "Group ");
  EXPECT_EQ(SettingsTextOf(SettingsText::Group, UiLanguage::Spanish), "Grupo ");
}

}  // namespace
}  // namespace brindle
