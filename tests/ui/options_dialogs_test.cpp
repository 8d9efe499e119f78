// The colours dialog and the tabbed options dialog, alone and as the
// Options menu opens them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "platform/dir_grid.h"
#include "platform/qt_colour_picker.h"
#include "settings/default_settings.h"
#include "settings/ini_store.h"
#include "support/settings_file.h"
#include "ui/colour_options_dialog.h"
#include "ui/principal_fixture.h"
#include "ui/tabbed_options_dialog.h"

namespace brindle {
namespace {

// Records the title of every message besides what the script checks.
class TitledPrompter : public test::ScriptedPrompter {
 public:
  // The title is recorded before the call is passed on to the scripted check, so Titles keeps
  // every title in the order the messages came.
  void ok(std::string_view text, std::string_view title, PromptIcon icon) override {
    Titles.emplace_back(title);
    ScriptedPrompter::ok(text, title, icon);
  }
  // Tests compare the whole vector. For example, Apply then OK in the tabbed dialog leaves two
  // "Brindlemark" entries.
  std::vector<std::string> Titles;
};

class OptionsDialogsTest : public ::testing::Test {
 protected:
  OptionsDialogsTest() {
    // The settings file starts as the default text, so stored() reads default values until a
    // dialog writes a key, and the whole file can be compared with defaults_ to show nothing was
    // written.
    test::UseSettingsFile(session_, path_, defaults_);
    // Message 30 becomes the colour dialog's title and messages 36 to 38 its three labels, as the
    // first test checks with windowTitle() and label(2).
    session_.Messages[30] = "Options";
    for (int i = 0; i < 3; ++i) session_.Messages[36 + i] = "Label " + std::to_string(i);
  }
  // Each call builds a new dialog over the fixture's session and fake picker. The callback appends
  // each colour the dialog hands to the grid, so gridColours_ shows whether and when the grid was
  // told.
  std::unique_ptr<ColourOptionsDialog> colours() {
    return std::make_unique<ColourOptionsDialog>(session_, &picker_,
                                                 [this](long c) { gridColours_.push_back(c); });
  }
  std::string stored(const std::string& key) {
    // rfind with position 0 is a prefix test. It finds the first line starting with key and "=",
    // and returns everything after the "=", including a leading space: "SectorErrorColor= 197121"
    // gives " 197121".
    for (const std::string& line : SplitSettingsLines(test::ReadAll(path_)))
      if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "(missing)";
  }

  // The exact text the settings file starts from, kept so a test can prove that opening a dialog
  // wrote nothing.
  const std::string defaults_ = DefaultSettingsText("1.0");
  test::TempDir dir_;
  std::filesystem::path path_ = dir_ / "Brindlemark.INI";
  TitledPrompter prompter_;
  // Declared after prompter_, so the prompter already exists when the session is built over it.
  Session session_{prompter_};
  test::FakeColourPicker picker_;
  std::vector<long> gridColours_;  // every alternate-row colour given to the grid
};

TEST_F(OptionsDialogsTest, ColoursOpenWithoutAPickerShowingTheTableAsNumberAndBackground) {
  // Box 1 shows kSectorErrorColor. Red sits in the low byte: 197121 = 1 + 2·256 + 3·65536, hence
  // the Base colour (1, 2, 3).
  session_.Language.Colors[kSectorErrorColor].Value = 197121;
  auto d = colours();
  EXPECT_TRUE(picker_.Starts.empty());
  EXPECT_EQ(d->windowTitle(), "Options");
  EXPECT_EQ(d->label(2)->text(), "Label 2");
  // Box 0 keeps its built-in value, because only the sector error entry was changed.
  EXPECT_EQ(d->colourBox(0)->text(), "15138044");
  EXPECT_EQ(d->colourBox(1)->text(), "197121");
  EXPECT_EQ(d->colourBox(1)->palette().color(QPalette::Base), QColor(1, 2, 3));
  EXPECT_EQ(d->boxColour(2), 13158600);
  EXPECT_EQ(test::ReadAll(path_), defaults_);
  EXPECT_TRUE(gridColours_.empty());
}

TEST_F(OptionsDialogsTest, AChosenColourChangesOnlyItsBoxItsEntryAndItsKey) {
  auto d = colours();
  picker_.choose(197121);
  d->findChild<QPushButton*>("BtnColores1")->click();
  ASSERT_EQ(picker_.Starts, std::vector<long>{13158655});  // starts at the box's colour
  EXPECT_EQ(d->colourBox(1)->text(), "197121");
  EXPECT_EQ(d->boxColour(1), 197121);
  EXPECT_EQ(d->colourBox(0)->text(), "15138044");
  EXPECT_EQ(session_.Language.Colors[kSectorErrorColor].Value, 197121);
  // A key the dialog wrote carries a space after "=", while untouched default keys have none. That
  // is how written keys are told apart from defaults.
  EXPECT_EQ(stored("SectorErrorColor"), " 197121");
  EXPECT_EQ(stored("AlternateRowBackGroundColor"), "15138044");
  EXPECT_EQ(stored("ContinueDirEntryColor"), "13158600");
  EXPECT_TRUE(gridColours_.empty());  // the grid shows it at its next fill
}

TEST_F(OptionsDialogsTest, TheAlternateRowColourReachesTheGridAtOnceAndCancelKeepsTheStart) {
  auto d = colours();
  // Two answers are scripted: the first button gets 0x0000FF (255), and the next gets a cancel, as
  // the checks below bear out.
  picker_.choose(0x0000FF).cancel();
  d->BtnColores_Click(0);
  // Only box 0, the alternate-row colour, is handed to the grid at once.
  EXPECT_EQ(gridColours_, std::vector<long>{255});
  EXPECT_EQ(stored("AlternateRowBackGroundColor"), " 255");
  // A cancelled pick still writes the key, with the colour the picker started at: 13158600 comes
  // back with the leading space of a written value.
  d->BtnColores_Click(2);
  EXPECT_EQ(picker_.Starts.back(), 13158600);
  EXPECT_EQ(stored("ContinueDirEntryColor"), " 13158600");
}

TEST_F(OptionsDialogsTest, TypingInABoxOpensThePickerLikeItsButton) {
  auto d = colours();
  picker_.choose(42);
  // A key typed into the box opens the picker at the box's colour instead of editing the text, and
  // the chosen 42 replaces the box text.
  QTest::keyClick(d->colourBox(2), Qt::Key_7);
  EXPECT_EQ(picker_.Starts, std::vector<long>{13158600});
  EXPECT_EQ(d->colourBox(2)->text(), "42");
  EXPECT_EQ(stored("ContinueDirEntryColor"), " 42");
}

TEST_F(OptionsDialogsTest, NormalRestoresAndStoresTheBuiltInColours) {
  // Every entry is set to 7 first, so any restored value differs from what the dialog opened with.
  for (int e = 0; e < 3; ++e) session_.Language.Colors[e].Value = 7;
  auto d = colours();
  d->findChild<QPushButton*>("Normal")->click();
  EXPECT_TRUE(picker_.Starts.empty());
  // Normal opens no picker and hands the grid only the alternate-row colour, once.
  EXPECT_EQ(gridColours_, std::vector<long>{15138044});
  const std::pair<const char*, long> builtIn[] = {{"AlternateRowBackGroundColor", 15138044},
                                                  {"SectorErrorColor", 13158655},
                                                  {"ContinueDirEntryColor", 13158600}};
  for (int e = 0; e < 3; ++e) {
    EXPECT_EQ(stored(builtIn[e].first), " " + std::to_string(builtIn[e].second));
    EXPECT_EQ(d->boxColour(e), builtIn[e].second);
    EXPECT_EQ(session_.Language.Colors[e].Value, builtIn[e].second);
  }
}

TEST_F(OptionsDialogsTest, CtrlTabWrapsWhereverTheFocusIsAndNoOtherKeyMovesTheTab) {
  TabbedOptionsDialog d(session_);
  QTabWidget* tabs = d.tabs();
  ASSERT_EQ(tabs->count(), 4);
  QWidget* button = d.findChild<QPushButton*>("cmdApply");
  // Ctrl+Tab sent to a button, not to the tabs, still steps 0→1→2→3 and wraps from the last tab
  // back to 0.
  for (int expected : {1, 2, 3, 0}) {
    QTest::keyClick(button, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), expected);
  }
  tabs->setCurrentIndex(3);
  QTest::keyClick(tabs->tabBar(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(tabs->currentIndex(), 0);
  tabs->setCurrentIndex(3);
  // Plain Tab, Ctrl+A and Ctrl+Alt+Tab must all leave the last tab selected.
  QTest::keyClick(button, Qt::Key_Tab);
  QTest::keyClick(button, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(button, Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(tabs->currentIndex(), 3);
}

TEST_F(OptionsDialogsTest, TabbedButtonsSayTheirMessageWithTheProgramNameAsTitle) {
  session_.Language.Section = "Spanish";
  TabbedOptionsDialog d(session_);
  // The text is Spanish because of the section chosen above, and the title recorded is the program
  // name either way.
  prompter_.expectOk("para establecer opciones o cerrar");
  d.findChild<QPushButton*>("cmdApply")->click();
  // A result of 0 is neither Accepted nor Rejected: Apply shows its message and leaves the dialog
  // open.
  EXPECT_EQ(d.result(), 0);  // still open
  prompter_.expectOk("para establecer opciones y cerrar");
  d.findChild<QPushButton*>("cmdOK")->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(prompter_.Titles, (std::vector<std::string>{"Brindlemark", "Brindlemark"}));

  TabbedOptionsDialog other(session_);
  // No message is scripted here, so Cancel must close the dialog without a prompt.
  other.findChild<QPushButton*>("cmdCancel")->click();  // no message
  EXPECT_EQ(other.result(), QDialog::Rejected);
}

// Every text the tabbed dialog shows, in the order of its widgets.
QStringList VisibleTexts(const TabbedOptionsDialog& d) {
  // The texts are listed in widget order: title, each tab's text and tooltip, the three frame
  // titles, then the three buttons.
  QStringList texts{d.windowTitle()};
  for (int i = 0; i < d.tabs()->count(); ++i)
    texts << d.tabs()->tabText(i) << d.tabs()->tabToolTip(i);
  for (const char* frame : {"fraSample2", "fraSample3", "fraSample4"})
    texts << d.findChild<QGroupBox*>(frame)->title();
  for (const char* button : {"cmdOK", "cmdCancel", "cmdApply"})
    texts << d.findChild<QPushButton*>(button)->text();
  // Nothing else in the window carries a text of its own.
  EXPECT_EQ(d.findChildren<QGroupBox*>().size() + d.findChildren<QPushButton*>().size(), 6);
  return texts;
}

TEST_F(OptionsDialogsTest, TabbedDialogSpeaksTheChosenLanguageOnly) {
  session_.Language.Section = "Spanish";
  TabbedOptionsDialog es(session_);
  EXPECT_EQ(VisibleTexts(es).join("|").toStdString(),
            "Opciones|Grupo 1|Establecer opciones para el grupo 1|Grupo 2|Establecer opciones para el "
            "grupo 2|Grupo 3|Establecer opciones para el grupo 3|Grupo 4|Establecer opciones para el "
            "grupo 4|Ejemplo 2|Ejemplo 3|Ejemplo 4|Aceptar|Cancelar|Aplicar");
  // Tab data stays the same in every language, so code can find a tab without its translated text.
  EXPECT_EQ(es.tabs()->tabBar()->tabData(2).toString(), "Group3");
  session_.Language.Section = "English";
  TabbedOptionsDialog en(session_);
  EXPECT_EQ(VisibleTexts(en).join("|").toStdString(),
            "Options|Group 1|Set Options for Group 1|Group 2|Set Options for Group 2|Group 3|Set "
            "Options for Group 3|Group 4|Set Options for Group 4|Sample 2|Sample 3|Sample 4|OK|"
            "Cancel|Apply");
  EXPECT_EQ(en.tabs()->tabBar()->tabData(2).toString(), "Group3");
}

// The main window's Options menu.
class OptionsMenuTest : public test::WindowTest {
 protected:
  // Triggers the action; once the modal dialog it opens is up, runs act on
  // it and closes it. The dialog's object name, or "" when none opened.
  static QString OpenModal(QAction* action, const std::function<void(QDialog*)>& act = {}) {
    QString name;
    // The zero-delay timer is queued before trigger(). A modal dialog's exec() runs a nested event
    // loop in which the timer fires, runs act and rejects the dialog, so trigger() returns.
    // Capturing by reference is sound because the lambda runs before OpenModal returns.
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (d == nullptr) return;
      name = d->objectName();
      if (act) act(d);
      d->reject();
    });
    action->trigger();
    QCoreApplication::processEvents();  // the timer, had nothing opened
    return name;
  }
  static QAction* Entry(Principal& w, int index) {
    QMenu* menu = w.findChild<QMenu*>("OptionsMenu");
    // QList::value gives nullptr for an index past the end, so a missing menu or entry yields
    // nullptr instead of a crash.
    return menu ? menu->actions().value(index) : nullptr;
  }
};

// The fifth entry reads "Options" in English and "Opciones" in Spanish.
TEST_F(OptionsMenuTest, ColoursAndOpcionesOpenTheirDialogs) {
  auto w = started();
  ASSERT_NE(Entry(*w, 5), nullptr);
  EXPECT_EQ(Entry(*w, 5)->text(), "Options");
  // Entry 5 opens the tabbed dialog and entry 1 the colour dialog, each told apart by its object
  // name.
  EXPECT_EQ(OpenModal(Entry(*w, 5)), "frmOptions");
  EXPECT_EQ(OpenModal(Entry(*w, 1)), "Opciones");
  // Opening either dialog without pressing a colour button calls no picker.
  EXPECT_TRUE(colourPicker.Starts.empty());
}

TEST_F(OptionsMenuTest, AnAlternateRowColourChosenThereRecoloursTheGridAndLastsToTheNextStart) {
  auto w = started();
  colourPicker.choose(0x00FF00);
  EXPECT_EQ(OpenModal(Entry(*w, 1),
                      [](QDialog* d) { d->findChild<QPushButton*>("BtnColores0")->click(); }),
            "Opciones");
  DirGrid* grid = w->findChild<DirGrid*>();
  ASSERT_NE(grid, nullptr);
  // 0x00FF00 puts 255 in the middle byte, so it reads as green (0, 255, 0) whichever end holds
  // red.
  EXPECT_EQ(grid->palette().color(QPalette::AlternateBase), QColor(0, 255, 0));
  // The window is destroyed before a second start, so the colour can only come from the settings
  // written earlier.
  w.reset();
  auto again = started();
  EXPECT_EQ(again->session().Language.Colors[kAlternateRowColor].Value, 0x00FF00);
  EXPECT_EQ(again->findChild<DirGrid*>()->palette().color(QPalette::AlternateBase),
            QColor(0, 255, 0));
}

}  // namespace
}  // namespace brindle
