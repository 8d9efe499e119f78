#include "view/row_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/same_pixels.h"
#include "view/glyph_sheet.h"

namespace brindle {
namespace {

// True when the w x h block of `area` at (ax, ay) equals the sheet cell of
// `code` sampled at `step` sheet pixels per area pixel.
::testing::AssertionResult ShowsCell(const PixelCanvas& area, int ax, int ay, int code, int step) {
  const PixelCanvas& sheet = GlyphSheet();
  const int w = kGlyphCellWidth / step, h = kGlyphCellHeight / step;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgb want = sheet.pixel(GlyphCellX(static_cast<std::uint8_t>(code)) + x * step,
                             GlyphCellY(static_cast<std::uint8_t>(code)) + y * step);
      if (area.pixel(ax + x, ay + y) != want)
        return ::testing::AssertionFailure() << "code " << code << " differs at " << x << "," << y;
    }
  return ::testing::AssertionSuccess();
}

TEST(ParseZoom, ReadsTheLeadingNumberWithAFloorOfSeven) {
  struct Case {
    const char* text;
    double zoom;
  };
  for (const Case& c : {Case{"100%", 100}, Case{" 10%", 10}, Case{"  50%", 50}, Case{"2600%", 2600},
                        Case{"12.5 %", 12.5}, Case{"5%", 7}, Case{"0%", 7}, Case{"abc", 7},
                        Case{"", 7}, Case{"-30", 7}, Case{"99999999999%", kMaxZoom}}) {
    EXPECT_EQ(ParseZoom(c.text), c.zoom) << c.text;
  }
}

TEST(ScreenCodeForAscii, MapsAsciiToTheCodeThatShowsIt) {
  struct Case {
    int ascii, code;
  };
  for (const Case& c :
       {Case{13, 77}, Case{0, 64}, Case{31, 95}, Case{32, 96}, Case{63, 127}, Case{64, 64},
        Case{65, 65}, Case{95, 95}, Case{96, 96}, Case{97, 1}, Case{122, 26}, Case{127, 31},
        Case{128, 128}, Case{200, 200}, Case{255, 255}}) {
    EXPECT_EQ(ScreenCodeForAscii(static_cast<std::uint8_t>(c.ascii)), c.code) << c.ascii;
  }
}

TEST(ScreenCodeRows, CopyCellsOneToOneAtZoom200) {
  PixelCanvas area(200, 100);
  RowView view{RowMode::Coco, 200, 0};
  DrawPreviewRow(area, 1, std::string("\x41\x01\x8F\xFF", 4), view);
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(ShowsCell(area, i * 16, 24, std::string("\x41\x01\x8F\xFF")[i] & 0xFF, 1));
  // The rest of the row keeps the background.
  EXPECT_EQ(area.pixel(64, 30), kWhite);
  EXPECT_EQ(area.pixel(0, 23), kWhite);
}

TEST(ScreenCodeRows, HalveTheSheetAtZoom100AndMapAsciiInBasMode) {
  PixelCanvas area(100, 40);
  RowView view{RowMode::CocoBas, 100, 0};
  DrawFileViewRow(area, 2, "aA\r", view);
  EXPECT_TRUE(ShowsCell(area, 0, 24, 1, 2));
  EXPECT_TRUE(ShowsCell(area, 8, 24, 65, 2));
  EXPECT_TRUE(ShowsCell(area, 16, 24, 77, 2));
}

TEST(ScreenCodeRows, SkipTheFirstHBytesAndStopAtTheAreaEdge) {
  PixelCanvas area(20, 12);
  RowView view{RowMode::Coco, 100, 2};
  DrawPreviewRow(area, 0, std::string("\x01\x02\x8F\x80\x8F\x8F", 6), view);
  EXPECT_TRUE(ShowsCell(area, 0, 0, 0x8F, 2));
  EXPECT_TRUE(ShowsCell(area, 8, 0, 0x80, 2));
  EXPECT_EQ(area.pixel(19, 5), kSheetGreen);  // the third cell, cut by the edge
}

TEST(ScreenCodeRows, TinyZoomAndEmptyLinesDrawSafely) {
  PixelCanvas area(50, 10);
  std::string line(1000, '\x8F');
  for (const char* zoom : {"5%", "0%", "abc"})
    DrawPreviewRow(area, 3, line, RowView{RowMode::Coco, ParseZoom(zoom), 0});
  // Row 3 at 0.84 pixels a row: every cell still takes at least one pixel.
  EXPECT_EQ(area.pixel(0, 3), kSheetGreen);
  // The cells are counted with their width rounded to 1: 51 cells of 0.56.
  EXPECT_EQ(area.pixel(28, 3), kSheetGreen);
  EXPECT_EQ(area.pixel(30, 3), kWhite);
  EXPECT_EQ(area.pixel(0, 2), kWhite);
  PixelCanvas empty(50, 10);
  DrawPreviewRow(empty, 0, "", RowView{RowMode::CocoBas, 100, 0});
  DrawPreviewRow(empty, 0, "AB", RowView{RowMode::Coco, 100, 5});
  for (int x = 0; x < 50; ++x) ASSERT_EQ(empty.pixel(x, 5), kWhite);
}

// Colours of the pixels of one picture row along y = 0.
std::vector<Rgb> RowColours(const PixelCanvas& area, int from, int count) {
  std::vector<Rgb> v;
  for (int x = from; x < from + count; ++x) v.push_back(area.pixel(x, 0));
  return v;
}

// Each cell is the sheet's cell stretched to the cell's rectangle at the
// zoom, whatever the zoom, the row, the scroll and the area's edges; the
// same sizes drawn again (the painter keeps stretched cells) draw the same.
TEST(ScreenCodeRows, EachCellIsTheSheetCellStretchedToItsRectangle) {
  std::string line;
  for (int c = 0; c < 256; ++c) line.push_back(static_cast<char>(c));
  for (double zoom : {7.0, 10.0, 33.3, 75.0, 100.0, 137.5, 150.0, 200.0, 900.0}) {
    for (bool bas : {false, true}) {
      for (int row : {0, 3}) {
        for (int h : {0, 37}) {
          const RowView view{bas ? RowMode::CocoBas : RowMode::Coco, zoom, h};
          PixelCanvas got(301, 97);
          DrawPreviewRow(got, row, line, view);
          PixelCanvas want(301, 97);
          const double cw = CellWidth(zoom), ch = CellHeight(zoom);
          // One more cell than whole cells of the rounded width fit.
          const int cols = want.width() / std::max(1, static_cast<int>(std::nearbyint(cw)));
          for (int i = 0; h + i < 256 && i <= cols; ++i) {
            const auto c = static_cast<std::uint8_t>(h + i);
            const std::uint8_t code = bas ? ScreenCodeForAscii(c) : c;
            want.drawStretched(GlyphSheet(), GlyphCellX(code), GlyphCellY(code), kGlyphCellWidth,
                               kGlyphCellHeight, i * cw, row * ch, cw, ch);
          }
          ASSERT_TRUE(test::SamePixels(got, want))
              << "zoom " << zoom << (bas ? " bas" : "") << " row " << row << " h " << h;
        }
      }
    }
  }
}

TEST(PictureRows, PreviewDrawsDoubleWidthPixelsFromXOne) {
  PixelCanvas area(300, 4);
  const std::string row(32, '\xE4');  // pixels 3, 2, 1, 0
  DrawPreviewRow(area, 0, row, RowView{RowMode::CocoMax, 100, 0});
  const Rgb w = kWhite, b{0, 0, 255}, r{255, 0, 0}, k = kBlack;
  EXPECT_EQ(area.pixel(0, 0), kWhite);  // never drawn: the background
  EXPECT_EQ(RowColours(area, 1, 16),
            (std::vector<Rgb>{w, w, b, b, r, r, k, k, w, w, b, b, r, r, k, k}));
  EXPECT_EQ(area.pixel(256, 0), kBlack);  // pixel 128
  EXPECT_EQ(area.pixel(257, 0), kWhite);
  EXPECT_EQ(area.pixel(1, 1), kWhite);  // only pixel line 0
}

TEST(PictureRows, PreviewRowWiderThanTheAreaIsCutAtItsEdge) {
  // 128 pixels two wide need 257 pixels; rows in narrower areas stop at
  // the edge, whatever the width.
  for (int width : {0, 1, 2, 97, 98, 255}) {
    PixelCanvas area(width, 2);
    DrawPreviewRow(area, 0, std::string(33, '\xFF'), RowView{RowMode::CocoMax, 100, 0});
    if (width > 1) EXPECT_EQ(area.pixel(width - 1, 0), kWhite) << width;
    EXPECT_EQ(area.pixel(0, 1), kWhite) << width;
  }
}

TEST(PictureRows, ViewerDrawsOnePixelEachInItsOwnPalette) {
  PixelCanvas area(200, 1, Rgb{1, 2, 3});
  area.clear();
  const std::string row(32, '\xE4');
  DrawFileViewRow(area, 0, row, RowView{RowMode::CocoMax, 100, 0});
  const Rgb s{192, 192, 192}, b{0, 0, 128}, r{128, 0, 0}, k = kBlack;
  EXPECT_EQ(RowColours(area, 0, 8), (std::vector<Rgb>{s, b, r, k, s, b, r, k}));
  EXPECT_EQ(area.pixel(127, 0), kBlack);
  EXPECT_EQ(area.pixel(128, 0), (Rgb{1, 2, 3}));
  // H = 5: pixel 6 (dark blue) comes first.
  area.clear();
  DrawFileViewRow(area, 0, row, RowView{RowMode::CocoMax, 100, 5});
  EXPECT_EQ(RowColours(area, 0, 4), (std::vector<Rgb>{b, r, k, s}));
}

TEST(PictureRows, PaintExportDrawsOnePointPerPixelWithoutScroll) {
  PixelCanvas area(130, 1);
  DrawPreviewRow(area, 0, std::string(32, '\x1B'), RowView{RowMode::CocoMax, 500, 9}, true);
  const Rgb k = kBlack, r{255, 0, 0}, b{0, 0, 255}, w = kWhite;  // 00 01 10 11
  EXPECT_EQ(RowColours(area, 0, 5), (std::vector<Rgb>{k, r, b, w, k}));
  EXPECT_EQ(area.pixel(127, 0), w);
  // A short last row stops where its bytes do.
  PixelCanvas shortRow(130, 1, Rgb{9, 9, 9});
  DrawFileViewRow(shortRow, 0, std::string(1, '\0'), RowView{RowMode::CocoMax, 100, 0});
  EXPECT_EQ(RowColours(shortRow, 3, 2), (std::vector<Rgb>{kBlack, Rgb{9, 9, 9}}));
}

// Records the text lines a painter is asked to draw.
class RecordingTextPainter : public TextPainter {
 public:
  int lineHeight(double pointSize) override { return static_cast<int>(pointSize * 2); }
  void drawLine(PixelCanvas&, int x, int y, std::string_view text, double, Rgb) override {
    lines.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + std::string(text));
  }
  std::vector<std::string> lines;
};

TEST(TextRows, StackByLineHeightWhateverTheRowNumber) {
  PixelCanvas area(100, 100);
  RecordingTextPainter painter;
  area.setTextPainter(&painter);
  area.setFontSize(8);
  RowView view{RowMode::Windows, 100, 2};
  DrawPreviewRow(area, 7, "10 PRINT", view);
  DrawPreviewRow(area, 0, "", view);   // an empty line still takes its place
  DrawPreviewRow(area, 3, "X", view);  // shorter than H
  DrawFileViewRow(area, 1, "ABCD", view);
  EXPECT_EQ(painter.lines, (std::vector<std::string>{"0,0: PRINT", "0,48:CD"}));
  area.clear();
  DrawPreviewRow(area, 5, "AGAIN", RowView{});
  EXPECT_EQ(painter.lines.back(), "0,0:AGAIN");
}

// Lines printed together land where lines printed one by one do, with or
// without a painter.
TEST(TextRows, PrintedTogetherStackAsPrintedOneByOne) {
  const std::vector<std::string> lines = {"ONE", "", "THREE", "FOUR"};
  for (const bool painted : {true, false}) {
    PixelCanvas together(50, 50), oneByOne(50, 50);
    RecordingTextPainter a, b;
    if (painted) {
      together.setTextPainter(&a);
      oneByOne.setTextPainter(&b);
    }
    together.setFontSize(7);
    oneByOne.setFontSize(7);
    together.printLine("FIRST");
    oneByOne.printLine("FIRST");
    together.printLines(lines);
    for (const std::string& line : lines) oneByOne.printLine(line);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(together.textY(), oneByOne.textY());
  }
}

}  // namespace
}  // namespace brindle
