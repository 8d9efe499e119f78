/*
 * Builds the options dialog's captions, tooltips and button texts from SettingsTextOf in the
 * chosen language, and gives the wrap-around order that Ctrl+Tab follows.
 */
#include "settings/tabbed_options.h"

#include "settings/settings_texts.h"

namespace brindle {

std::vector<OptionsTab> OptionsTabs(const LanguageState& language) {
  std::vector<OptionsTab> tabs;
  for (int n = 1; n <= kOptionsTabCount; ++n) {
    const std::string number = std::to_string(n);
    // Captions and tooltips end in the tab number, so Spanish gives "Grupo 2", while the key stays
    // "Group2" in every language.
    tabs.push_back(
        {std::string(SettingsTextOf(SettingsText::Group, language)) + number, "Group" + number,
         std::string(SettingsTextOf(SettingsText::SetOptionsForGroup, language)) + number});
  }
  return tabs;
}

std::string OptionsSampleCaption(const LanguageState& language, int page) {
  if (page < 1 || page >= kOptionsTabCount) return {};
  return std::string(SettingsTextOf(SettingsText::Sample, language)) + std::to_string(page + 1);
}

TabbedOptionsTexts TabbedOptionsTextsOf(const LanguageState& language) {
  auto tr = [&](SettingsText text) { return std::string(SettingsTextOf(text, language)); };
  return {tr(SettingsText::Options), tr(SettingsText::Ok),           tr(SettingsText::Cancel),
          tr(SettingsText::Apply),   tr(SettingsText::ApplyMessage), tr(SettingsText::OkMessage)};
}

int NextOptionsTab(int current, int count) {
  // An empty tab set always gives 0.
  if (count <= 0) return 0;
  // With count 4: a current of 1 gives 2, 3 wraps to 0, and a negative current also gives 0.
  return current < 0 || current + 1 >= count ? 0 : current + 1;
}

}  // namespace brindle
