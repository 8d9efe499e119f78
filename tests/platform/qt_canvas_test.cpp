#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPainter>

#include "platform/qt_canvas_bridge.h"
#include "platform/qt_text_painter.h"
#include "view/row_painter.h"

namespace brindle {
namespace {

int DarkPixels(const PixelCanvas& c, int y0, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.pixel(x, y).R < 128) ++n;
  return n;
}

TEST(QtCanvasBridge, CopiesAndSharesPixels) {
  PixelCanvas canvas(3, 2);
  canvas.setPixel(2, 1, Rgb{10, 20, 30});
  QImage copy = ToQImage(canvas);
  EXPECT_EQ(copy.pixel(2, 1), qRgb(10, 20, 30));
  EXPECT_EQ(copy.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(FromQImage(copy).pixel(2, 1), (Rgb{10, 20, 30}));

  QImage shared = WrapCanvas(canvas);
  {
    QPainter p(&shared);
    p.fillRect(0, 0, 1, 1, QColor(1, 2, 3));
  }
  EXPECT_EQ(canvas.pixel(0, 0), (Rgb{1, 2, 3}));
}

TEST(QtTextPainter, PrintsFixedPitchLinesThatStack) {
  QtTextPainter painter;
  EXPECT_TRUE(QFontInfo(painter.baseFont()).fixedPitch());
  PixelCanvas area(200, 60);
  area.setTextPainter(&painter);
  area.setFontSize(8.25);
  const int line = painter.lineHeight(8.25);
  ASSERT_GT(line, 5);
  RowView text{RowMode::Windows, 100, 0};
  DrawPreviewRow(area, 0, "", text);
  DrawPreviewRow(area, 1, "HELLO \x01\xFF\x81", text);
  EXPECT_EQ(area.textY(), 2 * line);
  EXPECT_EQ(DarkPixels(area, 0, line), 0);  // the empty line is a gap
  EXPECT_GT(DarkPixels(area, line, 2 * line), 10);
  // Bigger type takes taller lines.
  EXPECT_GT(painter.lineHeight(8.25 * 5), 3 * line);
}

}  // namespace
}  // namespace brindle
