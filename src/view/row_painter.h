// Draws one row of a file into a viewing area in one of four modes: text in
// a fixed-pitch font, CoCo screen codes, ASCII shown in the CoCo character
// set, or a row of a CoCo MAX picture. The main window's preview and the
// file-viewer window each have their own painter; they differ only in how a
// picture row is drawn.
//
// A CoCo MAX picture file is a DECB machine-language file: the viewers skip
// its 5-byte preamble and show every byte after it as picture data, 32 bytes
// a row, top row first; each byte holds four 2-bit pixels, the leftmost in
// bits 7-6, the value indexing the palette.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "view/pixel_canvas.h"

namespace brindle {

// The items of the character-set list, in this order.
enum class RowMode : int { Windows = 0, Coco = 1, CocoBas = 2, CocoMax = 3 };
inline constexpr std::array<std::string_view, 4> kRowModeNames = {"Windows", "CoCo", "CoCo Bas",
                                                                  "CoCo MAX"};

// Picture palettes, indexed by a pixel's 2-bit value.
inline constexpr std::array<Rgb, 4> PreviewPalette = {Rgb{0, 0, 0}, Rgb{255, 0, 0}, Rgb{0, 0, 255},
                                                      Rgb{255, 255, 255}};
inline constexpr std::array<Rgb, 4> FileViewPalette = {Rgb{0, 0, 0}, Rgb{128, 0, 0}, Rgb{0, 0, 128},
                                                       Rgb{192, 192, 192}};

// Bytes skipped at the start of a picture file, and picture bytes per row.
inline constexpr std::size_t kPicturePreambleSize = 5;
inline constexpr std::size_t kPictureRowBytes = 32;

// The zoom percentage of a zoom text: the number it starts with (leading
// blanks skipped, "%" and what follows ignored, no number counting as 0), at
// least 7. A typed zoom is also held below kMaxZoom, far beyond any screen,
// so that no coordinate or font size can overflow.
inline constexpr double kMinZoom = 7;
inline constexpr double kMaxZoom = 100000;
double ParseZoom(std::string_view text);

// Cell size in pixels at zoom z: 8 x 12 at 100.
inline constexpr double CellWidth(double zoom) { return 8.0 * zoom / 100.0; }
inline constexpr double CellHeight(double zoom) { return 12.0 * zoom / 100.0; }

// The screen code that shows an ASCII byte in "CoCo Bas" mode: capitals stay
// black-on-green capitals, 32-63 become their black-on-green forms, lower
// case becomes the green-on-black capitals, control codes 64-95; 96 and
// 128-255 stay as they are.
std::uint8_t ScreenCodeForAscii(std::uint8_t c);

// What a painter reads from its window: the row mode, the zoom (from
// ParseZoom) and the horizontal position H (the bytes, or picture pixels,
// skipped at the start of the row).
struct RowView {
  RowMode Mode = RowMode::Windows;
  double Zoom = 100;
  int Horizontal = 0;
};

// Draws `line` as row `row` counted from the top of the area (pixel line
// `row` in picture mode). The caller clears the area and sets the font size
// first, and draws the rows from the top down: text rows stack by the font's
// line height whatever their row number.
//
// In picture mode the preview draws each pixel two pixels wide in
// PreviewPalette; while the picture is exported for the paint program
// (`forPaintProgram`) it draws one point per pixel from x = 0 with no
// horizontal scroll instead.
void DrawPreviewRow(PixelCanvas& area, int row, std::string_view line, const RowView& view,
                    bool forPaintProgram = false);

// The viewer window's painter: picture pixels one pixel wide in
// FileViewPalette.
void DrawFileViewRow(PixelCanvas& area, int row, std::string_view line, const RowView& view);

}  // namespace brindle
