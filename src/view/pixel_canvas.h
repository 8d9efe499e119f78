// A drawing area of our own: a width x height grid of RGB pixels that the
// row painters, the disk map and the sector dump draw into without any
// window system. The Qt layer shows it (and draws fixed-pitch text into it
// through a TextPainter); tests read its pixels back directly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

struct Rgb {
  std::uint8_t R = 0, G = 0, B = 0;
  constexpr bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

class PixelCanvas;

// The whole pixels a stretched rectangle from `start` of size `size` covers:
// its edges rounded to the nearest pixel, and at least one pixel when the
// size is above 0. PixelCanvas::drawStretched covers [Start, End).
struct PixelSpan {
  int Start = 0;
  int End = 0;
};
PixelSpan StretchedSpan(double start, double size);

// Draws lines of text in a fixed-pitch font. Text is Windows-1252 bytes, one
// character cell per byte.
class TextPainter {
 public:
  virtual ~TextPainter() = default;
  // The height in pixels of one line of text at this size.
  virtual int lineHeight(double pointSize) = 0;
  // Draws one line with its top-left corner at (x, y).
  virtual void drawLine(PixelCanvas& canvas, int x, int y, std::string_view text, double pointSize,
                        Rgb colour) = 0;
  // Draws lines one under the other, the first with its top-left corner at
  // (x, y), each `step` pixels below the one before (never past 2^30), as
  // drawLine would one at a time; empty lines only take their space.
  virtual void drawLines(PixelCanvas& canvas, int x, int y, int step,
                         const std::vector<std::string>& lines, double pointSize, Rgb colour);
  // Where the line after the one at y goes: at least a pixel lower, never
  // past 2^30.
  static int NextLineY(int y, int step);
};

class PixelCanvas {
 public:
  PixelCanvas() = default;
  PixelCanvas(int width, int height, Rgb background = kWhite);

  int width() const { return width_; }
  int height() const { return height_; }
  // A new size, cleared to the background.
  void resize(int width, int height);

  Rgb background() const { return background_; }
  void setBackground(Rgb c) { background_ = c; }
  Rgb foreground() const { return foreground_; }
  void setForeground(Rgb c) { foreground_ = c; }

  // Fills the area with the background and puts the text position back at
  // the top left.
  void clear();
  // The same for a canvas whose rows from `height` down hold only the
  // background: only the rows above are filled.
  void clearAbove(int height);

  // Pixels outside the area are not drawn; reading one gives the background.
  void setPixel(int x, int y, Rgb c);
  Rgb pixel(int x, int y) const;
  // A filled rectangle, cut to the area.
  void fillRect(int x, int y, int w, int h, Rgb c);

  // Copies the rectangle (sx, sy, sw, sh) of `source`, stretched to the
  // rectangle at (dx, dy) of size dw x dh. The destination edges are rounded
  // to whole pixels, so rectangles laid side by side at fractional sizes
  // tile without gaps or overlaps (one narrower than a pixel still takes
  // one); each pixel takes the nearest source pixel.
  void drawStretched(const PixelCanvas& source, int sx, int sy, int sw, int sh, double dx,
                     double dy, double dw, double dh);

  // Copies a w x h block of pixels (row by row, each 0xFFRRGGBB) with its
  // top-left corner at (x, y), cut to the area.
  void copyBlock(const std::uint32_t* block, int w, int h, int x, int y);

  // Text: the painter that draws it (none: lines only take their space), the
  // font size in points, and the text position, which each printed line
  // moves down by one line height.
  void setTextPainter(TextPainter* painter) { textPainter_ = painter; }
  void setFontSize(double points) { fontSize_ = points; }
  double fontSize() const { return fontSize_; }
  int textY() const { return textY_; }
  // Prints one line at the left edge of the text position in the
  // foreground colour and moves the position to the next line.
  void printLine(std::string_view text);
  // Prints the lines one after the other, as printLine would.
  void printLines(const std::vector<std::string>& lines);

  // The pixels, row by row from the top, each 0xFFRRGGBB.
  const std::uint32_t* data() const { return pixels_.data(); }
  std::uint32_t* data() { return pixels_.data(); }

  static constexpr std::uint32_t Pack(Rgb c) {
    return 0xFF000000u | (std::uint32_t{c.R} << 16) | (std::uint32_t{c.G} << 8) | c.B;
  }
  static constexpr Rgb Unpack(std::uint32_t v) {
    return Rgb{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
               static_cast<std::uint8_t>(v)};
  }

 private:
  int width_ = 0;
  int height_ = 0;
  Rgb background_ = kWhite;
  Rgb foreground_ = kBlack;
  std::vector<std::uint32_t> pixels_;
  TextPainter* textPainter_ = nullptr;
  double fontSize_ = 8.25;
  int textY_ = 0;
};

}  // namespace brindle
