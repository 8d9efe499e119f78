// The sector view and the disk map of the main window, linked.
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "disk/blank_image.h"
#include "disk/dragondos/dragon_allocator.h"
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

  prompter.expectOkCancel("If you select another file", true);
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

}  // namespace
}  // namespace brindle::test
