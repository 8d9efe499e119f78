/*
 * Decodes a PNG byte string into a PixelCanvas when zlib is built in; without zlib it reports PNG
 * as unavailable and decodes nothing. DecodePng walks the chunks once, keeping the header fields
 * and the palette, joining the IDAT bodies and stopping at IEND, then checks the header's size,
 * colour type and depth. It inflates all image data in one call into a buffer sized for every row
 * plus its filter byte. It then undoes each row's filter against the row before and turns each
 * pixel into RGB, dropping alpha. Any failed check yields nullopt rather than a partial picture.
 */
#include "tools/inspect/png_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#ifdef BRINDLE_HAVE_ZLIB
#include <zlib.h>
#endif

namespace brindle::inspect {

#ifndef BRINDLE_HAVE_ZLIB

// With no zlib nothing can be inflated, so every call reports nothing.
bool PngAvailable() { return false; }
std::optional<PixelCanvas> DecodePng(std::string_view) { return std::nullopt; }

#else

namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1A\n", 8);
// Largest width or height accepted (32768), so both sides can be cast to the int the canvas takes.
constexpr std::uint32_t kMaxSide = 1u << 15;

// Big-endian 32-bit read at offset at, the byte order PNG uses for chunk lengths and header
// fields.
std::uint32_t Be32(std::string_view d, std::size_t at) {
  return static_cast<std::uint32_t>(ByteAt(d, at)) << 24 | static_cast<std::uint32_t>(ByteAt(d, at + 1)) << 16 |
         static_cast<std::uint32_t>(ByteAt(d, at + 2)) << 8 | ByteAt(d, at + 3);
}

// PNG's Paeth predictor: p = a + b - c, and the neighbour nearest p wins, ties going to a, then b.
// Example: a=10, b=20, c=15 gives p=15 and distances 5, 5 and 0, so c is returned.
int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

bool PngAvailable() { return true; }

std::optional<PixelCanvas> DecodePng(std::string_view d) {
  // Anything not starting with the eight-byte PNG signature is refused at once.
  if (d.substr(0, 8) != kSignature) return std::nullopt;
  std::uint32_t width = 0, height = 0;
  unsigned depth = 0, colourType = 0;
  bool haveHeader = false;
  std::vector<Rgb> palette;
  Bytes packed;
  // Each chunk is a 4-byte length, a 4-byte type, the body and a 4-byte CRC, hence 12 bytes of
  // framing; the CRC is not checked. The loop ends when fewer than 12 bytes remain.
  for (std::size_t at = 8; at + 12 <= d.size();) {
    const std::uint32_t length = Be32(d, at);
    const std::string_view type = d.substr(at + 4, 4);
    // The check is written as a subtraction so a huge length cannot wrap; the loop condition
    // guarantees that size - at - 12 does not underflow.
    if (length > d.size() - at - 12) return std::nullopt;
    const std::string_view body = d.substr(at + 8, length);
    // A header shorter than 13 bytes is skipped like an unknown chunk, and a later IHDR overwrites
    // the fields. Byte 12 is the interlace method, and only 0 is decoded.
    if (type == "IHDR" && length >= 13) {
      width = Be32(body, 0);
      height = Be32(body, 4);
      depth = ByteAt(body, 8);
      colourType = ByteAt(body, 9);
      if (ByteAt(body, 12) != 0) return std::nullopt;  // interlaced
      haveHeader = true;
    } else if (type == "PLTE") {
      // Three bytes per entry; a trailing partial entry is ignored.
      for (std::size_t i = 0; i + 3 <= body.size(); i += 3)
        palette.push_back(Rgb{ByteAt(body, i), ByteAt(body, i + 1), ByteAt(body, i + 2)});
    } else if (type == "IDAT") {
      // IDAT bodies together form one zlib stream, so they are joined before inflating.
      packed.append(body);
    } else if (type == "IEND") {
      break;
    }
    // The length was checked against what remains, so at never passes the end of the data.
    at += 12 + length;
  }
  // A missing IHDR, a zero side or a side over kMaxSide fails here.
  if (!haveHeader || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
    return std::nullopt;
  unsigned channels = 0;
  // Channels per colour type: grey 1, RGB 3, palette 1 (an index), grey with alpha 2, RGBA 4.
  switch (colourType) {
    case 0: channels = 1; break;
    case 2: channels = 3; break;
    case 3: channels = 1; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: return std::nullopt;
  }
  // Depth 8 is allowed for every type, 16 for every type but palette, and 1, 2 or 4 only for grey
  // and palette.
  const bool depthFits = depth == 8 || (depth == 16 && colourType != 3) ||
                         ((depth == 1 || depth == 2 || depth == 4) && (colourType == 0 || colourType == 3));
  if (!depthFits) return std::nullopt;
  const std::size_t bitsPerPixel = static_cast<std::size_t>(channels) * depth;
  // Rows are padded to whole bytes. At 1 bit per pixel, width 5 gives (5 + 7) / 8 = 1 byte; at 2
  // bits it gives 2 bytes.
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * bitsPerPixel + 7) / 8;
  // This is the byte distance to the same sample of the pixel on the left, which filters use.
  // Sub-byte depths use 1; for example, RGB at 16 bits gives 48 / 8 = 6.
  const std::size_t bpp = std::max<std::size_t>(1, bitsPerPixel / 8);
  // Each row is preceded by its filter-type byte.
  const std::size_t expected = static_cast<std::size_t>(height) * (rowBytes + 1);
  // Deflate packs at most about 1,032 to 1: more rows than that promise
  // cannot be there, and are not allocated.
  if (expected / 1100 > packed.size() + 1024) return std::nullopt;
  // Zero-filled buffer of exactly the decoded size; uncompress writes into it and reports the
  // count it wrote in size.
  Bytes raw(expected, '\0');
  uLongf size = static_cast<uLongf>(expected);
  const int status = uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                                reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size()));
  // Z_BUF_ERROR is accepted only when the buffer is exactly full, and data beyond that is ignored.
  // Any other status, or a short result, fails.
  if ((status != Z_OK && status != Z_BUF_ERROR) || size != expected) return std::nullopt;

  // previous starts as zeros, which is what filters see above the first row. The two buffers swap
  // after each row, and each byte of row is rewritten before any filter reads it.
  std::vector<std::uint8_t> previous(rowBytes, 0), row(rowBytes, 0);
  PixelCanvas canvas(static_cast<int>(width), static_cast<int>(height));
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::size_t line = static_cast<std::size_t>(y) * (rowBytes + 1);
    const unsigned filter = ByteAt(raw, line);
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const int x = ByteAt(raw, line + 1 + i);
      // a is the reconstructed byte bpp to the left, b the byte above and c the byte above-left;
      // off the left edge a and c are 0.
      const int a = i >= bpp ? row[i - bpp] : 0, b = previous[i], c = i >= bpp ? previous[i - bpp] : 0;
      int value;
      // Filter types 0 to 4 are None, Sub, Up, Average (the floor of the mean) and Paeth; any
      // other byte fails the decode.
      switch (filter) {
        case 0: value = x; break;
        case 1: value = x + a; break;
        case 2: value = x + b; break;
        case 3: value = x + (a + b) / 2; break;
        case 4: value = x + Paeth(a, b, c); break;
        default: return std::nullopt;
      }
      // Arithmetic is modulo 256: x=200 with a=100 under Sub gives 300, which is stored as 44.
      row[i] = static_cast<std::uint8_t>(value & 0xFF);
    }
    for (std::uint32_t px = 0; px < width; ++px) {
      // Sample k of this pixel, scaled to 8 bits.
      auto sample = [&](unsigned k) -> unsigned {
        // This is the bit offset of the sample in the row. Example: 2-bit grey at px=5 gives bit
        // 10, byte 1 and a shift of 8-2-2 = 4.
        const std::size_t bit = (static_cast<std::size_t>(px) * channels + k) * depth;
        // At 16 bits the first byte of the big-endian sample is taken, which is the high-order
        // half.
        if (depth == 16) return row[bit / 8];
        if (depth == 8) return row[bit / 8];
        // Sub-byte samples sit high bit first. Grey is stretched to 0–255, so a 2-bit value of 2
        // becomes 2*255/3 = 170; palette indices are left as they are.
        const unsigned v = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
        return colourType == 3 ? v : v * 255 / ((1u << depth) - 1);
      };
      Rgb c;
      if (colourType == 3) {
        const unsigned index = sample(0);
        // An index beyond the palette, including any index when no PLTE came, draws black.
        c = index < palette.size() ? palette[index] : kBlack;
      } else if (colourType == 0 || colourType == 4) {
        const auto g = static_cast<std::uint8_t>(sample(0));
        c = Rgb{g, g, g};
      } else {
        c = Rgb{static_cast<std::uint8_t>(sample(0)), static_cast<std::uint8_t>(sample(1)),
                static_cast<std::uint8_t>(sample(2))};
      }
      canvas.setPixel(static_cast<int>(px), static_cast<int>(y), c);
    }
    // The finished row becomes previous for the next row.
    previous.swap(row);
  }
  return canvas;
}

#endif

}  // namespace brindle::inspect
