// The viewer window as the View command opens it: a window of its own over
// the file of that command, with the main preview's choices of the moment,
// choices of its own that go nowhere, and the same drawing as image-inspect
// view gives from the command line.
#include "ui/file_viewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QScrollBar>

#include "platform/dir_grid.h"
#include "platform/drawing_area.h"
#include "platform/qt_prompter.h"
#include "support/byte_list.h"
#include "support/shell.h"
#include "ui/preview_panel.h"
#include "ui/principal_fixture.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

using test::DecbImageBuilder;
using test::ReadAll;
using test::WriteAll;

constexpr auto& B = test::ByteList;

// 10 PRINT, tokenised for the CoCo.
const Bytes kTokenisedPrint = B({0xFF, 0x00, 0x08, 0x26, 0x07, 0x00, 0x0A, 0x87, 0x00, 0x00, 0x00});

class FileViewerTest : public test::WindowTest {
 protected:
  std::unique_ptr<Principal> shown() {
    auto w = started();
    w->resize(1100, 760);
    w->show();
    QApplication::processEvents();
    return w;
  }
  // Views the PC file `name` through the context menu of the file list.
  static FileViewer* ViewPcFile(Principal& w, const QString& name) {
    if (!w.pcBrowser()->selectFile(name) || !w.contextMenu().prepare(0)) return nullptr;
    w.contextMenu().run(ContextEntry::View);
    QApplication::processEvents();
    return FileViewer::Find(&w);
  }
  static bool Blank(const PixelCanvas& c) {
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x)
        if (c.pixel(x, y) != c.background()) return false;
    return true;
  }
  static std::string Text(const QComboBox* c) { return FromQString(c->currentText()); }
};

TEST_F(FileViewerTest, ViewFromTheGridOpensOneViewerWindowWithTheRecord) {
  DecbImageBuilder b;
  b.addFile({"HELLO", "BAS", kTokenisedPrint, 0, false, {}});
  b.addFile({"DATA", "BIN", Bytes(40, '\x41'), 2, false, {}});
  WriteAll(files / "DISK.DSK", b.image());
  auto w = shown();
  ASSERT_TRUE(w->pcBrowser()->selectFile("DISK.DSK"));
  EXPECT_EQ(FileViewer::Find(w.get()), nullptr);

  w->directory()->grid()->setCurrentRow(1);
  ASSERT_TRUE(w->contextMenu().prepare(100));
  w->contextMenu().run(ContextEntry::View);
  QApplication::processEvents();
  FileViewer* viewer = FileViewer::Find(w.get());
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isWindow());
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_FALSE(viewer->isModal());
  EXPECT_TRUE(viewer->windowTitle().endsWith("HELLO.BAS"));
  EXPECT_EQ(viewer->file(), kTokenisedPrint);
  EXPECT_EQ(viewer->viewText(), "\r10 PRINT\r");  // listed
  EXPECT_FALSE(Blank(viewer->area()->canvas()));

  // The next View closes the first window and loads a fresh one.
  viewer->verticalScroll()->setValue(viewer->verticalScroll()->maximum());
  w->directory()->grid()->setCurrentRow(2);
  ASSERT_TRUE(w->contextMenu().prepare(100));
  w->contextMenu().run(ContextEntry::View);
  QApplication::processEvents();
  ASSERT_EQ(w->findChildren<FileViewer*>().size(), 1);
  viewer = FileViewer::Find(w.get());
  EXPECT_TRUE(viewer->windowTitle().endsWith("DATA.BIN"));
  EXPECT_EQ(viewer->viewText(), Bytes(40, '\x41'));
  EXPECT_EQ(viewer->verticalScroll()->value(), 0);
  EXPECT_EQ(w->session().CurrentFileData, Bytes(40, '\x41'));
  EXPECT_FALSE(IsDirty(w->session()));

  // Closed by the user, it is gone.
  viewer->close();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FileViewer::Find(w.get()), nullptr);
}

TEST_F(FileViewerTest, OpensWithTheMainChoicesAndKeepsItsOwnToItself) {
  WriteAll(files / "WIDE.TXT", Bytes(100, 'A'));
  auto w = shown();
  w->chooseLanguage(1);  // Spanish captions and list items
  PreviewPanel& main = *w->preview();
  main.selectListEntry(kCharSetList, static_cast<int>(RowMode::Coco));
  main.setListText(kWidthList, "40");  // typed: not carried over
  main.setListText("Zoom", "500%");    // the viewer has a zoom of its own

  FileViewer* viewer = ViewPcFile(*w, "WIDE.TXT");
  ASSERT_NE(viewer, nullptr);
  const std::string settings = ReadAll(config.ini());
  EXPECT_EQ(FromQString(viewer->label("Label8")->text()), "Caracteres:");
  EXPECT_EQ(FromQString(viewer->label("Label10")->text()),
            FromQString(main.label("Label10")->text()));
  EXPECT_EQ(viewer->list(kCharSetList)->currentIndex(), static_cast<int>(RowMode::Coco));
  EXPECT_EQ(FromQString(viewer->list(kWidthList)->itemText(1)), "lineas (13)");
  EXPECT_EQ(viewer->list(kWidthList)->currentIndex(), -1);
  EXPECT_EQ(Text(viewer->list(kWidthList)), "");
  EXPECT_EQ(Text(viewer->list("Zoom")), "100%");
  EXPECT_EQ(viewer->list("Zoom")->count(), 5);

  // Rows of 32 bytes, where the main preview cuts the typed 40: byte 33 of
  // the first row is drawn in the main window only.
  const int cell32 = 32 * 8 + 4;
  EXPECT_EQ(viewer->area()->canvas().pixel(cell32, 6), kWhite);
  EXPECT_NE(main.area()->canvas().pixel(cell32, 6), kWhite);

  // A zoom far past the main window's 2600 stays as typed; a new width is
  // drawn at once; neither is stored nor reaches the main window.
  viewer->list("Zoom")->setEditText("5000%");
  EXPECT_EQ(Text(viewer->list("Zoom")), "5000%");
  EXPECT_EQ(viewer->verticalScroll()->pageStep(), 1);
  viewer->list(kWidthList)->setEditText("50");
  EXPECT_EQ(viewer->horizontalScroll()->maximum(), 49);  // one 400-pixel cell shows
  EXPECT_EQ(ReadAll(config.ini()), settings);
  EXPECT_EQ(Text(main.list(kWidthList)), "40");
  EXPECT_EQ(Text(main.list("Zoom")), "500%");
}

// A viewer left open follows a change of language; its own choices stay.
TEST_F(FileViewerTest, FollowsAChangeOfLanguage) {
  WriteAll(files / "WIDE.TXT", Bytes(100, 'A'));
  auto w = shown();
  FileViewer* viewer = ViewPcFile(*w, "WIDE.TXT");
  ASSERT_NE(viewer, nullptr);
  viewer->list(kCharSetList)->setCurrentIndex(static_cast<int>(RowMode::Coco));
  viewer->list(kWidthList)->setEditText("50");
  w->chooseLanguage(1);
  EXPECT_EQ(FromQString(viewer->label("Label8")->text()), "Caracteres:");
  EXPECT_EQ(FromQString(viewer->list(kWidthList)->itemText(1)), "lineas (13)");
  EXPECT_EQ(viewer->list(kCharSetList)->currentIndex(), static_cast<int>(RowMode::Coco));
  EXPECT_EQ(Text(viewer->list(kWidthList)), "50");
  w->chooseLanguage(0);
  EXPECT_EQ(FromQString(viewer->label("Label8")->text()),
            FromQString(w->preview()->label("Label8")->text()));
}

TEST_F(FileViewerTest, KeepsShowingItsOwnFileAfterTheMainWindowMovesOn) {
  WriteAll(files / "FIRST.TXT", "FIRST\r");
  WriteAll(files / "SECOND.TXT", "SECOND\r");
  auto w = shown();
  FileViewer* viewer = ViewPcFile(*w, "FIRST.TXT");
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(w->pcBrowser()->selectFile("SECOND.TXT"));
  EXPECT_EQ(w->session().CurrentFileData, "SECOND\r");
  // A new width takes the shown text afresh: still from the viewer's file.
  viewer->list(kWidthList)->setEditText("32");
  EXPECT_EQ(viewer->viewText(), "FIRST\r");
  EXPECT_TRUE(viewer->windowTitle().endsWith("FIRST.TXT"));
}

TEST_F(FileViewerTest, EmptyAndDamagedFilesAndATinyWindow) {
  WriteAll(files / "EMPTY.TXT", "");
  WriteAll(files / "SHORT.TXT", "AB");
  // A tokenised program whose line runs past the end of the file.
  WriteAll(files / "CUT.BAS", B({0xFF, 0x00, 0x50, 0x26, 0x07, 0x00, 0x0A, 0x87}));
  auto w = shown();
  FileViewer* viewer = ViewPcFile(*w, "EMPTY.TXT");
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(Blank(viewer->area()->canvas()));
  viewer->list(kCharSetList)->setCurrentIndex(1);
  viewer->list("Zoom")->setEditText("200%");
  EXPECT_TRUE(Blank(viewer->area()->canvas()));

  // The damage is reported by the conversion, once for the main preview and
  // once as the viewer loads; the viewer shows what could be listed, and
  // redrawing it asks nothing more.
  prompter.expectOk().expectOk();
  viewer = ViewPcFile(*w, "CUT.BAS");
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(prompter.done());
  EXPECT_EQ(viewer->viewText(), "\r10 PRINT");
  viewer->list("Zoom")->setEditText("150%");
  viewer->verticalScroll()->setValue(1);
  EXPECT_FALSE(Blank(viewer->area()->canvas()));

  viewer = ViewPcFile(*w, "SHORT.TXT");
  ASSERT_NE(viewer, nullptr);
  viewer->resize(1, 1);
  QApplication::processEvents();
  EXPECT_GE(viewer->area()->width(), 2);
  EXPECT_GE(viewer->area()->height(), 3);
  viewer->resize(585, 344);
  QApplication::processEvents();
  EXPECT_GT(viewer->area()->height(), 100);
  // Text at a zoom far past any screen is laid out at a bounded size: the
  // text stays as typed and one row fills the area.
  viewer->list(kCharSetList)->setCurrentIndex(static_cast<int>(RowMode::Windows));
  viewer->list("Zoom")->setEditText("99999999999999999999%");
  EXPECT_EQ(Text(viewer->list("Zoom")), "99999999999999999999%");
  EXPECT_EQ(viewer->verticalScroll()->pageStep(), 1);
}

// image-inspect view draws what the window draws: a CoCo MAX picture, one
// pixel per pixel in the viewer's palette.
TEST(InspectView, WritesTheViewersPictureOfAnEntry) {
  test::TempDir dir;
  Bytes picture = Bytes(5, '\0');
  for (int row = 0; row < 6; ++row) picture += Bytes(32, static_cast<char>(0xE4 ^ row));
  DecbImageBuilder b;
  b.addFile({"PIC", "MAX", picture, 2, false, {}});
  WriteAll(dir / "a.dsk", b.image());
  const std::string image = "'" + (dir / "a.dsk").string() + "'";
  const std::string png = (dir / "view.png").string();

  test::ProgramRun r =
      test::RunImageInspect("view " + image + " PIC.MAX --out '" + png + "' --chars 3 --size 200x10");
  ASSERT_EQ(r.Exit, 0) << r.Out;
  EXPECT_NE(r.Out.find("\"picture\":true"), std::string::npos) << r.Out;
  QImage got;
  ASSERT_TRUE(got.load(QString::fromStdString(png)));
  ASSERT_EQ(got.size(), QSize(200, 10));

  FileView view(picture);
  view.reload(BasicView::Auto, nullptr);
  FileViewChoices c;
  c.Mode = RowMode::CocoMax;
  PixelCanvas want(200, 10);
  view.draw(want, c, view.layout(c, 200, 10), 0, 0);
  EXPECT_EQ(want.pixel(0, 0), FileViewPalette[3]);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 200; ++x) {
      const QRgb p = got.pixel(x, y);
      ASSERT_EQ((Rgb{static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
                     static_cast<std::uint8_t>(qBlue(p))}),
                want.pixel(x, y))
          << x << "," << y;
    }

  EXPECT_EQ(test::RunImageInspect("view " + image + " NONE.BIN --out '" + png + "'").Exit, 1);
  EXPECT_EQ(test::RunImageInspect("view " + image + " PIC.MAX --out '" + png + "' --chars 4").Exit,
            2);
}

}  // namespace
}  // namespace brindle
