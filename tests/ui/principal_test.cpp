/*
 * Drives the main window through its public panels and checks what it writes to the settings file,
 * shows in its grids and labels, and asks through the prompter. Each test gets a FreshConfig for
 * the settings file, a TempDir holding the images it writes, and a ScriptedPrompter; each expected
 * question is scripted before the call that raises it. Settings are read back as raw text, so keys
 * are checked together with their CRLF line ends. The DECB sample image gives fixed, known numbers
 * for sizes, totals and geometry.
 */
#include "ui/principal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "core/version.h"
#include "platform/dir_grid.h"
#include "support/decb_builder.h"
#include "support/dmk_builder.h"
#include "support/os9_builder.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "ui/disk_map_panel.h"
#include "ui/preview_panel.h"
#include "ui/principal_fixture.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

using test::DecbImageBuilder;
using test::ReadAll;
using test::ScriptedPrompter;
using test::TempDir;
using test::WriteAll;

using test::FreshConfig;

// Turns a QString into std::string so EXPECT_EQ can compare it with string literals and print both
// sides on failure.
std::string Text(const QString& s) { return s.toStdString(); }

// Fixture shared by every test here: a default settings file, a scratch folder and a scripted
// prompter, plus helpers that build a sample image and start a window on that folder.
class PrincipalTest : public ::testing::Test {
 protected:
  // Fixes the default locale so digit groups and decimal marks come out as "5,000" and "72.34%"
  // whatever the machine's locale is.
  PrincipalTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  // A DECB image with two files and a deleted entry.
  static Bytes SampleImage(const std::string& diskName = "MYDISK") {
    // Entry 2 (OLD.TXT) is deleted after it is added, so the image holds two live files and one
    // deleted record, in that order.
    DecbImageBuilder b;
    b.addFile({"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}});
    b.addFile({"GAME", "BIN", Bytes(5000, 'y'), 2, false, {}});
    b.addFile({"OLD", "TXT", Bytes(100, 'z'), 3, true, {}});
    b.deleteEntry(2);
    b.setDiskName(diskName);
    return b.image();
  }

  // The scratch folder as a QString, the form the browser reports and compares against.
  QString folder() const { return QString::fromStdString(files.path().string()); }

  // A started window showing the test's folder.
  std::unique_ptr<Principal> started() {
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // a failed start is reported and the window is still returned.
    auto w = std::make_unique<Principal>(prompter);
    EXPECT_TRUE(w->start());
    EXPECT_TRUE(w->pcBrowser()->showFolder(folder()));
    return w;
  }

  // findChild looks the widget up by object name and gives nullptr when no child has that name.
  static QLabel* label(Principal& w, const char* name) { return w.findChild<QLabel*>(name); }
  static QCheckBox* box(Principal& w, const char* name) { return w.findChild<QCheckBox*>(name); }

  FreshConfig config;
  TempDir files;
  ScriptedPrompter prompter;
};

// A first start with no settings file writes the defaults without any question, so the prompter
// carries no expectations here.
TEST_F(PrincipalTest, FirstStartWritesTheDefaultSettingsSilently) {
  Principal w(prompter);
  ASSERT_TRUE(w.start());
  EXPECT_EQ(Text(w.windowTitle()), std::string("Brindlemark Version: ") + kVersionText);
  const std::string ini = ReadAll(config.ini());
  // rfind with position 0 only matches at the start, so this checks that the file begins with the
  // [General] section.
  EXPECT_EQ(ini.rfind("[General]\r\n", 0), 0u);
  EXPECT_NE(ini.find(std::string("Version=") + kVersionText + "\r\n"), std::string::npos);
  EXPECT_NE(ini.find("MuestraActual=5\r\n"), std::string::npos);
  EXPECT_NE(ini.find("Opci\xF3nCharActual=2\r\n"), std::string::npos);
  // A first start has nothing to back up, so no backup file may appear.
  EXPECT_FALSE(std::filesystem::exists(config.bak()));

  // The English section reached the menus, lists and messages.
  EXPECT_EQ(w.controls().menus().entryCaption("MainMenu", 0), "Files");
  EXPECT_EQ(w.controls().menus().entryCaption("FilesMenu", 6), "Save As...");
  // Entry 1 of the files menu is a separator, reported with the caption "-".
  EXPECT_EQ(w.controls().menus().entryCaption("FilesMenu", 1), "-");
  EXPECT_EQ(w.controls().menus().entryCaption("ConvMenu", 10), "DSK <-> VDK");
  EXPECT_TRUE(w.controls().menus().entryChecked("LanguageMenu", 0));
  EXPECT_EQ(w.controls().registry().caption("UndoBtn"), "Undo");
  EXPECT_EQ(w.controls().registry().listIndex("DirPattern"), 5);
  EXPECT_EQ(w.controls().registry().listIndex("Opci\xF3nChar"), 2);
  EXPECT_EQ(w.session().Messages[40], "To");
  EXPECT_EQ(w.session().CurrentEntryIndex, -1);
  // No image is open yet, so the grid is empty and CurrentEntryIndex stays at -1.
  EXPECT_EQ(w.directory()->grid()->rowCount(), 0);
  // Entry 5 of the files menu stays disabled while nothing has changed; it becomes enabled once
  // the image is dirty.
  EXPECT_FALSE(w.controls().menus().entryEnabled("FilesMenu", 5));  // nothing to save

  // A second start of the same version asks nothing.
  Principal again(prompter);
  EXPECT_TRUE(again.start());
}

TEST_F(PrincipalTest, StartUpAlwaysLeavesTheCharacterSetAndPatternChoices) {
  {
    auto w = started();
    w->pcBrowser()->DirPattern_Click(3);
    w->preview()->selectListEntry(kCharSetList, 1);
  }
  // Both choices have already been written as 3 and 1 at this point; the next start must put them
  // back to 5 and 2.
  const std::string before = ReadAll(config.ini());
  ASSERT_NE(before.find("MuestraActual=3\r\n"), std::string::npos);
  ASSERT_NE(before.find("Opci\xF3nCharActual=1\r\n"), std::string::npos);
  Principal w(prompter);
  ASSERT_TRUE(w.start());
  const std::string after = ReadAll(config.ini());
  EXPECT_NE(after.find("MuestraActual=5\r\n"), std::string::npos);
  EXPECT_NE(after.find("Opci\xF3nCharActual=2\r\n"), std::string::npos);
}

TEST_F(PrincipalTest, VersionQuestionYesKeepsABackupAndWritesTheDefaults) {
  std::filesystem::create_directories(config.ini().parent_path());
  // A stored version that differs from the running one, plus an extra key, so the Yes path can be
  // checked for both the backup and the rewrite.
  const std::string old = "[General]\r\nVersion=0.0.1\r\nCurrentLanguage=English\r\nMine=1";
  WriteAll(config.ini(), old);
  // An older backup already exists; Yes must replace it with the current settings text, byte for
  // byte.
  WriteAll(config.bak(), "an older backup");
  prompter.expectYesNoCancel("New version, initialize the file: ", Answer::Yes);
  Principal w(prompter);
  ASSERT_TRUE(w.start());
  EXPECT_EQ(ReadAll(config.bak()), old);
  const std::string ini = ReadAll(config.ini());
  EXPECT_NE(ini.find(std::string("Version=") + kVersionText), std::string::npos);
  // The rewrite starts from the defaults, so the extra key is not carried over.
  EXPECT_EQ(ini.find("Mine=1"), std::string::npos);
  EXPECT_EQ(w.controls().menus().entryCaption("FilesMenu", 0), "New");
}

TEST_F(PrincipalTest, VersionQuestionNoKeepsTheFileAndCancelEndsTheProgram) {
  std::filesystem::create_directories(config.ini().parent_path());
  // The settings hold no Version key at all, which counts as a different version and triggers the
  // question.
  const std::string old = "[General]\r\nLanguages=English\r\nMine=1";  // no Version= at all
  WriteAll(config.ini(), old);
  {
    ScriptedPrompter cancel;
    cancel.expectYesNoCancel("Nueva versi\xF3n", Answer::Cancel);
    Principal w(cancel);
    // Cancel ends the start with false, yet startFailed stays false, so a chosen stop is told
    // apart from a real failure.
    EXPECT_FALSE(w.start());
    EXPECT_FALSE(w.startFailed());
    EXPECT_EQ(ReadAll(config.ini()), old);  // nothing written
  }
  // No keeps the file as it is and makes no backup; the file's opening lines must be left
  // unchanged.
  prompter.expectYesNoCancel("If you need any settings changed manually", Answer::No);
  Principal w(prompter);
  ASSERT_TRUE(w.start());
  EXPECT_FALSE(std::filesystem::exists(config.bak()));
  const std::string ini = ReadAll(config.ini());
  EXPECT_EQ(ini.rfind("[General]\r\nLanguages=English\r\nMine=1", 0), 0u);
  EXPECT_EQ(ini.find("Version="), std::string::npos);  // so the next start asks again
}

TEST_F(PrincipalTest, TheLastImageIsStoredOnCloseAndReopenedAtStart) {
  // The image is written under the scratch folder so that close stores its full path and the next
  // start can find it again.
  WriteAll(files / "GAME.DSK", SampleImage());
  {
    auto w = started();
    ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
    EXPECT_EQ(w->directory()->grid()->rowCount(), 3);
    // close returns true when nothing is unsaved, and it is this close that records the image in
    // the settings.
    EXPECT_TRUE(w->close());
  }
  const std::string path = (files / "GAME.DSK").string();
  // The stored key is the full path followed by CRLF, matched exactly.
  EXPECT_NE(ReadAll(config.ini()).find("ArchivoActual=" + path + "\r\n"), std::string::npos);

  Principal w(prompter);
  ASSERT_TRUE(w.start());
  // The reopened image brings its folder, the path box, the PathDsk label and the session's
  // PcFolder with it; the grid shows its three rows again.
  EXPECT_EQ(w.pcBrowser()->currentFolder(), folder());
  EXPECT_EQ(w.directory()->grid()->rowCount(), 3);
  EXPECT_EQ(Text(w.findChild<QLineEdit*>("FilePath")->text()), path);
  EXPECT_EQ(Text(label(w, "PathDsk")->text()), path);
  EXPECT_EQ(w.session().Disk.PcFolder, files.path().string());
  // The pattern index is the default 5, because start resets it whatever was stored.
  EXPECT_EQ(w.controls().registry().listIndex("DirPattern"), 5);

  // The pattern chosen after it leaves the file chosen, so a close without
  // a click remembers it again.
  auto* list = w.findChild<QListWidget*>("File1");
  ASSERT_NE(list->currentItem(), nullptr);
  EXPECT_TRUE(list->currentItem()->isSelected());
  EXPECT_EQ(Text(list->currentItem()->text()), "GAME.DSK");
  EXPECT_TRUE(w.close());
  EXPECT_NE(ReadAll(config.ini()).find("ArchivoActual=" + path + "\r\n"), std::string::npos);
}

TEST_F(PrincipalTest, AMissingLastFileShowsItsFolderWithoutAMessage) {
  {
    auto w = started();
    // With nothing selected, close stores the folder itself followed by "/".
    EXPECT_TRUE(w->close());  // nothing selected: the folder and "/"
  }
  EXPECT_NE(ReadAll(config.ini()).find("ArchivoActual=" + files.path().string() + "/\r\n"),
            std::string::npos);
  Principal w(prompter);
  ASSERT_TRUE(w.start());
  EXPECT_EQ(w.pcBrowser()->currentFolder(), folder());
  // The folder is shown but no image opens, so the grid stays empty.
  EXPECT_EQ(w.directory()->grid()->rowCount(), 0);
}

TEST_F(PrincipalTest, ATooSmallImageIsRefusedAndTheOpenImageStays) {
  WriteAll(files / "GAME.DSK", SampleImage());
  // One byte under the size the window will read a directory from; 78336 bytes is accepted.
  WriteAll(files / "NOTES.DSK", Bytes(78335, '\xFF'));
  WriteAll(files / "EMPTY.DSK", Bytes(78336, '\xFF'));
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  // A copy of the open image's bytes, so the test can later check that the refused files left it
  // unchanged.
  const Bytes open = w->session().Disk.DiskData;

  prompter.expectOk("Virtual disk too small to read its directory");
  ASSERT_TRUE(w->pcBrowser()->selectFile("NOTES.DSK"));
  EXPECT_TRUE(prompter.done());
  // The same refusal must be worded in the chosen language, so the language is switched between
  // two tries and switched back afterwards.
  w->chooseLanguage(1);  // the same in Spanish
  prompter.expectOk("Disco Virtual muy peque\xF1o, como para leer el Directorio");
  ASSERT_TRUE(w->pcBrowser()->selectFile("NOTES.DSK"));
  EXPECT_TRUE(prompter.done());
  w->chooseLanguage(0);
  EXPECT_EQ(w->session().Disk.DiskData, open);
  EXPECT_EQ(w->directory()->grid()->rowCount(), 3);
  // The refused file is still loaded into the preview in full, all 78335 bytes, even though the
  // open image stays as it was.
  EXPECT_EQ(w->session().CurrentFileData.size(), 78335u);  // previewed all the same

  // Large enough to be opened; the reader then finds no table in it.
  prompter.expectOk("FAT");
  ASSERT_TRUE(w->pcBrowser()->selectFile("EMPTY.DSK"));
  EXPECT_EQ(w->directory()->grid()->rowCount(), 0);
  EXPECT_EQ(w->session().Disk.DiskData.size(), 78336u);
}

TEST_F(PrincipalTest, UnsavedChangesAreNeverDroppedWithoutAsking) {
  WriteAll(files / "A.DSK", SampleImage("DISKA"));
  WriteAll(files / "B.DSK", DecbImageBuilder().image());
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("A.DSK"));
  Session& s = w->session();
  // A freshly opened image is clean and the grid keeps its white background.
  EXPECT_FALSE(IsDirty(s));
  EXPECT_EQ(w->directory()->grid()->backgroundColor(), QColor(255, 255, 255));

  // edit() gives writable access to the image bytes; flipping one bit and flipping it back shows
  // that dirtiness is judged by comparing the bytes with the saved copy, not by a flag that stays
  // set.
  s.Disk.DiskData.edit()[100] ^= 1;
  w->refreshDirtyState();
  EXPECT_TRUE(IsDirty(s));
  // A dirty image turns the grid background yellow and enables files-menu entries 3 and 5.
  EXPECT_EQ(w->directory()->grid()->backgroundColor(), QColor(255, 255, 0));
  EXPECT_TRUE(w->controls().menus().entryEnabled("FilesMenu", 3));
  EXPECT_TRUE(w->controls().menus().entryEnabled("FilesMenu", 5));
  s.Disk.DiskData.edit()[100] ^= 1;
  w->refreshDirtyState();
  EXPECT_FALSE(IsDirty(s));

  // A change to the records alone counts too.
  s.Disk.RecordsChanged = true;
  // The false answer declines the switch: the open image, its three rows and the PathDsk label
  // stay, while the preview has already moved to B.DSK.
  prompter.expectOkCancelDefaultCancel("If you select another file without saving first", false);
  ASSERT_TRUE(w->pcBrowser()->selectFile("B.DSK"));
  EXPECT_EQ(w->directory()->grid()->rowCount(), 3);
  EXPECT_EQ(Text(label(*w, "PathDsk")->text()), (files / "A.DSK").string());
  EXPECT_EQ(s.CurrentFileData.size(), DecbImageBuilder().image().size());  // the preview moved on

  // The true answer lets the switch go ahead: the empty B.DSK replaces A.DSK with no rows, and
  // both the byte changes and the records flag are cleared.
  prompter.expectOkCancelDefaultCancel("If you select another file", true);
  ASSERT_TRUE(w->pcBrowser()->selectFile("B.DSK"));
  EXPECT_EQ(w->directory()->grid()->rowCount(), 0);
  EXPECT_FALSE(IsDirty(s));
  EXPECT_FALSE(s.Disk.RecordsChanged);

  // Closing with changes asks as well; Cancel keeps the window open.
  s.Disk.DiskData.edit()[0] ^= 1;
  // Declining on close keeps the window open and stores nothing, so no ArchivoActual key for the
  // folder may appear yet.
  prompter.expectOkCancelDefaultCancel("unsaved changes; close and lose them?", false);
  EXPECT_FALSE(w->close());
  EXPECT_EQ(ReadAll(config.ini()).find("ArchivoActual=" + files.path().string()),
            std::string::npos);
  // Accepting closes and records B.DSK, the image that was open at that moment.
  prompter.expectOkCancelDefaultCancel("unsaved changes; close and lose them?", true);
  EXPECT_TRUE(w->close());
  EXPECT_NE(ReadAll(config.ini()).find("ArchivoActual=" + (files / "B.DSK").string() + "\r\n"),
            std::string::npos);
}

TEST_F(PrincipalTest, TheLayoutStretchesWithTheWindow) {
  auto w = started();
  // The window is shown and events are processed so the layout has real sizes before they are
  // measured.
  w->resize(1000, 700);
  w->show();
  QApplication::processEvents();
  auto* frame = w->findChild<QWidget*>("Frame1");
  auto* preview = w->findChild<QWidget*>("Archivo");
  const int gridWidth = w->directory()->grid()->width(), gridHeight = w->directory()->grid()->height();
  const int previewWidth = preview->width();
  const int frameWidth = frame->width();
  EXPECT_GE(frameWidth, 280);
  // Growing the window by 300 pixels each way must give all 300 extra pixels of width to both the
  // grid and the preview, while the sector frame keeps its width.
  w->resize(1300, 900);
  QApplication::processEvents();
  EXPECT_EQ(w->directory()->grid()->width(), gridWidth + 300);
  EXPECT_EQ(preview->width(), previewWidth + 300);
  EXPECT_GT(w->directory()->grid()->height(), gridHeight);
  // The sector frame keeps its width at the right edge.
  EXPECT_EQ(frame->width(), frameWidth);
  EXPECT_LT(w->centralWidget()->width() - frame->geometry().right(), 20);
  // The totals lines and the bottom line stay under the grid.
  EXPECT_GT(w->findChild<QWidget*>("totales0")->y(), w->directory()->grid()->geometry().bottom());
  EXPECT_GT(w->findChild<QWidget*>("Info")->y(), w->findChild<QWidget*>("totales2")->y());
}

// A window smaller than its panels can be, as a screen without a window
// manager allows (the test lifts the window's minimum, which such a screen
// ignores), scrolls: the sector frame's controls keep the sizes they need
// and never lie over one another.
TEST_F(PrincipalTest, ASmallWindowNeverLaysTheSectorFramesRowsOverEachOther) {
  WriteAll(files / "GAME.DSK", SampleImage());
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  // The minimum size is lifted so that a size smaller than the layout needs can be set; the next
  // ASSERT checks that the size really took.
  w->setMinimumSize(1, 1);
  w->resize(760, 520);
  w->show();
  QApplication::processEvents();
  ASSERT_EQ(w->size(), QSize(760, 520));
  auto* frame = w->findChild<QWidget*>("Frame1");
  std::vector<std::pair<QString, QRect>> places;
  // Every control of the sector frame, plus the disk map, is checked for at least its minimum size
  // and for lying inside the frame.
  for (const char* name : {"Sectores", "Label1", "Sector", "VScroll1", "Label2", "Track",
                           "HScroll1", "Label12", "Granulo", "EditBat", "LabelFat", "EditFAT"}) {
    auto* c = frame->findChild<QWidget*>(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_GE(c->width(), c->minimumWidth()) << name;
    EXPECT_GE(c->height(), c->minimumHeight()) << name;
    places.emplace_back(name, QRect(c->mapTo(frame, QPoint(0, 0)), c->size()));
  }
  places.emplace_back("map", QRect(w->diskMap()->mapTo(frame, QPoint(0, 0)), w->diskMap()->size()));
  // Each pair is compared once, so any two controls that overlap are reported by both names.
  for (std::size_t i = 0; i < places.size(); ++i) {
    EXPECT_TRUE(frame->contentsRect().contains(places[i].second)) << places[i].first.toStdString();
    for (std::size_t j = i + 1; j < places.size(); ++j)
      EXPECT_FALSE(places[i].second.intersects(places[j].second))
          << places[i].first.toStdString() << " and " << places[j].first.toStdString();
  }
}

TEST_F(PrincipalTest, ThePathBoxNavigatesToFoldersOnly) {
  std::filesystem::create_directory(files / "sub");
  WriteAll(files / "sub" / "X.DSK", SampleImage());
  auto w = started();
  auto* path = w->findChild<QLineEdit*>("FilePath");
  // A relative name is resolved against the current folder when the box loses focus, and the box
  // is then rewritten to the full path.
  path->setText("sub");
  w->pcBrowser()->FilePath_LostFocus();
  EXPECT_EQ(w->pcBrowser()->currentFolder(), folder() + "/sub");
  EXPECT_EQ(Text(path->text()), (files / "sub").string());
  EXPECT_EQ(w->findChild<QListWidget*>("File1")->count(), 1);
  // A folder that does not exist leaves the current folder unchanged.
  path->setText(folder() + "/nowhere");
  w->pcBrowser()->FilePath_LostFocus();
  EXPECT_EQ(w->pcBrowser()->currentFolder(), folder() + "/sub");
  // A path to a file is not opened when typed, so the grid stays empty.
  path->setText(folder() + "/sub/X.DSK");  // a file is not opened by typing it
  w->pcBrowser()->FilePath_LostFocus();
  EXPECT_EQ(w->directory()->grid()->rowCount(), 0);
}

TEST_F(PrincipalTest, DecbGridCellsColoursTotalsAndCaptions) {
  WriteAll(files / "GAME.DSK", SampleImage());
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  DirGrid* g = w->directory()->grid();
  // The grid has 18 columns, and rows and columns are counted from 1; row 1 is HELLO, row 2 GAME
  // and row 3 the deleted record.
  ASSERT_EQ(g->columnCount(), 18);
  ASSERT_EQ(g->rowCount(), 3);
  // Names are padded with spaces to eight characters.
  EXPECT_EQ(Text(g->cellText(1, 1)), "HELLO   ");
  EXPECT_EQ(Text(g->cellText(2, 7)), "5,000");
  EXPECT_EQ(Text(g->cellText(2, 8)), "6,912");
  // 72.34% is 5000 divided by 6912, GAME's size over the bytes held by its three granules.
  EXPECT_EQ(Text(g->cellText(2, 10)), "72.34%");
  EXPECT_EQ(Text(g->cellText(2, 18)), "1 2 3 ");
  EXPECT_EQ(g->cellBackColor(1, 1), -1);
  // The deleted row's cell carries a packed value of 255 in the low byte and 128 in each of the
  // next two bytes, while HELLO's cell reports -1.
  EXPECT_EQ(g->cellBackColor(3, 1), 255 + 128 * 256 + 128 * 65536);
  // The deleted row is hidden until the VerBorrados box is checked.
  EXPECT_FALSE(g->rowVisible(3));
  EXPECT_EQ(g->rowHeightPx(1), 17);
  // DECB hides SE, ATT, the dates and NCDE.
  EXPECT_FALSE(g->columnVisible(5));
  EXPECT_TRUE(g->columnVisible(6));
  EXPECT_FALSE(g->columnVisible(12));
  EXPECT_EQ(g->columnWidthPx(18), 333);
  EXPECT_EQ(Text(g->headerText(1)), "NAME");

  // Fields are separated by "|". 5,300 is 300 + 5000, 3,916 is 9,216 − 5,300, and 57.51% is 5300 /
  // 9216.
  EXPECT_EQ(w->directory()->totalsLines()[0], "Files:|2|||36|4|5,300|9,216|3,916|57.51%");
  EXPECT_EQ(Text(label(*w, "totales0")->text()).rfind("Files:", 0), 0u);
  // The check box captions carry the counts: one deleted record and no continuations, which is why
  // the second box is disabled.
  EXPECT_EQ(Text(box(*w, "VerBorrados")->text()), "View 1 Deleted");
  EXPECT_TRUE(box(*w, "VerBorrados")->isEnabled());
  EXPECT_EQ(Text(box(*w, "VerContinuaciones")->text()), "View 0 Continues");
  EXPECT_FALSE(box(*w, "VerContinuaciones")->isEnabled());
  // 35 × 18 = 630 sectors, and 630 × 256 = 161,280 bytes.
  EXPECT_EQ(Text(label(*w, "Info")->text()),
            "35 Tracks X 18 SecXTracks = 630 Sectors = 161,280 Bytes");
  EXPECT_EQ(Text(label(*w, "Label3")->text()), "CoCo Directory:  MYDISK");
  EXPECT_EQ(w->session().CurrentEntryIndex, 3);
  EXPECT_EQ(w->session().Disk.TotalBytes, 5300);

  // The check box shows the deleted row and counts it.
  box(*w, "VerBorrados")->click();
  EXPECT_TRUE(g->rowVisible(3));
  EXPECT_EQ(w->directory()->totalsLines()[0].substr(0, 9), "Files:|3|");
}

TEST_F(PrincipalTest, RowDataMapsRowsToRecordsAfterSortsAndRefills) {
  WriteAll(files / "GAME.DSK", SampleImage());
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  DirGrid* g = w->directory()->grid();
  // A case-blind text sort on the name column reorders the rows; rowData keeps each row tied to
  // its record index.
  g->sortKeys() = {{1, 1, GridSortMode::TextNoCase}};
  g->sortRows();
  // Ascending names: ?LD (the deleted record 2), GAME (1), HELLO (0).
  EXPECT_EQ(g->rowData(1), 2);
  EXPECT_EQ(g->rowData(2), 1);
  EXPECT_EQ(g->rowData(3), 0);
  EXPECT_FALSE(g->rowVisible(1));  // the hidden deleted row moved with its record
  // fill rebuilds the rows in record order, so each row r maps back to record r − 1.
  w->directory()->fill();
  for (int r = 1; r <= g->rowCount(); ++r) EXPECT_EQ(g->rowData(r), r - 1);
  EXPECT_EQ(Text(g->cellText(2, 1)).substr(0, 4), "GAME");
}

TEST_F(PrincipalTest, TotalsLinesFollowAColumnResizedByTheUser) {
  WriteAll(files / "GAME.DSK", SampleImage());
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  auto* line = label(*w, "totales0");
  const QString before = line->text();
  const int nameWidth = w->directory()->grid()->columnWidthPx(1);
  // Header sections count from 0, so section 0 is grid column 1, the name column.
  w->directory()->grid()->horizontalHeader()->resizeSection(0, nameWidth + 70);  // 70 wider
  // The totals lines are laid out in characters, so 70 extra pixels move the first digit by 70
  // divided by the width of '0', give or take one character.
  const double characters = 70.0 / QFontMetrics(line->font()).horizontalAdvance('0');
  EXPECT_NEAR(line->text().indexOf(QRegularExpression("\\d")),
              before.indexOf(QRegularExpression("\\d")) + characters, 1.0);
}

TEST_F(PrincipalTest, ColumnSettingsApplyAndSpoiltOnesFallBack) {
  WriteAll(files / "GAME.DSK", SampleImage());
  auto w = started();
  // The column lists are set before the image opens, because they are applied when the grid is
  // filled.
  LanguageState& ls = w->session().Language;
  ls.ColumnOrderList = {"2",  "1",  "3",  "4",  "5",  "6",  "7",  "8",  "9",
                        "10", "11", "12", "13", "14", "15", "16", "17", "18"};
  // Only the first width is used; "x" and the missing entries fall back to the defaults.
  ls.ColumnWidthList = {"80", "x"};  // short and not a number: defaults for the rest
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  DirGrid* g = w->directory()->grid();
  EXPECT_EQ(g->columnPosition(1), 2);
  EXPECT_EQ(g->columnPosition(2), 1);
  EXPECT_EQ(g->columnWidthPx(1), 80);
  // EXT's default, fitted to a 3-letter extension in the grid's font.
  int widest = 0;
  for (char c = 'A'; c <= 'Z'; ++c)
    widest = std::max(widest, QFontMetrics(g->font()).horizontalAdvance(QLatin1Char(c)));
  // EXT's default width is three of the widest capital letters in the grid's font plus 12 pixels,
  // but never less than 33.
  EXPECT_EQ(g->columnWidthPx(2), std::max(33, 3 * widest + 12));
  EXPECT_EQ(g->columnWidthPx(18), 333);
  // A list that is not a permutation of 1 to 18 is ignored, and the columns go back to creation
  // order on the next fill.
  ls.ColumnOrderList = {"1", "1"};  // not a permutation: creation order
  w->directory()->fill();
  EXPECT_EQ(g->columnPosition(1), 1);
  EXPECT_EQ(g->columnPosition(18), 18);
}

TEST_F(PrincipalTest, ChoosingSpanishChangesTheTextsAndIsRemembered) {
  WriteAll(files / "GAME.DSK", SampleImage());
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  // Switching the language also refreshes the grid header, the check box captions and the Label3
  // title of an image that is already open, and it is stored in the settings at once.
  w->chooseLanguage(1);
  EXPECT_EQ(w->controls().menus().entryCaption("MainMenu", 0), "Archivos");
  EXPECT_TRUE(w->controls().menus().entryChecked("LanguageMenu", 1));
  EXPECT_FALSE(w->controls().menus().entryChecked("LanguageMenu", 0));
  EXPECT_EQ(Text(w->directory()->grid()->headerText(1)), "NOMBRE");
  EXPECT_EQ(Text(box(*w, "VerBorrados")->text()), "Ver 1 Borrados");
  EXPECT_EQ(Text(label(*w, "Label3")->text()), "Directorio CoCo:  MYDISK");
  EXPECT_NE(ReadAll(config.ini()).find("CurrentLanguage=Spanish\r\n"), std::string::npos);
}

TEST_F(PrincipalTest, PatternListFiltersTheFileListAndRemembersTheChoice) {
  WriteAll(files / "a.dsk", SampleImage());
  WriteAll(files / "b.bas", "10 PRINT");
  auto w = started();
  auto* list = w->findChild<QListWidget*>("File1");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), 2);
  // A click on the pattern list filters the file list and stores its index at once.
  w->pcBrowser()->DirPattern_Click(3);  // BASIC and other files
  EXPECT_EQ(list->count(), 1);
  EXPECT_EQ(Text(list->item(0)->text()), "b.bas");
  EXPECT_NE(ReadAll(config.ini()).find("MuestraActual=3\r\n"), std::string::npos);
  // A typed pattern filters the list too but stores nothing, so MuestraActual stays 3.
  w->pcBrowser()->DirPattern_Change("*.DSK");  // typed: filters, stores nothing
  EXPECT_EQ(list->count(), 1);
  EXPECT_EQ(Text(list->item(0)->text()), "a.dsk");
  EXPECT_NE(ReadAll(config.ini()).find("MuestraActual=3\r\n"), std::string::npos);

  ASSERT_TRUE(w->pcBrowser()->selectFile("a.dsk"));
  // The file type code differs between an image and a BASIC file: "2" for a.dsk, "0" for b.bas.
  EXPECT_EQ(w->session().CurrentFileType, "2");
  w->pcBrowser()->DirPattern_Click(5);
  ASSERT_TRUE(w->pcBrowser()->selectFile("b.bas"));
  EXPECT_EQ(w->session().CurrentFileType, "0");
  // Selecting a file that is not an image only changes the preview; the open image's three rows
  // stay.
  EXPECT_EQ(w->directory()->grid()->rowCount(), 3);  // a non-image leaves the open image alone
}

TEST_F(PrincipalTest, AFreshlyOpenedDmkImageHasNoUnsavedChanges) {
  test::DmkBuilder dmk;
  dmk.sector(17, 2, Bytes(256, '\xFF')).sector(17, 3, Bytes(256, '\xFF'));
  WriteAll(files / "T.DMK", dmk.build());
  WriteAll(files / "B.DSK", DecbImageBuilder().image());
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("T.DMK"));
  // The container kind is recorded as DMK, and the bytes just loaded count as the saved state.
  ASSERT_EQ(w->session().Container, ImageContainer::Dmk);
  EXPECT_FALSE(IsDirty(w->session()));
  w->session().Disk.DiskData.edit()[5] ^= 1;
  w->refreshDirtyState();
  EXPECT_TRUE(IsDirty(w->session()));
  w->session().Disk.DiskData.edit()[5] ^= 1;
  w->refreshDirtyState();
  EXPECT_FALSE(IsDirty(w->session()));
  // A clean DMK image can be left for another one without any question.
  ASSERT_TRUE(w->pcBrowser()->selectFile("B.DSK"));  // no question
  EXPECT_FALSE(IsDirty(w->session()));
}

TEST_F(PrincipalTest, AnOs9ImageFillsTheGridWithItsTree) {
  test::Os9ImageBuilder b(630);
  const int cmds = b.addDir(test::Os9ImageBuilder::kRoot, "CMDS");
  b.addFile(cmds, "dir", Bytes(600, 'd'), 2);
  b.addFile(test::Os9ImageBuilder::kRoot, "startup", Bytes(40, 's'));
  b.setVolumeName("NITROS9");
  WriteAll(files / "SYS.OS9", b.build());
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("SYS.OS9"));
  const Session& s = w->session();
  DirGrid* g = w->directory()->grid();
  // The OS-9 tree gives more entries than the files added, because the dot entries are counted
  // too; each entry has one grid row.
  ASSERT_GT(s.Disk.EntryCount, 3);
  ASSERT_EQ(g->rowCount(), s.Disk.EntryCount);
  EXPECT_EQ(Text(label(*w, "Label3")->text()).rfind("OS9/NitrOS9 Directory:  NITROS9", 0), 0u);
  // OS-9 shows the attributes and dates, hides type, format and granules.
  EXPECT_TRUE(g->columnVisible(11));
  EXPECT_TRUE(g->columnVisible(12));
  EXPECT_FALSE(g->columnVisible(3));
  EXPECT_FALSE(g->columnVisible(6));
  int dotRows = 0;
  for (int r = 1; r <= g->rowCount(); ++r) {
    // rowData gives the entry's index into DirEntries, which holds name, depth and the other
    // details.
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(g->rowData(r))];
    if (!e.Name.empty() && e.Name[0] == '.') {
      ++dotRows;
      // Rows whose names start with '.' are hidden.
      EXPECT_FALSE(g->rowVisible(r)) << e.Name;
    }
    if (e.Name == "dir") {
      // A nested entry is indented 13 pixels for each level of depth.
      EXPECT_EQ(g->cellIndent(r, 1), e.Depth * 13);
      EXPECT_GT(e.Depth, 0);
    }
    if (e.Name == "CMDS") {
      // The directory's row is drawn bold.
      EXPECT_TRUE(g->cellBold(r, 1));
    }
  }
  EXPECT_GT(dotRows, 0);
  // The continuations caption uses the count taken from the OS-9 image.
  EXPECT_EQ(Text(box(*w, "VerContinuaciones")->text()),
            "View " + std::to_string(s.Disk.ContinuationCount) + " Continues");
}

TEST_F(PrincipalTest, AnImageIsOpenedWithTheBytesAsRead) {
  Bytes image = SampleImage();
  // The image's first byte is changed so the test can check that the bytes are opened exactly as
  // read.
  image[0] = '\xEF';  // would turn the preview's copy into plain lines
  WriteAll(files / "EF.DSK", image);
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("EF.DSK"));
  // Both the saved copy and the working bytes must match the file on disk.
  EXPECT_EQ(w->session().Disk.DiskData.saved(), image);
  EXPECT_EQ(w->session().Disk.DiskData, image);
}

}  // namespace
}  // namespace brindle
