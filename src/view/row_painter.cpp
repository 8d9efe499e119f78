/*
 * Paints one row of a file into a PixelCanvas in one of four modes chosen by RowView::Mode: plain
 * text, CoCo screen codes, ASCII mapped to screen codes, or a row of a picture stored as four
 * 2-bit pixels per byte. DrawPreviewRow and DrawFileViewRow each choose a PictureStyle and a
 * palette and hand off to DrawRow. DrawRow raises a negative horizontal position to 0 and clamps
 * the zoom into kMinZoom..kMaxZoom before dispatching. Screen-code rows are drawn cell by cell
 * from the glyph sheet through a per-thread StretchedGlyphs cache, so most cells become one block
 * copy.
 */
#include "view/row_painter.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/text.h"
#include "view/glyph_sheet.h"

namespace brindle {

namespace {

// How a painter draws a picture row.
enum class PictureStyle { DoubleWidth, SingleWidth, PaintExport };

// Skips the first h bytes. When h reaches or passes the line's length an empty view is printed
// instead, because substr with a start past the end would throw.
void DrawText(PixelCanvas& area, std::string_view line, int h) {
  area.printLine(static_cast<std::size_t>(h) < line.size() ? line.substr(h) : std::string_view{});
}

// The sheet's glyphs stretched to a few cell sizes, each made on first use
// exactly as drawStretched would draw it, so that a cell is one block copy.
// Cells at a fractional zoom come in at most two widths and two heights;
// cells too large to keep are stretched each time.
class StretchedGlyphs {
 public:
  // A cell of 64 x 64 = 4096 pixels is still kept. A full size of 256 codes then holds at most
  // 1,048,576 pixels.
  static constexpr int kLargestKept = 64 * 64;  // pixels of one cell
  // When a ninth distinct size is asked for, every kept size is dropped at once rather than one
  // being evicted.
  static constexpr std::size_t kSizesKept = 8;

  // Code c stretched to w x h, or nullptr when the cell is too large.
  const std::uint32_t* glyph(std::uint8_t c, int w, int h) {
    // The product is taken in long long so that a huge w and h cannot overflow int before the
    // limit test. For example, 65 x 64 = 4160 is refused.
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kLargestKept) return nullptr;
    Size* size = nullptr;
    for (Size& s : sizes_)
      if (s.W == w && s.H == h) size = &s;
    if (!size) {
      // Clearing or growing sizes_ can destroy or move kept cells, so each returned pointer is
      // used before the next call.
      if (sizes_.size() == kSizesKept) sizes_.clear();
      size = &sizes_.emplace_back();
      size->W = w;
      size->H = h;
    }
    PixelCanvas& cell = size->Cells[c];
    // A width of 0 marks a cell not yet made. It is drawn once from the sheet at exactly w x h and
    // reused after that.
    if (cell.width() == 0) {
      cell.resize(w, h);
      cell.drawStretched(GlyphSheet(), GlyphCellX(c), GlyphCellY(c), kGlyphCellWidth,
                         kGlyphCellHeight, 0, 0, w, h);
    }
    return cell.data();
  }

 private:
  // One kept size: all 256 codes at W x H, each cell left empty until it is first asked for.
  struct Size {
    int W = 0, H = 0;
    std::array<PixelCanvas, 256> Cells;
  };
  std::vector<Size> sizes_;
};

// For example, at zoom 150 cw = 8 x 150 / 100 = 12 and ch = 18, so every cell is 12 x 18 pixels.
// At fractional sizes StretchedSpan decides each cell's exact pixels.
void DrawScreenCodes(PixelCanvas& area, int row, std::string_view line, const RowView& view,
                     bool fromAscii) {
  const double cw = CellWidth(view.Zoom), ch = CellHeight(view.Zoom);
  // Rounded and held to at least 1 so the division below never divides by zero. At zoom 7, cw =
  // 0.56 rounds to 1.
  const long long cellWidth = std::max(1LL, RoundHalfEven(cw));
  const long long cols = area.width() / cellWidth;
  const PixelCanvas& sheet = GlyphSheet();
  // thread_local keeps the cache alive across rows and calls on the same thread without any
  // locking.
  thread_local StretchedGlyphs stretched;
  const PixelSpan rowSpan = StretchedSpan(static_cast<double>(row) * ch, ch);
  const int h = rowSpan.End - rowSpan.Start;
  // i runs up to cols inclusive so that a partly visible last cell is still drawn. The loop stops
  // early at the end of the line.
  for (long long i = 0; i <= cols; ++i) {
    const std::size_t p = static_cast<std::size_t>(view.Horizontal) + static_cast<std::size_t>(i);
    if (p >= line.size()) break;
    auto c = static_cast<std::uint8_t>(line[p]);
    if (fromAscii) c = ScreenCodeForAscii(c);
    const double x = static_cast<double>(i) * cw;
    const PixelSpan span = StretchedSpan(x, cw);
    const int w = span.End - span.Start;
    // A null glyph means the cell is too large to keep, so it is stretched straight onto the area
    // at its fractional position.
    if (const std::uint32_t* glyph = stretched.glyph(c, w, h)) {
      area.copyBlock(glyph, w, h, span.Start, rowSpan.Start);
    } else {
      area.drawStretched(sheet, GlyphCellX(c), GlyphCellY(c), kGlyphCellWidth, kGlyphCellHeight,
                         x, static_cast<double>(row) * ch, cw, ch);
    }
  }
}

// Pixels are numbered from 1 along the line, four per byte. Pixels before s are skipped. With h =
// 0, s = 1: DoubleWidth puts pixel n at x = 2n - 1 (pixel 2 at 3..4), while SingleWidth puts it at
// x = n - 1.
void DrawPicture(PixelCanvas& area, int row, std::string_view line, int h, PictureStyle style,
                 const std::array<Rgb, 4>& palette) {
  // In picture mode row is a pixel line, so a row outside the area is skipped whole.
  if (row < 0 || row >= area.height()) return;
  // PaintExport ignores the horizontal position, so it always starts from pixel 1 at x = 0.
  const long long s = style == PictureStyle::PaintExport ? 1 : static_cast<long long>(h) + 1;
  long long n = 1;  // pixels counted from 1
  for (unsigned char byte : line) {
    for (int shift = 6; shift >= 0; shift -= 2, ++n) {
      if (n < s) continue;
      const Rgb colour = palette[(byte >> shift) & 3];
      switch (style) {
        case PictureStyle::DoubleWidth:
          // std::min caps x at 2^30 so that the cast to int cannot overflow on a very long line.
          area.fillRect(static_cast<int>(std::min(2 * n - s, 1LL << 30)), row, 2, 1, colour);
          break;
        case PictureStyle::SingleWidth:
        case PictureStyle::PaintExport:
          area.setPixel(static_cast<int>(std::min(n - s, 1LL << 30)), row, colour);
          break;
      }
    }
    // This is tested once per byte, after its four pixels. Once n - s passes the width, every
    // later pixel would fall off the right edge.
    if (n - s > area.width()) break;  // the rest lies beyond the right edge
  }
}

void DrawRow(PixelCanvas& area, int row, std::string_view line, const RowView& view,
             PictureStyle pictureStyle, const std::array<Rgb, 4>& palette) {
  const int h = std::max(0, view.Horizontal);
  RowView v = view;
  v.Horizontal = h;
  v.Zoom = std::clamp(view.Zoom, kMinZoom, kMaxZoom);
  switch (view.Mode) {
    case RowMode::Windows:
      DrawText(area, line, h);
      break;
    case RowMode::Coco:
      DrawScreenCodes(area, row, line, v, false);
      break;
    case RowMode::CocoBas:
      DrawScreenCodes(area, row, line, v, true);
      break;
    case RowMode::CocoMax:
      DrawPicture(area, row, line, h, pictureStyle, palette);
      break;
  }
}

}  // namespace

// The leading number is held inside kMinZoom..kMaxZoom. For example, 5 becomes 7.
double ParseZoom(std::string_view text) {
  return std::clamp(LeadingNumber(text), kMinZoom, kMaxZoom);
}

// For example, '0' (48) becomes 112, 'a' (97) becomes 1, and 'A' (65) stays 65.
std::uint8_t ScreenCodeForAscii(std::uint8_t c) {
  if (c < 64) return static_cast<std::uint8_t>(c + 64);
  if (c > 96 && c < 128) return static_cast<std::uint8_t>(c - 96);
  return c;
}

void DrawPreviewRow(PixelCanvas& area, int row, std::string_view line, const RowView& view,
                    bool forPaintProgram) {
  DrawRow(area, row, line, view,
          forPaintProgram ? PictureStyle::PaintExport : PictureStyle::DoubleWidth, PreviewPalette);
}

void DrawFileViewRow(PixelCanvas& area, int row, std::string_view line, const RowView& view) {
  DrawRow(area, row, line, view, PictureStyle::SingleWidth, FileViewPalette);
}

}  // namespace brindle
