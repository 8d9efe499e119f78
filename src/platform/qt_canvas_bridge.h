// PixelCanvas <-> QImage: how a window shows a canvas, and how a picture
// loaded by Qt becomes one.
#pragma once

#include <QImage>

#include "view/pixel_canvas.h"

namespace brindle {

// A QImage that shares the canvas's pixels (no copy). It is valid only while
// the canvas lives and keeps its size; QPainter may draw into it.
QImage WrapCanvas(PixelCanvas& canvas);

// A copy of the canvas as an RGB32 image.
QImage ToQImage(const PixelCanvas& canvas);

// A canvas with the pixels of any image (alpha dropped).
PixelCanvas FromQImage(const QImage& image);

}  // namespace brindle
