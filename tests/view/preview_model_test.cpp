/*
 * Checks the pure decisions behind the file preview. These are the caption picked from a file's
 * first bytes and the clamping of file-type codes. They also cover when BASIC data is shown
 * converted and which display a new BASIC file switches to, and which character set an extension
 * selects. The rest test how the width list or a typed width cuts text into rows, the scroll
 * ranges and zoom planning derived from those rows, and the drawing of the visible rows.
 * PreviewRows holds the cut rows, and its count and width feed ComputePreviewGeometry, while
 * PlanPreview gathers the cutting, zoom and cell size into one PreviewPlan.
 */
#include "view/preview_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bytes.h"
#include "support/byte_list.h"

namespace brindle {
namespace {

// B is a reference to test::ByteList, so cases can write a Bytes value as a brace list of byte
// values.
constexpr auto& B = test::ByteList;

TEST(PreviewCaption, NamesTheTypeFromTheFirstBytes) {
  struct Case {
    Bytes data;
    const char* caption;
  };
  // With 0x55 first, the second byte picks the caption: 0 and 1 give the Dragon BASIC caption, 2
  // Dragon BIN, and 3 nothing. A single 0x00 byte already counts as COCO BIN, while plain text and
  // empty data get no caption.
  const Case cases[] = {
      {B({0xFF, 0x00, 0x08}), "COCO BAS (Compress-Tokenized)"},
      {B({0x0D, '1', '0'}), "COCO-DRAGON BAS (ASCII)"},
      {B({0x55, 0x00, 0x24, 0x01, 0, 8, 0x8B, 0x8D, 0xAA, 0}), "DRAGON BAS (Compress-Tokenized)"},
      {B({0x55, 0x01, 0x24, 0x01, 0, 8, 0x8B, 0x8D, 0xAA, 0}), "DRAGON BAS (Compress-Tokenized)"},
      {B({0x55, 0x02, 0x24, 0x01, 0, 8, 0x8B, 0x8D, 0xAA, 0}), "DRAGON BIN"},
      {B({0x55, 0x03, 0x24, 0x01, 0, 8, 0x8B, 0x8D, 0xAA, 0}), ""},
      // The Dragon header needs a tenth byte and 0xAA at offset 8.
      {B({0x55, 0x01, 0x24, 0x01, 0, 8, 0x8B, 0x8D, 0xAA}), ""},
      {B({0x55, 0x01, 0x24, 0x01, 0, 8, 0x8B, 0x8D, 0xAB, 0}), ""},
      {B({0xEF, 0x41}), ""},
      {B({0x00, 0x00, 0x10}), "COCO BIN"},
      {B({0x00}), "COCO BIN"},
      {Bytes("HELLO"), ""},
      {Bytes(), ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PreviewCaption(c.data), c.caption) << testing::PrintToString(c.data);
}

// Codes 0 to 3 pass through unchanged, and any other value, negative or large, becomes 2.
TEST(PreviewFileType, CountsUnknownCodesAsMachineLanguage) {
  EXPECT_EQ(PreviewFileType(0), 0);
  EXPECT_EQ(PreviewFileType(3), 3);
  EXPECT_EQ(PreviewFileType(4), 2);
  EXPECT_EQ(PreviewFileType(-1), 2);
  EXPECT_EQ(PreviewFileType(255), 2);
}

// Only type 0 is ever converted. Auto converts tokenised data and leaves a listing that starts
// with 0x0D as it is. Tokens converts only a listing, and Listing converts only tokenised data.
TEST(BasicConversionChoice, ListsTokensAndTokenisesListingsAsTheDisplayAsks) {
  const Bytes coco = B({0xFF, 0, 8}), dragon = B({0x55, 1}), listing = B({0x0D, '1', '0'});
  struct Case {
    int type;
    BasicView view;
    const Bytes* data;
    bool converted;
  };
  const Case cases[] = {
      {0, BasicView::Auto, &coco, true},       {0, BasicView::Tokens, &coco, false},
      {0, BasicView::Listing, &coco, true},    {0, BasicView::Auto, &dragon, true},
      {0, BasicView::Tokens, &dragon, false},  {0, BasicView::Auto, &listing, false},
      {0, BasicView::Tokens, &listing, true},  {0, BasicView::Listing, &listing, false},
      {1, BasicView::Auto, &coco, false},      {2, BasicView::Listing, &coco, false},
      {3, BasicView::Tokens, &listing, false},
  };
  // The failure message reads (*c.data)[0], so every case's data must hold at least one byte.
  for (const Case& c : cases)
    EXPECT_EQ(ShowsConvertedBasic(c.type, c.view, *c.data), c.converted)
        << "type " << c.type << " view " << static_cast<int>(c.view) << " first byte "
        << int(static_cast<unsigned char>((*c.data)[0]));
}

// Auto and any non-BASIC type give nullopt. An explicit display moves to the other form only when
// the new file is already in the form it asks for: Tokens on a listing becomes Listing, and
// Listing on tokenised data becomes Tokens.
TEST(BasicConversionChoice, ANewBasicFileMovesAnExplicitDisplayToItsOwnForm) {
  const Bytes coco = B({0xFF, 0, 8}), dragon = B({0x55, 1}), listing = B({0x0D});
  EXPECT_EQ(BasicViewForNewFile(BasicView::Auto, 0, coco), std::nullopt);
  EXPECT_EQ(BasicViewForNewFile(BasicView::Auto, 0, listing), std::nullopt);
  EXPECT_EQ(BasicViewForNewFile(BasicView::Tokens, 0, listing), BasicView::Listing);
  EXPECT_EQ(BasicViewForNewFile(BasicView::Listing, 0, coco), BasicView::Tokens);
  EXPECT_EQ(BasicViewForNewFile(BasicView::Listing, 0, dragon), BasicView::Tokens);
  EXPECT_EQ(BasicViewForNewFile(BasicView::Tokens, 2, listing), std::nullopt);
}

// Matching is exact and case-sensitive, so lower case, shorter and longer extensions give nullopt.
TEST(RowModeForExtension, PicksTheCharacterSetOfThreeExtensions) {
  EXPECT_EQ(RowModeForExtension("BIN"), RowMode::Coco);
  EXPECT_EQ(RowModeForExtension("BAS"), RowMode::CocoBas);
  EXPECT_EQ(RowModeForExtension("MAX"), RowMode::CocoMax);
  for (const char* other : {"bas", "TXT", "", "BA", "BASX"})
    EXPECT_EQ(RowModeForExtension(other), std::nullopt) << other;
}

TEST(RowCutting, FollowsTheWidthListByPosition) {
  const std::string cr = "\r", crlf = "\r\n", nul(1, '\0');
  struct Case {
    int index;
    const char* text;
    int type;
    BasicView view;
    std::string separator;
    long long width;
  };
  const Case cases[] = {
      // "Auto": data files and BASIC not shown as raw tokens are lines.
      {kWidthAuto, "Auto", 0, BasicView::Auto, cr, 0},
      {kWidthAuto, "Auto", 0, BasicView::Listing, cr, 0},
      {kWidthAuto, "Auto", 0, BasicView::Tokens, "", 32},
      {kWidthAuto, "Auto", 1, BasicView::Tokens, cr, 0},
      {kWidthAuto, "Auto", 2, BasicView::Auto, "", 32},
      {kWidthAuto, "Auto", 3, BasicView::Auto, "", 32},
      {kWidthLinesCr, "x", 2, BasicView::Auto, cr, 0},
      {kWidthLinesCrLf, "", 2, BasicView::Auto, crlf, 0},
      {kWidthLinesNul, "", 2, BasicView::Auto, nul, 0},
      {kWidthAll, "Todo", 2, BasicView::Auto, "", 32000},
      {5, "32", 2, BasicView::Auto, "", 32},
      {6, "256", 2, BasicView::Auto, "", 256},
      // Typed texts: the number they start with, when it is a usable width.
      {kWidthTyped, "40", 2, BasicView::Auto, "", 40},
      {kWidthTyped, " 40 bytes", 0, BasicView::Auto, "", 40},
      {kWidthTyped, "1.5", 2, BasicView::Auto, "", 2},
      {kWidthTyped, "x", 2, BasicView::Auto, "", 32},
      {kWidthTyped, "0", 2, BasicView::Auto, "", 32},
      {kWidthTyped, "-5", 2, BasicView::Auto, "", 32},
      {kWidthTyped, "0.4", 2, BasicView::Auto, "", 32},
      {kWidthTyped, "0.5", 2, BasicView::Auto, "", 32},
      {kWidthTyped, "99999999", 2, BasicView::Auto, "", kMaxPreviewWidth},
  };
  for (const Case& c : cases) {
    const RowCutting got = ChooseRowCutting(c.index, c.text, c.type, c.view);
    EXPECT_EQ(got.Separator, c.separator) << c.index << " '" << c.text << "' type " << c.type;
    // Width is compared only for byte-count cutting, because the line-cutting cases carry 0 there.
    if (c.separator.empty()) EXPECT_EQ(got.Width, c.width) << c.index << " '" << c.text << "'";
  }
}

// "2.5" gives 2, so halves round to the even neighbour, and "0.5" therefore rounds to 0 and is
// refused like "0".
TEST(RowCutting, RefusesAWidthThatRoundsToNothing) {
  EXPECT_EQ(TypedRowWidth("0.4"), std::nullopt);
  EXPECT_EQ(TypedRowWidth("0.5"), std::nullopt);
  EXPECT_EQ(TypedRowWidth("0"), std::nullopt);
  EXPECT_EQ(TypedRowWidth("abc"), std::nullopt);
  EXPECT_EQ(TypedRowWidth("0.6"), 1);
  EXPECT_EQ(TypedRowWidth("2.5"), 2);
  EXPECT_EQ(TypedRowWidth("40"), 40);
}

// Reads rows 0 to count() - 1 in order.
std::vector<std::string> AllRows(const PreviewRows& rows) {
  std::vector<std::string> out;
  for (long long i = 0; i < rows.count(); ++i) out.emplace_back(rows.row(i));
  return out;
}

TEST(PreviewRows, CutAtTheSeparator) {
  using V = std::vector<std::string>;
  struct Case {
    std::string text;
    std::string separator;
    V rows;
    long long width;
  };
  // A trailing separator adds no empty last row, so "\r10 PRINT\r20 END\r" gives three rows. The
  // width is the longest row, here 8 for "10 PRINT", and empty text gives no rows and width 0.
  const Case cases[] = {
      // A detokenised listing: a leading CR gives an empty first row.
      {"\r10 PRINT\r20 END\r", "\r", V{"", "10 PRINT", "20 END"}, 8},
      // A last line without a line end is a row of its own.
      {"AB\rCDE", "\r", V{"AB", "CDE"}, 3},
      {"HELLO", "\r", V{"HELLO"}, 5},
      {"", "\r", V{}, 0},
      {"\r\r\r", "\r", V{"", "", ""}, 0},
      // CR LF lines; bare CRs do not cut them.
      {"A\r\nBC\r\n", "\r\n", V{"A", "BC"}, 2},
      {"A\rB\rC", "\r\n", V{"A\rB\rC"}, 5},
      {std::string("A\0BB\0", 5), std::string(1, '\0'), V{"A", "BB"}, 2},
  };
  for (const Case& c : cases) {
    // A zero width with a separator cuts only at that separator.
    const PreviewRows rows(c.text, {c.separator, 0});
    EXPECT_EQ(AllRows(rows), c.rows) << testing::PrintToString(c.text);
    EXPECT_EQ(rows.width(), c.width) << testing::PrintToString(c.text);
    // Indices just past the last row and below zero read as empty strings, not errors.
    EXPECT_EQ(rows.row(rows.count()), "");
    EXPECT_EQ(rows.row(-1), "");
  }
}

TEST(PreviewRows, CutIntoRowsOfAWidth) {
  const std::string text(70, 'x');
  const PreviewRows rows(text, {"", 32});
  // 70 bytes in rows of 32 give 32 + 32 + 6.
  EXPECT_EQ(rows.count(), 3);  // 70 div 32 + 1
  EXPECT_EQ(rows.width(), 32);
  EXPECT_EQ(rows.row(0).size(), 32u);
  EXPECT_EQ(rows.row(2).size(), 6u);
  EXPECT_EQ(rows.row(3), "");

  const std::string exact(64, 'x');
  const PreviewRows full(exact, {"", 32});
  // Because the count is always length div width plus one, 64 bytes give two full rows and one
  // empty row.
  EXPECT_EQ(full.count(), 3);  // the last row is empty
  EXPECT_EQ(full.row(2), "");
}

TEST(PreviewRows, KeepToWhatTheScrollBarsReach) {
  // More rows than the scroll bar counts: the first 32,767 are reachable.
  const std::string wide(2'000'000, 'x');
  // 2,000,000 bytes in rows of 32 would be 62,500 rows, which is more than the cap.
  const PreviewRows byWidth(wide, {"", 32});
  EXPECT_EQ(byWidth.count(), kMaxPreviewRows);
  EXPECT_EQ(byWidth.row(kMaxPreviewRows - 1).size(), 32u);

  std::string lines;
  for (int i = 0; i < 100000; ++i) lines += "AB\r";
  lines += std::string(40000, 'z');
  const PreviewRows byLines(lines, {"\r", 0});
  EXPECT_EQ(byLines.count(), kMaxPreviewRows);
  // Unlike an uncapped PreviewRows, where row(count()) is empty, the row just below the capped
  // count still returns its text.
  EXPECT_EQ(byLines.row(kMaxPreviewRows), "AB");  // the partly shown row below the last
  // Every kept row is "AB", yet the width reaches the cap, so the 40,000-byte last line still
  // counts toward the width.
  EXPECT_EQ(byLines.width(), kMaxPreviewWidth);   // the longest line, capped

  // A width beyond the cap cuts rows of the cap, so that no byte is out of
  // reach.
  const PreviewRows huge(wide, {"", 1'000'000});
  EXPECT_EQ(huge.width(), kMaxPreviewWidth);
  // With the width cut to kMaxPreviewWidth, the count follows the same div-plus-one rule as
  // uncapped rows.
  EXPECT_EQ(huge.count(), 2'000'000 / kMaxPreviewWidth + 1);
}

TEST(PreviewGeometry, ScrollRangesNeverGoNegative) {
  struct Case {
    long long rows, width;
    int areaW, areaH;
    double cw, ch;
    PreviewGeometry want;
  };
  // For 100 rows of width 300 in a 200 x 120 area of 8 x 12 cells, 120 / 12 = 10 rows and 200 / 8
  // = 25 columns show, giving maxima of 100 - 10 = 90 and 300 - 25 = 275. Visible counts never
  // exceed the content and never drop below 1. Cells of 12.5 x 13.5 round to 12 x 14, giving 120 /
  // 12 = 10 columns and 8 rows. In the capped case, 32,757 + 10 and 32,742 + 25 both equal 32,767,
  // so the counts are capped before the visible part is subtracted.
  const Case cases[] = {
      // One line: one visible row, nothing to scroll.
      {1, 5, 200, 120, 8, 12, {1, 5, 0, 0}},
      {0, 0, 200, 120, 8, 12, {1, 1, 0, 0}},
      {100, 300, 200, 120, 8, 12, {10, 25, 90, 275}},
      {5, 10, 200, 120, 8, 12, {5, 10, 0, 0}},
      // Zoom 7: cells below a pixel count as one pixel.
      {1000, 1000, 200, 120, 0.56, 0.84, {120, 200, 880, 800}},
      // Halves round to the even neighbour before dividing.
      {100, 100, 120, 120, 12.5, 13.5, {8, 10, 92, 90}},
      // An area with no size still shows one row and column.
      {50, 50, 0, 0, 8, 12, {1, 1, 49, 49}},
      // Beyond the caps.
      {100000, 100000, 200, 120, 8, 12, {10, 25, 32757, 32742}},
      // A picture: 1 x 1 cells, rows of 32 bytes.
      {385, 32, 300, 200, 1, 1, {200, 32, 185, 0}},
  };
  for (const Case& c : cases) {
    const PreviewGeometry g = ComputePreviewGeometry(c.rows, c.width, c.areaW, c.areaH, c.cw, c.ch);
    EXPECT_EQ(g.VisibleRows, c.want.VisibleRows) << c.rows << "x" << c.width;
    EXPECT_EQ(g.VisibleColumns, c.want.VisibleColumns) << c.rows << "x" << c.width;
    EXPECT_EQ(g.VerticalMax, c.want.VerticalMax) << c.rows << "x" << c.width;
    EXPECT_EQ(g.HorizontalMax, c.want.HorizontalMax) << c.rows << "x" << c.width;
  }
}

// Text over 2600 comes back as "2600%". Text already at the cap, or unreadable, gives nullopt,
// meaning it is left as typed.
TEST(PreviewZoom, CapsTypedZoomAndFloorsSmallOnes) {
  EXPECT_EQ(CappedZoomText("3000%"), "2600%");
  EXPECT_EQ(CappedZoomText("2601"), "2600%");
  EXPECT_EQ(CappedZoomText("2600%"), std::nullopt);
  EXPECT_EQ(CappedZoomText("abc"), std::nullopt);

  // "5%" is raised to the floor of 7, so cells are 8 x 7 / 100 = 0.56 by 12 x 7 / 100 = 0.84
  // pixels.
  const PreviewPlan small = PlanPreview(2, BasicView::Auto, 0, "Auto", RowMode::Coco, "5%", 100);
  EXPECT_EQ(small.Zoom, 7);
  EXPECT_DOUBLE_EQ(small.CellWidth, 0.56);
  EXPECT_DOUBLE_EQ(small.CellHeight, 0.84);
  EXPECT_DOUBLE_EQ(PreviewFontSize(small.Zoom), 8.25 * 7 / 100);

  // 200% doubles the 8 x 12 cell to 16 x 24.
  const PreviewPlan big = PlanPreview(2, BasicView::Auto, 0, "Auto", RowMode::Coco, "200%", 100);
  EXPECT_EQ(big.CellWidth, 16);
  EXPECT_EQ(big.CellHeight, 24);
}

TEST(PreviewPlan, PictureModeShowsRowsOf32BytesAtOnePixel) {
  // With CocoMax and six bytes, picture mode replaces the width list's CR cutting with 32-byte
  // rows of 1 x 1 cells, whatever the zoom.
  const PreviewPlan picture =
      PlanPreview(2, BasicView::Auto, kWidthLinesCr, "", RowMode::CocoMax, "500%", 6);
  EXPECT_TRUE(picture.Picture);
  EXPECT_EQ(picture.Cutting, (RowCutting{"", 32}));
  EXPECT_EQ(picture.CellWidth, 1);
  EXPECT_EQ(picture.CellHeight, 1);

  // Five bytes or fewer: the width list's cutting and the zoomed cells.
  const PreviewPlan tiny =
      PlanPreview(2, BasicView::Auto, kWidthLinesCr, "", RowMode::CocoMax, "500%", 5);
  EXPECT_FALSE(tiny.Picture);
  EXPECT_EQ(tiny.Cutting.Separator, "\r");
  // 40 is the 8-pixel cell at 500%.
  EXPECT_EQ(tiny.CellWidth, 40);
}

TEST(PreviewPlan, TextRowsTakeTheFontsLineHeight) {
  // In Windows mode the last argument, the font's line height, sets the row height, while Coco
  // mode keeps 12 at 100% and ignores it.
  const PreviewPlan text = PlanPreview(3, BasicView::Auto, 0, "", RowMode::Windows, "100%", 10, 15);
  EXPECT_EQ(text.CellHeight, 15);
  const PreviewPlan coco = PlanPreview(3, BasicView::Auto, 0, "", RowMode::Coco, "100%", 10, 15);
  EXPECT_EQ(coco.CellHeight, 12);
}

TEST(DrawPreviewRows, DrawsTheRowsFromTheFirstShownAndOneMore) {
  const std::string text = "A\rB\rC\rD\rE";
  const PreviewRows rows(text, {"\r", 0});
  const RowView view{RowMode::Coco, 100, 0};
  PixelCanvas area(16, 30);
  // Starting at row 1 with two visible rows, B, C and D are drawn, one row more than the visible
  // count.
  DrawPreviewRows(area, rows, 1, 2, view);

  PixelCanvas want(16, 30);
  DrawPreviewRow(want, 0, "B", view);
  DrawPreviewRow(want, 1, "C", view);
  DrawPreviewRow(want, 2, "D", view);  // cut by the lower edge
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(area.pixel(x, y), want.pixel(x, y)) << x << "," << y;
  // At 12 pixels a row, D covers y = 24 to 35, so y = 26 falls inside its visible part.
  EXPECT_NE(area.pixel(3, 26), kWhite);  // the third row shows in part
}

}  // namespace
}  // namespace brindle
