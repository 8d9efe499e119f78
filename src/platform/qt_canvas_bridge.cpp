/*
 * Moves pixels between PixelCanvas rows of packed 32-bit colours and QImage: WrapCanvas lends the
 * canvas's own buffer to Qt, while ToQImage and FromQImage copy it row by row.
 */
#include "platform/qt_canvas_bridge.h"

#include <cstring>

namespace brindle {

QImage WrapCanvas(PixelCanvas& canvas) {
  // Each row is width × 4 bytes, so Format_RGB32 reads every canvas pixel in place; the image
  // never owns or frees that buffer.
  return QImage(reinterpret_cast<uchar*>(canvas.data()), canvas.width(), canvas.height(),
                static_cast<qsizetype>(canvas.width()) * 4, QImage::Format_RGB32);
}

QImage ToQImage(const PixelCanvas& canvas) {
  QImage image(canvas.width(), canvas.height(), QImage::Format_RGB32);
  for (int y = 0; y < canvas.height(); ++y)
    std::memcpy(image.scanLine(y), canvas.data() + static_cast<std::size_t>(y) * canvas.width(),
                static_cast<std::size_t>(canvas.width()) * 4);
  return image;
}

PixelCanvas FromQImage(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  PixelCanvas canvas(rgb.width(), rgb.height());
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
    std::uint32_t* out = canvas.data() + static_cast<std::size_t>(y) * canvas.width();
    // Setting the top byte to 0xFF makes every pixel opaque, whatever alpha the source had.
    for (int x = 0; x < rgb.width(); ++x) out[x] = 0xFF000000u | line[x];
  }
  return canvas;
}

}  // namespace brindle
