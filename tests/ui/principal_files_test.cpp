// The File menu and the Save and Undo buttons of the main window: saving
// after a change, a save that fails, reverting, leaving with unsaved changes,
// and new, opened and saved-as images coming up in the grid.
#include <gtest/gtest.h>

#include <chrono>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/text.h"
#include "disk/writer_messages.h"
#include "platform/dir_grid.h"
#include "platform/qt_prompter.h"
#include "support/fifo_guard.h"
#include "support/os9_builder.h"
#include "ui/principal_fixture.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using test::DecbImageBuilder;
using test::ReadAll;
using test::WriteAll;

class PrincipalFilesTest : public test::WindowTest {
 protected:
  static Bytes SampleImage() {
    DecbImageBuilder b;
    b.addFile({"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}});
    return b.image();
  }

  // Opens the image at path and copies NEW.TXT of the shown folder into it.
  void openAndPut(Principal& w, const fs::path& image) {
    ASSERT_TRUE(w.pcBrowser()->showFolder(QString::fromStdString(image.parent_path().string())));
    ASSERT_TRUE(w.pcBrowser()->selectFile(QString::fromStdString(image.filename().string())));
    WriteAll(image.parent_path() / "NEW.TXT", "new file\r");
    ASSERT_TRUE(w.pcBrowser()->showFolder(QString::fromStdString(image.parent_path().string())));
    ASSERT_TRUE(w.pcBrowser()->selectFile("NEW.TXT"));
    ASSERT_TRUE(w.contextMenu().prepare(0));
    w.contextMenu().run(ContextEntry::Copy);
    ASSERT_TRUE(Shows(w, "NEW"));
    ASSERT_TRUE(IsDirty(w.session()));
  }

  static bool Shows(Principal& w, const std::string& name) {
    for (int r = 1; r <= w.directory()->grid()->rowCount(); ++r) {
      const DirEntry* e = w.session().entry(static_cast<int>(w.directory()->grid()->rowData(r)));
      if (e && !e->deleted() && TrimRight(e->Name) == name) return true;
    }
    return false;
  }
  // Makes the row of the record named name current.
  static bool selectRow(Principal& w, const std::string& name) {
    for (int r = 1; r <= w.directory()->grid()->rowCount(); ++r) {
      const DirEntry* e = w.session().entry(static_cast<int>(w.directory()->grid()->rowData(r)));
      if (e && e->Name == name) {
        w.directory()->grid()->setCurrentRow(r);
        return true;
      }
    }
    return false;
  }
  static QPushButton* Button(Principal& w, const char* name) {
    return w.findChild<QPushButton*>(name);
  }
  static std::string Text(Principal& w, const char* label) {
    return w.findChild<QLabel*>(label)->text().toStdString();
  }
};

TEST_F(PrincipalFilesTest, SaveAfterAPutWritesTheImageAndItReopensWithTheFile) {
  WriteAll(files / "GAME.DSK", SampleImage());
  auto w = started();
  openAndPut(*w, files / "GAME.DSK");
  EXPECT_TRUE(Button(*w, "UndoBtn")->isEnabled());
  EXPECT_TRUE(w->controls().menus().entryEnabled("FilesMenu", 5));

  Button(*w, "SaveBtn")->click();
  EXPECT_TRUE(prompter.done());
  const Session& s = w->session();
  EXPECT_FALSE(IsDirty(s));
  EXPECT_FALSE(s.Disk.RecordsChanged);
  EXPECT_FALSE(Button(*w, "UndoBtn")->isEnabled());
  EXPECT_FALSE(w->controls().menus().entryEnabled("FilesMenu", 5));
  EXPECT_EQ(ReadAll(files / "GAME.DSK"), s.Disk.ImageHeader + s.Disk.DiskData);

  // Opened afresh, in another window, the file is there.
  Principal again(prompter);
  ASSERT_TRUE(again.start());
  ASSERT_TRUE(again.pcBrowser()->showFolder(folder()));
  ASSERT_TRUE(again.pcBrowser()->selectFile("GAME.DSK"));
  EXPECT_TRUE(Shows(again, "NEW"));
  EXPECT_TRUE(Shows(again, "HELLO"));
}

// Another program put a file into the image after it was opened: the Save
// button and File > Save ask before writing over it, and No keeps both its
// file and the unsaved changes.
TEST_F(PrincipalFilesTest, SaveAsksBeforeWritingOverWhatAnotherProgramWrote) {
  WriteAll(files / "GAME.DSK", SampleImage());
  auto w = started();
  openAndPut(*w, files / "GAME.DSK");
  DecbImageBuilder theirs;
  theirs.addFile({"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}});
  theirs.addFile({"IMGTOOL", "BIN", Bytes(10, 'i'), 2, false, {}});
  WriteAll(files / "GAME.DSK", theirs.image());
  fs::last_write_time(files / "GAME.DSK",
                      fs::last_write_time(files / "GAME.DSK") + std::chrono::seconds(5));

  prompter.expectYesNoDefaultNo("Another program has changed the file", false);
  Button(*w, "SaveBtn")->click();
  EXPECT_EQ(ReadAll(files / "GAME.DSK"), theirs.image());
  EXPECT_TRUE(IsDirty(w->session()));
  EXPECT_TRUE(Button(*w, "UndoBtn")->isEnabled());

  prompter.expectYesNoDefaultNo("Another program has changed the file", true);
  w->fileMenu().save();  // File > Save
  EXPECT_FALSE(IsDirty(w->session()));
  EXPECT_EQ(ReadAll(files / "GAME.DSK"), w->session().Disk.DiskData);
  EXPECT_TRUE(prompter.done());
}

// On OS-9 a delete changes only the records; the save writes them into the
// image.
TEST_F(PrincipalFilesTest, ARecordOnlyDeleteIsUnsavedUntilTheSaveCommitsIt) {
  test::Os9ImageBuilder b(630);
  b.addFile(test::Os9ImageBuilder::kRoot, "startup", Bytes(40, 's'));
  b.addFile(test::Os9ImageBuilder::kRoot, "keep", Bytes(40, 'k'));
  WriteAll(files / "SYS.OS9", b.build());
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("SYS.OS9"));
  int row = 0;
  for (int r = 1; r <= w->directory()->grid()->rowCount(); ++r) {
    const DirEntry* e = w->session().entry(static_cast<int>(w->directory()->grid()->rowData(r)));
    if (e && e->Name == "startup") row = r;
  }
  ASSERT_GT(row, 0);
  w->directory()->grid()->setCurrentRow(row);
  prompter.expectOkCancel("Are you sure you want to delete the file", true);
  w->contextMenu().gridKeyReleased(Qt::Key_Delete);
  EXPECT_FALSE(Shows(*w, "startup"));
  EXPECT_TRUE(IsDirty(w->session()));
  EXPECT_TRUE(Button(*w, "UndoBtn")->isEnabled());

  Button(*w, "SaveBtn")->click();
  EXPECT_FALSE(IsDirty(w->session()));
  Principal again(prompter);
  ASSERT_TRUE(again.start());
  ASSERT_TRUE(again.pcBrowser()->showFolder(folder()));
  ASSERT_TRUE(again.pcBrowser()->selectFile("SYS.OS9"));
  EXPECT_FALSE(Shows(again, "startup"));
  EXPECT_TRUE(Shows(again, "keep"));
  EXPECT_TRUE(prompter.done());
}

// Every save writes the changes made since the one before.
TEST_F(PrincipalFilesTest, Os9DeletesSavedOneAfterAnotherAllReachTheFile) {
  test::Os9ImageBuilder b(630);
  b.addFile(test::Os9ImageBuilder::kRoot, "FILEA", Bytes(40, 'a'));
  b.addFile(test::Os9ImageBuilder::kRoot, "FILEB", Bytes(40, 'b'));
  b.addDir(test::Os9ImageBuilder::kRoot, "EMPTY");
  WriteAll(files / "SYS.OS9", b.build());
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("SYS.OS9"));
  for (const char* name : {"FILEB", "EMPTY"}) {
    ASSERT_TRUE(selectRow(*w, name));
    prompter.expectOkCancel("Are you sure you want to delete", true);
    w->contextMenu().gridKeyReleased(Qt::Key_Delete);
    ASSERT_FALSE(Shows(*w, name));
    Button(*w, "SaveBtn")->click();
    EXPECT_FALSE(IsDirty(w->session())) << name;
  }
  Principal again(prompter);
  ASSERT_TRUE(again.start());
  ASSERT_TRUE(again.pcBrowser()->showFolder(folder()));
  ASSERT_TRUE(again.pcBrowser()->selectFile("SYS.OS9"));
  EXPECT_FALSE(Shows(again, "FILEB"));
  EXPECT_FALSE(Shows(again, "EMPTY"));
  EXPECT_TRUE(Shows(again, "FILEA"));
  EXPECT_TRUE(prompter.done());
}

// A change the commit cannot write (here the directory lies past the volume
// size LSN0 gives) stops the save: nothing is written, the reason is shown,
// and the image stays unsaved, so that Exit still asks.
TEST_F(PrincipalFilesTest, ASaveWhoseCommitRefusesWritesNothingAndSaysWhy) {
  test::Os9ImageBuilder b(630);
  b.addFile(test::Os9ImageBuilder::kRoot, "FILEA", Bytes(40, 'a'));
  Bytes image = b.build();
  PutBigEndian(image, 0, 3, 3);  // DD.TOT: the root's content is past it
  WriteAll(files / "SYS.OS9", image);
  auto w = started();
  w->show();
  prompter.expectYesNo("Use the first figure?", true);
  ASSERT_TRUE(w->pcBrowser()->selectFile("SYS.OS9"));
  ASSERT_TRUE(w->session().WriteRefusal.empty()) << WriteRefusalReason(w->session());
  ASSERT_TRUE(selectRow(*w, "FILEA"));
  prompter.expectOkCancel("Are you sure you want to delete", true);
  w->contextMenu().gridKeyReleased(Qt::Key_Delete);

  prompter.expectOk("The image was not saved");
  Button(*w, "SaveBtn")->click();
  EXPECT_TRUE(prompter.done());
  EXPECT_NE(prompter.shown().back().find("FILEA"), std::string::npos) << prompter.shown().back();
  EXPECT_EQ(ReadAll(files / "SYS.OS9"), image);
  EXPECT_TRUE(IsDirty(w->session()));
  EXPECT_TRUE(Button(*w, "UndoBtn")->isEnabled());

  prompter.expectOkCancelDefaultCancel("unsaved changes", false);
  w->fileMenu().exit();
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(prompter.done());
}

TEST_F(PrincipalFilesTest, ASaveThatFailsLeavesTheOldImageAndSaysSo) {
  fs::create_directory(files / "sub");
  const Bytes original = SampleImage();
  WriteAll(files / "sub" / "GAME.DSK", original);
  WriteAll(files / "GAME.DSK", original);
  auto w = started();

  // The image's folder is gone (moved away with the image in it).
  openAndPut(*w, files / "sub" / "GAME.DSK");
  fs::rename(files / "sub", files / "moved");
  prompter.expectOk("Error!!!");
  w->fileMenu().save();
  EXPECT_TRUE(prompter.done());
  EXPECT_EQ(ReadAll(files / "moved" / "GAME.DSK"), original);
  EXPECT_TRUE(IsDirty(w->session()));
  EXPECT_TRUE(Button(*w, "UndoBtn")->isEnabled());
  EXPECT_TRUE(Shows(*w, "NEW"));

  // A folder stands where the image was.
  prompter.expectOkCancelDefaultCancel("If you select another file", true);
  openAndPut(*w, files / "GAME.DSK");
  fs::remove(files / "GAME.DSK");
  fs::create_directory(files / "GAME.DSK");
  WriteAll(files / "GAME.DSK" / "keep", "k");
  prompter.expectOk("Error!!!");
  Button(*w, "SaveBtn")->click();
  EXPECT_TRUE(prompter.done());
  EXPECT_EQ(ReadAll(files / "GAME.DSK" / "keep"), "k");
  EXPECT_TRUE(IsDirty(w->session()));
}

TEST_F(PrincipalFilesTest, ReOpenAndUndoBringBackTheLastSave) {
  WriteAll(files / "GAME.DSK", SampleImage());
  auto w = started();
  openAndPut(*w, files / "GAME.DSK");
  w->fileMenu().reopen();
  EXPECT_FALSE(Shows(*w, "NEW"));
  EXPECT_TRUE(Shows(*w, "HELLO"));
  EXPECT_FALSE(IsDirty(w->session()));
  EXPECT_FALSE(w->session().Disk.RecordsChanged);
  EXPECT_FALSE(Button(*w, "UndoBtn")->isEnabled());

  // Saved, changed again, undone: the state of the save comes back.
  openAndPut(*w, files / "GAME.DSK");
  w->fileMenu().save();
  w->directory()->grid()->setCurrentRow(1);  // HELLO
  prompter.expectOkCancel("Are you sure you want to delete the file", true);
  w->contextMenu().gridKeyReleased(Qt::Key_Delete);
  ASSERT_FALSE(Shows(*w, "HELLO"));
  Button(*w, "UndoBtn")->click();
  EXPECT_TRUE(Shows(*w, "HELLO"));
  EXPECT_TRUE(Shows(*w, "NEW"));
  EXPECT_FALSE(IsDirty(w->session()));
  EXPECT_TRUE(prompter.done());
}

TEST_F(PrincipalFilesTest, ExitWithUnsavedChangesAsksFirst) {
  WriteAll(files / "GAME.DSK", SampleImage());
  auto w = started();
  w->show();
  openAndPut(*w, files / "GAME.DSK");
  prompter.expectOkCancelDefaultCancel("unsaved changes", false);
  w->fileMenu().exit();
  EXPECT_TRUE(w->isVisible());
  prompter.expectOkCancelDefaultCancel("unsaved changes", true);
  w->fileMenu().exit();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(prompter.done());
}

TEST_F(PrincipalFilesTest, NewMakesABlankDecbImageThatOpensInTheGrid) {
  newDiskAnswer = NewDiskChoices{};  // the dialog's design values: DSK-JVC, DECB, 35 tracks
  dialogs.expectSave(files / "BLANK");
  auto w = started();
  w->fileMenu().newImage();
  EXPECT_TRUE(prompter.done());
  const fs::path made = files / "BLANK.DSK";
  ASSERT_TRUE(fs::exists(made));
  EXPECT_EQ(ReadAll(made), Bytes(161280, '\xFF'));
  EXPECT_EQ(Text(*w, "PathDsk"), made.string());
  EXPECT_EQ(w->findChild<QLineEdit*>("FilePath")->text().toStdString(), made.string());
  EXPECT_EQ(w->session().Disk.FileSystemType, 0);
  EXPECT_EQ(w->directory()->grid()->rowCount(), 0);
  EXPECT_EQ(Text(*w, "Info"), "35 Tracks X 18 SecXTracks = 630 Sectors = 161,280 Bytes");
  EXPECT_FALSE(IsDirty(w->session()));
  ASSERT_EQ(dialogs.requests().size(), 1u);
  EXPECT_EQ(dialogs.requests()[0].Title, "Create a new file");

  // A cancelled New disk dialog asks for no file.
  newDiskAnswer.reset();
  w->fileMenu().newImage();
  EXPECT_EQ(newDiskAsked, 2);
}

TEST_F(PrincipalFilesTest, OpenAndSaveAsCarryTheImageToTheChosenFile) {
  WriteAll(files / "GAME.DSK", SampleImage());
  fs::create_directory(files / "other");
  auto w = started();
  dialogs.expectOpen(files / "GAME.DSK");
  w->fileMenu().open();
  ASSERT_TRUE(Shows(*w, "HELLO"));
  EXPECT_EQ(Text(*w, "PathDsk"), (files / "GAME.DSK").string());

  openAndPut(*w, files / "GAME.DSK");
  dialogs.expectSave(files / "other" / "COPY.DSK");
  w->fileMenu().saveAs();
  EXPECT_TRUE(prompter.done());
  const fs::path copy = files / "other" / "COPY.DSK";
  EXPECT_EQ(Text(*w, "PathDsk"), copy.string());
  EXPECT_EQ(w->pcBrowser()->currentFolder().toStdString(), (files / "other").string());
  EXPECT_EQ(w->session().Source.Path, copy);
  EXPECT_TRUE(Shows(*w, "NEW"));
  EXPECT_FALSE(IsDirty(w->session()));
  EXPECT_EQ(ReadAll(files / "GAME.DSK"), SampleImage());  // the old file is untouched

  dialogs.expectOpenCancel();  // a cancelled dialog changes nothing
  w->fileMenu().open();
  EXPECT_EQ(w->session().Source.Path, copy);
}

// A folder and a file whose names Windows-1252 can hold ("pcé", "dós.dsk"),
// and one it cannot ("日本 ñ"): the image opens from the file list, saves,
// copies its files to the PC beside it, saves as into the other folder, and
// each is stored as the last file and reopened at the next start.
TEST_F(PrincipalFilesTest, FoldersAndFilesWithAccentsOpenSaveAndCopyToThePc) {
  const fs::path accented = files / "pc\xC3\xA9";
  const fs::path image = accented / "d\xC3\xB3s.dsk";
  const fs::path beyond = files / "\xE6\x97\xA5\xE6\x9C\xAC \xC3\xB1";
  const fs::path copy = beyond / "c\xC3\xB3pia.dsk";
  fs::create_directory(accented);
  fs::create_directory(beyond);
  WriteAll(image, SampleImage());
  auto startAgain = [this] {
    PrincipalExternals externals;
    externals.Launcher = &launcher;
    externals.Dialogs = &dialogs;
    auto w = std::make_unique<Principal>(prompter, externals);
    EXPECT_TRUE(w->start());
    return w;
  };
  auto storedLastFile = [this](const std::string& bytes) {
    return ReadAll(config.ini()).find("ArchivoActual=" + bytes + "\r\n") != std::string::npos;
  };
  {
    auto w = started();
    openAndPut(*w, image);
    EXPECT_TRUE(prompter.done());
    EXPECT_EQ(w->session().Source.Path, image);
    EXPECT_EQ(w->session().Disk.PcFolder, accented.string());
    w->fileMenu().save();  // Save
    EXPECT_TRUE(prompter.done());
    EXPECT_FALSE(IsDirty(w->session()));
    EXPECT_NE(ReadAll(image), SampleImage());

    // Copy to the PC: into the image's own folder.
    int row = 0;
    for (int r = 1; r <= w->directory()->grid()->rowCount() && row == 0; ++r) {
      const DirEntry* e = w->session().entry(static_cast<int>(w->directory()->grid()->rowData(r)));
      if (e && TrimRight(e->Name) == "HELLO") row = r;
    }
    ASSERT_GT(row, 0);
    w->directory()->grid()->setCurrentRow(row);
    ASSERT_TRUE(w->contextMenu().prepare(100));
    w->contextMenu().run(ContextEntry::Copy);
    EXPECT_TRUE(prompter.done());
    EXPECT_EQ(ReadAll(accented / "HELLO.BAS"), Bytes(300, 'x'));

    ASSERT_TRUE(w->pcBrowser()->selectFile(QString::fromStdString(image.filename().string())));
    EXPECT_TRUE(w->close());
  }
  // Windows-1252 in the settings file.
  EXPECT_TRUE(storedLastFile(files.path().string() + "/pc\xE9/d\xF3s.dsk"));
  {
    auto w = startAgain();
    EXPECT_EQ(w->session().Source.Path, image);
    EXPECT_TRUE(Shows(*w, "NEW"));
    dialogs.expectSave(copy);
    w->fileMenu().saveAs();  // Save As
    EXPECT_TRUE(prompter.done());
    EXPECT_EQ(ReadAll(copy), ReadAll(image));
    EXPECT_EQ(w->session().Source.Path, copy);
    EXPECT_EQ(Text(*w, "PathDsk"), copy.string());
    EXPECT_TRUE(w->close());
  }
  // A path Windows-1252 cannot hold is stored as the system names it.
  EXPECT_TRUE(storedLastFile(copy.string()));
  auto w = startAgain();
  EXPECT_EQ(w->session().Source.Path, copy);
  EXPECT_TRUE(Shows(*w, "HELLO"));
  EXPECT_TRUE(Shows(*w, "NEW"));
}

// A file listed as a file that is a FIFO by the time it is clicked: the
// click says so at once and opens nothing.
TEST_F(PrincipalFilesTest, AFifoClickedInTheFileListIsRefusedAtOnce) {
  WriteAll(files / "GAME.DSK", SampleImage());
  WriteAll(files / "PIPE.DSK", "listed as a file");
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  fs::remove(files / "PIPE.DSK");
  test::FifoGuard fifo(files / "PIPE.DSK");
  ASSERT_TRUE(fifo.made());
  prompter.expectOk("This is not a file");
  EXPECT_TRUE(w->pcBrowser()->selectFile("PIPE.DSK"));
  EXPECT_FALSE(fifo.blocked()) << "the click waited on the FIFO";
  EXPECT_TRUE(prompter.done());
  EXPECT_EQ(w->session().Source.Path, files / "GAME.DSK");  // the open image stays
  EXPECT_TRUE(Shows(*w, "HELLO"));
}

}  // namespace
}  // namespace brindle
