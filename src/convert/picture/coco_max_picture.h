// CoCo MAX pictures sent to the paint program and read back. A picture file
// is a DECB machine-language file of one segment: a 5-byte preamble, the
// 12,288 picture bytes and a 5-byte postamble. The picture bytes are 384
// rows of 32 bytes, top row first; each byte holds four 2-bit pixels, the
// leftmost in bits 7-6, each value an index into PreviewPalette.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/language_state.h"
#include "view/pixel_canvas.h"
#include "view/row_painter.h"

namespace brindle {

inline constexpr int kPictureWidth = 128;
inline constexpr int kPictureHeight = 384;
inline constexpr std::size_t kPictureByteCount = kPictureRowBytes * kPictureHeight;  // 12,288
inline constexpr std::size_t kPicturePostambleSize = 5;
inline constexpr std::size_t kPictureFileSize =
    kPicturePreambleSize + kPictureByteCount + kPicturePostambleSize;  // 12,298

enum class PictureProblem {
  NotAPictureFile,  // the file is not one picture of exactly 12,298 bytes
  WrongSize,        // the picture read back is not 128 x 384 pixels
  Unreadable,       // the picture file read back is no picture we can read
  Count             // not a problem: the number of kinds above
};

std::string PictureProblemText(PictureProblem problem, const LanguageState& language);

// True for a file of exactly one picture, the only kind the paint cycle
// takes: any other length would lose or invent bytes on the way back.
inline bool IsPictureFile(std::string_view file) { return file.size() == kPictureFileSize; }

// The picture of a picture file drawn into a canvas of its own, 128 x 384,
// one point per pixel in PreviewPalette, never scrolled: pixel x of picture
// row y lands on (x, y). Rows the file does not hold stay black.
PixelCanvas RenderPictureForPaint(std::string_view file);

// The picture bytes of a 128 x 384 canvas: each pixel's index is the
// position of its colour in PreviewPalette, 0 for any other colour.
// nullopt for a canvas of another size.
std::optional<Bytes> PictureToBytes(const PixelCanvas& canvas);

// The file that holds new picture bytes in place of old's: old's preamble
// with the segment length 0x3000 (big-endian, bytes 1 and 2), the 12,288
// bytes and old's postamble. old must be a picture file.
Bytes AssemblePictureFile(std::string_view oldFile, std::string_view pictureBytes);

}  // namespace brindle
