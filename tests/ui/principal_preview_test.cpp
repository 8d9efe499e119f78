// The preview of the main window: a PC file clicked in the file list, or a
// record viewed from the grid, shows in the panel; the current file and the
// image keep their bytes whatever the preview makes of them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <sys/stat.h>

#include "platform/dir_grid.h"
#include "platform/drawing_area.h"
#include "platform/qt_prompter.h"
#include "settings/ini_store.h"
#include "view/row_painter.h"
#include "ui/preview_panel.h"
#include "ui/principal_fixture.h"
#include "workflow/image_workflow.h"
#include "support/byte_list.h"

namespace brindle {
namespace {

using test::DecbImageBuilder;
using test::WriteAll;

constexpr auto& B = test::ByteList;

// 10 PRINT, tokenised for the CoCo.
const Bytes kTokenisedPrint = B({0xFF, 0x00, 0x08, 0x26, 0x07, 0x00, 0x0A, 0x87, 0x00, 0x00, 0x00});

class PrincipalPreviewTest : public test::WindowTest {
 protected:
  std::unique_ptr<Principal> shown() {
    auto w = started();
    w->resize(1100, 760);
    w->show();
    QApplication::processEvents();
    return w;
  }
  static std::string TypeCaption(Principal& w) {
    return FromQString(w.findChild<QLabel*>("Propiedades")->text());
  }
  static int InkedPixels(Principal& w) {
    const PixelCanvas& c = w.preview()->area()->canvas();
    int n = 0;
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x) n += c.pixel(x, y) != c.background();
    return n;
  }
};

TEST_F(PrincipalPreviewTest, AClickedPcFileShowsItsRowsAndItsType) {
  WriteAll(files / "NOTES.TXT", "FIRST LINE\rSECOND LINE\r");
  WriteAll(files / "HELLO.BAS", kTokenisedPrint);
  auto w = shown();
  ASSERT_EQ(w->findChildren<QWidget*>("Archivo").size(), 1);  // one set of controls

  ASSERT_TRUE(w->pcBrowser()->selectFile("NOTES.TXT"));
  EXPECT_EQ(w->preview()->previewText(), "FIRST LINE\rSECOND LINE\r");
  EXPECT_EQ(TypeCaption(*w), "");
  EXPECT_GT(InkedPixels(*w), 0);

  ASSERT_TRUE(w->pcBrowser()->selectFile("HELLO.BAS"));
  EXPECT_EQ(TypeCaption(*w), "COCO BAS (Compress-Tokenized)");
  EXPECT_EQ(w->preview()->previewText(), "\r10 PRINT\r");  // listed
  EXPECT_EQ(w->session().CurrentFileData, kTokenisedPrint);
  EXPECT_GT(InkedPixels(*w), 0);

  // The language reaches the panel's captions and lists by their names.
  w->chooseLanguage(1);
  EXPECT_EQ(FromQString(w->findChild<QLabel*>("Label8")->text()), "Caracteres:");
  EXPECT_EQ(FromQString(w->preview()->list("Anchos")->itemText(1)), "lineas (13)");
  EXPECT_EQ(w->preview()->previewText(), "\r10 PRINT\r");
}

TEST_F(PrincipalPreviewTest, BitSevenTextIsConvertedForThePreviewOnly) {
  const Bytes text = B({0xEF, 'A', 'B', 0xC3, 'D'});
  WriteAll(files / "HIGH.TXT", text);
  Bytes image = DecbImageBuilder().image();
  image[0] = '\xEF';
  WriteAll(files / "EF.DSK", image);
  auto w = shown();
  ASSERT_TRUE(w->pcBrowser()->selectFile("HIGH.TXT"));
  EXPECT_EQ(w->session().CurrentFileData, text);
  EXPECT_NE(w->preview()->previewText(), text);
  ASSERT_TRUE(w->pcBrowser()->selectFile("EF.DSK"));
  EXPECT_EQ(w->session().CurrentFileData, image);
  EXPECT_EQ(w->session().Disk.DiskData, image);
  EXPECT_EQ(w->session().Disk.DiskData.saved(), image);
  EXPECT_FALSE(IsDirty(w->session()));
}

// An image clicked in the file list is held once: the preview, the current
// file and the image share the bytes as read, and a change to the image
// leaves the other two as they were.
TEST_F(PrincipalPreviewTest, AClickedImageIsHeldOnceUntilItChanges) {
  const Bytes image = DecbImageBuilder().image();
  WriteAll(files / "GAME.DSK", image);
  auto w = shown();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  Session& s = w->session();
  EXPECT_EQ(s.CurrentFileData.data(), s.Disk.DiskData.data());
  EXPECT_EQ(w->preview()->previewText().data(), s.Disk.DiskData.data());
  EXPECT_EQ(s.Disk.DiskData.saved().data(), s.Disk.DiskData.data());

  s.Disk.DiskData.edit()[0] ^= 1;
  EXPECT_TRUE(IsDirty(s));
  EXPECT_EQ(s.CurrentFileData, image);
  EXPECT_EQ(w->preview()->previewText(), image);
  EXPECT_EQ(s.Disk.DiskData.saved(), image);
  // And a change to the current file leaves the image and the preview.
  s.CurrentFileData.edit()[1] ^= 1;
  EXPECT_EQ(w->preview()->previewText(), image);
  EXPECT_EQ(s.Disk.DiskData.saved(), image);
}

TEST_F(PrincipalPreviewTest, ViewFromTheGridShowsTheRecord) {
  DecbImageBuilder b;
  b.addFile({"HELLO", "BAS", kTokenisedPrint, 0, false, {}});
  b.addFile({"DATA", "BIN", Bytes(40, '\x41'), 2, false, {}});
  WriteAll(files / "DISK.DSK", b.image());
  auto w = shown();
  ASSERT_TRUE(w->pcBrowser()->selectFile("DISK.DSK"));
  w->directory()->grid()->setCurrentRow(1);
  ASSERT_TRUE(w->contextMenu().prepare(100));
  w->contextMenu().run(ContextEntry::View);
  EXPECT_EQ(TypeCaption(*w), "COCO BAS (Compress-Tokenized)");
  EXPECT_EQ(w->preview()->previewText(), "\r10 PRINT\r");
  EXPECT_EQ(w->session().CurrentFileData, kTokenisedPrint);

  w->directory()->grid()->setCurrentRow(2);
  ASSERT_TRUE(w->contextMenu().prepare(100));
  w->contextMenu().run(ContextEntry::View);
  EXPECT_EQ(w->preview()->previewText(), Bytes(40, '\x41'));
  EXPECT_FALSE(IsDirty(w->session()));
}

TEST_F(PrincipalPreviewTest, ClickingAGridRowPreviewsItsRecord) {
  DecbImageBuilder b;
  b.addFile({"HELLO", "BAS", kTokenisedPrint, 0, false, {}});
  b.addFile({"DATA", "BIN", Bytes(40, '\x41'), 2, false, {}});
  WriteAll(files / "DISK.DSK", b.image());
  auto w = shown();
  ASSERT_TRUE(w->pcBrowser()->selectFile("DISK.DSK"));
  const Bytes image = w->session().Disk.DiskData;

  QTest::mouseClick(w->directory()->grid()->viewport(), Qt::LeftButton, {}, w->directory()->grid()->cellRect(1, 1).center());
  EXPECT_EQ(w->session().CurrentEntryIndex, 0);
  EXPECT_EQ(TypeCaption(*w), "COCO BAS (Compress-Tokenized)");
  EXPECT_EQ(w->preview()->previewText(), "\r10 PRINT\r");

  QTest::mouseClick(w->directory()->grid()->viewport(), Qt::LeftButton, {}, w->directory()->grid()->cellRect(2, 1).center());
  EXPECT_EQ(w->session().CurrentEntryIndex, 1);
  EXPECT_EQ(w->session().CurrentFileData, Bytes(40, '\x41'));
  EXPECT_EQ(w->preview()->previewText(), Bytes(40, '\x41'));
  EXPECT_EQ(w->session().Disk.DiskData, image);
  EXPECT_FALSE(IsDirty(w->session()));
}

// A click draws the preview once: the file clicked in the PC list (an image,
// whose grid fills too) or the record clicked in the grid, whose extension
// also picks the character set.
TEST_F(PrincipalPreviewTest, AClickDrawsThePreviewOnce) {
  DecbImageBuilder b;
  b.addFile({"HELLO", "BAS", kTokenisedPrint, 0, false, {}});
  b.addFile({"DATA", "BIN", Bytes(40, '\x41'), 2, false, {}});
  b.addFile({"PIC", "MAX", Bytes(400, '\x1B'), 2, false, {}});
  WriteAll(files / "DISK.DSK", b.image());
  WriteAll(files / "NOTES.TXT", "FIRST LINE\rSECOND LINE\r");
  auto w = shown();
  const PreviewPanel& p = *w->preview();
  DirGrid& grid = *w->directory()->grid();
  int before = p.rowsDrawn();
  ASSERT_TRUE(w->pcBrowser()->selectFile("NOTES.TXT"));
  QApplication::processEvents();
  EXPECT_EQ(p.rowsDrawn(), before + 1);
  before = p.rowsDrawn();
  ASSERT_TRUE(w->pcBrowser()->selectFile("DISK.DSK"));
  QApplication::processEvents();
  EXPECT_EQ(p.rowsDrawn(), before + 1);
  for (int row : {1, 2, 3, 1}) {
    before = p.rowsDrawn();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(row, 1).center());
    QApplication::processEvents();
    EXPECT_EQ(p.rowsDrawn(), before + 1) << "row " << row;
    EXPECT_EQ(w->session().CurrentEntryIndex, row - 1);
  }
}

// A step from file to file writes no settings: the character set that each
// file's extension picks is kept in memory and written when the window
// closes, while a character set the user chooses is written at once.
TEST_F(PrincipalPreviewTest, ACursorStepWritesNoSettings) {
  DecbImageBuilder b;
  b.addFile({"HELLO", "BAS", kTokenisedPrint, 0, false, {}});
  b.addFile({"DATA", "BIN", Bytes(40, '\x41'), 2, false, {}});
  b.addFile({"PIC", "MAX", Bytes(400, '\x1B'), 2, false, {}});
  WriteAll(files / "DISK.DSK", b.image());
  auto w = shown();
  ASSERT_TRUE(w->pcBrowser()->selectFile("DISK.DSK"));
  DirGrid* grid = w->directory()->grid();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1, 1).center());
  QComboBox* charSet = w->preview()->list("Opci\xF3nChar");
  const auto stored = [&] {
    return IniLookup(SplitSettingsLines(test::ReadAll(config.ini())), "General",
                     "Opci\xF3nCharActual");
  };
  const auto fileId = [&] {
    struct stat st {};
    EXPECT_EQ(::stat(config.ini().c_str(), &st), 0);
    return std::pair(st.st_ino, st.st_mtim.tv_nsec + st.st_mtim.tv_sec * 1'000'000'000LL);
  };
  const auto untouched = fileId();
  const std::string text = test::ReadAll(config.ini());
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down}) {
    QTest::keyClick(grid, key);
  }
  EXPECT_EQ(w->session().CurrentEntryIndex, 1);
  EXPECT_EQ(charSet->currentIndex(), static_cast<int>(RowMode::Coco));  // picked for BIN
  EXPECT_EQ(fileId(), untouched);
  EXPECT_EQ(test::ReadAll(config.ini()), text);

  // A choice by hand is written as it is made, and a later step leaves it.
  charSet->setFocus();
  QTest::keyClick(charSet, Qt::Key_Up);
  ASSERT_EQ(charSet->currentIndex(), static_cast<int>(RowMode::Windows));
  EXPECT_EQ(stored(), "0");
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(charSet->currentIndex(), static_cast<int>(RowMode::CocoMax));
  EXPECT_EQ(stored(), "0");

  // The last pick is written at close, and is what the next start reads.
  w->close();
  EXPECT_EQ(stored(), std::to_string(static_cast<int>(RowMode::CocoMax)));
}

}  // namespace
}  // namespace brindle
