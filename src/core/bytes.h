// Byte strings: images, sectors, directory entries and file contents are held
// as std::string whose chars are raw 8-bit bytes. These helpers read them with
// bounds checks so that damaged or short images can never cause an
// out-of-range access: a byte past the end reads as absent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brindle {

using Bytes = std::string;

// Byte i of b as 0..255, or 0 when i lies outside b.
inline std::uint8_t ByteAt(std::string_view b, std::size_t i) {
  return i < b.size() ? static_cast<std::uint8_t>(b[i]) : 0;
}

// True when the len bytes starting at pos all lie inside b.
inline bool HasBytes(std::string_view b, std::size_t pos, std::size_t len) {
  return pos <= b.size() && len <= b.size() - pos;
}

// Up to len bytes of b from pos; shorter (or empty) where b ends first.
inline Bytes SliceBytes(std::string_view b, std::size_t pos, std::size_t len) {
  if (pos >= b.size()) return {};
  return Bytes(b.substr(pos, len));
}

// Big-endian unsigned 16-bit value at pos; missing bytes read as 0.
inline std::uint32_t BigEndian16(std::string_view b, std::size_t pos) {
  return (static_cast<std::uint32_t>(ByteAt(b, pos)) << 8) | ByteAt(b, pos + 1);
}

// Big-endian unsigned 24-bit value at pos; missing bytes read as 0.
inline std::uint32_t BigEndian24(std::string_view b, std::size_t pos) {
  return (static_cast<std::uint32_t>(ByteAt(b, pos)) << 16) |
         (static_cast<std::uint32_t>(ByteAt(b, pos + 1)) << 8) | ByteAt(b, pos + 2);
}

// Big-endian unsigned 32-bit value at pos; missing bytes read as 0.
inline std::uint32_t BigEndian32(std::string_view b, std::size_t pos) {
  return (static_cast<std::uint32_t>(ByteAt(b, pos)) << 24) | BigEndian24(b, pos + 1);
}

// Little-endian unsigned 16-bit value at pos; missing bytes read as 0.
inline std::uint32_t LittleEndian16(std::string_view b, std::size_t pos) {
  return ByteAt(b, pos) | (static_cast<std::uint32_t>(ByteAt(b, pos + 1)) << 8);
}

// Writes v at pos as big-endian bytes; bytes that would fall outside b are
// not written (writers never lengthen an image).
inline void PutBigEndian(Bytes& b, std::size_t pos, std::uint32_t v, int width) {
  for (int k = 0; k < width; ++k) {
    std::size_t at = pos + static_cast<std::size_t>(k);
    if (at < b.size()) b[at] = static_cast<char>((v >> (8 * (width - 1 - k))) & 0xFF);
  }
}

inline char ToChar(unsigned v) { return static_cast<char>(v & 0xFF); }

}  // namespace brindle
