#include "settings/language_loader.h"

#include <array>
#include <optional>
#include <set>
#include <vector>

#include "core/atomic_file.h"
#include "settings/default_settings.h"
#include "settings/ini_store.h"

namespace brindle {

namespace {

bool StartsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

// A comma-separated value; an empty value has no items.
std::vector<std::string> SplitList(std::string_view value) {
  std::vector<std::string> items;
  if (value.empty()) return items;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = value.find(',', start);
    items.emplace_back(value.substr(start, comma - start));
    if (comma == std::string_view::npos) return items;
    start = comma + 1;
  }
}

// A whole number written in plain digits (spaces around allowed), as a
// position or colour; nullopt for anything else, which is then ignored.
std::optional<long> WholeNumber(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  std::size_t last = text.find_last_not_of(' ');
  text = text.substr(first, last - first + 1);
  if (text.size() > 9) return std::nullopt;
  long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

constexpr std::string_view kColorKeys[] = {"AlternateRowBackGroundColor", "SectorErrorColor",
                                           "ContinueDirEntryColor"};
constexpr long kColorDefaults[] = {15138044, 13158655, 13158600};
constexpr long kMaxColor = 0xFFFFFF;

class Loader {
 public:
  Loader(Session& session, LanguageSink& window, std::string_view section)
      : session_(session),
        window_(window),
        section_(section),
        header_("[" + std::string(section) + "]") {}

  void line(std::string_view line) {
    if (line.find("Audio Convert") != std::string_view::npos) {
      inSection_ = false;
      return;
    }
    if (line.empty() || line.front() == '\'') return;
    std::size_t eq = line.find('=');
    std::string_view key = line.substr(0, eq);
    std::string_view value =
        eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1);

    generalKey(key, value);
    if (StartsWith(line, "[")) inSection_ = false;
    if (inSection_ && !sectionKey(line, key, value)) return;
    if (StartsWith(line, header_)) inSection_ = true;
  }

  void finish() {
    fallBackOnBuiltInEnglish();
    fillLanguageMenu();
    window_.endLoad();
    int columns = window_.gridColumnCount();
    if (columns <= 0) return;
    window_.suspendGridRedraw();
    const auto& headers = session_.Language.ColumnHeaders;
    for (int k = 1; k <= columns && k <= static_cast<int>(headers.size()); ++k)
      window_.setColumnHeader(k, headers[k - 1]);
  }

 private:
  // Keys that apply wherever they stand in the file.
  void generalKey(std::string_view key, std::string_view value) {
    LanguageState& state = session_.Language;
    if (key == "VisibleColumns") {
      state.VisibleColumnsList = SplitList(value);
    } else if (key == "ColumnWidths") {
      state.ColumnWidthList = SplitList(value);
    } else if (key == "ColumnOrder") {
      state.ColumnOrderList = SplitList(value);
    } else if (key == "Languages") {
      languages_ = SplitList(value);
      languagesGiven_ = true;
    } else if (key == kMuestraActualKey) {
      select(kPatternList, value);
    } else if (key == kAnchoActualKey) {
      window_.setListText(kWidthList, value);
    } else if (key == kVerAscActualKey) {
      select(kBasicViewList, value);
    } else if (key == kOpcionCharActualKey) {
      select(kCharSetList, value);
    } else {
      for (int e = 0; e < 3; ++e) {
        if (key != kColorKeys[e]) continue;
        ColorSetting& color = state.Colors[e];
        std::optional<long> v = WholeNumber(value);
        color.Name = std::string(key);
        color.Default = kColorDefaults[e];
        color.Value = v && *v <= kMaxColor ? *v : kColorDefaults[e];
        if (e == kAlternateRowColor) window_.setAlternateRowColor(color.Value);
      }
    }
  }

  // A remembered position: selected only when it names an entry of the list.
  void select(std::string_view list, std::string_view value) {
    std::optional<long> position = WholeNumber(value);
    if (position && *position < window_.listCount(list))
      window_.selectListEntry(list, static_cast<int>(*position));
  }

  // A line of the chosen section. Returns true when the line goes on to the
  // header test (a caption line), false when it is done. An empty text is
  // a missing one: the built-in English text takes its place at the end.
  bool sectionKey(std::string_view line, std::string_view key, std::string_view value) {
    if (StartsWith(line, "Mensaje")) {
      if (messageCount_ < kMessageCount && !value.empty()) {
        session_.Messages[messageCount_] = std::string(value);
        messageGiven_[static_cast<std::size_t>(messageCount_)] = true;
      }
      ++messageCount_;
      return false;
    }
    if (key.empty() || value.empty()) return true;
    given_.emplace(key);
    if (key == kLanguageMenu) {
      languageCaptions_ = SplitList(value);
      return false;
    }
    return applyText(key, value);
  }

  // Sets what key names to value; true for a caption line.
  bool applyText(std::string_view key, std::string_view value) {
    if (key == "ColumnsHeader") {
      session_.Language.ColumnHeaders = SplitList(value);
      return false;
    }
    if (key == kBasicViewList || key == kWidthList || key == kPatternList) {
      fillList(key, SplitList(value));
      return false;
    }
    if (key.find("Menu") != std::string_view::npos) {
      fillMenu(key, SplitList(value));
      return false;
    }
    window_.setCaption(key, value);
    return true;
  }

  // Every text the chosen section lacks (no section at all included) is the
  // built-in English one, so that no caption, menu entry or message is left
  // empty or in the language shown before.
  void fallBackOnBuiltInEnglish() {
    int message = 0;
    for (const auto& [key, value] : BuiltInEnglishTexts()) {
      if (StartsWith(key, "Mensaje")) {
        const auto n = static_cast<std::size_t>(message++);
        if (n < messageGiven_.size() && !messageGiven_[n]) session_.Messages[n] = value;
      } else if (key != kLanguageMenu && !given_.count(key)) {
        applyText(key, value);
      }
    }
  }

  void fillList(std::string_view list, const std::vector<std::string>& items) {
    int count = window_.listCount(list);
    if (count < 0) return;
    for (int j = 0; j < static_cast<int>(items.size()); ++j) {
      const std::string shown = window_.listText(list);
      bool current = items[j] == shown;
      if (j < count) {
        // A box that shows this entry (chosen now, or its old text) shows
        // the new text: the filter and width boxes speak the new language
        // and keep their choice.
        const bool showsEntry =
            !current && !shown.empty() && shown == window_.listEntryText(list, j);
        if (current) window_.selectListEntry(list, j);
        window_.replaceListEntry(list, j, items[j]);
        if (current || showsEntry) window_.setListText(list, items[j]);
      } else {
        window_.addListEntry(list, items[j]);
        ++count;
        if (current) window_.selectListEntry(list, j);
      }
    }
  }

  // Makes sure the menu has an entry at index; false when there is no menu.
  bool growMenu(std::string_view menu, int index) {
    int count = window_.menuEntryCount(menu);
    if (count < 0) return false;
    for (; count <= index; ++count) window_.addMenuEntry(menu);
    return true;
  }

  void fillMenu(std::string_view menu, const std::vector<std::string>& items) {
    for (int j = 0; j < static_cast<int>(items.size()); ++j) {
      if (!growMenu(menu, j)) return;
      window_.setMenuEntry(menu, j, items[j], items[j]);
    }
    if (window_.menuEntryCount(menu) >= 0)
      window_.endMenuEntries(menu, static_cast<int>(items.size()));
  }

  // One entry per name of Languages (the built-in languages when the file
  // names none), whatever section applies; a caption the chosen section does
  // not give shows the section name itself.
  void fillLanguageMenu() {
    const std::vector<std::string> languages = languagesGiven_ ? languages_ : BuiltInLanguages();
    const std::vector<std::string>& captions = languageCaptions_;
    for (int j = 0; j < static_cast<int>(languages.size()); ++j) {
      if (!growMenu(kLanguageMenu, j)) return;
      const std::string& name = languages[j];
      const std::string& caption =
          j < static_cast<int>(captions.size()) && !captions[j].empty() ? captions[j] : name;
      window_.setMenuEntry(kLanguageMenu, j, caption, name);
      bool chosen = name == section_;
      window_.setMenuEntryChecked(kLanguageMenu, j, chosen);
      if (chosen) session_.Language.CurrentLanguageIndex = j;
    }
  }

  Session& session_;
  LanguageSink& window_;
  std::string section_;
  std::string header_;
  bool inSection_ = false;
  int messageCount_ = 0;
  std::array<bool, kMessageCount> messageGiven_{};
  std::set<std::string, std::less<>> given_;  // the texts the chosen section gives
  std::vector<std::string> languageCaptions_;
  std::vector<std::string> languages_;
  bool languagesGiven_ = false;
};

}  // namespace

void ApplyLanguage(Session& session, LanguageSink& window, std::string_view fileText,
                   std::string_view section) {
  Loader loader(session, window, section);
  session.Language.Section = std::string(section);
  window.beginLoad();
  for (const std::string& line : SplitSettingsLines(fileText)) loader.line(line);
  loader.finish();
}

bool LoadLanguage(Session& session, LanguageSink& window, std::string_view section) {
  std::string text;
  if (!ReadWholeFile(session.SettingsPath, text)) return false;
  ApplyLanguage(session, window, text, section);
  return true;
}

}  // namespace brindle
