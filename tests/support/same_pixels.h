// Whether two canvases hold the very same pixels; a failure names the sizes
// that differ or the first pixel that does.
#pragma once

#include <gtest/gtest.h>

#include "view/pixel_canvas.h"

namespace brindle::test {

inline ::testing::AssertionResult SamePixels(const PixelCanvas& got, const PixelCanvas& want) {
  if (got.width() != want.width() || got.height() != want.height())
    return ::testing::AssertionFailure() << "the canvas is " << got.width() << "x" << got.height()
                                         << ", not " << want.width() << "x" << want.height();
  for (int y = 0; y < got.height(); ++y)
    for (int x = 0; x < got.width(); ++x)
      if (got.pixel(x, y) != want.pixel(x, y))
        return ::testing::AssertionFailure() << "differs at " << x << "," << y;
  return ::testing::AssertionSuccess();
}

}  // namespace brindle::test
