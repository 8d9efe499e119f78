// Windows bitmap files, the form in which a picture goes to the paint
// program and comes back. Written as 24-bit, bottom-up, uncompressed; read
// back from the uncompressed forms paint programs save: 1, 4 and 8 bits with
// a colour table, 16 and 32 bits (plain or with colour masks) and 24 bits,
// bottom-up or top-down. Anything else, or a file cut short, reads as no
// picture.
#pragma once

#include <optional>
#include <string_view>

#include "core/bytes.h"
#include "view/pixel_canvas.h"

namespace brindle {

Bytes EncodeBmp(const PixelCanvas& canvas);

std::optional<PixelCanvas> DecodeBmp(std::string_view file);

// The picture size a bitmap's header gives, read without its pixels, so that
// a picture of the wrong size is refused before anything is made of it;
// nothing when the file is no bitmap this reader takes.
struct BmpSize {
  int Width = 0;
  int Height = 0;
};
std::optional<BmpSize> ReadBmpSize(std::string_view file);

}  // namespace brindle
