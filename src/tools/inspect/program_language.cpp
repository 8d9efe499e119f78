/*
 * Loads image-inspect's message language from the default settings text built for the program's
 * version, with no window behind it. UseProgramLanguage takes the section set by ChooseLanguage,
 * or else the one the settings text's CurrentLanguage key names. It passes that section, with a
 * LanguageSink that does nothing, to ApplyLanguage, which fills the session. The choice is held
 * for the whole process, so ChooseLanguage has to run before the UseProgramLanguage calls it
 * should affect.
 */
#include "tools/inspect/program_language.h"

#include <string>
#include <string_view>

#include "core/version.h"
#include "settings/default_settings.h"
#include "settings/language_loader.h"

namespace brindle::inspect {

namespace {

// No window: the loader's captions, menus and lists go nowhere; only the
// session's message table and language state are filled.
class NoWindow : public LanguageSink {
 public:
  void beginLoad() override {}
  void endLoad() override {}
  void setCaption(std::string_view, std::string_view) override {}
  // Menus and lists answer -1 and the grid 0 columns, since no control exists.
  int menuEntryCount(std::string_view) override { return -1; }
  void addMenuEntry(std::string_view) override {}
  void setMenuEntry(std::string_view, int, std::string_view, std::string_view) override {}
  void setMenuEntryChecked(std::string_view, int, bool) override {}
  int listCount(std::string_view) override { return -1; }
  std::string listText(std::string_view) override { return {}; }
  std::string listEntryText(std::string_view, int) override { return {}; }
  void selectListEntry(std::string_view, int) override {}
  void setListText(std::string_view, std::string_view) override {}
  void replaceListEntry(std::string_view, int, std::string_view) override {}
  void addListEntry(std::string_view, std::string_view) override {}
  void setAlternateRowColor(long) override {}
  int gridColumnCount() override { return 0; }
  void suspendGridRedraw() override {}
  void setColumnHeader(int, std::string_view) override {}
};

// The value of [General] key in a settings text ("" when absent).
std::string GeneralValue(std::string_view text, std::string_view key) {
  // Matches "key=" at the start of any CRLF-separated line: with key CurrentLanguage, the line
  // CurrentLanguage=English yields English. Lines of every section are searched and the first
  // match wins; a text with only LF line ends is read as one line.
  const std::string start = std::string(key) + "=";
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    if (line.substr(0, start.size()) == start) return std::string(line.substr(start.size()));
    // Steps over the CRLF; after a last line with none, at passes the size and the loop ends.
    at = end + 2;
  }
  return {};
}

// Function-local static, so a choice made by ChooseLanguage reaches every later UseProgramLanguage
// call in the process.
std::string& ChosenSection() {
  static std::string section;
  return section;
}

}  // namespace

void ChooseLanguage(const std::string& section) { ChosenSection() = section; }

void UseProgramLanguage(Session& s) {
  const std::string text = DefaultSettingsText(kVersionText);
  NoWindow window;
  const std::string& chosen = ChosenSection();
  // An empty choice means none was made, and the settings text's own key decides.
  ApplyLanguage(s, window, text, chosen.empty() ? GeneralValue(text, kCurrentLanguageKey) : chosen);
}

}  // namespace brindle::inspect
