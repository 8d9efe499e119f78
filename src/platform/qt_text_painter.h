// Fixed-pitch text for the viewing areas: Courier New when the system has
// it, else the nearest monospace font the system offers.
//
// A line is one character per byte, so it needs no shaping: where the font
// gives each of the 256 characters a glyph of its own and one advance, a
// line is drawn as a run of those glyphs at their places, which comes out
// as the same pixels as the line laid out by the font machinery at a small
// part of the cost. Otherwise each line is laid out. Lines that come back
// (rows of zeros, of 0xFF, of spaces) on a plain background are copied as
// they were drawn the last time.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <array>
#include <memory>
#include <vector>

#include "view/pixel_canvas.h"

class QPainter;

namespace brindle {

class QtTextPainter : public TextPainter {
 public:
  QtTextPainter();

  int lineHeight(double pointSize) override;
  // Each byte is one character cell: Windows-1252 characters as they are,
  // control bytes and the bytes Windows-1252 leaves unassigned as a middle
  // dot, so columns stay aligned with the bytes of the row.
  void drawLine(PixelCanvas& canvas, int x, int y, std::string_view text, double pointSize,
                Rgb colour) override;
  // The lines drawn with one painter.
  void drawLines(PixelCanvas& canvas, int x, int y, int step, const std::vector<std::string>& lines,
                 double pointSize, Rgb colour) override;

  const QFont& baseFont() const { return base_; }

 private:
  // The font at one pixel size and what it takes to draw its lines.
  struct Face {
    int PixelSize = 0;
    QFont Font;
    int Ascent = 0, Height = 0;
    int Cell = 1;       // whole pixels, for the characters that reach into an area
    bool Runs = false;  // lines are drawn as glyph runs
    QRawFont Raw;
    double Advance = 0;
    std::array<quint32, 256> Glyphs{};
  };
  // A line drawn before, kept as drawn on a plain background.
  struct KeptLine {
    int PixelSize = 0;
    std::uint32_t Ink = 0, Paper = 0;
    int X = 0, Width = 0, Height = 0;  // where, in an area of this size
    std::string Text;
    std::vector<std::uint32_t> Pixels;  // from x - cell, one line high
  };
  Face& faceFor(double pointSize);
  // Draws a line (kept lines looked up and kept only with a canvas).
  void drawText(QPainter& painter, Face& face, PixelCanvas* canvas, int width, int x, int y,
                std::string_view text, Rgb colour);
  void drawRun(QPainter& painter, const Face& face, int x, int y, std::string_view text);
  bool drawKeptLine(QPainter& painter, const Face& face, PixelCanvas& canvas, int x, int y,
                    std::string_view text, Rgb colour);

  QFont base_;
  std::vector<std::unique_ptr<Face>> faces_;
  std::vector<KeptLine> keptLines_;
  std::size_t nextKept_ = 0;
  QList<quint32> glyphs_;
  QList<QPointF> positions_;
};

}  // namespace brindle
