// Arbitrary settings-file text through the language loader and the settings
// store: no crash, and the loader never hands the window a position outside
// its menus and lists.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "core/prompter.h"
#include "core/session.h"
#include "settings/ini_store.h"
#include "settings/language_loader.h"

namespace {

using namespace brindle;

// Counts what the loader adds to each menu and list and aborts the process when the loader then
// addresses a position outside those counts, so the fuzzer reports it as a crash.
class BoundedWindow : public LanguageSink {
 public:
  void beginLoad() override {}
  void endLoad() override {}
  void setCaption(std::string_view, std::string_view) override {}
  int menuEntryCount(std::string_view menu) override {
    // FooMenu answers -1, so the loader also meets a negative count; any other menu answers the
    // number added so far, which the map starts at 0 for a name never seen.
    return menu == "FooMenu" ? -1 : menus_[std::string(menu)];
  }
  void addMenuEntry(std::string_view menu) override { ++menus_[std::string(menu)]; }
  void setMenuEntry(std::string_view menu, int index, std::string_view, std::string_view) override {
    check(index, menus_[std::string(menu)]);
  }
  void setMenuEntryChecked(std::string_view menu, int index, bool) override {
    check(index, menus_[std::string(menu)]);
  }
  int listCount(std::string_view list) override { return lists_[std::string(list)]; }
  // Every list's text reads as "32", whatever was set before.
  std::string listText(std::string_view) override { return "32"; }
  std::string listEntryText(std::string_view, int) override { return {}; }
  void selectListEntry(std::string_view list, int position) override {
    check(position, lists_[std::string(list)]);
  }
  void setListText(std::string_view, std::string_view) override {}
  void replaceListEntry(std::string_view list, int index, std::string_view) override {
    check(index, lists_[std::string(list)]);
  }
  void addListEntry(std::string_view list, std::string_view) override {
    ++lists_[std::string(list)];
  }
  void setAlternateRowColor(long) override {}
  int gridColumnCount() override { return 18; }
  void suspendGridRedraw() override {}
  // Columns are numbered from 1 here: only 1 to 18 pass, matching the 18 columns gridColumnCount
  // gives.
  void setColumnHeader(int column, std::string_view) override { check(column - 1, 18); }

 private:
  // A valid position lies in [0, count); with a count of 0 or -1 every position aborts.
  static void check(int index, int count) {
    if (index < 0 || index >= count) std::abort();
  }
  std::map<std::string, int> menus_;
  std::map<std::string, int> lists_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  FirstChoicePrompter prompter;
  Session session(prompter);
  BoundedWindow window;
  // All four sections, the empty name among them, load over the same text into the same window, so
  // counts added by one section stand for the next.
  for (std::string_view section : {"English", "Spanish", "T", ""})
    ApplyLanguage(session, window, text, section);

  // The store on the same text, in memory only.
  session.IniLines = SplitSettingsLines(text);
  session.IniLoaded = true;
  session.IniReadFailed = true;
  std::string value = "x";
  // Asks for a key in a named section, in a section named only "T", and with an empty section and
  // key, each through the same value string.
  IniValue(session, "General", "Version", value, "");
  IniValue(session, "T", "Label1", value, "G");
  IniValue(session, "", "", value, "");
  return 0;
}
