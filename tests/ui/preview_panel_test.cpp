#include "ui/preview_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <utility>

#include "core/session.h"
#include "platform/drawing_area.h"
#include "platform/qt_prompter.h"
#include "settings/default_settings.h"
#include "settings/language_loader.h"
#include "support/byte_list.h"
#include "support/scripted_prompter.h"
#include "support/same_pixels.h"
#include "support/temp_dir.h"
#include "view/row_painter.h"

namespace brindle {
namespace {

constexpr auto& B = test::ByteList;

// 10 PRINT, tokenised for the CoCo.
const Bytes kTokenisedPrint = B({0xFF, 0x00, 0x08, 0x26, 0x07, 0x00, 0x0A, 0x87, 0x00, 0x00, 0x00});

constexpr int kAreaWidth = 256;   // 32 cells of 8 pixels at 100%
constexpr int kAreaHeight = 120;  // 10 rows of 12 pixels at 100%

class PreviewPanelTest : public ::testing::Test {
 protected:
  PreviewPanelTest() : session(prompter) {
    session.SettingsPath = dir / "Brindlemark.INI";
    test::WriteAll(session.SettingsPath, "[General]\r\nAnchoActual=Auto\r\n");
    panel.area()->setFixedSize(kAreaWidth, kAreaHeight);
    panel.show();
    QApplication::processEvents();
  }

  std::string settingsText() const { return test::ReadAll(session.SettingsPath); }

  // The area shows `line` as row `row` drawn in `mode` at 100%.
  ::testing::AssertionResult ShowsRow(int row, std::string_view line, RowMode mode) {
    PixelCanvas want(kAreaWidth, kAreaHeight);
    DrawPreviewRow(want, row, line, RowView{mode, 100, 0});
    const PixelCanvas& got = panel.area()->canvas();
    for (int y = row * 12; y < row * 12 + 12; ++y)
      for (int x = 0; x < kAreaWidth; ++x)
        if (got.pixel(x, y) != want.pixel(x, y))
          return ::testing::AssertionFailure() << "row " << row << " differs at " << x << "," << y;
    return ::testing::AssertionSuccess();
  }

  bool AreaIsBlank() const {
    const PixelCanvas& c = panel.area()->canvas();
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x)
        if (c.pixel(x, y) != kWhite) return false;
    return true;
  }

  std::string caption() const { return FromQString(panel.label("Propiedades")->text()); }

  test::TempDir dir;
  test::ScriptedPrompter prompter;
  Session session;
  PreviewPanel panel{session};
};

TEST_F(PreviewPanelTest, ShowsTheRowsOfAListing) {
  panel.selectListEntry(kCharSetList, static_cast<int>(RowMode::CocoBas));
  session.CurrentFileData = "\r10 PRINT\r20 END\r";
  panel.showPreview(0);

  EXPECT_EQ(caption(), "COCO-DRAGON BAS (ASCII)");
  EXPECT_EQ(panel.previewText(), session.CurrentFileData);  // a listing stays a listing
  EXPECT_TRUE(ShowsRow(0, "", RowMode::CocoBas));
  EXPECT_TRUE(ShowsRow(1, "10 PRINT", RowMode::CocoBas));
  EXPECT_TRUE(ShowsRow(2, "20 END", RowMode::CocoBas));
  EXPECT_EQ(panel.verticalScroll()->maximum(), 0);
  EXPECT_EQ(panel.horizontalScroll()->maximum(), 0);
}

TEST_F(PreviewPanelTest, ShowsTokenisedBasicAsTheDisplayAsks) {
  panel.selectListEntry("Opci\xF3nChar", static_cast<int>(RowMode::Coco));
  session.CurrentFileData = kTokenisedPrint;
  panel.showPreview(0);
  EXPECT_EQ(caption(), "COCO BAS (Compress-Tokenized)");
  EXPECT_EQ(panel.previewText(), "\r10 PRINT\r");
  EXPECT_TRUE(ShowsRow(1, "10 PRINT", RowMode::Coco));

  // "Compressed": the raw tokens in rows of 32 bytes.
  panel.selectListEntry("VerAsc", static_cast<int>(BasicView::Tokens));
  EXPECT_EQ(panel.previewText(), kTokenisedPrint);
  EXPECT_TRUE(ShowsRow(0, kTokenisedPrint, RowMode::Coco));
  EXPECT_EQ(session.CurrentFileData, kTokenisedPrint);

  // A listing shown now follows the display to its own form...
  session.CurrentFileData = "\r10 PRINT\r";
  panel.showPreview(0);
  EXPECT_EQ(panel.list("VerAsc")->currentIndex(), static_cast<int>(BasicView::Listing));
  EXPECT_EQ(panel.previewText(), "\r10 PRINT\r");
  // ...and BASIC display takes input only for BASIC files.
  EXPECT_TRUE(panel.list("VerAsc")->isEnabled());
  session.CurrentFileData = B({0x00, 0x00, 0x10, 0x0E, 0x00});
  panel.showPreview(2);
  EXPECT_EQ(caption(), "COCO BIN");
  EXPECT_FALSE(panel.list("VerAsc")->isEnabled());
}

TEST_F(PreviewPanelTest, ARepaintOrAScrollDrawsFromTheCopyWithoutConvertingAgain) {
  // A program with a command token outside the list: each conversion asks.
  const Bytes bad = B({0xFF, 0x00, 0x08, 0x26, 0x07, 0x00, 0x0A, 0xF9, 0x00, 0x00, 0x00});
  session.CurrentFileData = bad;
  prompter.expectOkCancel("Destoken", true);
  panel.showPreview(0);
  ASSERT_TRUE(prompter.done());
  const Bytes shown = panel.previewText();

  // No prompt is expected for any of these.
  panel.area()->setFixedSize(kAreaWidth + 40, kAreaHeight + 24);
  QApplication::processEvents();
  panel.area()->repaint();
  panel.redraw();
  panel.verticalScroll()->setValue(1);
  panel.horizontalScroll()->setValue(1);
  panel.setListText("Zoom", "150%");
  panel.selectListEntry("Opci\xF3nChar", static_cast<int>(RowMode::Windows));
  EXPECT_EQ(panel.previewText(), shown);
  EXPECT_EQ(panel.area()->pixelSize(), QSize(kAreaWidth + 40, kAreaHeight + 24));

  // A new width shows the file afresh.
  prompter.expectOkCancel("Destoken", true);
  panel.setListText("Anchos", "40");
  EXPECT_TRUE(prompter.done());
}

TEST_F(PreviewPanelTest, ScrollRangesFollowTheRowsZoomAndWidth) {
  panel.selectListEntry("Opci\xF3nChar", static_cast<int>(RowMode::Coco));
  session.CurrentFileData = Bytes(3200, 'A');  // 100 rows of 32, and one more
  panel.showPreview(2);
  QScrollBar* v = panel.verticalScroll();
  QScrollBar* h = panel.horizontalScroll();
  EXPECT_EQ(v->minimum(), 0);
  EXPECT_EQ(v->maximum(), 101 - 10);
  EXPECT_EQ(v->pageStep(), 10);
  EXPECT_EQ(h->maximum(), 0);

  v->setValue(v->maximum());
  EXPECT_TRUE(ShowsRow(0, Bytes(32, 'A'), RowMode::Coco));
  EXPECT_TRUE(ShowsRow(9, "", RowMode::Coco));  // the row after the last

  // Half size: twice the rows fit.
  panel.setListText("Zoom", "  50%");
  EXPECT_EQ(v->maximum(), 101 - 20);
  EXPECT_EQ(v->value(), v->maximum());

  // Rows of 40: fewer rows, 8 columns beyond the area at 100%.
  panel.setListText("Zoom", "100%");
  panel.setListText("Anchos", "40");
  EXPECT_EQ(v->maximum(), 3200 / 40 + 1 - 10);
  EXPECT_EQ(h->maximum(), 40 - 32);
  h->setValue(3);
  EXPECT_TRUE(ShowsRow(0, Bytes(37, 'A'), RowMode::Coco));

  // A width that rounds to no bytes is refused: rows of 32.
  panel.setListText("Anchos", "0.4");
  EXPECT_EQ(v->maximum(), 101 - 10);
  EXPECT_EQ(h->maximum(), 0);

  // A file of one line: nothing to scroll, and never a negative range.
  panel.setListText("Anchos", "Auto");
  session.CurrentFileData = "ONE LINE";
  panel.showPreview(3);
  EXPECT_EQ(v->minimum(), 0);
  EXPECT_EQ(v->maximum(), 0);
  EXPECT_EQ(v->value(), 0);
  EXPECT_TRUE(ShowsRow(0, "ONE LINE", RowMode::Coco));
  // A data file of nothing but line ends: rows of no width.
  session.CurrentFileData = "\r\r\r";
  panel.showPreview(1);
  EXPECT_EQ(h->minimum(), 0);
  EXPECT_EQ(h->maximum(), 0);
}

// What the area shows after scrolling and resizing is what a draw from
// scratch of the same file, choices, size and positions shows, in the text
// and the screen-code views, at whole and fractional zooms.
TEST_F(PreviewPanelTest, ScrolledAndResizedAreasShowWhatADrawFromScratchShows) {
  Bytes file;  // lines of growing length, some wider than the area
  for (int line = 0; line < 120; ++line)
    file += std::string(static_cast<std::size_t>(line % 45), static_cast<char>(' ' + line % 90)) +
            "\r";
  file += "\x80\x8F\x9A\xC5\xFF\x1F\x40";
  session.CurrentFileData = file;

  // The panel's state drawn into a fresh canvas of the area's size.
  const auto fromScratch = [this] {
    DrawingArea& area = *panel.area();
    PixelCanvas c(area.canvas().width(), area.canvas().height());
    c.setTextPainter(&area.textPainter());
    const RowMode mode = static_cast<RowMode>(panel.list(kCharSetList)->currentIndex());
    const std::string zoom = FromQString(panel.list("Zoom")->currentText());
    const int lineHeight = mode == RowMode::Windows
                               ? area.textPainter().lineHeight(PreviewFontSize(ParseZoom(zoom)))
                               : 0;
    const PreviewPlan plan =
        PlanPreview(kDataFile, BasicView::Auto, kWidthLinesCr, "", mode, zoom, 0, lineHeight);
    c.setFontSize(PreviewFontSize(plan.Zoom));
    const PreviewRows rows(panel.previewText(), plan.Cutting);
    const PreviewGeometry g = ComputePreviewGeometry(rows.count(), rows.width(), c.width(),
                                                     c.height(), plan.CellWidth, plan.CellHeight);
    DrawPreviewRows(c, rows, panel.verticalScroll()->value(), g.VisibleRows,
                    RowView{mode, plan.Zoom, panel.horizontalScroll()->value()});
    return c;
  };
  const auto showsFromScratch = [&](const char* step) {
    ::testing::AssertionResult same = test::SamePixels(panel.area()->canvas(), fromScratch());
    if (!same) same << " (" << step << ")";
    return same;
  };

  for (RowMode mode : {RowMode::Windows, RowMode::Coco, RowMode::CocoBas}) {
    for (const char* zoom : {"100%", "150%", "  75%"}) {
      SCOPED_TRACE(std::string(kRowModeNames[static_cast<int>(mode)]) + " at " + zoom);
      panel.area()->setFixedSize(kAreaWidth, kAreaHeight);
      QApplication::processEvents();
      panel.selectListEntry(kCharSetList, static_cast<int>(mode));
      panel.setListText("Zoom", zoom);
      panel.selectListEntry("Anchos", kWidthLinesCr);
      panel.showPreview(1);
      EXPECT_TRUE(showsFromScratch("shown"));
      panel.verticalScroll()->setValue(7);
      EXPECT_TRUE(showsFromScratch("scrolled down"));
      panel.horizontalScroll()->setValue(5);
      EXPECT_TRUE(showsFromScratch("scrolled right"));
      panel.verticalScroll()->setValue(3);
      EXPECT_TRUE(showsFromScratch("scrolled back up"));
      panel.area()->setFixedSize(kAreaWidth + 37, kAreaHeight + 29);
      QApplication::processEvents();
      EXPECT_TRUE(showsFromScratch("grown"));
      panel.verticalScroll()->setValue(panel.verticalScroll()->maximum());
      EXPECT_TRUE(showsFromScratch("scrolled to the end"));
      panel.area()->setFixedSize(kAreaWidth - 50, kAreaHeight - 31);
      QApplication::processEvents();
      EXPECT_TRUE(showsFromScratch("shrunk"));
      panel.horizontalScroll()->setValue(0);
      panel.verticalScroll()->setValue(0);
      EXPECT_TRUE(showsFromScratch("back at the start"));
    }
  }
}

// The regions of the area repainted while events are processed.
class RepaintedRegion : public QObject {
 public:
  explicit RepaintedRegion(QWidget* area) : area_(area) { area_->installEventFilter(this); }
  QRegion take() {
    QApplication::processEvents();
    return std::exchange(region_, QRegion());
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == area_ && e->type() == QEvent::Paint)
      region_ += static_cast<QPaintEvent*>(e)->region();
    return false;
  }

 private:
  QWidget* area_;
  QRegion region_;
};

// One file after another, long and short: the area shows each as a panel
// that never showed anything else draws it, and repaints the pixels that
// change, no more than the rows the old file and the new one cover.
TEST_F(PreviewPanelTest, ANewFileRepaintsTheRowsItAndTheOldOneCover) {
  const Bytes files[] = {Bytes(32 * 30, 'L'), "SHORT\rTWO", Bytes(32 * 3 + 7, 's'), Bytes(900, 'W'),
                         "", "X"};
  RepaintedRegion repainted(panel.area());
  for (RowMode mode : {RowMode::Windows, RowMode::Coco, RowMode::CocoBas}) {
    SCOPED_TRACE(std::string(kRowModeNames[static_cast<int>(mode)]));
    panel.selectListEntry("Opci\xF3nChar", static_cast<int>(mode));
    repainted.take();
    for (const Bytes& file : files) {
      SCOPED_TRACE(file.substr(0, 5));
      const PixelCanvas before = panel.area()->canvas();
      session.CurrentFileData = file;
      panel.showPreview(1);
      const QRegion region = repainted.take();

      test::ScriptedPrompter freshPrompter;
      Session freshSession(freshPrompter);
      freshSession.SettingsPath = session.SettingsPath;
      PreviewPanel fresh(freshSession);
      fresh.area()->setFixedSize(kAreaWidth, kAreaHeight);
      fresh.show();
      QApplication::processEvents();
      fresh.selectListEntry("Opci\xF3nChar", static_cast<int>(mode));
      freshSession.CurrentFileData = file;
      fresh.showPreview(1);
      const PixelCanvas& now = panel.area()->canvas();
      EXPECT_TRUE(test::SamePixels(now, fresh.area()->canvas()));
      // Every pixel that changed was repainted; the rows below those of the
      // old file and the new one were not.
      int lowest = -1;
      for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x)
          if (now.pixel(x, y) != before.pixel(x, y)) {
            EXPECT_TRUE(region.contains(QPoint(x, y))) << x << "," << y;
            lowest = std::max(lowest, y);
          }
      if (file.size() < 32 * 4)
        EXPECT_LT(region.boundingRect().bottom(), kAreaHeight / 2) << "lowest change " << lowest;
    }
  }
}

TEST_F(PreviewPanelTest, AWidthTypedKeyByKeyCutsAsTyped) {
  panel.selectListEntry("Opci\xF3nChar", static_cast<int>(RowMode::Coco));
  session.CurrentFileData = Bytes(3200, 'A');
  panel.showPreview(2);
  QLineEdit* edit = panel.list("Anchos")->lineEdit();
  edit->selectAll();
  for (char key : {'2', '5'}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(key)));
    QApplication::sendEvent(edit, &press);
    if (key == '2') {
      // Each key cuts afresh; "2" is a width of its own.
      EXPECT_EQ(panel.list("Anchos")->currentText(), "2");
      EXPECT_EQ(panel.verticalScroll()->maximum(), 3200 / 2 + 1 - 10);
    }
  }
  EXPECT_EQ(panel.verticalScroll()->maximum(), 3200 / 25 + 1 - 10);
  EXPECT_NE(settingsText().find("AnchoActual=25\r\n"), std::string::npos);
}

TEST_F(PreviewPanelTest, ZoomIsCappedAndFloored) {
  panel.selectListEntry("Opci\xF3nChar", static_cast<int>(RowMode::Coco));
  session.CurrentFileData = Bytes(32 * 500, 'A');
  panel.showPreview(2);

  panel.setListText("Zoom", "3000%");
  EXPECT_EQ(panel.list("Zoom")->currentText(), "2600%");
  EXPECT_EQ(panel.verticalScroll()->pageStep(), 1);  // a row of 312 pixels
  // Typed key by key, the digits after the cap keep it capped.
  QLineEdit* typed = panel.list("Zoom")->lineEdit();
  typed->clear();
  QTest::keyClicks(typed, "99999");
  EXPECT_EQ(panel.list("Zoom")->currentText(), "2600%");

  // 5% draws at 7%: cells of 0.56 x 0.84 pixels count as 1 x 1.
  panel.setListText("Zoom", "5%");
  EXPECT_EQ(panel.list("Zoom")->currentText(), "5%");
  EXPECT_EQ(panel.verticalScroll()->pageStep(), kAreaHeight);
  EXPECT_EQ(panel.area()->canvas().fontSize(), 8.25 * 7 / 100);
  EXPECT_EQ(settingsText().find("Zoom"), std::string::npos);  // the zoom is not kept
}

TEST_F(PreviewPanelTest, BitSevenTextIsConvertedInThePreviewOnly) {
  panel.selectListEntry("Opci\xF3nChar", static_cast<int>(RowMode::CocoBas));
  const Bytes original = B({0xEF, 0x41, 0xC2, 0x43});
  session.CurrentFileData = original;
  panel.showPreview(3);
  EXPECT_EQ(session.CurrentFileData, original);
  EXPECT_EQ(panel.previewText(), "\roA\rBC");
  EXPECT_EQ(caption(), "");

  panel.setListText("Anchos", "Lineas (13)");
  EXPECT_TRUE(ShowsRow(1, "oA", RowMode::CocoBas));
  EXPECT_TRUE(ShowsRow(2, "BC", RowMode::CocoBas));
  panel.redraw();
  EXPECT_EQ(caption(), "");
  EXPECT_EQ(session.CurrentFileData, original);
}

TEST_F(PreviewPanelTest, PicturesAreReadFromTheCurrentFile) {
  Bytes picture(5, '\0');
  picture += Bytes(32 * 3, '\xE4');
  picture += Bytes(5, '\0');
  session.CurrentFileData = picture;
  panel.showEntry("MAX", 2);
  EXPECT_EQ(panel.list("Opci\xF3nChar")->currentIndex(), static_cast<int>(RowMode::CocoMax));
  const PixelCanvas& c = panel.area()->canvas();
  EXPECT_EQ(c.pixel(1, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(c.pixel(3, 2), (Rgb{0, 0, 255}));
  EXPECT_EQ(panel.verticalScroll()->maximum(), 0);

  // The bytes change in place (as after painting): a redraw shows them.
  session.CurrentFileData.edit().replace(5, 32, Bytes(32, '\x55'));
  panel.redraw();
  EXPECT_EQ(c.pixel(1, 0), (Rgb{255, 0, 0}));

  // Back to characters: the copy taken when the file was shown.
  panel.selectListEntry("Opci\xF3nChar", static_cast<int>(RowMode::Coco));
  EXPECT_EQ(panel.previewText(), picture);
  EXPECT_TRUE(ShowsRow(0, picture.substr(0, 32), RowMode::Coco));
}

TEST_F(PreviewPanelTest, ChoicesAreStoredThroughTheSettingsStore) {
  session.CurrentFileData = "\r10 PRINT\r";
  panel.showPreview(0);
  panel.setListText("Anchos", "40");
  panel.selectListEntry("VerAsc", 2);
  panel.selectListEntry("Opci\xF3nChar", 3);
  const std::string text = settingsText();
  EXPECT_NE(text.find("AnchoActual=40\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("VerAscActual=2\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Opci\xF3nCharActual=3"), std::string::npos) << text;
  EXPECT_EQ(text.find("AnchoActual=Auto"), std::string::npos) << text;
}

TEST_F(PreviewPanelTest, WhileBusyHandlersDoNothingAndARedrawOnlyClears) {
  panel.selectListEntry("Opci\xF3nChar", static_cast<int>(RowMode::Coco));
  session.CurrentFileData = "HELLO";
  panel.showPreview(3);
  ASSERT_FALSE(AreaIsBlank());
  const std::string before = settingsText();

  panel.setBusy(true);
  panel.selectListEntry("VerAsc", 1);
  panel.selectListEntry("Opci\xF3nChar", 0);
  panel.setListText("Anchos", "Todo");
  EXPECT_EQ(settingsText(), before);
  EXPECT_FALSE(AreaIsBlank());  // nothing redrew
  panel.redraw();
  EXPECT_TRUE(AreaIsBlank());
  panel.setBusy(false);

  panel.redraw();
  EXPECT_FALSE(AreaIsBlank());
}

TEST_F(PreviewPanelTest, AnEmptyFileClearsTheAreaAndKeepsTheCaption) {
  session.CurrentFileData = B({0x00, 0x01});
  panel.showPreview(2);
  ASSERT_EQ(caption(), "COCO BIN");
  session.CurrentFileData.edit().clear();
  panel.showPreview(2);
  EXPECT_TRUE(AreaIsBlank());
  EXPECT_EQ(caption(), "COCO BIN");
}

TEST_F(PreviewPanelTest, ListsAreReachedByNameForTheLanguageLoader) {
  EXPECT_EQ(panel.list("anchos"), panel.findChild<QComboBox*>("Anchos"));
  EXPECT_EQ(panel.list("OPCI\xF3NCHAR"), panel.list("Opci\xF3nChar"));
  EXPECT_EQ(panel.list("DirPattern"), nullptr);
  for (std::string_view name : PreviewPanel::kCaptionNames)
    EXPECT_NE(panel.label(name), nullptr) << name;
  for (std::string_view name : PreviewPanel::kListNames)
    EXPECT_NE(panel.list(name), nullptr) << name;
  EXPECT_NE(panel.label("Propiedades"), nullptr);
  for (const char* name : {"Archivo", "VScrollA", "HScrollA", "Caracteres"})
    EXPECT_NE(panel.findChild<QWidget*>(name), nullptr) << name;

  // Translating the entries keeps the width typed and the selection.
  panel.setBusy(true);
  panel.setListText("Anchos", "40");
  panel.replaceListEntry("Anchos", 0, "Automatic");
  panel.selectListEntry("VerAsc", 2);
  panel.replaceListEntry("VerAsc", 2, "ASCII");
  panel.setBusy(false);
  EXPECT_EQ(panel.list("Anchos")->currentText(), "40");
  EXPECT_EQ(panel.list("Anchos")->itemText(0), "Automatic");
  EXPECT_EQ(panel.list("VerAsc")->currentIndex(), 2);

  // Choosing an entry replaces a typed width, even the entry chosen before.
  session.CurrentFileData = Bytes(100, 'A');
  panel.showPreview(2);
  panel.selectListEntry("Anchos", 0);
  EXPECT_EQ(panel.list("Anchos")->currentText(), "Automatic");
  EXPECT_NE(settingsText().find("AnchoActual=Automatic"), std::string::npos);
}

}  // namespace
}  // namespace brindle
