// The allocation-bitmap editor dialog over an open DragonDOS image.
#include "ui/fat_editor.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include "core/disk_record.h"
#include "core/session.h"
#include "disk/blank_image.h"
#include "disk/extents.h"
#include "disk/put_file.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

// Each test starts from a freshly built, blank 40-track DragonDOS image written to a temporary
// folder and opened into the session s, with prompter answering any question the session asks.
class FatEditorTest : public ::testing::Test {
 protected:
  FatEditorTest() : s(prompter) {
    NewDiskChoices c;
    c.FileSystem = kDragonDos;
    c.Tracks = 40;
    const BlankImage blank = BuildBlankImage(c);
    path = dir / "dragon.dsk";
    test::WriteAll(path, blank.Image);
    EXPECT_TRUE(OpenImageFile(s, path));
    EXPECT_EQ(s.Disk.FileSystemType, kDragonDos);
  }
  // Buttons are looked up by object name, so the names used here must match the ones the dialog
  // gives its buttons.
  void click(FatEditor& e, const char* name) {
    e.findChild<QPushButton*>(name)->click();
  }
  test::TempDir dir;
  std::filesystem::path path;
  test::ScriptedPrompter prompter;
  // Members are built in the order they are declared, and s is built from prompter in the
  // constructor's initialiser, so prompter must stay declared above s.
  Session s;
};

TEST_F(FatEditorTest, TypingThenOkStoresTheBitAndTheSaveWritesIt) {
  const Bytes before = s.Disk.AllocMap;
  ASSERT_EQ(static_cast<std::uint8_t>(before[0]) & 1, 1);  // sector 0 free
  FatEditor e(s, nullptr);
  QPlainTextEdit* t = e.text();
  ASSERT_EQ(t->document()->blockCount(), 5);
  EXPECT_EQ(t->textCursor().blockNumber(), 2);
  QTest::keyClick(t, Qt::Key_0);
  QTest::keyClick(t, Qt::Key_A);  // swallowed
  EXPECT_EQ(t->document()->findBlockByNumber(2).text().left(2), "01");
  EXPECT_EQ(t->document()->findBlockByNumber(4).text().left(2), "| ");
  EXPECT_EQ(t->textCursor().positionInBlock(), 1);
  // A caret moved to another line lands in the same column of ORIGINAL.
  QTextCursor c(t->document()->findBlockByNumber(0));
  c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 5);
  t->setTextCursor(c);
  EXPECT_EQ(t->textCursor().blockNumber(), 2);
  EXPECT_EQ(t->textCursor().positionInBlock(), 5);
  click(e, "cmdOK");
  // OK clears bit 0 of byte 0 and leaves every other byte of the map as it was.
  EXPECT_EQ(static_cast<std::uint8_t>(s.Disk.AllocMap[0]) & 1, 0);
  EXPECT_EQ(s.Disk.AllocMap.substr(1), before.substr(1));
  EXPECT_TRUE(IsDirty(s));

  const auto out = dir / "saved.dsk";
  // The reopened session gets its own scripted prompter, so its question is checked apart from the
  // fixture's.
  ASSERT_TRUE(SaveImageTo(s, out, CommitBeforeSaving));
  test::ScriptedPrompter again;
  again.expectYesNo("EDIT?", false);  // the bitmap now says sector 0 is used
  Session reopened(again);
  ASSERT_TRUE(OpenImageFile(reopened, out));
  EXPECT_EQ(reopened.Disk.AllocMap, s.Disk.AllocMap);
  EXPECT_TRUE(again.done());
}

// Typing "1" over a sector of a live file and pressing OK asks first; No
// goes back to the editor with nothing stored, Yes stores the bitmap.
TEST_F(FatEditorTest, OkAsksBeforeItFreesASectorOfALiveFile) {
  const Bytes data(300, 'g');
  ASSERT_EQ(PutFileIntoImage(s, "game.bin", false, data), PutResult::Stored);
  // Taking the computed map from the map after the put means the only sector that differs is the
  // one typed below.
  s.Disk.ComputedAllocMap = s.Disk.AllocMap;
  const Bytes before = s.Disk.AllocMap;
  const int lsn = static_cast<int>(DragonChainExtents(s.DirEntries[0].Chain).at(0).FirstLsn);
  FatEditor e(s, nullptr);
  QTextCursor c(e.text()->document()->findBlockByNumber(2));
  c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, lsn);
  e.text()->setTextCursor(c);
  QTest::keyClick(e.text(), Qt::Key_1);
  prompter.expectYesNoDefaultNo("GAME.BIN", false);
  click(e, "cmdOK");
  // The dialog has not closed, so result() still holds its starting value.
  EXPECT_EQ(e.result(), QDialog::Rejected);  // not closed: back to the editor
  EXPECT_EQ(s.Disk.AllocMap, before);
  EXPECT_EQ(e.text()->document()->findBlockByNumber(2).text().at(lsn), QChar('1'));
  prompter.expectYesNoDefaultNo("GAME.BIN", true);
  click(e, "cmdOK");
  EXPECT_EQ(e.result(), QDialog::Accepted);
  EXPECT_NE(s.Disk.AllocMap, before);
  EXPECT_TRUE(prompter.done());
}

TEST_F(FatEditorTest, CopyThenOkAndCancel) {
  // Clearing byte 3 makes the stored map differ from the computed one, which gives Copy something
  // to replace.
  s.Disk.AllocMap[3] = '\0';
  const Bytes edited = s.Disk.AllocMap;
  {
    FatEditor e(s, nullptr);
    click(e, "cmdCopiar");
    click(e, "cmdCancel");
  }
  EXPECT_EQ(s.Disk.AllocMap, edited);
  FatEditor e(s, nullptr);
  click(e, "cmdCopiar");
  EXPECT_EQ(e.text()->document()->findBlockByNumber(4).text().trimmed(), "");
  click(e, "cmdOK");
  EXPECT_EQ(s.Disk.AllocMap, s.Disk.ComputedAllocMap);
}

TEST_F(FatEditorTest, AnotherFileSystemOpensItEmpty) {
  const Bytes kept = s.Disk.AllocMap;
  // The editor is given a file system it does not handle while the maps still hold DragonDOS data.
  s.Disk.FileSystemType = kFlex;  // the maps keep the DragonDOS image's values
  FatEditor e(s, nullptr);
  EXPECT_TRUE(e.text()->toPlainText().isEmpty());
  QTest::keyClick(e.text(), Qt::Key_1);
  click(e, "cmdOK");
  EXPECT_EQ(s.Disk.AllocMap, kept);
}

}  // namespace
}  // namespace brindle
