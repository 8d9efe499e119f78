// A drawing area: a widget that shows a PixelCanvas of its own size. The
// code that owns the area draws into the canvas and calls present(); a
// repaint of the widget only copies the canvas to the screen, so exposing
// or uncovering the area never asks the owner to draw again. A change of
// size does: the canvas takes the new size, cleared, and resized() is sent.
//
// Text drawn into the canvas comes out in the area's fixed-pitch font.
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

#include "platform/qt_text_painter.h"
#include "view/pixel_canvas.h"

namespace brindle {

class DrawingArea : public QWidget {
  Q_OBJECT
 public:
  explicit DrawingArea(QWidget* parent = nullptr);

  PixelCanvas& canvas() { return canvas_; }
  const PixelCanvas& canvas() const { return canvas_; }
  // The area's width and height in pixels (the canvas's size).
  QSize pixelSize() const { return QSize(canvas_.width(), canvas_.height()); }
  TextPainter& textPainter() { return textPainter_; }

  // Shows what has been drawn into the canvas: all of it, or the part drawn
  // in this rectangle of it.
  void present() { update(); }
  void present(const QRect& changed) {
    if (!changed.isEmpty()) update(changed);
  }

  QSize sizeHint() const override { return QSize(320, 200); }

 signals:
  // The area has a new size; its canvas is cleared to it.
  void resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  PixelCanvas canvas_;
  QtTextPainter textPainter_;
};

}  // namespace brindle
