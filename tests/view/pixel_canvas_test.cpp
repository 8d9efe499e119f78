#include "view/pixel_canvas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/same_pixels.h"

namespace brindle {
namespace {

// A source whose every pixel tells where it came from.
PixelCanvas NumberedSource(int w, int h) {
  PixelCanvas s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      s.setPixel(x, y, Rgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7});
  return s;
}

// The stretch worked out pixel by pixel: each destination pixel inside the
// rounded rectangle takes the source pixel under its centre.
void StretchByPixel(PixelCanvas& dst, const PixelCanvas& src, int sx, int sy, int sw, int sh,
                    double dx, double dy, double dw, double dh) {
  const int x0 = static_cast<int>(std::nearbyint(dx));
  const int y0 = static_cast<int>(std::nearbyint(dy));
  const int x1 = std::max(static_cast<int>(std::nearbyint(dx + dw)), x0 + (dw > 0));
  const int y1 = std::max(static_cast<int>(std::nearbyint(dy + dh)), y0 + (dh > 0));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const long long fx = sx + ((2LL * (x - x0) + 1) * sw) / (2LL * (x1 - x0));
      const long long fy = sy + ((2LL * (y - y0) + 1) * sh) / (2LL * (y1 - y0));
      const bool inside = fx >= std::max(sx, 0) && fx < std::min(sx + sw, src.width()) &&
                          fy >= std::max(sy, 0) && fy < std::min(sy + sh, src.height());
      if (inside && x >= 0 && y >= 0 && x < dst.width() && y < dst.height())
        dst.setPixel(x, y, src.pixel(static_cast<int>(fx), static_cast<int>(fy)));
    }
}

// Clearing fills every pixel with the background, white or another colour,
// and puts the text position back at the top.
TEST(PixelCanvasClear, FillsEveryPixelWithTheBackground) {
  for (const Rgb background : {kWhite, Rgb{1, 2, 3}, kBlack}) {
    PixelCanvas c = NumberedSource(7, 5);
    c.printLine("X");
    c.setBackground(background);
    c.clear();
    EXPECT_EQ(c.textY(), 0);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) ASSERT_EQ(c.data()[y * 7 + x], PixelCanvas::Pack(background));
  }
}

TEST(PixelCanvasDrawStretched, TakesTheSourcePixelUnderEachDestinationPixel) {
  const PixelCanvas source = NumberedSource(64, 48);
  struct Case {
    int sx, sy, sw, sh;
    double dx, dy, dw, dh;
  };
  const Case cases[] = {
      {16, 24, 16, 24, 8, 12, 8, 12},           // a glyph cell halved
      {16, 24, 16, 24, 3.5, 2.25, 12.4, 18.6},  // a fractional zoom
      {0, 0, 16, 24, 0, 0, 104, 156},           // enlarged
      {0, 0, 16, 24, 5, 5, 0.4, 0.3},           // narrower than a pixel
      {0, 0, 16, 24, -6, -9, 20, 30},           // cut by the top left
      {0, 0, 16, 24, 70, 40, 20, 30},           // cut by the bottom right
      {56, 40, 16, 24, 10, 10, 16, 24},         // a source rectangle cut by the source
      {-4, -4, 16, 24, 10, 10, 16, 24},         // ... and before its start
      {0, 0, 16, 24, 200, 200, 8, 12},          // wholly outside
  };
  for (const Case& c : cases) {
    PixelCanvas got(80, 60, Rgb{1, 2, 3});
    PixelCanvas want(80, 60, Rgb{1, 2, 3});
    got.drawStretched(source, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, c.dw, c.dh);
    StretchByPixel(want, source, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, c.dw, c.dh);
    ASSERT_TRUE(test::SamePixels(got, want))
        << "for (" << c.dx << "," << c.dy << " " << c.dw << "x" << c.dh << ")";
  }
}

}  // namespace
}  // namespace brindle
