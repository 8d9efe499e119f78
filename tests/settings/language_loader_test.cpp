/*
 * Tests ApplyLanguage and LoadLanguage, which take one language section of a settings text and
 * push its texts into the program. Messages go into the session; captions, menu entries, list
 * entries, selections, a row colour and grid headers go into a LanguageSink. FakeWindow implements
 * the sink with maps keyed by lower-cased names. It checks every index it is given, logs
 * selections, and tracks beginLoad and endLoad so a test can see whether a call came between them.
 * The tests show that whatever the chosen section lacks or leaves empty takes the built-in
 * English, that positions and box texts survive a language switch, and that malformed input does
 * not break the load.
 */
#include "settings/language_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "core/message_ids.h"

#include "settings/default_settings.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

// Only ASCII capitals are lowered; every other byte passes through unchanged, so names with
// single-byte non-ASCII letters still match.
std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// A stand-in for the main window: the controls, menus and lists the loader
// addresses, found by name without regard to case, with a log of the
// selections it makes. Every index the loader passes is checked.
class FakeWindow : public LanguageSink {
 public:
  // Caption is the shown text and Base the second text setMenuEntry receives. For the Language
  // menu, the tests expect Base to hold the section name from Languages.
  struct MenuEntry {
    std::string Caption, Base;
    bool Checked = false;
  };
  // Text is what the box shows and may match no entry. Selected stays -1 until selectListEntry is
  // called.
  struct List {
    std::vector<std::string> Entries;
    std::string Text;
    int Selected = -1;
  };

  FakeWindow() {
    // Creating these entries lets setCaption store their texts. Calls for other names are only
    // logged in CaptionCalls.
    for (const char* c :
         {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8", "Label9",
          "Label10", "SaveBtn", "UndoBtn", "VerBorrados", "VerContinuaciones"})
      Captions[Lower(c)];
    // Menu sizes are the entries the window starts with. languagemenu and convmenu start empty and
    // are filled through addMenuEntry.
    Menus["mainmenu"].resize(3);
    Menus["filesmenu"].resize(9);
    // Entries 2 to 5 of the Options menu come pre-filled, so a test can see that the loader leaves
    // them alone.
    Menus["optionsmenu"] = {{},
                            {},
                            {"Header Info", "Header Info"},
                            {"Info OS9/NitrOS-9", ""},
                            {"Audio", "Audio"},
                            {"Opciones", "Opciones"}};
    Menus["languagemenu"];
    Menus["helpmenu"].resize(3);
    Menus["columnsmenu"].resize(18);
    Menus["popmenu"].resize(8);
    Menus["convmenu"];
    // The lists hold their design (English) entries before the first load.
    Lists["dirpattern"].Entries = {"Disks CoCo & Dragon", "Disks CoCo",    "Disks Dragon",
                                   "Files CoCo y Dragon", "Disks & Files", "All files: *.*"};
    Lists["anchos"].Entries = {"Auto", "lines (13)", "lines (13 + 10)", "lines (0)", "All",
                               "32",   "256"};
    Lists["verasc"].Entries = {"Auto", "Compressed", "ASC CoCo"};
    Lists[Lower(kCharSetList)].Entries = {"Windows", "CoCo", "CoCo 3"};
  }

  // A second beginLoad without an endLoad, or an endLoad without a beginLoad, fails the test.
  void beginLoad() override {
    EXPECT_FALSE(Busy);
    Busy = true;
  }
  void endLoad() override {
    EXPECT_TRUE(Busy);
    Busy = false;
  }
  void setCaption(std::string_view control, std::string_view text) override {
    CaptionCalls.emplace_back(control);
    auto it = Captions.find(Lower(control));
    if (it != Captions.end()) it->second = text;
  }
  // Returns -1 for a menu the window lacks, so the loader can tell a missing menu from an empty
  // one.
  int menuEntryCount(std::string_view menu) override {
    auto it = Menus.find(Lower(menu));
    return it == Menus.end() ? -1 : static_cast<int>(it->second.size());
  }
  void addMenuEntry(std::string_view menu) override { menuAt(menu).emplace_back(); }
  // ASSERT_* in a void function returns on failure, so an out-of-range index never writes into the
  // vector.
  void setMenuEntry(std::string_view menu, int index, std::string_view caption,
                    std::string_view base) override {
    auto& entries = menuAt(menu);
    ASSERT_TRUE(index >= 0 && index < static_cast<int>(entries.size())) << menu << " " << index;
    entries[index].Caption = caption;
    entries[index].Base = base;
  }
  void setMenuEntryChecked(std::string_view menu, int index, bool checked) override {
    auto& entries = menuAt(menu);
    ASSERT_TRUE(index >= 0 && index < static_cast<int>(entries.size())) << menu << " " << index;
    entries[index].Checked = checked;
  }
  int listCount(std::string_view list) override {
    auto it = Lists.find(Lower(list));
    return it == Lists.end() ? -1 : static_cast<int>(it->second.Entries.size());
  }
  std::string listText(std::string_view list) override { return listAt(list).Text; }
  std::string listEntryText(std::string_view list, int index) override {
    const List& l = listAt(list);
    // Out-of-range reads give an empty text instead of failing, so the loader may probe past the
    // end.
    return index >= 0 && index < static_cast<int>(l.Entries.size()) ? l.Entries[index] : "";
  }
  // Each selection is logged with " busy" when it comes between beginLoad and endLoad; the tests
  // read the load's order of steps from this log.
  void selectListEntry(std::string_view list, int position) override {
    List& l = listAt(list);
    ASSERT_TRUE(position >= 0 && position < static_cast<int>(l.Entries.size()))
        << list << " " << position;
    l.Selected = position;
    // Selecting also sets the shown text to that entry, as a combo box does.
    l.Text = l.Entries[position];
    Log.push_back("select " + std::string(list) + " " + std::to_string(position) +
                  (Busy ? " busy" : ""));
  }
  void setListText(std::string_view list, std::string_view text) override {
    listAt(list).Text = text;
  }
  void replaceListEntry(std::string_view list, int index, std::string_view text) override {
    List& l = listAt(list);
    ASSERT_TRUE(index >= 0 && index < static_cast<int>(l.Entries.size())) << list << " " << index;
    l.Entries[index] = text;
  }
  void addListEntry(std::string_view list, std::string_view text) override {
    listAt(list).Entries.emplace_back(text);
  }
  void setAlternateRowColor(long color) override { AlternateRowColor = color; }
  int gridColumnCount() override { return static_cast<int>(Headers.size()); }
  // Redraw must be suspended while the sink is not inside its load bracket.
  void suspendGridRedraw() override { EXPECT_FALSE(Busy); }
  // Columns are numbered from 1, so column n writes Headers[n - 1].
  void setColumnHeader(int column, std::string_view text) override {
    ASSERT_TRUE(column >= 1 && column <= static_cast<int>(Headers.size())) << column;
    Headers[column - 1] = text;
  }

  // An unknown name fails the test and returns a scratch vector under "<missing>", so the calling
  // override can go on without touching a real menu.
  std::vector<MenuEntry>& menuAt(std::string_view name) {
    auto it = Menus.find(Lower(name));
    EXPECT_NE(it, Menus.end()) << name;
    return it == Menus.end() ? Menus["<missing>"] : it->second;
  }
  List& listAt(std::string_view name) {
    auto it = Lists.find(Lower(name));
    EXPECT_NE(it, Lists.end()) << name;
    return it == Lists.end() ? Lists["<missing>"] : it->second;
  }
  // operator[] creates an empty caption for a name never set, so reading an unknown control gives
  // an empty text.
  std::string caption(std::string_view control) { return Captions[Lower(control)]; }

  bool Busy = false;
  std::map<std::string, std::string> Captions;
  std::map<std::string, std::vector<MenuEntry>> Menus;
  std::map<std::string, List> Lists;
  std::vector<std::string> CaptionCalls;
  std::vector<std::string> Log;
  std::vector<std::string> Headers;  // one per grid column; none until the first fill
  // Stays -1 until the loader calls setAlternateRowColor.
  long AlternateRowColor = -1;
};

class LanguageLoaderTest : public ::testing::Test {
 protected:
  // Every apply must leave the sink outside its load bracket.
  void apply(std::string_view text, std::string_view section) {
    ApplyLanguage(session_, window_, text, section);
    EXPECT_FALSE(window_.Busy);
  }
  // The default text with its English and Spanish sections. Most tests apply it directly without a
  // file.
  const std::string defaults_ = DefaultSettingsText("0.1.0");
  test::ScriptedPrompter prompter_;
  Session session_{prompter_};
  FakeWindow window_;
};

TEST_F(LanguageLoaderTest, EnglishFillsMessagesCaptionsMenusAndColumnSettings) {
  test::TempDir dir;
  session_.SettingsPath = dir / "Brindlemark.INI";
  test::WriteAll(session_.SettingsPath, defaults_);
  // LoadLanguage reads the text from SettingsPath, so the file is written first.
  ASSERT_TRUE(LoadLanguage(session_, window_, "English"));

  EXPECT_EQ(session_.Messages[0],
            "The file: []\xAC"
            "Already exist, overwrite? or rename");
  // Slot 11 is empty because Mensaje11 is empty in the file; slot 41 is past the 41 messages the
  // section holds.
  EXPECT_EQ(session_.Messages[11], "");
  EXPECT_EQ(session_.Messages[40], "To");
  EXPECT_EQ(session_.Messages[41], "");
  EXPECT_EQ(window_.caption("Label1"), "Sector:");
  EXPECT_EQ(window_.caption("Label10"), "Width:");
  EXPECT_EQ(window_.caption("VerBorrados"), "View # Deleted");
  EXPECT_EQ(window_.Menus["filesmenu"][0].Caption, "New");
  EXPECT_EQ(window_.Menus["filesmenu"][1].Caption, "-");
  EXPECT_EQ(window_.Menus["mainmenu"][2].Base, "Help");
  EXPECT_EQ(window_.Menus["columnsmenu"][17].Caption, "Granules or Sectors secuence");
  // Only the first two Options entries are translated.
  EXPECT_EQ(window_.Menus["optionsmenu"][1].Caption, "Colours");
  EXPECT_EQ(window_.Menus["optionsmenu"][2].Caption, "Header Info");
  // The Conversions menu grows from empty to the 11 entries of the English ConvMenu.
  EXPECT_EQ(window_.Menus["convmenu"].size(), 11u);
  auto& languages = window_.Menus["languagemenu"];
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[1].Caption, "Spanish");
  // English is the first name in Languages, so entry 0 is checked and the index is 0.
  EXPECT_TRUE(languages[0].Checked);
  EXPECT_FALSE(languages[1].Checked);
  EXPECT_EQ(session_.Language.CurrentLanguageIndex, 0);

  const LanguageState& state = session_.Language;
  ASSERT_EQ(state.ColumnHeaders.size(), 18u);
  EXPECT_EQ(state.ColumnHeaders[17], "Granules Or Sectors secuence   ");
  EXPECT_EQ(state.ColumnOrderList.size(), 18u);
  EXPECT_EQ(state.ColumnWidthList[17], "333");
  ASSERT_EQ(state.VisibleColumnsList.size(), 4u);
  EXPECT_EQ(state.VisibleColumnsList[3], "110010111111100101");
  EXPECT_EQ(state.Colors[kSectorErrorColor].Value, 13158655);
  EXPECT_EQ(state.Colors[kAlternateRowColor].Name, "AlternateRowBackGroundColor");
  EXPECT_EQ(window_.AlternateRowColor, 15138044);
  EXPECT_EQ(window_.Lists["anchos"].Entries[1], "lines (13)");
  EXPECT_EQ(window_.Lists["dirpattern"].Entries[0],
            "Disks CoCo & Dragon: *.DSK;*.VDK;*.OS9;*.VHD;*.CAS;*.WAV");
  // The grid has no columns yet: no headers are set.
  EXPECT_TRUE(window_.Headers.empty());
}

TEST_F(LanguageLoaderTest, SpanishChecksItsOwnLanguageEntry) {
  apply(defaults_, "Spanish");
  EXPECT_EQ(window_.Menus["filesmenu"][0].Caption, "Nuevo");
  auto& languages = window_.Menus["languagemenu"];
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[0].Caption, "Ingles");
  EXPECT_EQ(languages[1].Caption, "Espa\xF1ol");
  EXPECT_EQ(languages[1].Base, "Spanish");
  EXPECT_FALSE(languages[0].Checked);
  EXPECT_TRUE(languages[1].Checked);
  EXPECT_EQ(session_.Language.CurrentLanguageIndex, 1);
  EXPECT_EQ(session_.Messages[40], "a");
  EXPECT_EQ(window_.caption("Label2"), "Pista:");
}

TEST_F(LanguageLoaderTest, SwitchingLanguageTakesTheBuiltInEnglishForWhatTheNewSectionLacks) {
  apply(defaults_, "English");
  // Eighteen empty headers let the next apply set the column captions.
  window_.Headers.assign(18, "");  // the grid has been filled meanwhile
  apply(defaults_, "Spanish");
  auto& conv = window_.Menus["convmenu"];
  ASSERT_EQ(conv.size(), 11u);
  EXPECT_EQ(conv[9].Caption, "DSK <-> VDK");
  // Spanish ConvMenu has one entry fewer than English, so entry 10 keeps its text from the English
  // load.
  EXPECT_EQ(conv[10].Caption, "DSK <-> VDK");  // the English entry stays
  EXPECT_EQ(window_.Headers[0], "NOMBRE");
  EXPECT_EQ(window_.Headers[6], "TAMA\xD1O");
  EXPECT_EQ(session_.Language.Section, "Spanish");

  // A section that holds only two messages and one caption gives those; the
  // rest is the built-in English, nothing stays Spanish.
  std::string custom = defaults_ + "\r\n[Custom]\r\nMensaje40=uno\r\nMensaje00=dos\r\nLabel1=S:";
  apply(custom, "Custom");
  EXPECT_EQ(session_.Messages[0], "uno");
  EXPECT_EQ(session_.Messages[1], "dos");
  EXPECT_EQ(session_.Messages[2], "File: ");
  EXPECT_EQ(window_.caption("Label1"), "S:");
  EXPECT_EQ(window_.caption("Label2"), "Track:");
  EXPECT_EQ(window_.Menus["filesmenu"][0].Caption, "New");
  EXPECT_EQ(window_.Headers[0], "NAME");
  // Custom is not in Languages: the menu lists the two, neither checked.
  auto& languages = window_.Menus["languagemenu"];
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[1].Base, "Spanish");
  // Custom is not named in Languages, so no entry is checked.
  EXPECT_FALSE(languages[0].Checked || languages[1].Checked);
}

// The language chosen has no section of its own in the file, or no language
// is named at all: every text is the built-in English, none is left empty
// or in the language shown before, and the Language menu lists Languages.
TEST_F(LanguageLoaderTest, ALanguageWithoutItsSectionSpeaksTheBuiltInEnglish) {
  std::string french = defaults_;
  const std::string languages = "Languages=English,Spanish";
  // French is added to Languages but given no section, so its menu entry exists without any texts
  // of its own.
  french.replace(french.find(languages), languages.size(), languages + ",French");
  struct Case {
    const char* Name;
    const std::string& File;
    const char* Section;
    std::vector<std::string> Menu;
    int Checked;
  };
  const Case cases[] = {
      {"French, without a section", french, "French", {"English", "Spanish", "French"}, 2},
      {"no language named", defaults_, "", {"English", "Spanish"}, -1},
  };
  // The text before [Spanish] holds [General], [Audio Options] and [English] only. It serves as
  // the reference load with no second language present.
  const std::string english = defaults_.substr(0, defaults_.find("[Spanish]"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    test::ScriptedPrompter prompter;
    Session session(prompter);
    FakeWindow window;
    window.Headers.assign(18, "");
    // Spanish is applied first, so any text the second apply fails to replace would still be
    // Spanish and would differ from the reference.
    ApplyLanguage(session, window, c.File, "Spanish");
    ApplyLanguage(session, window, c.File, c.Section);

    auto& menu = window.Menus["languagemenu"];
    ASSERT_EQ(menu.size(), c.Menu.size());
    for (std::size_t j = 0; j < menu.size(); ++j) {
      EXPECT_EQ(menu[j].Base, c.Menu[j]);
      EXPECT_FALSE(menu[j].Caption.empty());
      // Checked is -1 when no entry may be checked.
      EXPECT_EQ(menu[j].Checked, static_cast<int>(j) == c.Checked);
    }
    // What a fresh load of the English section gives, message by message.
    Session reference(prompter);
    FakeWindow englishWindow;
    englishWindow.Headers.assign(18, "");
    ApplyLanguage(reference, englishWindow, english, "English");
    // Messages are compared slot by slot, so any slot left empty or still Spanish shows up.
    EXPECT_EQ(session.Messages, reference.Messages);
    EXPECT_FALSE(session.Messages[kMsgLoseChanges].empty());
    EXPECT_EQ(window.Captions, englishWindow.Captions);
    EXPECT_EQ(window.Headers, englishWindow.Headers);
    EXPECT_EQ(window.Menus["filesmenu"][0].Caption, "New");
    EXPECT_EQ(window.Menus["popmenu"][7].Caption, "Delete");
    EXPECT_EQ(window.Lists["anchos"].Entries[1], "lines (13)");
  }
}

// A box shows its choice in the new language, whether the choice was made
// from the list or its text stood in the settings file.
TEST_F(LanguageLoaderTest, BoxesShowTheirChoiceInTheNewLanguage) {
  apply(defaults_, "English");
  auto& patterns = window_.Lists["dirpattern"];
  auto& widths = window_.Lists["anchos"];
  // These are user selections made between loads, outside the load bracket.
  window_.selectListEntry("DirPattern", 5);
  window_.selectListEntry("Anchos", 1);
  apply(defaults_, "Spanish");
  // Positions stay while the entry texts change to the new language.
  EXPECT_EQ(patterns.Selected, 5);
  EXPECT_EQ(patterns.Text, "Todos Los Archivos: *.*");
  EXPECT_EQ(widths.Selected, 1);
  EXPECT_EQ(widths.Text, "lineas (13)");
  apply(defaults_, "English");
  EXPECT_EQ(patterns.Text, "All files: *.*");
  EXPECT_EQ(widths.Text, "lines (13)");
  // A remembered text that is an entry of the new language is chosen and
  // shown as that language's entry.
  std::string text = defaults_;
  // The key is inserted at the end of [General], just before [Audio Options].
  text.insert(text.find("\r\n[Audio Options]"), "\r\nAnchoActual=lineas (0)");
  apply(text, "Spanish");
  // "lineas (0)" is entry 3 of the Spanish width list, so a remembered text equal to an entry
  // selects that entry.
  EXPECT_EQ(widths.Selected, 3);
  EXPECT_EQ(widths.Text, "lineas (0)");
}

TEST_F(LanguageLoaderTest, TheAudioDialogCaptionsChangeNothingOnTheMainWindow) {
  apply(defaults_, "English");
  // Exactly the 14 captions before the marker, once each.
  EXPECT_EQ(window_.CaptionCalls.size(), 14u);
  // Every name passed to setCaption must be one the window created; an audio dialog key from past
  // the marker would not be found here.
  for (const auto& name : window_.CaptionCalls)
    EXPECT_NE(window_.Captions.find(Lower(name)), window_.Captions.end()) << name;
}

TEST_F(LanguageLoaderTest, RememberedPositionsApplyBeforeTheEntriesAreReplaced) {
  std::string text = defaults_;
  // MuestraActual, VerAscActual and the last key give list positions, while AnchoActual gives a
  // box text.
  text.insert(text.find("\r\n[Audio Options]"),
              "\r\nMuestraActual=3\r\nAnchoActual=32\r\nVerAscActual=1\r\nOpci\xF3nCharActual=2");
  apply(text, "Spanish");
  // AnchoActual sets the width box's text; the Spanish "32" then equals it and
  // is selected while the entries are replaced.
  EXPECT_EQ(window_.Log,
            (std::vector<std::string>{"select DirPattern 3 busy", "select VerAsc 1 busy",
                                      "select Opci\xF3nChar 2 busy", "select Anchos 5 busy"}));
  auto& patterns = window_.Lists["dirpattern"];
  EXPECT_EQ(patterns.Selected, 3);
  // Entry 3 was replaced after its selection, and the position still holds.
  EXPECT_EQ(patterns.Entries[3], "Archivos CoCo y Dragon: *.BAS;*.BIN;*.TXT;*.DAT");
  EXPECT_EQ(window_.Lists["verasc"].Entries[1], "Comprimido");
  EXPECT_EQ(window_.Lists["anchos"].Text, "32");
}

// A file with Languages and colours in [General] and the lines of the case in
// section [T].
std::string Custom(std::string_view general, std::string_view section) {
  // Languages names T and U, so T is the first menu entry and is checked when section T is
  // applied.
  return "[General]\r\nLanguages=T,U\r\n" + std::string(general) + "\r\n[T]\r\n" +
         std::string(section);
}

// Check runs after section T of File has been applied to a fresh session and window.
struct RobustCase {
  const char* Name;
  std::string File;
  std::function<void(Session&, FakeWindow&)> Check;
};

TEST_F(LanguageLoaderTest, SurvivesMalformedSections) {
  std::string many;
  // 200 message lines, more than the slots: the first 161 fill slots 0 to 160.
  for (int i = 0; i < 200; ++i)
    many += "Mensaje" + std::to_string(i) + "=m" + std::to_string(i) + "\r\n";
  // Each case feeds one malformed input. Non-numeric, negative, out-of-range and overflowing
  // positions must select nothing.
  const RobustCase cases[] = {
      {"200 messages fill the 161 slots", Custom("", many),
       [](Session& s, FakeWindow&) {
         EXPECT_EQ(s.Messages[0], "m0");
         EXPECT_EQ(s.Messages[160], "m160");
       }},
      {"short LanguageMenu", Custom("", "LanguageMenu=Tee"),
       [](Session& s, FakeWindow& w) {
         auto& m = w.Menus["languagemenu"];
         ASSERT_EQ(m.size(), 2u);
         // LanguageMenu gives only one caption, so the second entry falls back to U, its name in
         // Languages.
         EXPECT_EQ(m[0].Caption, "Tee");
         EXPECT_EQ(m[1].Caption, "U");
         EXPECT_TRUE(m[0].Checked);
         EXPECT_EQ(s.Language.CurrentLanguageIndex, 0);
       }},
      {"LanguageMenu before Languages", "[T]\r\nLanguageMenu=A,B\r\n[General]\r\nLanguages=T",
       [](Session&, FakeWindow& w) {
         // Languages is read from [General] even when section T comes before it in the file.
         auto& m = w.Menus["languagemenu"];
         ASSERT_EQ(m.size(), 1u);
         EXPECT_EQ(m[0].Caption, "A");
         EXPECT_TRUE(m[0].Checked);
       }},
      {"empty key", Custom("", "=x\r\nLabel1=ok"),
       [](Session&, FakeWindow& w) {
         // A line with nothing before '=' produces no caption call at all.
         EXPECT_EQ(std::count(w.CaptionCalls.begin(), w.CaptionCalls.end(), ""), 0);
         EXPECT_EQ(w.caption("Label1"), "ok");
       }},
      {"bad positions",
       Custom("MuestraActual=abc\r\nVerAscActual=-1\r\nOpci\xF3nCharActual=99", ""),
       [](Session&, FakeWindow& w) { EXPECT_TRUE(w.Log.empty()); }},
      {"huge position", Custom("MuestraActual=99999999999999999999", ""),
       [](Session&, FakeWindow& w) { EXPECT_TRUE(w.Log.empty()); }},
      {"missing and bad colours", Custom("SectorErrorColor=abc\r\nContinueDirEntryColor=-5", ""),
       [](Session& s, FakeWindow& w) {
         const auto& c = s.Language.Colors;
         EXPECT_EQ(c[kAlternateRowColor].Value, 15138044);
         // A colour that fails to parse or is negative keeps its default value.
         EXPECT_EQ(c[kSectorErrorColor].Value, 13158655);
         EXPECT_EQ(c[kSectorErrorColor].Default, 13158655);
         EXPECT_EQ(c[kContinueDirEntryColor].Value, 13158600);
         // The file has no AlternateRowBackGroundColor line, and the row colour is not pushed to
         // the window.
         EXPECT_EQ(w.AlternateRowColor, -1);
       }},
      {"unknown control and menu",
       Custom("", "Nothing=1\r\nFooMenu=a,b\r\nLabel3\r\nFilesMenu=\r\nColumnsHeader="),
       [](Session& s, FakeWindow& w) {
         // Unknown names still reach setCaption, in file order.
         EXPECT_EQ(w.CaptionCalls.front(), "Nothing");
         // Empty texts are missing ones: the built-in English stands.
         EXPECT_EQ(w.caption("Label3"), "CoCo Directory:");
         // An empty FilesMenu neither shrinks the menu nor clears its English captions.
         EXPECT_EQ(w.Menus["filesmenu"].size(), 9u);
         EXPECT_EQ(w.Menus["filesmenu"][0].Caption, "New");
         EXPECT_EQ(s.Language.ColumnHeaders.size(), 18u);
       }},
      {"section not in the file", "[General]\r\nColumnOrder=2,1\r\n[U]\r\nMensaje00=u\r\nLabel1=u",
       [](Session& s, FakeWindow& w) {
         // Without a section T, the [General] keys still apply while the texts under [U] are
         // ignored.
         EXPECT_EQ(s.Language.ColumnOrderList, (std::vector<std::string>{"2", "1"}));
         EXPECT_EQ(s.Messages[0].substr(0, 9), "The file:");
         EXPECT_EQ(w.caption("Label1"), "Sector:");
       }},
      {"a repeated header re-opens the section",
       Custom("", "Mensaje=a\r\n[U]\r\nMensaje=u\r\n[T]\r\nMensaje=b"),
       [](Session& s, FakeWindow&) {
         // Lines under a second [T] header continue the section, skipping the lines under [U].
         EXPECT_EQ(s.Messages[0], "a");
         EXPECT_EQ(s.Messages[1], "b");
       }},
      {"lists longer than the window's", Custom("", "VerAsc=a,b,c,d,e"),
       [](Session&, FakeWindow& w) {
         // A list longer than the window's adds the extra entries instead of dropping them.
         EXPECT_EQ(w.Lists["verasc"].Entries, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
       }},
      {"an empty file", "",
       [](Session&, FakeWindow& w) {
         // An empty text still yields English captions and two entries in the Language menu.
         EXPECT_EQ(w.caption("Label1"), "Sector:");
         EXPECT_EQ(w.Menus["languagemenu"].size(), 2u);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    test::ScriptedPrompter prompter;
    Session session(prompter);
    FakeWindow window;
    // Eighteen columns exist, so headers are set during the load.
    window.Headers.assign(18, "old");
    ApplyLanguage(session, window, c.File, "T");
    EXPECT_FALSE(window.Busy);
    c.Check(session, window);
  }
}

TEST_F(LanguageLoaderTest, AnUnreadableFileAppliesNothing) {
  test::TempDir dir;
  session_.SettingsPath = dir / "missing.INI";
  // A missing file makes LoadLanguage return false before any caption is set.
  EXPECT_FALSE(LoadLanguage(session_, window_, "English"));
  EXPECT_TRUE(window_.CaptionCalls.empty());
}

}  // namespace
}  // namespace brindle
