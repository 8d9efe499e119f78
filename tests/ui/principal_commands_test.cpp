// The context-menu commands as the main window runs them: the menu's
// captions, the Delete key, drag and drop between the lists, and the image
// and grid afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <functional>
#include <QPushButton>
#include <QTest>

#include "commands/command_runner.h"
#include "convert/cas/cas_container.h"
#include "core/text.h"
#include "core/version.h"
#include "disk/dragondos/dragon_image.h"
#include "disk/file_system_table.h"
#include "platform/dir_grid.h"
#include "platform/qt_prompter.h"
#include "settings/default_settings.h"
#include "ui/disk_map_panel.h"
#include "ui/window_menus.h"
#include "view/disk_map.h"
#include "ui/principal_fixture.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

using test::DecbImageBuilder;
using test::ReadAll;
using test::WriteAll;

class PrincipalCommandsTest : public test::WindowTest {
 protected:
  static Bytes ImageWith(const std::vector<test::DecbFile>& files) {
    DecbImageBuilder b;
    for (const test::DecbFile& f : files) b.addFile(f);
    return b.image();
  }

  // The grid row of the live record called name (0 when there is none).
  static int RowOf(Principal& w, const std::string& name) {
    for (int r = 1; r <= w.directory()->grid()->rowCount(); ++r) {
      const DirEntry* e = w.session().entry(static_cast<int>(w.directory()->grid()->rowData(r)));
      if (e && !e->deleted() && TrimRight(e->Name) == name) return r;
    }
    return 0;
  }
  static const DirEntry& RecordAt(Principal& w, int row) {
    return *w.session().entry(static_cast<int>(w.directory()->grid()->rowData(row)));
  }
  static QListWidget* FileList(Principal& w) { return w.findChild<QListWidget*>("File1"); }
  static bool Listed(Principal& w, const QString& name) {
    return !FileList(w)->findItems(name, Qt::MatchExactly).isEmpty();
  }
};

TEST_F(PrincipalCommandsTest, APcFileGoesIntoTheImageByTheMenuAndTheDeleteKeyRemovesIt) {
  WriteAll(files / "GAME.DSK", ImageWith({{"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}}}));
  WriteAll(files / "NEW.TXT", "HELLO WORLD\r");
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  ASSERT_TRUE(w->pcBrowser()->selectFile("NEW.TXT"));  // a PC file is previewed; the image stays open

  ASSERT_TRUE(w->contextMenu().prepare(0));
  EXPECT_EQ(w->controls().menus().entryCaption("PopMenu", 6), "Save  NEW.TXT To Virtual");
  EXPECT_TRUE(w->controls().menus().entryEnabled("ConvMenu", 0));   // BASIC conversion
  EXPECT_TRUE(w->controls().menus().entryEnabled("ConvMenu", 8));    // CCC <-> PAK
  EXPECT_FALSE(w->controls().menus().entryEnabled("ConvMenu", 10));  // runs nothing
  // The text editor, started through the window's launcher.
  w->contextMenu().run(ContextEntry::Edit);
  EXPECT_EQ(launcher.Opened, std::vector<std::string>{(files / "NEW.TXT").string()});
  w->contextMenu().run(ContextEntry::Copy);
  EXPECT_TRUE(prompter.done());

  const int row = RowOf(*w, "NEW");
  ASSERT_GT(row, 0);
  EXPECT_EQ(RecordAt(*w, row).Data, "HELLO WORLD\r");
  EXPECT_TRUE(IsDirty(w->session()));
  EXPECT_EQ(w->directory()->grid()->backgroundColor(), QColor(255, 255, 0));
  EXPECT_TRUE(w->findChild<QPushButton*>("UndoBtn")->isEnabled());

  // The grid's menu names the record and copies to the PC.
  w->directory()->grid()->setCurrentRow(row);
  ASSERT_TRUE(w->contextMenu().prepare(100));
  EXPECT_EQ(w->controls().menus().entryCaption("PopMenu", 6).substr(0, 9), "Save NEW.");
  EXPECT_NE(w->controls().menus().entryCaption("PopMenu", 6).find(" To PC"), std::string::npos);
  EXPECT_TRUE(w->controls().menus().entryEnabled("ConvMenu", 4));
  EXPECT_TRUE(w->controls().menus().entryEnabled("ConvMenu", 5));   // "-> WAV"
  EXPECT_FALSE(w->controls().menus().entryEnabled("ConvMenu", 6));  // "-> Audio" plays nothing yet
  const int record = static_cast<int>(w->directory()->grid()->rowData(row));

  prompter.expectOkCancel("Are you sure you want to delete the file", true);
  QTest::keyClick(w->directory()->grid(), Qt::Key_Delete);
  EXPECT_TRUE(prompter.done());
  EXPECT_EQ(RowOf(*w, "NEW"), 0);
  EXPECT_TRUE(w->session().DirEntries[static_cast<std::size_t>(record)].deleted());
  EXPECT_GT(RowOf(*w, "HELLO"), 0);
  EXPECT_TRUE(IsDirty(w->session()));

  // Only a deleted record selected: no menu. The base texts never changed.
  w->directory()->grid()->setCurrentRow(row);
  EXPECT_FALSE(w->contextMenu().prepare(100));
  EXPECT_EQ(w->controls().menus().entryBase("PopMenu", 6), "Save");
  EXPECT_EQ(w->controls().menus().entryBase("PopMenu", 7), "Delete");
}

TEST_F(PrincipalCommandsTest, RowsDroppedOnThePcListAreCopiedToThePc) {
  WriteAll(files / "GAME.DSK", ImageWith({{"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}},
                                          {"GAME", "BIN", Bytes(700, 'y'), 2, false, {}}}));
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  w->directory()->grid()->setCurrentRow(RowOf(*w, "HELLO"));
  w->contextMenu().droppedOnPcList("ListDirec");
  EXPECT_TRUE(prompter.done());
  EXPECT_EQ(w->contextMenu().origin(), 100);
  EXPECT_EQ(ReadAll(files / "HELLO.BAS"), Bytes(300, 'x'));
  EXPECT_TRUE(Listed(*w, "HELLO.BAS"));
  EXPECT_FALSE(std::filesystem::exists(files / "GAME.BIN"));
  EXPECT_FALSE(IsDirty(w->session()));  // the image did not change
  EXPECT_EQ(w->controls().menus().entryBase("PopMenu", 6), "Save");
}

TEST_F(PrincipalCommandsTest, TheDeleteKeyOfThePcListDeletesItsSelectedFiles) {
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) WriteAll(files / name, "x");
  auto w = started();
  QListWidget* list = FileList(*w);
  list->clearSelection();
  for (const char* name : {"A.TXT", "C.TXT"})
    list->findItems(name, Qt::MatchExactly).front()->setSelected(true);
  prompter.expectOkCancel("Are you sure you want to delete this files: 2", true);
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_TRUE(prompter.done());
  EXPECT_FALSE(std::filesystem::exists(files / "A.TXT"));
  EXPECT_TRUE(std::filesystem::exists(files / "B.TXT"));
  EXPECT_FALSE(std::filesystem::exists(files / "C.TXT"));
  EXPECT_EQ(list->count(), 1);
  EXPECT_EQ(w->controls().menus().entryBase("PopMenu", 7), "Delete");
}

TEST_F(PrincipalCommandsTest, ACancelEndsARunOverThreeDroppedFiles) {
  WriteAll(files / "DISK.DSK", ImageWith({{"B", "TXT", Bytes(10, 'b'), 3, true, {}}}));
  WriteAll(files / "A.TXT", "aaa");
  WriteAll(files / "B.TXT", "bbb");
  WriteAll(files / "C.TXT", "ccc");
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("DISK.DSK"));
  QListWidget* list = FileList(*w);
  list->clearSelection();
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT"})
    list->findItems(name, Qt::MatchExactly).front()->setSelected(true);

  // B is already in the image: its rename question is cancelled.
  prompter.expectInputCancel("B.TXT");
  w->contextMenu().droppedOnGrid("File1");
  EXPECT_TRUE(prompter.done());
  EXPECT_EQ(w->contextMenu().origin(), 0);
  ASSERT_GT(RowOf(*w, "A"), 0);
  EXPECT_EQ(RecordAt(*w, RowOf(*w, "A")).Data, "aaa");
  EXPECT_EQ(RecordAt(*w, RowOf(*w, "B")).Data, Bytes(10, 'b'));
  EXPECT_EQ(RowOf(*w, "C"), 0);

  w->contextMenu().droppedOnGrid("Dir1");  // from anywhere else: nothing
  EXPECT_EQ(RowOf(*w, "C"), 0);
}

// A file dropped into the grid shows on the map at once: its sectors are a
// file's, no longer free; a deleted file's are free again.
TEST_F(PrincipalCommandsTest, TheMapShowsAFileDroppedIntoTheGridAndOneDeleted) {
  WriteAll(files / "DISK.DSK", ImageWith({{"OLD", "TXT", Bytes(10, 'o'), 3, true, {}}}));
  WriteAll(files / "NEW.TXT", Bytes(700, 'n'));
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("DISK.DSK"));
  // The colour of the map's cell of a sector (18 sectors a track).
  auto cell = [&w](std::int64_t lsn) {
    const std::int64_t track = lsn / 18, sector = lsn % 18 + 1;
    return w->diskMap()->canvas().pixel(static_cast<int>((track % 10) * 19 + sector),
                                        static_cast<int>((track / 10) * 12 + 6));
  };
  ASSERT_TRUE(w->pcBrowser()->selectFile("NEW.TXT"));
  w->contextMenu().droppedOnGrid("File1");
  EXPECT_TRUE(prompter.done());
  const int record = static_cast<int>(w->directory()->grid()->rowData(RowOf(*w, "NEW")));
  const Extents where = RecordExtents(w->session(), record);
  ASSERT_FALSE(where.empty());
  // Its second sector: the first may carry the sector view's mark.
  const std::int64_t second = where.front().FirstLsn + 1;
  const Rgb used = cell(second);
  EXPECT_TRUE(used == kMapFile || used == kMapSelectedFile);

  w->directory()->grid()->setCurrentRow(RowOf(*w, "NEW"));
  prompter.expectOkCancel("NEW.TXT", true);
  QTest::keyClick(w->directory()->grid(), Qt::Key_Delete);
  EXPECT_TRUE(prompter.done());
  EXPECT_EQ(cell(second), kMapFree);
}

// On a DragonDOS disk whose file runs on into a continuation entry, a drop
// and a save leave every file's sectors painted once: nothing shows as
// overlapping, as a fresh open of the saved file shows it.
TEST_F(PrincipalCommandsTest, ADropAndASaveOnADragonDiskPaintNoSectorTwice) {
  test::DragonImage image(40);
  image.mainEntry(0, std::string("LONG\0\0\0\0BIN", 11), {{1, 1}, {3, 1}, {5, 1}, {7, 1}}, 1, 0x20);
  image.continuation(1, {{9, 1}, {11, 1}}, 100);
  image.syncBackup();
  WriteAll(files / "DRAGON.DSK", image.bytes());
  WriteAll(files / "NEW.BIN", Bytes(700, 'n'));
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("DRAGON.DSK"));
  auto overlaps = [&w] {
    const PixelCanvas& map = w->diskMap()->canvas();
    int n = 0;
    for (int y = 0; y < map.height(); ++y)
      for (int x = 0; x < map.width(); ++x) n += map.pixel(x, y) == kMapOverlap ? 1 : 0;
    return n;
  };
  ASSERT_EQ(overlaps(), 0);
  ASSERT_TRUE(w->pcBrowser()->selectFile("NEW.BIN"));
  w->contextMenu().droppedOnGrid("File1");
  EXPECT_TRUE(prompter.done());
  EXPECT_EQ(overlaps(), 0);
  w->findChild<QPushButton*>("SaveBtn")->click();
  EXPECT_FALSE(IsDirty(w->session()));
  EXPECT_EQ(overlaps(), 0);
}

// Opens a list's context menu by doing `ask` and answers it: the entry
// whose caption begins with `choose` is chosen, or none when it is empty.
// Returns the first caption the menu showed ("" when no menu opened).
std::string AnswerMenu(const std::function<void()>& ask, const std::string& choose) {
  std::vector<std::string> shown;
  QObject answering;  // no answer is left behind for a menu that never opened
  QTimer::singleShot(0, &answering, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      shown.push_back(FromQString(a->text()));
      if (!choose.empty() && !chosen && shown.back().rfind(choose, 0) == 0) chosen = a;
    }
    menu->close();
    if (chosen) chosen->trigger();
  });
  ask();
  QApplication::processEvents();
  return shown.empty() ? std::string() : shown.front();
}

std::vector<std::string> SelectedNames(Principal& w) { return w.pcBrowser()->selectedNames(); }

// A right click on a file outside the selection chooses that file first,
// so that the menu and its commands act on it; on a selected file the
// selection stays. The Menu key (the toolkit's context-menu event) and
// Shift+F10 open the menu of the current file.
TEST_F(PrincipalCommandsTest, ThePcListsMenuActsOnTheFileUnderThePointer) {
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT"}) WriteAll(files / name, name);
  auto w = started();
  QListWidget* list = FileList(*w);
  auto at = [list](const char* name) {
    return list->visualItemRect(list->findItems(name, Qt::MatchExactly).front()).center();
  };
  auto rightClick = [&](const char* name) {
    return [list, p = at(name)] {
      QTest::mousePress(list->viewport(), Qt::RightButton, Qt::NoModifier, p);
    };
  };
  ASSERT_TRUE(w->pcBrowser()->selectFile("A.TXT"));

  // C is pointed at: Delete deletes C, not A.
  prompter.expectOkCancel("C.TXT", true);
  EXPECT_EQ(AnswerMenu(rightClick("C.TXT"), "Delete"), "View  C.TXT");
  EXPECT_TRUE(prompter.done());
  ASSERT_TRUE(std::filesystem::exists(files / "A.TXT"));
  EXPECT_FALSE(std::filesystem::exists(files / "C.TXT"));

  // Two selected files: a right click on one of them keeps both.
  list->clearSelection();
  for (const char* name : {"A.TXT", "B.TXT"})
    list->findItems(name, Qt::MatchExactly).front()->setSelected(true);
  EXPECT_EQ(AnswerMenu(rightClick("B.TXT"), ""), "View  2 Files");
  EXPECT_EQ(SelectedNames(*w), (std::vector<std::string>{"A.TXT", "B.TXT"}));

  // The keyboard: the current file, chosen when it is outside the selection.
  list->setCurrentItem(list->findItems("D.TXT", Qt::MatchExactly).front(),
                       QItemSelectionModel::NoUpdate);
  QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
  EXPECT_EQ(AnswerMenu([&] { QApplication::sendEvent(list, &menuKey); }, ""),
            "View  D.TXT");
  EXPECT_EQ(SelectedNames(*w), std::vector<std::string>{"D.TXT"});
  EXPECT_EQ(AnswerMenu([&] { QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier); }, ""),
            "View  D.TXT");
  EXPECT_EQ(w->contextMenu().origin(), 0);
}

// The same in the grid: the row under the pointer, or the current row from
// the keyboard.
TEST_F(PrincipalCommandsTest, TheGridsMenuActsOnTheRowUnderThePointer) {
  WriteAll(files / "GAME.DSK", ImageWith({{"ONE", "BIN", Bytes(300, '1'), 2, false, {}},
                                          {"TWO", "BIN", Bytes(300, '2'), 2, false, {}},
                                          {"THREE", "BIN", Bytes(300, '3'), 2, false, {}}}));
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  DirGrid* g = w->directory()->grid();
  auto rightClick = [g](int row) {
    return [g, p = g->visualRect(g->model()->index(row - 1, 0)).center()] {
      QTest::mousePress(g->viewport(), Qt::RightButton, Qt::NoModifier, p);
    };
  };
  const int one = RowOf(*w, "ONE"), two = RowOf(*w, "TWO"), three = RowOf(*w, "THREE");
  g->setCurrentRow(one);

  prompter.expectOkCancel("TWO.BIN", true);
  EXPECT_EQ(AnswerMenu(rightClick(two), "Delete"), "View TWO.BIN");
  EXPECT_TRUE(prompter.done());
  EXPECT_EQ(RowOf(*w, "TWO"), 0);
  EXPECT_GT(RowOf(*w, "ONE"), 0);

  g->selectAll();
  EXPECT_EQ(AnswerMenu(rightClick(three), ""), "View  2 Files");
  EXPECT_EQ(w->directory()->selectedRecords().size(), 2u);

  g->selectionModel()->setCurrentIndex(g->model()->index(one - 1, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  g->selectionModel()->setCurrentIndex(g->model()->index(three - 1, 0), QItemSelectionModel::NoUpdate);
  QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
  EXPECT_EQ(AnswerMenu([&] { QApplication::sendEvent(g, &menuKey); }, ""),
            "View THREE.BIN");
  EXPECT_EQ(w->directory()->selectedRecords(),
            std::vector<int>{static_cast<int>(g->rowData(three))});
  EXPECT_EQ(AnswerMenu([&] { QTest::keyClick(g, Qt::Key_F10, Qt::ShiftModifier); }, ""),
            "View THREE.BIN");
  EXPECT_EQ(w->contextMenu().origin(), 100);
}

TEST_F(PrincipalCommandsTest, ABasicConversionInTheImageKeepsTheConvertedFile) {
  WriteAll(files / "DISK.DSK",
           ImageWith({{"HELLO", "BAS", "\r10 PRINT \"HI\"\r20 END\r", 0, true, {}}}));
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("DISK.DSK"));
  w->directory()->grid()->setCurrentRow(RowOf(*w, "HELLO"));
  ASSERT_TRUE(w->contextMenu().prepare(100));
  w->contextMenu().runner().run(kGridOrigin, 24);  // 124: conversion with replacement
  EXPECT_TRUE(prompter.done());
  const int row = RowOf(*w, "HELLO");
  ASSERT_GT(row, 0);
  EXPECT_EQ(static_cast<unsigned char>(RecordAt(*w, row).Data[0]), 0xFF);  // tokenised
  EXPECT_TRUE(IsDirty(w->session()));
  // The converted file stays chosen, and the preview shows its new bytes.
  EXPECT_EQ(w->directory()->grid()->currentRow(), row);
  EXPECT_EQ(w->session().CurrentFileData, RecordAt(*w, row).Data);
}

// Entries that a language section adds to the context menu beyond the
// commands run nothing: they are disabled, as the conversion entries that
// run nothing from the list are.
TEST_F(PrincipalCommandsTest, ContextEntriesBeyondTheCommandsAreDisabled) {
  std::string settings = DefaultSettingsText(kVersionText);
  const std::string popMenu = "PopMenu=View,Edit,Edit HEX,Paint,-,Convert,Save,Delete";
  settings.replace(settings.find(popMenu), popMenu.size(), popMenu + ",Print,Rename");
  std::filesystem::create_directories(config.ini().parent_path());
  WriteAll(config.ini(), settings);
  WriteAll(files / "A.TXT", "a");
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("A.TXT"));
  WindowMenus& menus = w->controls().menus();
  ASSERT_EQ(menus.entryCount("PopMenu"), 10);
  for (int origin : {kPcListOrigin, kGridOrigin}) {
    if (origin == kGridOrigin) {
      WriteAll(files / "DISK.DSK", ImageWith({{"ONE", "BIN", Bytes(300, '1'), 2, false, {}}}));
      w->pcBrowser()->refreshFiles();
      ASSERT_TRUE(w->pcBrowser()->selectFile("DISK.DSK"));
      w->directory()->grid()->setCurrentRow(RowOf(*w, "ONE"));
    }
    ASSERT_TRUE(w->contextMenu().prepare(origin));
    for (int i = 0; i < menus.entryCount("PopMenu"); ++i) {
      if (menus.entryCaption("PopMenu", i) != "-")
        EXPECT_EQ(menus.entryEnabled("PopMenu", i), i < kPopMenuEntries) << origin << " " << i;
    }
  }
}

// "-> CAS" on a file that is a CAS image already says which entries take
// one, as the menu names them in the language of the moment, from either
// list; nothing is written or changed.
TEST_F(PrincipalCommandsTest, ToCasOnATapeSaysWhatToUseInstead) {
  const Bytes tape = EncodeCas("\r10 END\r", "GAME").Cas;
  WriteAll(files / "GAME.CAS", tape);
  const Bytes image = ImageWith({{"TAPE", "CAS", tape, 2, false, {}}});
  WriteAll(files / "DISK.DSK", image);
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("DISK.DSK"));
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.CAS"));
  prompter.expectOk(
      "GAME.CAS is already a CAS image. To take its files off the tape, or to make its audio, "
      "use one of these conversions:\r\n-> .BAS.DAT.BIN.TXT\r\n-> WAV");
  ASSERT_TRUE(w->contextMenu().prepare(kPcListOrigin));
  w->contextMenu().runConversion(ConversionEntry::ToCas);
  EXPECT_TRUE(prompter.done());

  w->chooseLanguage(1);
  w->directory()->grid()->setCurrentRow(RowOf(*w, "TAPE"));
  prompter.expectOk(
      "TAPE.CAS ya es una imagen CAS. Para sacar sus archivos de la cinta, o para hacer su "
      "audio, use una de estas conversiones:\r\n-> ORIGINAL\r\n-> WAV");
  ASSERT_TRUE(w->contextMenu().prepare(kGridOrigin));
  w->contextMenu().runConversion(ConversionEntry::ToCas);
  EXPECT_TRUE(prompter.done());

  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.path()),
                          std::filesystem::directory_iterator()),
            2);
  EXPECT_EQ(ReadAll(files / "GAME.CAS"), tape);
  EXPECT_FALSE(IsDirty(w->session()));
  EXPECT_EQ(RecordAt(*w, RowOf(*w, "TAPE")).Data, tape);
}

}  // namespace
}  // namespace brindle
