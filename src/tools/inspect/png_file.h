// PNG files for image-inspect's picture command: written as 8-bit RGB,
// read back from any non-interlaced PNG (grey, palette or RGB, with or
// without alpha, 1 to 16 bits). Needs zlib; without it PngAvailable() is
// false and nothing is read or written.
#pragma once

#include <optional>
#include <string_view>

#include "core/bytes.h"
#include "view/pixel_canvas.h"

namespace brindle::inspect {

bool PngAvailable();
Bytes EncodePng(const PixelCanvas& canvas);
std::optional<PixelCanvas> DecodePng(std::string_view file);

}  // namespace brindle::inspect
