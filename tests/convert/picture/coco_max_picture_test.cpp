/*
 * Tests that a CoCo MAX picture turns into a 128 x 384 canvas in the preview palette and back into
 * the same bytes, both directly and through a BMP encode and decode. The bytes hold four 2-bit
 * pixels each, with the leftmost pixel in the top bits. The tests also cover how the picture bytes
 * are put back between an older file's preamble and postamble. They check that canvases of other
 * sizes are refused and that a short file leaves its missing pixels black.
 */
#include "convert/picture/coco_max_picture.h"

#include <gtest/gtest.h>

#include <random>

#include "convert/picture/bmp_file.h"

namespace brindle {
namespace {

// A fixed seed gives the same bytes on every run, so a failing case can be repeated.
Bytes RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  Bytes b(n, '\0');
  for (char& c : b) c = static_cast<char>(random() & 0xFF);
  return b;
}

Bytes PictureFile(const Bytes& picture) {
  // Wraps the picture in a 5-byte preamble and a 5-byte postamble, as a picture file holds them.
  return Bytes("\x00\x30\x00\x0E\x00", 5) + picture + Bytes("\xFF\x00\x00\x0E\x00", 5);
}

TEST(PaintPicture, ARandomPictureComesBackByteForByteThroughTheCanvasAndABitmap) {
  const Bytes picture = RandomBytes(kPictureByteCount, 7);
  const PixelCanvas canvas = RenderPictureForPaint(PictureFile(picture));
  ASSERT_EQ(canvas.width(), 128);
  ASSERT_EQ(canvas.height(), 384);
  // Pixel x of row y lands on (x, y) in the preview's colours.
  EXPECT_EQ(canvas.pixel(0, 0), PreviewPalette[ByteAt(picture, 0) >> 6]);
  // The last byte's low two bits are the last pixel, at (127, 383).
  EXPECT_EQ(canvas.pixel(127, 383), PreviewPalette[ByteAt(picture, kPictureByteCount - 1) & 3]);
  EXPECT_EQ(PictureToBytes(canvas), picture);

  // The BMP round trip must keep all four palette colours exact, or the bytes would differ.
  const std::optional<PixelCanvas> reread = DecodeBmp(EncodeBmp(canvas));
  ASSERT_TRUE(reread.has_value());
  EXPECT_EQ(PictureToBytes(*reread), picture);
}

TEST(PaintPicture, EncodingMapsThePaletteAndNothingElse) {
  PixelCanvas canvas(128, 384, kBlack);
  EXPECT_EQ(PictureToBytes(canvas), Bytes(kPictureByteCount, '\0'));
  // With red = 1, blue = 2, white = 3 and black = 0, the first four pixels pack as 01 10 11 00,
  // which is 0b01101100.
  canvas.setPixel(0, 0, Rgb{255, 0, 0});
  canvas.setPixel(1, 0, Rgb{0, 0, 255});
  canvas.setPixel(2, 0, kWhite);
  // A colour that is not exactly one of the four palette entries encodes as 0, not as the nearest
  // colour.
  canvas.setPixel(3, 0, Rgb{254, 0, 0});  // not one of the four: 0
  canvas.setPixel(127, 383, kWhite);
  const Bytes bytes = *PictureToBytes(canvas);
  EXPECT_EQ(ByteAt(bytes, 0), 0b01101100);
  EXPECT_EQ(ByteAt(bytes, kPictureByteCount - 1), 0x03);
}

TEST(PaintPicture, ACanvasOfAnotherSizeIsRefused) {
  // Width and height must both match exactly; a smaller, larger or empty canvas gives no bytes.
  for (auto [w, h] : {std::pair{127, 384}, {128, 383}, {256, 384}, {128, 768}, {0, 0}})
    EXPECT_FALSE(PictureToBytes(PixelCanvas(w, h)).has_value()) << w << "x" << h;
}

TEST(PaintPicture, TheAssembledFileKeepsThePreambleAndPostambleAndSetsTheLength) {
  // Bytes 1 and 2 of the old preamble (0x12 0x34) are not kept, and the last postamble byte (0x02)
  // is kept.
  const Bytes old = Bytes("\x00\x12\x34\x0E\x00", 5) + Bytes(kPictureByteCount, 'o') +
                    Bytes("\xFF\x00\x00\x0E\x02", 5);
  const Bytes fresh = RandomBytes(kPictureByteCount, 3);
  const Bytes file = AssemblePictureFile(old, fresh);
  ASSERT_EQ(file.size(), kPictureFileSize);
  // 0x30 0x00 read big-endian is 0x3000 = 12288, the byte count of 128 x 384 pixels at four pixels
  // per byte.
  EXPECT_EQ(file.substr(0, 5), Bytes("\x00\x30\x00\x0E\x00", 5));
  EXPECT_EQ(file.substr(5, kPictureByteCount), fresh);
  EXPECT_EQ(file.substr(kPictureFileSize - 5), Bytes("\xFF\x00\x00\x0E\x02", 5));
}

TEST(PaintPicture, AShortFileLeavesTheMissingRowsBlack) {
  // After the 5-byte preamble come 32 bytes of 0xFF, which is exactly one row (128 / 4), so row 0
  // is white and row 1 onward is black.
  const PixelCanvas canvas = RenderPictureForPaint(Bytes(5, '\0') + Bytes(32, '\xFF'));
  EXPECT_EQ(canvas.pixel(127, 0), kWhite);
  EXPECT_EQ(canvas.pixel(0, 1), kBlack);
  // An empty input still gives a full canvas, all black.
  EXPECT_EQ(RenderPictureForPaint("").pixel(0, 0), kBlack);
}

}  // namespace
}  // namespace brindle
