/*
 * Gives the messages for picture problems in English or Spanish, and both halves of the paint
 * round trip: RenderPictureForPaint draws a picture file into a 128 x 384 canvas through the
 * preview row painter, PictureToBytes packs a canvas back into picture bytes, and
 * AssemblePictureFile puts those bytes between the old file's preamble and postamble.
 */
#include "convert/picture/coco_max_picture.h"

#include <algorithm>

#include "core/ui_text.h"

namespace brindle {

std::string PictureProblemText(PictureProblem problem, const LanguageState& language) {
  switch (problem) {
    case PictureProblem::NotAPictureFile:
      return std::string(Tr(language,
                            "This file is not a CoCo MAX picture (12,298 bytes: a 128 x 384 picture "
                            "with its 5-byte preamble and postamble). It was not sent to the paint program.",
                            "Este archivo no es una imagen CoCo MAX (12.298 bytes: una imagen de 128 x 384 "
                            "con su pre\xE1mbulo y su post\xE1mbulo de 5 bytes). No se envi\xF3 al programa de dibujo."));
    case PictureProblem::WrongSize:
      return std::string(Tr(language,
                            "The picture is not 128 x 384 pixels, the size of a CoCo MAX picture. "
                            "Nothing was stored.",
                            "La imagen no mide 128 x 384 p\xEDxeles, el tama\xF1o de una imagen CoCo MAX. "
                            "No se guard\xF3 nada."));
    case PictureProblem::Unreadable:
      return std::string(Tr(language,
                            "The picture could not be read back (it is missing, or saved in a format "
                            "other than BMP). Nothing was stored.",
                            "No se pudo leer de nuevo la imagen (falta, o se guard\xF3 en un formato "
                            "distinto de BMP). No se guard\xF3 nada."));
    // Count is no problem; it falls through to an empty string.
    case PictureProblem::Count:
      break;
  }
  return {};
}

PixelCanvas RenderPictureForPaint(std::string_view file) {
  PixelCanvas canvas(kPictureWidth, kPictureHeight, PreviewPalette[0]);
  const std::string_view picture =
      file.size() > kPicturePreambleSize ? file.substr(kPicturePreambleSize) : std::string_view{};
  RowView view;
  view.Mode = RowMode::CocoMax;
  for (int y = 0; y < kPictureHeight; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * kPictureRowBytes;
    // A short file stops after its last row; a partial last row is passed as it is.
    if (start >= picture.size()) break;
    DrawPreviewRow(canvas, y, picture.substr(start, kPictureRowBytes), view, true);
  }
  return canvas;
}

std::optional<Bytes> PictureToBytes(const PixelCanvas& canvas) {
  if (canvas.width() != kPictureWidth || canvas.height() != kPictureHeight) return std::nullopt;
  Bytes out;
  out.reserve(kPictureByteCount);
  for (int y = 0; y < kPictureHeight; ++y) {
    unsigned accumulator = 0;
    for (int x = 0; x < kPictureWidth; ++x) {
      const Rgb c = canvas.pixel(x, y);
      const auto found = std::find(PreviewPalette.begin(), PreviewPalette.end(), c);
      // A colour missing from PreviewPalette gives index 0; a colour listed twice gives its first
      // position.
      accumulator += found == PreviewPalette.end()
                         ? 0u
                         : static_cast<unsigned>(found - PreviewPalette.begin());
      // Four pixels a byte, leftmost highest: the accumulator is multiplied by 4 after each of the
      // first three, so indices 1, 2, 3, 0 give 0x6C.
      if (x % 4 == 3) {
        out.push_back(static_cast<char>(accumulator));
        accumulator = 0;
      } else {
        accumulator *= 4;
      }
    }
  }
  return out;
}

Bytes AssemblePictureFile(std::string_view oldFile, std::string_view pictureBytes) {
  Bytes out(oldFile.substr(0, kPicturePreambleSize));
  // A shorter old file is padded with zeros, so the preamble always has its five bytes.
  out.resize(kPicturePreambleSize, '\0');
  // The length 12,288 = 0x3000 is written big-endian into bytes 1 and 2, whatever old held there.
  out[1] = static_cast<char>((kPictureByteCount >> 8) & 0xFF);
  out[2] = static_cast<char>(kPictureByteCount & 0xFF);
  out.append(pictureBytes);
  // An old file under five bytes gives no postamble.
  if (oldFile.size() >= kPicturePostambleSize)
    out.append(oldFile.substr(oldFile.size() - kPicturePostambleSize));
  return out;
}

}  // namespace brindle
