// The context-menu commands as the main window runs them: the menu's
// captions, the Delete key, drag and drop between the lists, and the image
// and grid afterwards.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/text.h"
#include "disk/file_system_table.h"
#include "platform/dir_grid.h"
#include "ui/disk_map_panel.h"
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

  ASSERT_TRUE(w->preparePopMenu(0));
  EXPECT_EQ(w->menuEntryCaption("PopMenu", 6), "Save  NEW.TXT To Virtual");
  EXPECT_TRUE(w->menuEntryEnabled("ConvMenu", 0));   // BASIC conversion
  EXPECT_TRUE(w->menuEntryEnabled("ConvMenu", 8));    // CCC <-> PAK
  EXPECT_FALSE(w->menuEntryEnabled("ConvMenu", 10));  // runs nothing
  w->PopMenu_Click(1);  // the text editor, started through the window's launcher
  EXPECT_EQ(launcher.Opened, std::vector<std::string>{(files / "NEW.TXT").string()});
  w->PopMenu_Click(6);
  EXPECT_TRUE(prompter.done());

  const int row = RowOf(*w, "NEW");
  ASSERT_GT(row, 0);
  EXPECT_EQ(RecordAt(*w, row).Data, "HELLO WORLD\r");
  EXPECT_TRUE(IsDirty(w->session()));
  EXPECT_EQ(w->directory()->grid()->backgroundColor(), QColor(255, 255, 0));
  EXPECT_TRUE(w->findChild<QPushButton*>("UndoBtn")->isEnabled());

  // The grid's menu names the record and copies to the PC.
  w->directory()->grid()->setCurrentRow(row);
  ASSERT_TRUE(w->preparePopMenu(100));
  EXPECT_EQ(w->menuEntryCaption("PopMenu", 6).substr(0, 9), "Save NEW.");
  EXPECT_NE(w->menuEntryCaption("PopMenu", 6).find(" To PC"), std::string::npos);
  EXPECT_TRUE(w->menuEntryEnabled("ConvMenu", 4));
  EXPECT_TRUE(w->menuEntryEnabled("ConvMenu", 5));   // "-> WAV"
  EXPECT_FALSE(w->menuEntryEnabled("ConvMenu", 6));  // "-> Audio" plays nothing yet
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
  EXPECT_FALSE(w->preparePopMenu(100));
  EXPECT_EQ(w->menuEntryBase("PopMenu", 6), "Save");
  EXPECT_EQ(w->menuEntryBase("PopMenu", 7), "Delete");
}

TEST_F(PrincipalCommandsTest, RowsDroppedOnThePcListAreCopiedToThePc) {
  WriteAll(files / "GAME.DSK", ImageWith({{"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}},
                                          {"GAME", "BIN", Bytes(700, 'y'), 2, false, {}}}));
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  w->directory()->grid()->setCurrentRow(RowOf(*w, "HELLO"));
  w->File1_DragDrop("ListDirec");
  EXPECT_TRUE(prompter.done());
  EXPECT_EQ(w->popupOrigin(), 100);
  EXPECT_EQ(ReadAll(files / "HELLO.BAS"), Bytes(300, 'x'));
  EXPECT_TRUE(Listed(*w, "HELLO.BAS"));
  EXPECT_FALSE(std::filesystem::exists(files / "GAME.BIN"));
  EXPECT_FALSE(IsDirty(w->session()));  // the image did not change
  EXPECT_EQ(w->menuEntryBase("PopMenu", 6), "Save");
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
  EXPECT_EQ(w->menuEntryBase("PopMenu", 7), "Delete");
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
  w->ListDirec_DragDrop("File1");
  EXPECT_TRUE(prompter.done());
  EXPECT_EQ(w->popupOrigin(), 0);
  ASSERT_GT(RowOf(*w, "A"), 0);
  EXPECT_EQ(RecordAt(*w, RowOf(*w, "A")).Data, "aaa");
  EXPECT_EQ(RecordAt(*w, RowOf(*w, "B")).Data, Bytes(10, 'b'));
  EXPECT_EQ(RowOf(*w, "C"), 0);

  w->ListDirec_DragDrop("Dir1");  // from anywhere else: nothing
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
  w->ListDirec_DragDrop("File1");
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

TEST_F(PrincipalCommandsTest, ABasicConversionInTheImageKeepsTheConvertedFile) {
  WriteAll(files / "DISK.DSK",
           ImageWith({{"HELLO", "BAS", "\r10 PRINT \"HI\"\r20 END\r", 0, true, {}}}));
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("DISK.DSK"));
  w->directory()->grid()->setCurrentRow(RowOf(*w, "HELLO"));
  ASSERT_TRUE(w->preparePopMenu(100));
  w->PopMenu_Click(24);  // 124: conversion with replacement
  EXPECT_TRUE(prompter.done());
  const int row = RowOf(*w, "HELLO");
  ASSERT_GT(row, 0);
  EXPECT_EQ(static_cast<unsigned char>(RecordAt(*w, row).Data[0]), 0xFF);  // tokenised
  EXPECT_TRUE(IsDirty(w->session()));
}

}  // namespace
}  // namespace brindle
