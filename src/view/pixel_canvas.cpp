/*
 * Implements the pixel grid. Pixels are stored row by row as packed 0xFFRRGGBB words, and every
 * write is cut to the area, so callers may draw partly or wholly off it. drawStretched scales a
 * source rectangle into the destination pixels chosen by StretchedSpan, taking the nearest source
 * pixel for each. Text goes through an optional TextPainter. printLine and printLines move a text
 * position down the canvas, and resize, clear and clearAbove put it back at the top.
 */
#include "view/pixel_canvas.h"

#include <algorithm>
#include <cmath>

namespace brindle {

namespace {
// std::nearbyint follows the current rounding mode; under the default one, halves go to even, so
// 2.5 gives 2 and 3.5 gives 4.
int RoundToPixel(double v) {
  // Keeps absurd coordinates (a huge zoom) inside int range; they are cut to
  // the area anyway.
  return static_cast<int>(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}
}  // namespace

PixelSpan StretchedSpan(double start, double size) {
  // A rectangle narrower than a pixel still takes one, so that nothing
  // vanishes at small sizes.
  const int first = RoundToPixel(start);
  // Traced: start 3.1, size 0.2 gives first 3 and a rounded end of 3, raised to 4, so [3, 4). Size
  // 0 adds nothing and gives an empty span.
  return {first, std::max(RoundToPixel(start + size), first + (size > 0))};
}

PixelCanvas::PixelCanvas(int width, int height, Rgb background) : background_(background) {
  resize(width, height);
}

void PixelCanvas::resize(int width, int height) {
  // Negative sizes give an empty canvas with no pixels.
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // The product is taken in size_t so a large width times height does not overflow int.
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                 Pack(background_));
  textY_ = 0;
}

void PixelCanvas::clear() {
  std::fill(pixels_.begin(), pixels_.end(), Pack(background_));
  textY_ = 0;
}

void PixelCanvas::clearAbove(int height) {
  // A height below 0 fills nothing, and one past the canvas fills every row.
  const auto rows = static_cast<std::size_t>(std::clamp(height, 0, height_));
  std::fill_n(pixels_.begin(), rows * static_cast<std::size_t>(width_), Pack(background_));
  textY_ = 0;
}

void PixelCanvas::setPixel(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = Pack(c);
}

Rgb PixelCanvas::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return background_;
  return Unpack(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

void PixelCanvas::fillRect(int x, int y, int w, int h, Rgb c) {
  // The edges are worked out in long long so x + w and y + h cannot overflow int.
  long long x0 = std::max<long long>(x, 0), y0 = std::max<long long>(y, 0);
  long long x1 = std::min<long long>(static_cast<long long>(x) + w, width_);
  long long y1 = std::min<long long>(static_cast<long long>(y) + h, height_);
  if (x0 >= x1 || y0 >= y1) return;  // wholly outside the area, or empty
  const std::uint32_t v = Pack(c);
  for (long long yy = y0; yy < y1; ++yy) {
    std::uint32_t* row = &pixels_[static_cast<std::size_t>(yy) * width_];
    std::fill(row + x0, row + x1, v);
  }
}

void PixelCanvas::drawStretched(const PixelCanvas& source, int sx, int sy, int sw, int sh,
                                double dx, double dy, double dw, double dh) {
  // Cut the source rectangle to the source.
  int sx0 = std::max(sx, 0), sy0 = std::max(sy, 0);
  int sx1 = std::min(sx + sw, source.width_), sy1 = std::min(sy + sh, source.height_);
  if (sx0 >= sx1 || sy0 >= sy1) return;
  const auto [x0, x1] = StretchedSpan(dx, dw);
  const auto [y0, y1] = StretchedSpan(dy, dh);
  if (x0 >= x1 || y0 >= y1) return;
  const long long spanX = x1 - x0, spanY = y1 - y0;
  const int cx0 = std::max(x0, 0), cx1 = std::min(x1, width_);
  const int cy0 = std::max(y0, 0), cy1 = std::min(y1, height_);
  if (cx0 >= cx1 || cy0 >= cy1) return;
  // The source column under the centre of each destination column, worked
  // out once for all the rows; a column outside the source is left alone.
  // (The glyph painters copy many small cells: this keeps the per-pixel
  // work to one copy.)
  thread_local std::vector<int> columns;
  columns.resize(static_cast<std::size_t>(cx1 - cx0));
  for (int x = cx0; x < cx1; ++x) {
    // Each destination column samples at its centre: with sw 16 over 32 columns, column 0 gives (1
    // * 16) / 64 = 0 and column 31 gives (63 * 16) / 64 = 15. The offset is from sx, not sx0, so a
    // source part cut away maps outside and is marked -1.
    const long long srcX = sx + ((2LL * (x - x0) + 1) * sw) / (2 * spanX);
    columns[static_cast<std::size_t>(x - cx0)] =
        srcX >= sx0 && srcX < sx1 ? static_cast<int>(srcX) : -1;
  }
  const int* column = columns.data();
  for (int y = cy0; y < cy1; ++y) {
    // The source row under the centre of this destination row.
    long long srcY = sy + ((2LL * (y - y0) + 1) * sh) / (2 * spanY);
    if (srcY < sy0 || srcY >= sy1) continue;
    const std::uint32_t* src = &source.pixels_[static_cast<std::size_t>(srcY) * source.width_];
    std::uint32_t* dst = &pixels_[static_cast<std::size_t>(y) * width_ + cx0];
    for (int i = 0, n = cx1 - cx0; i < n; ++i)
      if (column[i] >= 0) dst[i] = src[column[i]];
  }
}

void PixelCanvas::copyBlock(const std::uint32_t* block, int w, int h, int x, int y) {
  const long long x0 = std::max<long long>(x, 0), y0 = std::max<long long>(y, 0);
  const long long x1 = std::min<long long>(static_cast<long long>(x) + w, width_);
  const long long y1 = std::min<long long>(static_cast<long long>(y) + h, height_);
  if (x0 >= x1 || y0 >= y1) return;
  for (long long yy = y0; yy < y1; ++yy) {
    // The block row and column are offset by how far the top and left edges were cut, so the
    // visible part of the block lands where it would have uncut.
    const std::uint32_t* from = block + (yy - y) * w + (x0 - x);
    std::copy(from, from + (x1 - x0), &pixels_[static_cast<std::size_t>(yy) * width_ + x0]);
  }
}

// Each line moves down at least one pixel, so a step of 0 or below cannot stack lines, and the
// position stops at 2^30.
int TextPainter::NextLineY(int y, int step) { return std::min(y + std::max(1, step), 1 << 30); }

void TextPainter::drawLines(PixelCanvas& canvas, int x, int y, int step,
                            const std::vector<std::string>& lines, double pointSize, Rgb colour) {
  for (const std::string& line : lines) {
    // Empty lines reach no painter; they only move y.
    if (!line.empty()) drawLine(canvas, x, y, line, pointSize, colour);
    y = NextLineY(y, step);
  }
}

void PixelCanvas::printLines(const std::vector<std::string>& lines) {
  // Without a painter each line is left to printLine, which only moves the position.
  if (!textPainter_) {
    for (const std::string& line : lines) printLine(line);
    return;
  }
  const int step = textPainter_->lineHeight(fontSize_);
  textPainter_->drawLines(*this, 0, textY_, step, lines, fontSize_, foreground_);
  // Moves the position by the same steps drawLines took, once per line, so the next print starts
  // just under the last line.
  for (std::size_t i = 0; i < lines.size(); ++i) textY_ = TextPainter::NextLineY(textY_, step);
}

void PixelCanvas::printLine(std::string_view text) {
  int step;
  if (textPainter_) {
    if (!text.empty()) textPainter_->drawLine(*this, 0, textY_, text, fontSize_, foreground_);
    step = textPainter_->lineHeight(fontSize_);
  } else {
    // Without a painter the line height is estimated as points at 96 pixels per inch times 1.2.
    // Worked: 8.25 pt is 11 px, times 1.2 is 13.2, which rounds to 13.
    step = RoundToPixel(fontSize_ * 96.0 / 72.0 * 1.2);
  }
  textY_ = TextPainter::NextLineY(textY_, step);
}

}  // namespace brindle
