// The rules of the tabbed options dialog, without widgets: its four tabs
// (caption, key and tooltip), the sample frames of its pages, its buttons
// and the messages they show, in the chosen language, and the order in
// which Ctrl+Tab walks the tabs. The dialog reads and stores no setting.
#pragma once

#include <string>
#include <vector>

#include "core/language_state.h"

namespace brindle {

inline constexpr int kOptionsTabCount = 4;

struct OptionsTab {
  std::string Caption;
  std::string Key;  // "Group1" ... "Group4", whatever the language
  std::string ToolTip;
};

// The tabs, first to last.
std::vector<OptionsTab> OptionsTabs(const LanguageState& language);

// The caption of the sample frame on page (1 to 3; page 0 holds none and
// gives an empty text).
std::string OptionsSampleCaption(const LanguageState& language, int page);

// The window's caption, its buttons and the messages of Apply and OK.
struct TabbedOptionsTexts {
  std::string Caption;
  std::string Ok;
  std::string Cancel;
  std::string Apply;
  std::string ApplyMessage;
  std::string OkMessage;
};
TabbedOptionsTexts TabbedOptionsTextsOf(const LanguageState& language);

// The tab Ctrl+Tab selects after current (counted from 0): the next one,
// and from the last the first.
int NextOptionsTab(int current, int count);

}  // namespace brindle
