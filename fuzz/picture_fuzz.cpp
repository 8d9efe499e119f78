// Reads arbitrary bytes as a bitmap (and, with zlib, as a PNG) picture and
// encodes what it reads as CoCo MAX picture bytes; draws the bytes as a
// CoCo MAX picture for the paint program and checks that the picture comes
// back through a bitmap byte for byte.
#include <cstdint>
#include <string>

#include "convert/picture/bmp_file.h"
#include "convert/picture/coco_max_picture.h"
#ifdef BRINDLE_HAVE_ZLIB
#include "tools/inspect/png_file.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindle;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (const std::optional<PixelCanvas> canvas = DecodeBmp(input)) {
    const std::optional<Bytes> bytes = PictureToBytes(*canvas);
    if (bytes.has_value() != (canvas->width() == kPictureWidth && canvas->height() == kPictureHeight))
      __builtin_trap();
    if (bytes && bytes->size() != kPictureByteCount) __builtin_trap();
  }
#ifdef BRINDLE_HAVE_ZLIB
  if (const std::optional<PixelCanvas> canvas = inspect::DecodePng(input)) (void)PictureToBytes(*canvas);
#endif

  Bytes file = Bytes(input.substr(0, kPictureFileSize));
  file.resize(kPictureFileSize, '\0');
  const PixelCanvas drawn = RenderPictureForPaint(file);
  const std::optional<PixelCanvas> reread = DecodeBmp(EncodeBmp(drawn));
  if (!reread) __builtin_trap();
  const std::optional<Bytes> bytes = PictureToBytes(*reread);
  if (!bytes || *bytes != file.substr(kPicturePreambleSize, kPictureByteCount)) __builtin_trap();
  if (AssemblePictureFile(file, *bytes).size() != kPictureFileSize) __builtin_trap();
  return 0;
}
