// The window's panels on their own, over a session and a control registry,
// without the window around them.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

#include "core/session.h"
#include "disk/analysis.h"
#include "platform/dir_grid.h"
#include "support/decb_builder.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "ui/control_registry.h"
#include "ui/directory_panel.h"
#include "ui/pc_browser_panel.h"

namespace brindle {
namespace {

class PanelsTest : public ::testing::Test {
 protected:
  PanelsTest() : session(prompter) {}
  test::ScriptedPrompter prompter;
  Session session;
  ControlRegistry registry;
};

// The directory fills from the session's records alone; its check box
// captions are built on the base texts the registry keeps for the loader.
TEST_F(PanelsTest, TheDirectoryFillsFromTheSessionAndShowsChanges) {
  test::DecbImageBuilder b;
  b.addFile({"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}});
  b.addFile({"OLD", "TXT", Bytes(100, 'z'), 3, true, {}});
  b.deleteEntry(1);
  session.Disk.DiskData = b.image();
  AnalyseImage(session);
  ASSERT_EQ(session.Disk.EntryCount, 2);

  DirectoryPanel panel(session, registry);
  QSignalSpy filled(&panel, &DirectoryPanel::filled);
  registry.setCaption("VerBorrados", "Show # deleted");
  panel.fill();
  EXPECT_EQ(filled.count(), 1);
  EXPECT_EQ(panel.grid()->rowCount(), 2);
  EXPECT_FALSE(panel.totalsLines()[0].empty());
  EXPECT_EQ(registry.caption("VerBorrados"), "Show 1 deleted");
  EXPECT_EQ(registry.baseText("VerBorrados"), "Show # deleted");
  EXPECT_TRUE(panel.findChild<QCheckBox*>("VerBorrados")->isEnabled());
  EXPECT_EQ(session.CurrentEntryIndex, 2);  // past the table

  // A fill again sets every row and cell before the view sees them: one
  // reset of the model, no row inserted or cell changed one at a time.
  QAbstractItemModel* model = panel.grid()->model();
  QSignalSpy resets(model, &QAbstractItemModel::modelReset);
  QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
  QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
  panel.fill();
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(inserts.count(), 0);
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(panel.grid()->rowCount(), 2);

  auto* undo = panel.findChild<QPushButton*>("UndoBtn");
  panel.showDirty(true);
  EXPECT_TRUE(undo->isEnabled());
  panel.showDirty(false);
  EXPECT_FALSE(undo->isEnabled());
}

// Choosing a file says so once with its path; showing the open image's file
// again chooses nothing (the window would open it again).
TEST_F(PanelsTest, ThePcBrowserChoosesFilesAndShowsTheOpenOneWithoutChoosingIt) {
  test::TempDir dir;
  test::WriteAll(dir / "A.DSK", "x");
  test::WriteAll(dir / "B.DSK", "x");
  const QString folder = QString::fromStdString(dir.path().string());

  PcBrowserPanel panel(session, registry);
  QSignalSpy chosen(&panel, &PcBrowserPanel::fileChosen);
  ASSERT_TRUE(panel.showFolder(folder));
  EXPECT_EQ(chosen.count(), 0);
  ASSERT_TRUE(panel.selectFile("B.DSK"));
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen[0][0].toString(), folder + "/B.DSK");
  EXPECT_EQ(chosen[0][1].toString(), "B.DSK");

  panel.showChosenFile(folder + "/A.DSK");
  EXPECT_EQ(chosen.count(), 1);
  EXPECT_EQ(panel.chosenName(), "A.DSK");
  EXPECT_EQ(panel.selectedNames(), std::vector<std::string>{"A.DSK"});
  // The loader's choice of a pattern runs the pattern's handler.
  registry.selectListEntry("DirPattern", 3);  // BASIC and other files
  EXPECT_EQ(panel.findChild<QListWidget*>("File1")->count(), 0);
}

}  // namespace
}  // namespace brindle
