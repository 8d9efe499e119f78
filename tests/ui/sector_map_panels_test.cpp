// The sector view and the disk map of the main window, linked.
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "disk/blank_image.h"
#include "disk/dragondos/dragon_allocator.h"
#include "platform/dir_grid.h"
#include "support/os9_builder.h"
#include "ui/directory_panel.h"
#include "ui/pc_browser_panel.h"
#include "workflow/grid_column.h"
#include "ui/disk_map_panel.h"
#include "workflow/image_workflow.h"
#include "ui/principal_fixture.h"
#include "ui/sector_panel.h"

namespace brindle::test {
namespace {

class SectorMapTest : public WindowTest {
 protected:
  QLineEdit* box(Principal& w, const char* name) { return w.findChild<QLineEdit*>(name); }
};

TEST_F(SectorMapTest, OpeningDrawsTheMapAndTheBoxesChooseTheSector) {
  DecbImageBuilder image(35);
  DecbFile file;
  file.Name = "HELLO";
  file.Ext = "TXT";
  file.Data = Bytes(300, 'h');
  file.Granules = {2};
  image.addFile(file);
  WriteAll(files / "GAME.DSK", image.image());
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));

  const PixelCanvas& map = w->diskMap()->canvas();
  EXPECT_EQ(map.width(), 191);
  EXPECT_EQ(map.pixel(20, 5), kMapFile);  // granule 2: track 1 sectors 1 to 9
  // The reader's first sector: the directory, marked on the map.
  EXPECT_EQ(box(*w, "Track")->text(), "17");
  EXPECT_EQ(box(*w, "Sector")->text(), "3");
  EXPECT_EQ(box(*w, "Granulo")->text(), "DIR");
  EXPECT_TRUE(box(*w, "Granulo")->isEnabled());
  EXPECT_EQ(map.pixel(136, 13), kWhite);
  EXPECT_EQ(map.pixel(134, 13), kMapAllocationTable);
  EXPECT_EQ(map.pixel(137, 13), kMapDirectory);
  EXPECT_TRUE(box(*w, "EditFAT")->text().startsWith("255 255 194 255"))
      << box(*w, "EditFAT")->text().toStdString();

  // The map chooses the sector: track 12 sector 5.
  QWidget* area = w->findChild<QWidget*>("TrackBlock");
  ASSERT_NE(area, nullptr);
  QTest::mousePress(area, Qt::LeftButton, {}, QPoint(43, 15));
  EXPECT_EQ(box(*w, "Track")->text(), "12");
  EXPECT_EQ(box(*w, "Sector")->text(), "5");
  EXPECT_EQ(box(*w, "Granulo")->text(), "24");
  EXPECT_EQ(w->findChild<QScrollBar*>("HScroll1")->value(), 12);
  EXPECT_EQ(map.pixel(136, 13), kMapAllocationTable);  // the first mark's cell restored
  EXPECT_EQ(map.pixel(43, 15), kWhite);   // the mark on a painted (free) cell

  QTest::keyClick(area, Qt::Key_Right);
  EXPECT_EQ(box(*w, "Sector")->text(), "6");
  EXPECT_EQ(map.pixel(43, 15), kMapFree);  // restored
  EXPECT_EQ(map.pixel(44, 15), kWhite);

  // The boxes clamp, the granule box moves past the directory track.
  box(*w, "Track")->setText("99");
  EXPECT_EQ(box(*w, "Track")->text(), "34");
  box(*w, "Sector")->setText("0");
  EXPECT_EQ(box(*w, "Sector")->text(), "1");
  box(*w, "Granulo")->setText("34");
  EXPECT_EQ(box(*w, "Track")->text(), "18");
  EXPECT_EQ(box(*w, "Sector")->text(), "1");
  w->findChild<QScrollBar*>("HScroll1")->setValue(17);
  EXPECT_EQ(box(*w, "Track")->text(), "17");
  EXPECT_EQ(box(*w, "Granulo")->text(), "");
}

// Sector 360's bit in the bitmap on track 20.
constexpr std::size_t kBit = 360 * 256 + 45;

// A blank 40-track DragonDOS disk whose bitmaps (both copies) call sector
// 360, a directory sector, free.
Bytes DragonDiskWithSector360Free() {
  NewDiskChoices c;
  c.FileSystem = kDragonDos;
  c.Tracks = 40;
  Bytes image = BuildBlankImage(c).Image;
  for (std::size_t at : {kBit, kBit - (360 - 288) * 256}) image[at] |= 0x01;  // "free"
  return image;
}

// Yes to the DragonDOS bitmap report's "EDIT?" opens the bitmap editor
// once the image is shown; what it stores counts as a change. No opens
// nothing.
TEST_F(SectorMapTest, YesToTheBitmapReportOpensTheBitmapEditor) {
  const Bytes image = DragonDiskWithSector360Free();
  WriteAll(files / "A.DSK", image);
  WriteAll(files / "B.DSK", image);
  editBitmap = [](Session& s, QWidget*) {
    s.Disk.DiskData.edit()[kBit] &= ~0x01;
    return true;
  };
  auto w = started();
  prompter.expectYesNo("EDIT?", true);
  ASSERT_TRUE(w->pcBrowser()->selectFile("A.DSK"));
  EXPECT_EQ(bitmapEditorOpened, 1);
  EXPECT_FALSE(w->session().SectorEditor.OpenBitmapEditor);
  EXPECT_TRUE(IsDirty(w->session()));
  EXPECT_TRUE(w->findChild<QPushButton*>("UndoBtn")->isEnabled());

  prompter.expectOkCancelDefaultCancel("If you select another file", true);
  prompter.expectYesNo("EDIT?", false);
  ASSERT_TRUE(w->pcBrowser()->selectFile("B.DSK"));
  EXPECT_EQ(bitmapEditorOpened, 1);
  EXPECT_FALSE(IsDirty(w->session()));
  EXPECT_TRUE(prompter.done());
}

// Once the bitmap editor has stored a mended bitmap, the map no longer
// marks the sectors whose bits were wrong.
TEST_F(SectorMapTest, TheMapDropsTheDamageMarksTheBitmapEditorMended) {
  const Bytes image = DragonDiskWithSector360Free();
  WriteAll(files / "A.DSK", image);
  // As the editor stores "Correct" copied over "Original".
  editBitmap = [](Session& s, QWidget*) {
    s.Disk.AllocMap = s.Disk.ComputedAllocMap;
    LoadOrSaveDragonBitmap(s, true);
    return true;
  };
  // The cell of sector 360 (track 20, sector 1).
  auto cell = [](Principal& w) { return w.diskMap()->canvas().pixel(1, 2 * 12 + 6); };
  auto w = started();
  prompter.expectYesNo("EDIT?", false);
  ASSERT_TRUE(w->pcBrowser()->selectFile("A.DSK"));
  EXPECT_EQ(cell(*w), kMapDamage);
  emit w->sectorView()->bitmapEditorAsked();
  EXPECT_EQ(bitmapEditorOpened, 1);
  EXPECT_NE(cell(*w), kMapDamage);
  EXPECT_TRUE(w->session().Disk.DamagedSectors.empty());
  EXPECT_TRUE(prompter.done());
}

TEST_F(SectorMapTest, ALargeImageScrollsTheMapInsteadOfGrowingTheWindow) {
  WriteAll(files / "BIG.DSK", DecbImageBuilder(35).image());
  auto w = started();
  const int before = w->height();
  // An OS-9-sized geometry: 2,000 tracks.
  Session& s = w->session();
  ASSERT_TRUE(w->pcBrowser()->selectFile("BIG.DSK"));
  s.Disk.Tracks = 2000;
  s.Disk.DiskData.edit().resize(2000 * 18 * 256);
  w->diskMap()->drawMap(-1);
  EXPECT_EQ(w->diskMap()->canvas().height(), 200 * 12 + 1);
  EXPECT_LE(w->height(), before);
  EXPECT_LT(w->diskMap()->height(), 1000);
}

// The map follows the current record, a sort and a put by repainting only
// what changes; after each it must be the map drawn afresh, with the sector
// view's mark on the sector the sector view shows.
void ExpectFreshMap(Principal& w, const std::string& after) {
  Session& s = w.session();
  const int current = s.CurrentEntryIndex;
  const DirEntry* e = s.entry(current);
  PixelCanvas fresh;
  ASSERT_TRUE(DrawDiskMap(fresh, s, e && !e->deleted() ? current : -1)) << after;
  const PixelCanvas& shown = w.diskMap()->canvas();
  ASSERT_EQ(shown.width(), fresh.width()) << after;
  ASSERT_EQ(shown.height(), fresh.height()) << after;
  const int spt = s.Disk.SectorsPerTrack;
  const int track = w.findChild<QLineEdit*>("Track")->text().toInt();
  const int sector = w.findChild<QLineEdit*>("Sector")->text().toInt();
  const int markX = (track % 10) * (spt + 1) + sector, markY = (track / 10) * 12;
  int wrong = 0;
  for (int y = 0; y < fresh.height(); ++y)
    for (int x = 0; x < fresh.width(); ++x) {
      const Rgb want = fresh.pixel(x, y), got = shown.pixel(x, y);
      if (got == want) continue;
      // The mark: black on an empty cell, white on a painted one.
      if (x == markX && y > markY && y < markY + 12 && got == (want == kWhite ? kBlack : kWhite))
        continue;
      if (wrong++ < 3)
        ADD_FAILURE() << after << ": pixel (" << x << ", " << y << ") differs from a fresh map";
    }
}

TEST_F(SectorMapTest, TheMapFollowsCursorSortAndPutAsIfDrawnAfresh) {
  // DECB: files out of order by name; OS-9: directories of files, some in
  // two pieces.
  DecbImageBuilder decb(35);
  for (const char* name : {"ZULU", "ALPHA", "MIKE", "BRAVO"}) {
    DecbFile file;
    file.Name = name;
    file.Ext = "BIN";
    file.Data = Bytes(3000, name[0]);
    decb.addFile(file);
  }
  WriteAll(files / "A.DSK", decb.image());
  Os9ImageBuilder os9(1440, 18);
  for (int d = 0; d < 2; ++d) {
    const int dir = os9.addDir(Os9ImageBuilder::kRoot, "DIR" + std::to_string(d));
    for (int f = 0; f < 4; ++f)
      os9.addFile(dir, "f" + std::to_string(9 - f), Bytes(700 * (f + 1), 'o'), f % 2 + 1);
  }
  WriteAll(files / "B.OS9", os9.build());
  WriteAll(files / "NEW.BIN", Bytes(2000, 'n'));

  for (const char* image : {"A.DSK", "B.OS9"}) {
    SCOPED_TRACE(image);
    auto w = started();
    ASSERT_TRUE(w->pcBrowser()->selectFile(image));
    DirGrid* grid = w->directory()->grid();
    grid->setFocus();
    ExpectFreshMap(*w, "opening");
    for (int step = 0; step < 6; ++step) {
      QTest::keyClick(grid, step < 4 ? Qt::Key_Down : Qt::Key_Up);
      ExpectFreshMap(*w, "a cursor step");
    }
    // By name, ascending then descending: a DECB directory is rewritten.
    for (int click = 0; click < 2; ++click) {
      emit grid->columnClick(ColumnNumber(GridColumn::Name));
      ExpectFreshMap(*w, "a sort");
      QTest::keyClick(grid, Qt::Key_Down);
      ExpectFreshMap(*w, "a cursor step after a sort");
    }
    // A file put into the DECB image, the current file deleted from the
    // OS-9 one (which takes no new files).
    if (std::string(image) == "A.DSK") {
      ASSERT_TRUE(w->pcBrowser()->selectFile("NEW.BIN"));
      w->contextMenu().droppedOnGrid("File1");
    } else {
      for (int row = grid->rowCount(); row >= 1; --row) {
        const DirEntry* e = w->session().entry(static_cast<int>(grid->rowData(row)));
        if (e && e->Name.rfind("f", 0) == 0) {
          grid->setCurrentRow(row);
          break;
        }
      }
      ExpectFreshMap(*w, "choosing a file");
      prompter.expectOkCancel(w->session().entry(w->session().CurrentEntryIndex)->Name, true);
      QTest::keyClick(grid, Qt::Key_Delete);
    }
    EXPECT_TRUE(prompter.done());
    ExpectFreshMap(*w, "a put or a delete");
    QTest::keyClick(grid, Qt::Key_Up);
    ExpectFreshMap(*w, "a cursor step after a put or a delete");
  }
}

// After a file is put into the image, the sector view shows once the first
// sector of the file left current, not first the sector it showed before.
TEST_F(SectorMapTest, APutShowsTheSectorOnce) {
  DecbImageBuilder decb(35);
  decb.addFile({"HELLO", "BAS", Bytes(3000, 'h'), 0, false, {}});
  WriteAll(files / "A.DSK", decb.image());
  WriteAll(files / "NEW.BIN", Bytes(2000, 'n'));
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("A.DSK"));
  ASSERT_TRUE(w->pcBrowser()->selectFile("NEW.BIN"));
  std::vector<std::pair<int, int>> shown;
  QObject::connect(w->sectorView(), &SectorPanel::sectorShown,
                   [&shown](int track, int sector, bool) { shown.emplace_back(track, sector); });
  w->contextMenu().droppedOnGrid("File1");
  ASSERT_EQ(w->session().entry(w->session().CurrentEntryIndex)->Name.substr(0, 3), "NEW");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(box(*w, "Track")->text().toInt(), shown[0].first);
  EXPECT_EQ(box(*w, "Sector")->text().toInt(), shown[0].second);
}

// Going to a sector shows it once, whether the track, the sector or both
// change.
TEST_F(SectorMapTest, GoingToASectorShowsItOnce) {
  WriteAll(files / "A.DSK", DecbImageBuilder(35).image());
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("A.DSK"));
  int shown = 0;
  QObject::connect(w->sectorView(), &SectorPanel::sectorShown, [&shown] { ++shown; });
  w->sectorView()->goTo(3, 4);
  EXPECT_EQ(shown, 1);
  w->sectorView()->goTo(3, 5);
  EXPECT_EQ(shown, 2);
  w->sectorView()->goTo(3, 5);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(box(*w, "Track")->text(), "3");
  EXPECT_EQ(box(*w, "Sector")->text(), "5");
}

}  // namespace
}  // namespace brindle::test
