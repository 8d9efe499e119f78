// Editing the directory grid's cells in the window: the row edited is the
// record written, only NAME, EXT, T and F open an editor, a refused value
// keeps the editor open with nothing written, and the T and F columns are
// wider only while they are edited.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QTest>

#include "platform/dir_grid.h"
#include "support/decb_builder.h"
#include "ui/principal_fixture.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

using test::DecbImageBuilder;
using test::WriteAll;

constexpr std::size_t kDirectory = 78848;

class GridEditTest : public test::WindowTest {
 protected:
  // Records 0 HELLO.BAS, 1 GAME.BIN, 2 deleted (OLD.TXT, hidden until shown).
  std::unique_ptr<Principal> opened() {
    DecbImageBuilder b;
    b.addFile({"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}});
    b.addFile({"GAME", "BIN", Bytes(5000, 'y'), 2, false, {}});
    b.addFile({"OLD", "TXT", Bytes(100, 'z'), 3, true, {}});
    b.deleteEntry(2);
    WriteAll(files / "GAME.DSK", b.image());
    auto w = started();
    EXPECT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
    return w;
  }
  Bytes Entry(Principal& w, int i) {
    return w.session().Disk.DiskData.substr(kDirectory + 32u * static_cast<std::size_t>(i), 32);
  }
};

TEST_F(GridEditTest, RenameWritesTheEditedRowsEntryAndShowsTheChange) {
  auto w = opened();
  DirGrid* g = w->directory()->grid();
  g->setCurrentRow(1);
  const Bytes before = w->session().Disk.DiskData;
  ASSERT_TRUE(g->beginEdit(2, 1));
  g->setEditText("ab");
  g->endEdit();
  EXPECT_FALSE(g->editing());
  EXPECT_EQ(Entry(*w, 1).substr(0, 11), "AB      BIN");
  std::size_t changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == w->session().Disk.DiskData[i]) continue;
    ++changed;
    EXPECT_TRUE(i >= kDirectory + 32 && i < kDirectory + 48) << i;
  }
  EXPECT_GT(changed, 0u);
  EXPECT_EQ(Entry(*w, 0).substr(0, 5), "HELLO");
  EXPECT_EQ(g->cellText(2, 1).trimmed(), "AB");
  EXPECT_EQ(w->session().DirEntries[1].FullName, "AB.BIN");
  EXPECT_TRUE(IsDirty(w->session()));
  EXPECT_EQ(g->backgroundColor(), QColor(255, 255, 0));
}

TEST_F(GridEditTest, OnlyNameExtTypeAndFormatOfLiveRowsOpenAnEditor) {
  auto w = opened();
  DirGrid* g = w->directory()->grid();
  for (int column : {5, 7, 10, 18}) EXPECT_FALSE(g->beginEdit(1, column)) << column;
  EXPECT_FALSE(g->beginEdit(3, 1)) << "the deleted row";
  ASSERT_TRUE(g->beginEdit(1, 2));
  g->cancelEdit();
  EXPECT_FALSE(IsDirty(w->session()));
}

TEST_F(GridEditTest, EmptyTextKeepsTheEditorOpenAndWritesNothing) {
  auto w = opened();
  DirGrid* g = w->directory()->grid();
  const Bytes before = w->session().Disk.DiskData;
  ASSERT_TRUE(g->beginEdit(1, 1));
  g->setEditText("");
  prompter.expectOk("Please enter some text");
  g->endEdit();
  EXPECT_TRUE(g->editing());
  EXPECT_TRUE(w->session().Disk.DiskData == before);
  g->cancelEdit();
  EXPECT_TRUE(prompter.done());
}

// The refusal's message box takes the focus from the editor while it is
// shown; the editor stays open under it and has the focus back afterwards,
// so that the user can type a name.
TEST_F(GridEditTest, AnEmptyNameKeepsTheEditorOpenBehindItsMessageBox) {
  // Shows a real message box, closed once it has the focus, then gives the
  // window back its activation (as the desktop does) and answers as
  // scripted.
  struct BoxPrompter : test::ScriptedPrompter {
    QWidget* Owner = nullptr;
    void ok(std::string_view text, std::string_view title, PromptIcon icon) override {
      QMessageBox box(QMessageBox::Warning, "Brindlemark", QString::fromLatin1(text.data(),
                                                                            static_cast<int>(text.size())));
      QTimer::singleShot(0, &box, [&box] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        box.accept();
      });
      box.exec();
      Owner->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(Owner));
      ScriptedPrompter::ok(text, title, icon);
    }
  } boxes;
  DecbImageBuilder b;
  b.addFile({"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}});
  WriteAll(files / "GAME.DSK", b.image());
  PrincipalExternals externals;
  externals.Launcher = &launcher;
  externals.Dialogs = &dialogs;
  Principal w(boxes, externals);
  boxes.Owner = &w;
  ASSERT_TRUE(w.start());
  ASSERT_TRUE(w.pcBrowser()->showFolder(folder()));
  ASSERT_TRUE(w.pcBrowser()->selectFile("GAME.DSK"));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  DirGrid* g = w.directory()->grid();
  const Bytes before = w.session().Disk.DiskData;
  ASSERT_TRUE(g->beginEdit(1, 1));
  QWidget* editor = QApplication::focusWidget();
  ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
  static_cast<QLineEdit*>(editor)->clear();
  boxes.expectOk("Please enter some text");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(boxes.done());
  EXPECT_TRUE(g->editing());
  EXPECT_EQ(QApplication::focusWidget(), editor);
  EXPECT_TRUE(w.session().Disk.DiskData == before);
  QTest::keyClicks(editor, "ab");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(g->editing());
  EXPECT_EQ(Entry(w, 0).substr(0, 11), "AB      BAS");
}

// A name the disk cannot take (another file's, or one beginning with byte
// 0xFF, which would end the DECB directory) is refused with why, nothing is
// written, and leaving the editor gives the cell its old name back.
TEST_F(GridEditTest, ARefusedNameShowsWhyAndTheCellKeepsItsOldName) {
  auto w = opened();
  DirGrid* g = w->directory()->grid();
  ASSERT_TRUE(g->beginEdit(2, 2));
  g->setEditText("bas");
  g->endEdit();
  ASSERT_EQ(w->session().DirEntries[1].FullName, "GAME.BAS");
  const Bytes before = w->session().Disk.DiskData;

  struct Case {
    QString Text;
    const char* Why;
  };
  for (const Case& c : {Case{"hello", "\"HELLO.BAS\" already exists on this disk"},
                        Case{QString::fromUtf8("\xC3\xBFZ"), "cannot begin with byte 0 or 255"}}) {
    SCOPED_TRACE(c.Why);
    ASSERT_TRUE(g->beginEdit(2, 1));
    g->setEditText(c.Text);
    prompter.expectOk(c.Why);
    g->endEdit();
    EXPECT_TRUE(w->session().Disk.DiskData == before);
    EXPECT_EQ(w->session().DirEntries[1].FullName, "GAME.BAS");
    g->cancelEdit();  // Esc in the editor
    EXPECT_EQ(g->cellText(2, 1).trimmed(), "GAME");
    EXPECT_TRUE(prompter.done());
  }
}

// F2 on a T or F cell opens its editor with the text selected, as the NAME
// editor does: what is typed replaces it, and Enter keeps what was typed.
TEST_F(GridEditTest, TheTypeAndFormatEditorsTakeWhatIsTyped) {
  struct Case {
    int Column;
    const char* Typed;
    const char* Shown;
    int EntryByte;  // of the directory entry
    char Stored;
  };
  const Case cases[] = {
      {3, "3", "3", 11, 3},
      {4, "a", "A", 12, '\xFF'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Column);
    auto w = opened();
    DirGrid* g = w->directory()->grid();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    g->setFocus();
    g->setCurrentIndex(g->model()->index(1, c.Column - 1));  // GAME.BIN: type 2, binary
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_TRUE(g->editing());
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    auto* box = qobject_cast<QComboBox*>(editor);
    if (!box) box = qobject_cast<QComboBox*>(editor->parentWidget());
    ASSERT_NE(box, nullptr) << editor->metaObject()->className();
    QTest::keyClicks(editor, c.Typed);
    // What was typed, completed from the choices ("3=Data text editor").
    EXPECT_EQ(box->currentText().left(1).toStdString(), c.Typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(g->editing());
    EXPECT_EQ(g->cellText(2, c.Column).trimmed().toStdString(), c.Shown);
    EXPECT_EQ(Entry(*w, 1)[static_cast<std::size_t>(c.EntryByte)], c.Stored);
  }
}

TEST_F(GridEditTest, TypeColumnIsWiderOnlyWhileEdited) {
  auto w = opened();
  DirGrid* g = w->directory()->grid();
  const int width = g->columnWidthPx(3);
  ASSERT_TRUE(g->beginEdit(2, 3));
  EXPECT_EQ(g->columnWidthPx(3), width + 155);
  auto* box = g->findChild<QComboBox*>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->count(), 4);
  box->setEditText("3=Data text editor");
  g->endEdit();
  QApplication::processEvents();  // the end of the edit is reported afterwards
  EXPECT_EQ(g->columnWidthPx(3), width);
  EXPECT_EQ(Entry(*w, 1)[11], 3);
  EXPECT_EQ(g->cellText(2, 3), "3");

  const int formatWidth = g->columnWidthPx(4);
  ASSERT_TRUE(g->beginEdit(2, 4));
  EXPECT_EQ(g->columnWidthPx(4), formatWidth + 75);
  g->cancelEdit();
  QApplication::processEvents();
  EXPECT_EQ(g->columnWidthPx(4), formatWidth);
  EXPECT_EQ(Entry(*w, 1)[12], 0) << "a cancelled edit changes nothing";
}

// Esc over the grid reads the image again, asking first when there are
// unsaved changes; the Esc that cancels an edit is the editor's alone.
TEST_F(GridEditTest, EscRevertsOnlyAfterAskingWhenThereAreChanges) {
  auto w = opened();
  DirGrid* g = w->directory()->grid();
  const Bytes saved = w->session().Disk.DiskData;
  ASSERT_TRUE(g->beginEdit(2, 1));
  g->setEditText("NEW");
  g->endEdit();
  QApplication::processEvents();
  ASSERT_TRUE(IsDirty(w->session()));

  ASSERT_TRUE(g->beginEdit(2, 2));
  // The open editor is the newest line edit (closed ones go later).
  QTest::keyClick(g->findChildren<QLineEdit*>().last(), Qt::Key_Escape);  // asks nothing
  QApplication::processEvents();
  EXPECT_FALSE(g->editing());

  prompter.expectYesNoDefaultNo("unsaved changes", false);
  QTest::keyClick(g, Qt::Key_Escape);
  EXPECT_TRUE(IsDirty(w->session()));
  EXPECT_EQ(Entry(*w, 1).substr(0, 3), "NEW");

  prompter.expectYesNoDefaultNo("unsaved changes", true);
  QTest::keyClick(g, Qt::Key_Escape);
  EXPECT_FALSE(IsDirty(w->session()));
  EXPECT_TRUE(w->session().Disk.DiskData == saved);
  EXPECT_EQ(g->cellText(2, 1).trimmed(), "GAME");

  QTest::keyClick(g, Qt::Key_Escape);  // nothing to lose: no question
  EXPECT_TRUE(prompter.done());
}

// A left click on a T or F cell offers its choices with the current one
// checked; dismissing the popup, or a press and release on different cells,
// changes nothing.
TEST_F(GridEditTest, ClickOnTypeOrFormatChoosesFromAPopup) {
  auto w = opened();
  DirGrid* g = w->directory()->grid();
  std::vector<std::pair<QStringList, int>> shown;
  std::vector<bool> enabled;
  std::optional<int> answer;
  w->directory()->setPopupChooser([&](const QStringList& items, int checked, bool on) {
    shown.push_back({items, checked});
    enabled.push_back(on);
    return answer;
  });
  auto at = [g](int row, int column) {
    return g->visualRect(g->model()->index(row - 1, column - 1)).center();
  };
  const Bytes before = w->session().Disk.DiskData;

  answer = std::nullopt;  // dismissed
  QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, at(2, 3));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first.size(), 4);
  EXPECT_EQ(shown[0].second, 2) << "GAME.BIN is of type 2";
  EXPECT_TRUE(w->session().Disk.DiskData == before);
  EXPECT_FALSE(IsDirty(w->session()));

  answer = 3;
  QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, at(2, 3));
  EXPECT_EQ(Entry(*w, 1)[11], 3);
  EXPECT_EQ(g->cellText(2, 3), "3");
  EXPECT_TRUE(IsDirty(w->session()));
  EXPECT_EQ(Entry(*w, 0)[11], 0) << "the other row keeps its type";

  answer = 1;
  QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, at(1, 4));
  EXPECT_EQ(shown.back().second, 0) << "HELLO.BAS is binary";
  EXPECT_EQ(static_cast<unsigned char>(Entry(*w, 0)[12]), 0xFF);

  EXPECT_EQ(enabled, std::vector<bool>(enabled.size(), true));

  const std::size_t popups = shown.size();
  QTest::mousePress(g->viewport(), Qt::LeftButton, Qt::NoModifier, at(1, 3));
  QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::NoModifier, at(2, 3));
  QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, at(2, 1));
  EXPECT_EQ(shown.size(), popups);

  // The deleted row's popups open with their items disabled; nothing is
  // chosen there.
  w->findChild<QCheckBox*>("VerBorrados")->click();
  ASSERT_TRUE(g->rowVisible(3));
  const Bytes shownDeleted = w->session().Disk.DiskData;
  answer = 0;
  for (int column : {3, 4}) {
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, at(3, column));
    ASSERT_EQ(shown.size(), popups + (column == 3 ? 1u : 2u)) << column;
    EXPECT_FALSE(enabled.back()) << column;
  }
  EXPECT_TRUE(w->session().Disk.DiskData == shownDeleted);
}

// The popups name their items in the language chosen; only the first
// character of an item counts.
TEST_F(GridEditTest, TheTypeAndFormatPopupsFollowTheLanguage) {
  auto w = opened();
  DirGrid* g = w->directory()->grid();
  std::vector<QStringList> shown;
  w->directory()->setPopupChooser([&](const QStringList& items, int, bool) {
    shown.push_back(items);
    return std::nullopt;
  });
  auto click = [g](int row, int column) {
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier,
                      g->visualRect(g->model()->index(row - 1, column - 1)).center());
  };
  struct Case {
    int Language;  // entry of the language menu
    QStringList Types, Formats;
  };
  for (const Case& c :
       {Case{1, {"0=Basic", "1=Basic", "2=Binario", "3=Data"}, {"B=Binario", "A=AscII"}},
        Case{0, {"0=Basic", "1=Basic", "2=Binary", "3=Data"}, {"B=Binary", "A=AscII"}}}) {
    w->chooseLanguage(c.Language);
    shown.clear();
    click(1, 3);
    click(1, 4);
    ASSERT_EQ(shown.size(), 2u) << c.Language;
    EXPECT_EQ(shown[0], c.Types);
    EXPECT_EQ(shown[1], c.Formats);
  }
}

// The line of the settings file that sets key.
std::string IniLine(const std::filesystem::path& ini, const std::string& key) {
  const Bytes text = test::ReadAll(ini);
  const std::size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) return {};
  const std::size_t end = text.find_first_of("\r\n", at + 1);
  return text.substr(at + 1, end - at - 1);
}

// Columns the user moves or resizes are stored and kept by every refill;
// what code does to the columns (fills, the T and F editors) is not stored.
TEST_F(GridEditTest, UserColumnGesturesAreStoredAndSurviveRefills) {
  auto w = opened();
  DirGrid* g = w->directory()->grid();
  QHeaderView* header = g->horizontalHeader();
  const int sizeLogical = 6;  // SIZE, column 7
  header->resizeSection(sizeLogical, 99);
  EXPECT_EQ(IniLine(config.ini(), "ColumnWidths"),
            "ColumnWidths=65,33,17,17,26,26,99,60,50,55,33,110,110,33,33,33,40,333");
  header->moveSection(header->visualIndex(0), 2);  // NAME after T
  EXPECT_EQ(IniLine(config.ini(), "ColumnOrder"),
            "ColumnOrder=3,1,2,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18");

  const std::string widths = IniLine(config.ini(), "ColumnWidths");
  const std::string order = IniLine(config.ini(), "ColumnOrder");
  ASSERT_TRUE(g->beginEdit(2, 3));  // T is wider while edited
  g->cancelEdit();
  QApplication::processEvents();
  w->directory()->fill();
  EXPECT_EQ(g->columnWidthPx(7), 99);
  EXPECT_EQ(g->columnPosition(1), 3);
  EXPECT_EQ(IniLine(config.ini(), "ColumnWidths"), widths);
  EXPECT_EQ(IniLine(config.ini(), "ColumnOrder"), order);
}

// The column menu switches a column off and on; the next fill shows the
// columns of the file system again.
TEST_F(GridEditTest, TheColumnMenuTogglesAColumnUntilTheNextFill) {
  auto w = opened();
  DirGrid* g = w->directory()->grid();
  QMenu* menu = w->findChild<QMenu*>("columnsMenu");
  ASSERT_NE(menu, nullptr);
  ASSERT_GE(menu->actions().size(), 18);
  EXPECT_EQ(menu->actions()[6]->text(), "Size");
  ASSERT_TRUE(g->columnVisible(7));
  menu->actions()[6]->trigger();
  EXPECT_FALSE(g->columnVisible(7));
  EXPECT_FALSE(menu->actions()[6]->isChecked());
  EXPECT_EQ(g->columnWidthPx(7), 60) << "a hidden column keeps its width";
  menu->actions()[6]->trigger();
  EXPECT_TRUE(g->columnVisible(7));
  menu->actions()[6]->trigger();
  w->directory()->fill();
  EXPECT_TRUE(g->columnVisible(7));
}

TEST_F(GridEditTest, AHeaderUnderThePointerShowsTheColumnsLongName) {
  auto w = opened();
  DirGrid* g = w->directory()->grid();
  emit g->headerHover(7);
  EXPECT_EQ(g->tipText(), "Size");
  emit g->headerHover(18);
  EXPECT_EQ(g->tipText(), "Granules or Sectors secuence");
}

// A Shift-click range over a hidden row leaves it out of what the commands
// act on.
TEST_F(GridEditTest, ARangeSelectionHoldsOnlyVisibleRows) {
  DecbImageBuilder b;
  b.addFile({"FIRST", "BIN", Bytes(10, 'a'), 2, false, {}});
  b.addFile({"GONE", "BIN", Bytes(10, 'b'), 2, false, {}});
  b.addFile({"LAST", "BIN", Bytes(10, 'c'), 2, false, {}});
  b.deleteEntry(1);
  WriteAll(files / "RANGE.DSK", b.image());
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("RANGE.DSK"));
  DirGrid* g = w->directory()->grid();
  ASSERT_EQ(g->rowCount(), 3);
  ASSERT_FALSE(g->rowVisible(2));
  auto centre = [g](int row) { return g->visualRect(g->model()->index(row - 1, 0)).center(); };
  QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, centre(1));
  QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(3));
  ASSERT_EQ(g->selectedCount(), 3) << "the range spans the hidden row";
  EXPECT_EQ(w->directory()->selectedRecords(), (std::vector<int>{0, 2}));
}

}  // namespace
}  // namespace brindle
