// PNG files read for image-inspect's picture command: any non-interlaced
// PNG (grey, palette or RGB, with or without alpha, 1 to 16 bits). Needs
// zlib; without it PngAvailable() is false and nothing is read. Pictures
// are written by view/canvas_file, which needs no zlib.
#pragma once

#include <optional>
#include <string_view>

#include "core/bytes.h"
#include "view/pixel_canvas.h"

namespace brindle::inspect {

bool PngAvailable();
std::optional<PixelCanvas> DecodePng(std::string_view file);

}  // namespace brindle::inspect
