/*
 * Tests DecodeBmp and EncodeBmp on small files built byte by byte. Bitmap assembles a 14-byte file
 * header and a 40-byte info header from little-endian fields, then adds an optional colour table
 * or masks and the raw rows. The decoder must give the same 2 x 2 picture from every pixel form
 * and refuse damaged or unsupported files. The encoder's 24-bit output must also decode back to
 * the same pixels.
 */
#include "convert/picture/bmp_file.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

// Stores v as two bytes, low byte first, as BMP header fields are little-endian.
void Put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>((v >> 8) & 0xFF));
}
// Low half first, so 0x12345678 is stored as 78 56 34 12.
void Put32(Bytes& b, unsigned v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A bitmap with a 40-byte header; extra (colour table or masks) follows the
// header, then the pixel rows as given.
Bytes Bitmap(int width, int height, unsigned bits, unsigned compression, const Bytes& extra,
             const Bytes& rows) {
  Bytes b = "BM";
  // The file size counts both headers (54 bytes) plus the extra data and the rows.
  Put32(b, static_cast<unsigned>(54 + extra.size() + rows.size()));
  Put32(b, 0);
  // The pixel data starts right after the headers and the table or masks.
  Put32(b, static_cast<unsigned>(54 + extra.size()));
  Put32(b, 40);
  Put32(b, static_cast<unsigned>(width));
  // A negative height such as -2, which marks a top-down file, becomes 0xFFFFFFFE through the
  // unsigned cast.
  Put32(b, static_cast<unsigned>(height));
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, compression);
  Put32(b, static_cast<unsigned>(rows.size()));
  Put32(b, 0);
  Put32(b, 0);
  // Each table entry takes four bytes, so an 8-byte table gives two colours.
  Put32(b, bits <= 8 ? static_cast<unsigned>(extra.size() / 4) : 0);  // colours used
  Put32(b, 0);
  return b + extra + rows;
}

TEST(Bitmap, ReadsTheFormsPaintProgramsSave) {
  const Rgb red{255, 0, 0}, blue{0, 0, 255};
  // Entries are stored as blue, green, red, reserved, which makes index 0 red and index 1 blue.
  const Bytes table("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);  // red, blue
  struct Case {
    const char* Form;
    Bytes File;
  };
  // Each is 2 x 2: top row red, blue; bottom row blue, red.
  for (const Case& c : std::vector<Case>{
           {"1-bit bottom-up", Bitmap(2, 2, 1, 0, table, Bytes("\x80\0\0\0\x40\0\0\0", 8))},
           {"4-bit top-down", Bitmap(2, -2, 4, 0, table, Bytes("\x01\0\0\0\x10\0\0\0", 8))},
           {"8-bit", Bitmap(2, 2, 8, 0, table, Bytes("\x01\x00\0\0\x00\x01\0\0", 8))},
           {"16-bit 5-5-5", Bitmap(2, 2, 16, 0, "", Bytes("\x1F\x00\x00\x7C\x00\x7C\x1F\x00", 8))},
           {"24-bit", Bitmap(2, 2, 24, 0, "", Bytes("\xFF\0\0\0\0\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 16))},
           {"32-bit", Bitmap(2, 2, 32, 0, "", Bytes("\xFF\0\0\0\0\0\xFF\0\0\0\xFF\0\xFF\0\0\0", 16))},
           {"32-bit masks", Bitmap(2, 2, 32, 3, Bytes("\x00\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00", 12),
                                   Bytes("\0\xFF\0\0\0\0\0\xFF\0\0\0\xFF\0\xFF\0\0", 16))},
       }) {
    // For bottom-up files the first stored row is the bottom one. For example, with 1-bit pixels,
    // 0x80 sets the first bottom pixel to index 1 (blue). With the 32-bit masks, 0xFF000000 picks
    // red and 0x0000FF00 picks blue.
    const std::optional<PixelCanvas> canvas = DecodeBmp(c.File);
    ASSERT_TRUE(canvas.has_value()) << c.Form;
    ASSERT_EQ(canvas->width(), 2) << c.Form;
    ASSERT_EQ(canvas->height(), 2) << c.Form;
    EXPECT_EQ(canvas->pixel(0, 0), red) << c.Form;
    EXPECT_EQ(canvas->pixel(1, 0), blue) << c.Form;
    EXPECT_EQ(canvas->pixel(0, 1), blue) << c.Form;
    EXPECT_EQ(canvas->pixel(1, 1), red) << c.Form;
  }
}

// Each file must give nullopt: an empty file, a file too short, the wrong signature, run-length
// compression, rows one byte short, a zero width or height, rows far too short for the width, 7
// bits per pixel, and an 8-bit file without a table.
TEST(Bitmap, RefusesWhatItCannotReadWholly) {
  const Bytes rows(16, '\0');
  for (const Bytes& file : {Bytes(), Bytes("BM"), Bytes("PNG"), Bitmap(2, 2, 24, 1, "", rows),  // run-length
                            Bitmap(2, 2, 24, 0, "", rows.substr(0, 15)),                        // cut short
                            Bitmap(0, 2, 24, 0, "", rows), Bitmap(2, 0, 24, 0, "", rows),
                            Bitmap(1 << 20, 1, 24, 0, "", rows), Bitmap(2, 2, 7, 0, "", rows),
                            Bitmap(2, 2, 8, 0, "", rows)})  // no colour table
    EXPECT_FALSE(DecodeBmp(file).has_value()) << file.size();
}

TEST(Bitmap, WritesA24BitBottomUpFileThatReadsBack) {
  PixelCanvas canvas(3, 2);
  canvas.setPixel(0, 0, Rgb{1, 2, 3});
  canvas.setPixel(2, 1, Rgb{250, 128, 7});
  const Bytes file = EncodeBmp(canvas);
  EXPECT_EQ(file.substr(0, 2), "BM");
  // Three pixels of three bytes is 9 bytes, padded to 12, over two rows.
  EXPECT_EQ(file.size(), 54u + 2 * 12);  // rows padded to 4 bytes
  // Offset 28 is the bits-per-pixel field, 14 bytes into the info header.
  EXPECT_EQ(ByteAt(file, 28), 24);
  // The unset pixel (0,1) is expected to come out white.
  EXPECT_EQ(file.substr(54, 3), Bytes("\xFF\xFF\xFF", 3));   // bottom row first
  // Pixel (2,1) is stored as blue, green, red: 7, 128, 250.
  EXPECT_EQ(file.substr(54 + 6, 3), Bytes("\x07\x80\xFA", 3));
  const std::optional<PixelCanvas> back = DecodeBmp(file);
  ASSERT_TRUE(back.has_value());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(back->pixel(x, y), canvas.pixel(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace brindle
