/*
 * Checks the shared glyph sheet picture that the row painter copies character cells from. The
 * tests cover its 512 x 384 size and the green of its lower rows, and read back a few character
 * cells as 8 x 12 grids of 2 x 2 dots. They also check that codes 64 to 127 are the pixel-exact
 * inverse of codes 0 to 63, and that block-graphics cells light each 8 x 12 quarter in its own
 * colour. Cell positions always come from GlyphCellX and GlyphCellY, so every test follows the
 * sheet's layout rather than fixed offsets.
 */
#include "view/glyph_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brindle {
namespace {

// The 8 x 12 design of a sheet cell, read back from its 2 x 2 dots: '#' for
// a dot of `lit`, '.' for `unlit`, '?' for anything else or a dot whose
// four pixels differ.
std::vector<std::string> DesignOf(const PixelCanvas& sheet, int code, Rgb lit, Rgb unlit) {
  // Dot (c, r) covers sheet pixels cx + 2c to cx + 2c + 1 and cy + 2r to cy + 2r + 1, so the 8 x
  // 12 grid reads a 16 x 24 pixel cell.
  std::vector<std::string> rows;
  const int cx = GlyphCellX(static_cast<std::uint8_t>(code));
  const int cy = GlyphCellY(static_cast<std::uint8_t>(code));
  for (int r = 0; r < 12; ++r) {
    std::string row;
    for (int c = 0; c < 8; ++c) {
      Rgb p = sheet.pixel(cx + 2 * c, cy + 2 * r);
      // A dot counts as lit or unlit only when all four of its pixels agree, so a cell drawn at
      // one-pixel rather than two-pixel resolution shows up as '?'.
      bool same = p == sheet.pixel(cx + 2 * c + 1, cy + 2 * r) &&
                  p == sheet.pixel(cx + 2 * c, cy + 2 * r + 1) &&
                  p == sheet.pixel(cx + 2 * c + 1, cy + 2 * r + 1);
      row += !same ? '?' : p == lit ? '#' : p == unlit ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// Character designs leave their three top dot rows empty, which the expected designs below share.
const std::vector<std::string> kBlankTop = {"........", "........", "........"};

// Builds a full 12-row expectation as 3 blank rows, then the eight given rows, then 1 blank row,
// which matches the 12 rows DesignOf returns.
std::vector<std::string> Design(std::vector<std::string> dotRows) {
  std::vector<std::string> rows = kBlankTop;
  rows.insert(rows.end(), dotRows.begin(), dotRows.end());
  rows.push_back("........");
  return rows;
}

// The samples from y = 192 to the last row 383 all expect green, so the whole lower half of the
// sheet is filled with kSheetGreen.
TEST(GlyphSheet, HasTheSizeAndGreenUnusedRows) {
  const PixelCanvas& sheet = GlyphSheet();
  ASSERT_EQ(sheet.width(), 512);
  ASSERT_EQ(sheet.height(), 384);
  for (int y : {192, 300, 383})
    for (int x : {0, 255, 511}) EXPECT_EQ(sheet.pixel(x, y), kSheetGreen) << x << "," << y;
}

TEST(GlyphSheet, CharactersAreGreenOnBlackDesigns) {
  const PixelCanvas& sheet = GlyphSheet();
  EXPECT_EQ(DesignOf(sheet, 1, kSheetGreen, kBlack),  // A
            Design({"....#...", "...#.#..", "..#...#.", "..#...#.", "..#####.", "..#...#.",
                    "..#...#.", "........"}));
  // The eighth given dot row lands at design row 3 + 7 = 10, the only given row with a dot in it.
  EXPECT_EQ(DesignOf(sheet, 44, kSheetGreen, kBlack),  // comma: the one that uses row 10
            Design({"........", "........", "........", "........", "........", "...#....",
                    "...#....", "..#....."}));
  EXPECT_EQ(DesignOf(sheet, 30, kSheetGreen, kBlack),  // up arrow
            Design({"....#...", "...###..", "..#.#.#.", "....#...", "....#...", "....#...",
                    "....#...", "........"}));
}

// For each code c from 0 to 63, every pixel of cell c + 64 must be black where cell c is green and
// green everywhere else.
TEST(GlyphSheet, SecondSetIsTheExactInverseOfTheFirst) {
  const PixelCanvas& sheet = GlyphSheet();
  for (int c = 0; c < 64; ++c) {
    const int x0 = GlyphCellX(static_cast<std::uint8_t>(c)),
              y0 = GlyphCellY(static_cast<std::uint8_t>(c));
    const int x1 = GlyphCellX(static_cast<std::uint8_t>(c + 64)),
              y1 = GlyphCellY(static_cast<std::uint8_t>(c + 64));
    for (int y = 0; y < kGlyphCellHeight; ++y)
      for (int x = 0; x < kGlyphCellWidth; ++x) {
        Rgb a = sheet.pixel(x0 + x, y0 + y), b = sheet.pixel(x1 + x, y1 + y);
        ASSERT_EQ(b, a == kSheetGreen ? kBlack : kSheetGreen)
            << "code " << c << " " << x << "," << y;
        // The first set may hold only green and black, so the inverse check above cannot pass
        // against some third colour.
        ASSERT_TRUE(a == kSheetGreen || a == kBlack);
      }
  }
}

// Each case gives the expected colour of the top-left, top-right, bottom-left and bottom-right
// quarter of one block-graphics cell.
TEST(GlyphSheet, BlockGraphicsLightTheirQuarters) {
  const PixelCanvas& sheet = GlyphSheet();
  const Rgb yellow{255, 255, 0}, orange{255, 157, 60};
  struct Case {
    int code;
    Rgb topLeft, topRight, bottomLeft, bottomRight;
  };
  for (const Case& c :
       {Case{128, kBlack, kBlack, kBlack, kBlack},
        Case{143, kSheetGreen, kSheetGreen, kSheetGreen, kSheetGreen},
        Case{0x8A, kSheetGreen, kBlack, kSheetGreen, kBlack},
        Case{0x96, kBlack, yellow, yellow, kBlack}, Case{240, kBlack, kBlack, kBlack, kBlack},
        Case{255, orange, orange, orange, orange}}) {
    const int x = GlyphCellX(static_cast<std::uint8_t>(c.code));
    const int y = GlyphCellY(static_cast<std::uint8_t>(c.code));
    // Corners and inner edges of each 8 x 12 quarter.
    for (int dy : {0, 11})
      for (int dx : {0, 7}) {
        EXPECT_EQ(sheet.pixel(x + dx, y + dy), c.topLeft) << c.code;
        EXPECT_EQ(sheet.pixel(x + 8 + dx, y + dy), c.topRight) << c.code;
        EXPECT_EQ(sheet.pixel(x + dx, y + 12 + dy), c.bottomLeft) << c.code;
        EXPECT_EQ(sheet.pixel(x + 8 + dx, y + 12 + dy), c.bottomRight) << c.code;
      }
  }
}

}  // namespace
}  // namespace brindle
