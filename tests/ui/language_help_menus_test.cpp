// The Language and Help menus, and one language at a time across the whole
// window: every caption, list and box text follows the language chosen, the
// choices stay, the choice is remembered; the help text, the web page and
// the About box; and no enabled menu entry does nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <map>
#include <set>

#include "disk/recording_prompter.h"
#include "disk/writer_messages.h"
#include "platform/dir_grid.h"
#include "platform/qt_prompter.h"
#include "settings/default_settings.h"
#include "ui/about_box.h"
#include "ui/preview_panel.h"
#include "ui/principal_fixture.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

using test::DecbImageBuilder;
using test::ReadAll;
using test::RecordingPrompter;
using test::WriteAll;

std::vector<std::string> SplitAtCommas(const std::string& value) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = value.find(',', start);
    items.push_back(value.substr(start, comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

// The keys of one language section of the default settings, up to the
// audio dialog's part.
std::map<std::string, std::string> SectionOf(const std::string& settings, const std::string& name) {
  std::map<std::string, std::string> keys;
  const std::string header = "[" + name + "]\r\n";
  std::size_t at = settings.find(header);
  if (at == std::string::npos) return keys;
  at += header.size();
  while (at < settings.size() && settings[at] != '[') {
    std::size_t end = settings.find("\r\n", at);
    if (end == std::string::npos) end = settings.size();
    const std::string line = settings.substr(at, end - at);
    at = end + 2;
    if (line.find("Audio Convert") != std::string::npos) break;
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return keys;
}

// The texts of one language that the other does not have: whole values and
// their comma-separated items.
std::set<std::string> OnlyIn(const std::string& language, const std::string& other) {
  const std::string settings = DefaultSettingsText("9.9.9");
  auto collect = [&](const std::string& name) {
    std::set<std::string> texts;
    for (const auto& [key, value] : SectionOf(settings, name)) {
      texts.insert(value);
      for (const std::string& item : SplitAtCommas(value)) texts.insert(item);
    }
    return texts;
  };
  std::set<std::string> mine = collect(language);
  const std::set<std::string> theirs = collect(other);
  for (const std::string& t : theirs) mine.erase(t);
  for (auto it = mine.begin(); it != mine.end();) {
    // Blanks, separators and digits say nothing of a language.
    if (it->find_first_not_of(" -0123456789") == std::string::npos)
      it = mine.erase(it);
    else
      ++it;
  }
  return mine;
}

void AddMenuTexts(const QMenu& menu, std::vector<std::string>& texts) {
  for (const QAction* a : menu.actions()) {
    if (a->isSeparator()) continue;
    texts.push_back(FromQString(a->text()));
    if (!a->toolTip().isEmpty()) texts.push_back(FromQString(a->toolTip()));
    if (const QMenu* sub = a->menu()) AddMenuTexts(*sub, texts);
  }
}

// Every text a user sees in the window: captions, buttons, group titles,
// list entries and edit texts, placeholders, tooltips, grid headers and
// every menu entry.
std::vector<std::string> WindowTexts(Principal& w) {
  std::vector<std::string> texts;
  auto add = [&](const QString& s) {
    if (!s.isEmpty()) texts.push_back(FromQString(s));
  };
  add(w.windowTitle());
  for (QWidget* c : w.findChildren<QWidget*>()) {
    if (qobject_cast<QMenu*>(c)) continue;  // menus below, shown or not
    if (!c->isVisibleTo(&w)) continue;
    add(c->toolTip());
    if (auto* l = qobject_cast<QLabel*>(c)) add(l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(c)) add(b->text());
    if (auto* g = qobject_cast<QGroupBox*>(c)) add(g->title());
    if (auto* e = qobject_cast<QLineEdit*>(c)) add(e->placeholderText());
    if (auto* box = qobject_cast<QComboBox*>(c)) {
      add(box->currentText());
      for (int i = 0; i < box->count(); ++i) add(box->itemText(i));
    }
    if (auto* g = qobject_cast<DirGrid*>(c)) {
      for (int k = 1; k <= g->columnCount(); ++k) add(g->headerText(k));
    }
  }
  for (QAction* a : w.menuBar()->actions()) {
    add(a->text());
    if (a->menu()) AddMenuTexts(*a->menu(), texts);
  }
  for (QMenu* m : w.findChildren<QMenu*>()) AddMenuTexts(*m, texts);
  return texts;
}

// The texts shown that belong to the other language alone: equal to one of
// its texts, or starting with a longer one followed by no letter (a caption
// with a file name or a count after it).
std::vector<std::string> ForeignTexts(const std::vector<std::string>& shown,
                                      const std::set<std::string>& foreign) {
  std::vector<std::string> found;
  for (const std::string& t : shown) {
    for (const std::string& f : foreign) {
      const bool startsWith = f.size() >= 6 && t.size() > f.size() && t.rfind(f, 0) == 0 &&
                              !std::isalpha(static_cast<unsigned char>(t[f.size()]));
      if (t == f || startsWith) {
        found.push_back(t + "  <-  " + f);
        break;
      }
    }
  }
  return found;
}

class LanguageHelpMenusTest : public test::WindowTest {
 protected:
  // A DECB image of three files in the test's folder.
  void writeImage() {
    DecbImageBuilder b;
    b.addFile({"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}});
    b.addFile({"GAME", "BIN", Bytes(5000, 'y'), 2, false, {}});
    b.addFile({"NOTES", "TXT", Bytes(100, 'z'), 3, true, {}});
    b.setDiskName("MYDISK");
    WriteAll(files / "GAME.DSK", b.image());
  }
  static int languageEntry(Principal& w, const std::string& section) {
    for (int j = 0; j < 8; ++j)
      if (w.controls().menus().entryBase("LanguageMenu", j) == section) return j;
    return -1;
  }
};

TEST_F(LanguageHelpMenusTest, SwitchingLanguageChangesEveryTextAndKeepsTheChoices) {
  writeImage();
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  auto* patterns = w->findChild<QComboBox*>("DirPattern");
  auto* widths = w->findChild<QComboBox*>("Anchos");
  auto* basicView = w->findChild<QComboBox*>("VerAsc");
  auto* pcFiles = w->findChild<QListWidget*>("File1");
  ASSERT_TRUE(patterns && widths && basicView && pcFiles);
  w->pcBrowser()->DirPattern_Click(0);
  w->preview()->selectListEntry(kWidthList, 1);
  w->preview()->selectListEntry(kBasicViewList, 1);
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  w->directory()->grid()->selectRow(1);
  const std::vector<int> records = w->directory()->selectedRecords();
  ASSERT_FALSE(records.empty());

  const std::set<std::string> englishOnly = OnlyIn("English", "Spanish");
  const std::set<std::string> spanishOnly = OnlyIn("Spanish", "English");
  ASSERT_TRUE(englishOnly.count("Files") && spanishOnly.count("Archivos"));
  EXPECT_EQ(ForeignTexts(WindowTexts(*w), spanishOnly), std::vector<std::string>{});

  for (const char* section : {"Spanish", "English", "Spanish"}) {
    SCOPED_TRACE(section);
    const int entry = languageEntry(*w, section);
    ASSERT_GE(entry, 0);
    w->chooseLanguage(entry);
    const bool spanish = std::string(section) == "Spanish";
    EXPECT_EQ(ForeignTexts(WindowTexts(*w), spanish ? englishOnly : spanishOnly),
              std::vector<std::string>{});
    // Texts of the window that the settings file does not hold.
    EXPECT_EQ(w->findChild<QLineEdit*>("Track")->toolTip(), spanish ? "Pista" : "Track");
    // The conversion submenu has the entries of the language's list, the
    // English one an entry longer than the Spanish one.
    EXPECT_EQ(w->controls().menus().entryCount("ConvMenu"), spanish ? 10 : 11);
    EXPECT_EQ(w->findChild<QMenu*>("ConvMenu")->actions().size(), spanish ? 10 : 11);
    EXPECT_EQ(w->controls().menus().entryCaption("ConvMenu", 9), spanish ? "DSK <-> VDK" : "-");
    // A separator shows no text over its line (a menu draws it as a
    // section's caption), whatever the language before had there.
    for (QAction* a : w->findChild<QMenu*>("ConvMenu")->actions())
      if (a->isSeparator()) EXPECT_EQ(a->text(), "");
    EXPECT_EQ(w->findChild<QLineEdit*>("Granulo")->toolTip(), spanish ? "Granulo" : "Granule");
    EXPECT_EQ(FromQString(w->findChild<QMenu*>("OptionsMenu")->actions().at(5)->text()),
              spanish ? "Opciones" : "Options");
    EXPECT_EQ(FromQString(w->findChild<QMenu*>("OptionsMenu")->actions().at(2)->text()),
              spanish ? "Informaci\xF3n de cabecera" : "Header Info");
    // The choices stay, now shown in the new language.
    EXPECT_EQ(patterns->currentIndex(), 0);
    EXPECT_EQ(patterns->currentText(), patterns->itemText(0));
    EXPECT_EQ(widths->findText(widths->currentText()), 1);
    EXPECT_EQ(basicView->currentIndex(), 1);
    EXPECT_EQ(w->directory()->selectedRecords(), records);
    ASSERT_NE(pcFiles->currentItem(), nullptr);
    EXPECT_EQ(pcFiles->currentItem()->text(), "GAME.DSK");
    EXPECT_EQ(pcFiles->count(), 1);  // the pattern still filters
    const std::string ini = ReadAll(config.ini());
    EXPECT_NE(ini.find(std::string("CurrentLanguage=") + section + "\r\n"), std::string::npos);
    EXPECT_NE(ini.find("AnchoActual=" + FromQString(widths->currentText()) + "\r\n"),
              std::string::npos);
  }
  EXPECT_EQ(patterns->currentText().toStdString(),
            "Discos CoCo y Dragon: *.DSK;*.VDK;*.OS9;*.VHD;*.CAS;*.WAV");
  EXPECT_EQ(FromQString(widths->currentText()), "lineas (13)");
}

// The map's ruler names the tracks in the language chosen, with or without
// a row chosen in the grid.
TEST_F(LanguageHelpMenusTest, TheMapsRulerFollowsTheLanguage) {
  writeImage();
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  ASSERT_TRUE(w->directory()->selectedRecords().empty());
  auto* ruler = w->findChild<QLabel*>("Label11");
  EXPECT_EQ(ruler->text(), "Track 0-9\n10-19\n20-29\n30-34\n");
  w->chooseLanguage(languageEntry(*w, "Spanish"));
  EXPECT_EQ(ruler->text(), "Pista 0-9\n10-19\n20-29\n30-34\n");
  w->chooseLanguage(languageEntry(*w, "English"));
  EXPECT_EQ(ruler->text().left(6), "Track ");
}

TEST_F(LanguageHelpMenusTest, AWidthChosenInOneLanguageIsFoundAfterTheNextStartInTheOther) {
  {
    auto w = started();
    w->preview()->selectListEntry(kWidthList, 2);
    w->chooseLanguage(languageEntry(*w, "Spanish"));
  }
  auto w = started();
  auto* widths = w->findChild<QComboBox*>("Anchos");
  EXPECT_EQ(FromQString(widths->currentText()), "lineas (13 + 10)");
  EXPECT_EQ(widths->findText(widths->currentText()), 2);
}

TEST_F(LanguageHelpMenusTest, ChoosingTheCurrentLanguageAgainRewritesIt) {
  auto w = started();
  std::string ini = ReadAll(config.ini());
  const std::size_t at = ini.find("CurrentLanguage=English\r\n");
  ASSERT_NE(at, std::string::npos);
  ini.replace(at, 23, "CurrentLanguage=Nobody");
  WriteAll(config.ini(), ini);
  w->chooseLanguage(0);
  EXPECT_TRUE(w->controls().menus().entryChecked("LanguageMenu", 0));
  EXPECT_NE(ReadAll(config.ini()).find("CurrentLanguage=English\r\n"), std::string::npos);
}

// Why a damaged image cannot be changed is said in the language chosen after
// it was read, too.
TEST_F(LanguageHelpMenusTest, ARefusalFromTheReadingFollowsTheLanguage) {
  DecbImageBuilder b;
  b.addFile({"LOOP", "BIN", Bytes(5000, 'x'), 2, false, {3, 4, 5}});
  b.setFat(5, 3);  // 3 -> 4 -> 5 -> 3
  WriteAll(files / "LOOP.DSK", b.image());
  RecordingPrompter answers;
  PrincipalExternals externals;
  externals.Launcher = &launcher;
  externals.Dialogs = &dialogs;
  Principal w(answers, externals);
  ASSERT_TRUE(w.start());
  ASSERT_TRUE(w.pcBrowser()->showFolder(folder()));
  ASSERT_TRUE(w.pcBrowser()->selectFile("LOOP.DSK"));
  const std::string english =
      "The directory of this image is damaged; it can be viewed but not changed.";
  EXPECT_EQ(WriteRefusalReason(w.session()), english);
  w.chooseLanguage(languageEntry(w, "Spanish"));
  EXPECT_EQ(WriteRefusalReason(w.session()),
            "El directorio de esta imagen est\xE1 da\xF1"
            "ado; se puede ver pero no modificar.");
  w.chooseLanguage(languageEntry(w, "English"));
  EXPECT_EQ(WriteRefusalReason(w.session()), english);
}

TEST_F(LanguageHelpMenusTest, HelpOpensTheTextNamedAfterTheLanguageInTheEditor) {
  struct Case {
    const char* Section;
    const char* FileName;  // as the PC names it (UTF-8)
  };
  for (const Case& c : {Case{"English", "Brindlemark English"},
                        Case{"Spanish", "Brindlemark Espa\xC3\xB1ol.txt"}}) {
    SCOPED_TRACE(c.Section);
    auto w = started();
    w->chooseLanguage(languageEntry(*w, c.Section));
    // Missing: said so, in the chosen language, and nothing is started.
    launcher.Opened.clear();
    prompter.expectOk(std::string("Brindlemark ") + (std::string(c.Section) == "Spanish"
                                                         ? "Espa\xF1ol\". P\xF3ngalo"
                                                         : "English\" was not found"));
    w->controls().menus().action(HelpEntry::HelpText)->trigger();
    EXPECT_TRUE(prompter.done());
    EXPECT_TRUE(launcher.Opened.empty());

    const std::filesystem::path help = config.ini().parent_path() / c.FileName;
    WriteAll(help, "help");
    w->controls().menus().action(HelpEntry::HelpText)->trigger();
    EXPECT_EQ(launcher.Opened, std::vector<std::string>{help.string()});
    std::filesystem::remove(help);
  }
}

TEST_F(LanguageHelpMenusTest, WebOpensTheProjectPageAndSaysWhenItCannot) {
  std::vector<std::string> opened;
  bool opens = true;
  PrincipalExternals externals;
  externals.Launcher = &launcher;
  externals.Dialogs = &dialogs;
  externals.OpenWebPage = [&](const std::string& address) {
    opened.push_back(address);
    return opens;
  };
  Principal w(prompter, externals);
  ASSERT_TRUE(w.start());
  w.controls().menus().action(HelpEntry::WebPage)->trigger();
  EXPECT_EQ(opened, std::vector<std::string>{kProjectPage});
  opens = false;
  w.chooseLanguage(1);
  prompter.expectOk(std::string("No se pudo abrir la p\xE1gina web: ") + kProjectPage);
  w.controls().menus().action(HelpEntry::WebPage)->trigger();
  EXPECT_TRUE(prompter.done());
}

// Closes the next modal dialog as soon as it shows, noting its name and
// texts.
struct ModalCloser {
  ModalCloser() {
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      Seen.push_back(modal->objectName().toStdString());
      for (QLabel* l : modal->findChildren<QLabel*>()) Texts.push_back(FromQString(l->text()));
      Texts.push_back(FromQString(modal->windowTitle()));
      modal->close();
    });
    timer.start();
  }
  QTimer timer;
  std::vector<std::string> Seen;
  std::vector<std::string> Texts;
};

TEST_F(LanguageHelpMenusTest, TheAboutBoxSpeaksTheChosenLanguage) {
  auto w = started();
  for (const char* section : {"English", "Spanish"}) {
    SCOPED_TRACE(section);
    w->chooseLanguage(languageEntry(*w, section));
    ModalCloser closer;
    w->controls().menus().action(HelpEntry::About)->trigger();
    ASSERT_EQ(closer.Seen, std::vector<std::string>{"Acerca"});
    const bool spanish = std::string(section) == "Spanish";
    const std::string all = [&] {
      std::string s;
      for (const std::string& t : closer.Texts) s += t + "\n";
      return s;
    }();
    EXPECT_NE(all.find(spanish ? "Acerca de Brindlemark" : "About Brindlemark"), std::string::npos);
    EXPECT_NE(all.find(spanish ? "Hecho por" : "Made by"), std::string::npos);
    EXPECT_EQ(all.find(spanish ? "Made by" : "Hecho por"), std::string::npos);
  }
}

// A file dialog that is always cancelled.
class CancelledDialogs : public FileDialogs {
 public:
  int Asked = 0;
  std::optional<std::filesystem::path> open(const FileDialogRequest&) override {
    ++Asked;
    return std::nullopt;
  }
  std::optional<std::filesystem::path> save(const FileDialogRequest&) override {
    ++Asked;
    return std::nullopt;
  }
};

// A byte of an unused sector of the image's directory track.
constexpr std::size_t kChangedByte = 17 * 18 * 256 + 100;

TEST_F(LanguageHelpMenusTest, EveryEnabledMenuEntryDoesSomething) {
  writeImage();
  WriteAll(config.ini().parent_path() / "Brindlemark English", "help");
  for (bool withImage : {false, true}) {
    SCOPED_TRACE(withImage ? "an image open" : "no image open");
    RecordingPrompter answers;
    CancelledDialogs fileDialogs;
    int newDiskAsked = 0, webOpened = 0;
    PrincipalExternals externals;
    externals.Launcher = &launcher;
    externals.Dialogs = &fileDialogs;
    externals.AskNewDisk = [&] {
      ++newDiskAsked;
      return std::optional<NewDiskChoices>();
    };
    externals.OpenWebPage = [&](const std::string&) {
      ++webOpened;
      return true;
    };
    Principal w(answers, externals);
    ASSERT_TRUE(w.start());
    ASSERT_TRUE(w.pcBrowser()->showFolder(folder()));
    if (withImage) {
      ASSERT_TRUE(w.pcBrowser()->selectFile("GAME.DSK"));
      w.session().Disk.DiskData.edit()[kChangedByte] ^= 1;  // a change, so that Save and ReOpen work
      w.refreshDirtyState();
    }
    w.show();
    // Each entry is chosen as a user would, through its menu's action.
    auto trigger = [&](const char* menu, int j) {
      QMenu* m = w.findChild<QMenu*>(menu);
      ASSERT_NE(m, nullptr);
      ASSERT_LT(j, m->actions().size());
      m->actions().at(j)->trigger();
    };
    for (const char* menu : {"FilesMenu", "OptionsMenu", "HelpMenu"}) {
      for (int j = 0; j < w.controls().menus().entryCount(menu); ++j) {
        const std::string caption = w.controls().menus().entryCaption(menu, j);
        if (caption == "-" || !w.controls().menus().entryEnabled(menu, j)) continue;
        if (std::string(menu) == "OptionsMenu" && j == 0) continue;  // opens the Language submenu
        if (std::string(menu) == "FilesMenu" && j == 8) continue;    // Exit, below
        SCOPED_TRACE(std::string(menu) + " " + std::to_string(j) + " " + caption);
        const std::size_t prompts = answers.prompts().size();
        const std::size_t started = launcher.Opened.size();
        const int asked = fileDialogs.Asked, newDisks = newDiskAsked, web = webOpened;
        const std::string ini = ReadAll(config.ini());
        const Bytes saved = ReadAll(files / "GAME.DSK");
        const bool dirty = IsDirty(w.session());
        ModalCloser closer;
        trigger(menu, j);
        const bool notAvailable =
            answers.prompts().size() > prompts &&
            answers.prompts().back().Text.find("Not available yet") != std::string::npos;
        EXPECT_FALSE(notAvailable);
        const bool didSomething =
            answers.prompts().size() > prompts || launcher.Opened.size() > started ||
            fileDialogs.Asked > asked || newDiskAsked > newDisks || webOpened > web ||
            !closer.Seen.empty() || ReadAll(config.ini()) != ini ||
            ReadAll(files / "GAME.DSK") != saved || IsDirty(w.session()) != dirty;
        EXPECT_TRUE(didSomething);
        if (withImage && !IsDirty(w.session())) {
          w.session().Disk.DiskData.edit()[kChangedByte] ^= 1;  // changed again for the next entry
          w.refreshDirtyState();
        }
      }
    }
    // Every language entry checks itself and is remembered, the current one
    // included.
    for (int j : {0, 1, 0}) {
      trigger("LanguageMenu", j);
      EXPECT_TRUE(w.controls().menus().entryChecked("LanguageMenu", j));
      EXPECT_NE(ReadAll(config.ini()).find("CurrentLanguage=" + w.controls().menus().entryBase("LanguageMenu", j)),
                std::string::npos);
    }
    // Exit closes the window (after asking when there are changes).
    ASSERT_TRUE(w.controls().menus().entryEnabled("FilesMenu", 8));
    trigger("FilesMenu", 8);
    EXPECT_FALSE(w.isVisible());
  }
}

}  // namespace
}  // namespace brindle
