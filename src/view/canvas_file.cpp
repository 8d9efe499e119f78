/*
 * Turns a PixelCanvas into the bytes of a PNG or a binary PPM file, chosen by the file name's
 * ending. For PNG, the pixels become scan lines, each led by a zero filter byte. These are wrapped
 * in a zlib stream of stored deflate blocks with an Adler-32 trailer. Header, data and end are
 * then framed as chunks, each with a CRC-32. PPM is a short text header followed by the raw RGB
 * bytes, row by row.
 */
#include "view/canvas_file.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/text.h"

namespace brindle {

namespace {

// CRC-32 with the reflected polynomial PNG uses. The table is built once, on the first call, and
// crc is complemented on entry and exit.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (unsigned char b : bytes) crc = kTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutBig32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// The length counts only the data, but the CRC covers type and data together, so both go into body
// first.
void PutChunk(Bytes& out, std::string_view type, std::string_view data) {
  PutBig32(out, static_cast<std::uint32_t>(data.size()));
  Bytes body(type);
  body += data;
  out += body;
  PutBig32(out, Crc32(body));
}

// The scan lines as a zlib stream of stored deflate blocks.
Bytes StoredZlib(std::string_view raw) {
  Bytes z = "\x78\x01";
  constexpr std::size_t kBlock = 65535;
  std::size_t at = 0;
  // A do-while, so empty input still yields one final block of length zero. A block holds at most
  // 65535 bytes because its length takes 16 bits, followed by the length's complement. For
  // example, 70000 bytes give a block of 65535 and then a last block of 4465.
  do {
    const std::size_t n = std::min(kBlock, raw.size() - at);
    const bool last = at + n == raw.size();
    z += static_cast<char>(last ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z += raw.substr(at, n);
    at += n;
  } while (at < raw.size());
  // Adler-32 of the uncompressed bytes, appended big-endian as zlib requires.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(z, (b << 16) | a);
  return z;
}

}  // namespace

Bytes CanvasToPng(const PixelCanvas& c) {
  Bytes raw;
  // One filter byte per row plus three bytes per pixel: a 2 by 1 canvas gives 7 bytes.
  raw.reserve(static_cast<std::size_t>(c.height()) * (1 + 3 * static_cast<std::size_t>(c.width())));
  for (int y = 0; y < c.height(); ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < c.width(); ++x) {
      const Rgb p = c.pixel(x, y);
      raw += static_cast<char>(p.R);
      raw += static_cast<char>(p.G);
      raw += static_cast<char>(p.B);
    }
  }
  Bytes header;
  PutBig32(header, static_cast<std::uint32_t>(c.width()));
  PutBig32(header, static_cast<std::uint32_t>(c.height()));
  header += std::string_view("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, not interlaced
  Bytes out = "\x89PNG\r\n\x1A\n";
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", StoredZlib(raw));
  PutChunk(out, "IEND", "");
  return out;
}

Bytes CanvasToPpm(const PixelCanvas& c) {
  Bytes out = "P6\n" + std::to_string(c.width()) + " " + std::to_string(c.height()) + "\n255\n";
  out.reserve(out.size() + static_cast<std::size_t>(c.width()) * c.height() * 3);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      const Rgb p = c.pixel(x, y);
      out += static_cast<char>(p.R);
      out += static_cast<char>(p.G);
      out += static_cast<char>(p.B);
    }
  return out;
}

Bytes CanvasToPictureFile(const PixelCanvas& canvas, std::string_view fileName) {
  // Names shorter than four characters, like any other ending, give PPM.
  const bool png = fileName.size() >= 4 && UpperAscii(fileName.substr(fileName.size() - 4)) == ".PNG";
  return png ? CanvasToPng(canvas) : CanvasToPpm(canvas);
}

}  // namespace brindle
