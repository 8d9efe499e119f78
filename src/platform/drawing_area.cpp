/*
 * Keeps an offscreen PixelCanvas the size of the widget and copies it to the screen on paint. A
 * resize reallocates the canvas and emits resized so the owner can draw again.
 */
#include "platform/drawing_area.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "platform/qt_canvas_bridge.h"

namespace brindle {

DrawingArea::DrawingArea(QWidget* parent) : QWidget(parent) {
  // The canvas covers every pixel, so Qt need not clear behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  canvas_.setTextPainter(&textPainter_);
  canvas_.resize(width(), height());
}

void DrawingArea::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect r = event->rect();
  // Copies only the exposed rectangle, at the same place in the canvas and in the widget.
  painter.drawImage(r, WrapCanvas(canvas_), r);
}

void DrawingArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (event->size().width() == canvas_.width() && event->size().height() == canvas_.height())
    return;
  canvas_.resize(event->size().width(), event->size().height());
  emit resized();
}

}  // namespace brindle
