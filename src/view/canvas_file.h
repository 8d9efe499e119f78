// A drawing area written out as a picture file, for the command-line tool:
// PNG (RGB, stored without compression, which every reader takes) or binary
// PPM.
#pragma once

#include <string_view>

#include "core/bytes.h"
#include "view/pixel_canvas.h"

namespace brindle {

Bytes CanvasToPng(const PixelCanvas& canvas);
Bytes CanvasToPpm(const PixelCanvas& canvas);

// The picture for a file name: PNG for a name ending in ".png" (any case),
// PPM otherwise.
Bytes CanvasToPictureFile(const PixelCanvas& canvas, std::string_view fileName);

}  // namespace brindle
