// The glyph sheet: every CoCo screen code drawn once, from which the
// viewers copy characters and block graphics cell by cell.
//
// 512 x 384 pixels, 32 columns by 16 rows of 16 x 24 cells; screen code c
// (0 to 255) is the cell at ((c mod 32) x 16, (c div 32) x 24), and cell rows
// 8 to 15 are solid green. Each cell is an 8 x 12 design drawn with 2 x 2
// pixel dots.
//   0-63     the VDG's internal characters, green on black
//   64-127   the same characters black on green (the exact inverse)
//   128-255  2 x 2 block graphics: colour (c - 128) div 16, bits 3/2/1/0 light
//            the top-left/top-right/bottom-left/bottom-right quarter
#pragma once

#include <array>
#include <cstdint>

#include "view/pixel_canvas.h"

namespace brindle {

inline constexpr int kGlyphSheetWidth = 512;
inline constexpr int kGlyphSheetHeight = 384;
inline constexpr int kGlyphCellWidth = 16;
inline constexpr int kGlyphCellHeight = 24;

inline constexpr Rgb kSheetGreen{0, 255, 0};

// The colours of the block graphics, by (c - 128) div 16: green, yellow,
// blue, red, white, cyan, magenta, orange.
inline constexpr std::array<Rgb, 8> kBlockColours = {
    Rgb{0, 255, 0},     Rgb{255, 255, 0}, Rgb{0, 0, 255},   Rgb{255, 0, 0},
    Rgb{255, 255, 255}, Rgb{0, 255, 255}, Rgb{255, 0, 255}, Rgb{255, 157, 60}};

// Builds a fresh sheet.
PixelCanvas BuildGlyphSheet();

// The one shared sheet, built on first use and never changed.
const PixelCanvas& GlyphSheet();

// The top-left pixel of code c's cell in the sheet.
inline constexpr int GlyphCellX(std::uint8_t c) { return (c % 32) * kGlyphCellWidth; }
inline constexpr int GlyphCellY(std::uint8_t c) { return (c / 32) * kGlyphCellHeight; }

}  // namespace brindle
