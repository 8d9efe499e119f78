/*
 * Writes and reads Windows bitmaps. EncodeBmp emits a 14-byte file header, a 40-byte info header
 * and 24-bit rows, bottom row first, each padded to four bytes. ReadHeader parses the 12-byte OS/2
 * header or an info header of 40 bytes or more into a BmpHeader and refuses bad sides. ReadBmpSize
 * stops there; DecodeBmp goes on to find colour masks or a palette, checks that every row lies
 * inside the file, then converts pixel by pixel into a PixelCanvas.
 */
#include "convert/picture/bmp_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/bytes.h"

namespace brindle {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
// Larger pictures are refused rather than allocated.
constexpr std::int64_t kMaxSide = 1 << 15;

// Little-endian, as every BMP field is.
std::uint32_t U16(std::string_view d, std::size_t at) {
  return static_cast<std::uint32_t>(ByteAt(d, at)) | static_cast<std::uint32_t>(ByteAt(d, at + 1)) << 8;
}
std::uint32_t U32(std::string_view d, std::size_t at) { return U16(d, at) | U16(d, at + 2) << 16; }

void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// One channel of a pixel through its mask, scaled to 8 bits.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  // Example: the 5-bit mask 0x7C00 gives shift 10 and max 31; a value of 16 scales to (16 x 255 +
  // 15) / 31 = 132.
  const std::uint64_t value = (pixel & mask) >> shift;
  const std::uint64_t max = mask >> shift;
  // An 8-bit field is already in range and is returned unscaled.
  if (max == 0xFF) return static_cast<std::uint8_t>(value);
  return static_cast<std::uint8_t>(std::min<std::uint64_t>(255, (value * 255 + max / 2) / max));
}

}  // namespace

Bytes EncodeBmp(const PixelCanvas& canvas) {
  const std::uint32_t w = static_cast<std::uint32_t>(canvas.width());
  const std::uint32_t h = static_cast<std::uint32_t>(canvas.height());
  // Rows are padded to a multiple of four bytes: width 5 takes 15 bytes, so stride is (15 + 3) &
  // ~3 = 16.
  const std::uint32_t stride = (w * 3 + 3) & ~3u;
  const std::uint32_t imageSize = stride * h;
  Bytes b;
  b.reserve(kFileHeaderSize + kInfoHeaderSize + imageSize);
  b += "BM";
  Put32(b, static_cast<std::uint32_t>(kFileHeaderSize + kInfoHeaderSize) + imageSize);
  Put32(b, 0);
  // Pixels start right after the two headers, as no palette is written.
  Put32(b, kFileHeaderSize + kInfoHeaderSize);
  Put32(b, kInfoHeaderSize);
  Put32(b, w);
  Put32(b, h);
  Put16(b, 1);   // planes
  Put16(b, 24);  // bits per pixel
  Put32(b, kRgb);
  Put32(b, imageSize);
  Put32(b, 2835);  // 72 dots per inch
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  // Bottom row first, the order a positive height means; row-- > 0 counts h - 1 down to 0 without
  // wrapping the unsigned counter.
  for (std::uint32_t row = h; row-- > 0;) {
    for (std::uint32_t x = 0; x < w; ++x) {
      const Rgb c = canvas.pixel(static_cast<int>(x), static_cast<int>(row));
      b.push_back(static_cast<char>(c.B));
      b.push_back(static_cast<char>(c.G));
      b.push_back(static_cast<char>(c.R));
    }
    // Zero bytes pad each row out to the stride.
    b.append(stride - w * 3, '\0');
  }
  return b;
}

namespace {

// What the file and information headers say, checked for sizes this reader
// takes; nothing for a file that is no bitmap.
struct BmpHeader {
  std::uint32_t DataOffset = 0;
  std::uint32_t HeaderSize = 0;
  std::int64_t Width = 0;
  std::int64_t Height = 0;  // rows, whichever way they run
  bool TopDown = false;
  std::uint32_t Bits = 0;
  std::uint32_t Compression = kRgb;
  std::uint32_t Colours = 0;
  std::size_t PaletteEntry = 4;
};

std::optional<BmpHeader> ReadHeader(std::string_view d) {
  // Needs the file header and the first 12 bytes of the info header, enough for the OS/2 form.
  if (d.size() < kFileHeaderSize + 12 || d.substr(0, 2) != "BM") return std::nullopt;
  BmpHeader h;
  h.DataOffset = U32(d, 10);
  h.HeaderSize = U32(d, kFileHeaderSize);
  const std::size_t h0 = kFileHeaderSize;
  if (h.HeaderSize == 12) {  // the old OS/2 header
    h.Width = U16(d, h0 + 4);
    // The height is read as signed 16-bit so that a negative value marks top-down rows here too.
    h.Height = static_cast<std::int16_t>(U16(d, h0 + 6));
    h.Bits = U16(d, h0 + 10);
    // OS/2 palette entries are three bytes, with no fourth byte.
    h.PaletteEntry = 3;
  } else if (h.HeaderSize >= kInfoHeaderSize && d.size() >= h0 + kInfoHeaderSize) {
    h.Width = static_cast<std::int32_t>(U32(d, h0 + 4));
    h.Height = static_cast<std::int32_t>(U32(d, h0 + 8));
    h.Bits = U16(d, h0 + 14);
    h.Compression = U32(d, h0 + 16);
    h.Colours = U32(d, h0 + 32);
  } else {
    return std::nullopt;
  }
  // A negative height marks top-down rows; its magnitude is the row count.
  h.TopDown = h.Height < 0;
  h.Height = std::llabs(h.Height);
  // Zero or negative sides, and sides over kMaxSide, are refused, which keeps both within int for
  // the casts below.
  if (h.Width <= 0 || h.Height <= 0 || h.Width > kMaxSide || h.Height > kMaxSide)
    return std::nullopt;
  return h;
}

}  // namespace

std::optional<BmpSize> ReadBmpSize(std::string_view file) {
  const std::optional<BmpHeader> h = ReadHeader(file);
  if (!h) return std::nullopt;
  return BmpSize{static_cast<int>(h->Width), static_cast<int>(h->Height)};
}

std::optional<PixelCanvas> DecodeBmp(std::string_view d) {
  const std::optional<BmpHeader> header = ReadHeader(d);
  if (!header) return std::nullopt;
  const std::uint32_t dataOffset = header->DataOffset;
  const std::uint32_t headerSize = header->HeaderSize;
  const std::size_t h0 = kFileHeaderSize;
  const std::int64_t width = header->Width, height = header->Height;
  const bool topDown = header->TopDown;
  const std::uint32_t bits = header->Bits, compression = header->Compression,
                      colours = header->Colours;
  const std::size_t paletteEntry = header->PaletteEntry;

  std::array<std::uint32_t, 3> masks{};  // red, green, blue
  if (compression == kBitFields || compression == kAlphaBitFields) {
    if (bits != 16 && bits != 32) return std::nullopt;
    // The masks sit at byte 40 of the info header: inside a header of 52 bytes or more, or right
    // after a shorter one as three extra values.
    const std::size_t at = headerSize >= 52 ? h0 + kInfoHeaderSize : h0 + headerSize;
    if (d.size() < at + 12) return std::nullopt;
    masks = {U32(d, at), U32(d, at + 4), U32(d, at + 8)};
  } else if (compression != kRgb) {
    return std::nullopt;  // run-length or embedded JPEG/PNG
  } else if (bits == 16) {
    // Without masks, 16-bit pixels are 5-5-5 and 32-bit pixels 8-8-8 with the top byte ignored.
    masks = {0x7C00, 0x03E0, 0x001F};
  } else if (bits == 32) {
    masks = {0xFF0000, 0x00FF00, 0x0000FF};
  }

  std::vector<Rgb> palette;
  if (bits == 1 || bits == 4 || bits == 8) {
    // A colour count of zero, or one above what the depth can index, means all 2^bits entries.
    const std::size_t count = colours == 0 || colours > (1u << bits) ? (1u << bits) : colours;
    // The palette is read right after the info header, not from dataOffset.
    const std::size_t at = h0 + headerSize;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t e = at + i * paletteEntry;
      // Every entry needs its three colour bytes; a palette cut short fails the whole read.
      if (e + 3 > d.size()) return std::nullopt;
      // Entries are stored blue, green, red.
      palette.push_back(Rgb{ByteAt(d, e + 2), ByteAt(d, e + 1), ByteAt(d, e)});
    }
  } else if (bits != 16 && bits != 24 && bits != 32) {
    return std::nullopt;
  }

  // Rows are padded to 32 bits: width 5 at 4 bits is 20 bits, so (20 + 31) / 32 x 4 = 4 bytes.
  const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
  // Dividing rather than multiplying checks that height whole rows fit after dataOffset without
  // overflow; stride is never 0 because width and bits are positive.
  if (dataOffset > d.size() || (d.size() - dataOffset) / stride < static_cast<std::uint64_t>(height))
    return std::nullopt;

  PixelCanvas canvas(static_cast<int>(width), static_cast<int>(height));
  for (std::int64_t row = 0; row < height; ++row) {
    const std::size_t line = dataOffset + static_cast<std::size_t>(row * static_cast<std::int64_t>(stride));
    // Bottom-up rows fill the canvas from its last row upward.
    const int y = static_cast<int>(topDown ? row : height - 1 - row);
    for (std::int64_t x = 0; x < width; ++x) {
      Rgb c;
      switch (bits) {
        case 1:
        case 4:
        case 8: {
          const std::uint64_t bit = static_cast<std::uint64_t>(x) * bits;
          const unsigned byte = ByteAt(d, line + bit / 8);
          // Pixels pack from the high bits: at 4 bits, x = 3 starts at bit 12, byte 1, shift 8 - 4
          // - 4 = 0, the low nibble.
          const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
          // An index past a short palette draws black.
          c = index < palette.size() ? palette[index] : kBlack;
          break;
        }
        case 16: {
          const std::uint32_t p = U16(d, line + static_cast<std::size_t>(x) * 2);
          c = Rgb{Channel(p, masks[0]), Channel(p, masks[1]), Channel(p, masks[2])};
          break;
        }
        case 24: {
          const std::size_t p = line + static_cast<std::size_t>(x) * 3;
          c = Rgb{ByteAt(d, p + 2), ByteAt(d, p + 1), ByteAt(d, p)};
          break;
        }
        // Only 32 bits reaches here, as the palette step refused every other depth.
        default: {
          const std::uint32_t p = U32(d, line + static_cast<std::size_t>(x) * 4);
          c = Rgb{Channel(p, masks[0]), Channel(p, masks[1]), Channel(p, masks[2])};
          break;
        }
      }
      canvas.setPixel(static_cast<int>(x), y, c);
    }
  }
  return canvas;
}

}  // namespace brindle
