// Fixed-pitch text for the viewing areas: Courier New when the system has
// it, else the nearest monospace font the system offers.
#pragma once

#include <QFont>

#include "view/pixel_canvas.h"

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

  const QFont& baseFont() const { return base_; }

 private:
  QFont fontFor(double pointSize) const;
  QFont base_;
};

}  // namespace brindle
