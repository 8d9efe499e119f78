/*
 * Rewrites bit-7 text as CR-separated text: one pass counts the marked bytes, a second writes each
 * byte with bit 7 cleared.
 */
#include "convert/high_bit_text.h"

#include <cstddef>
#include <utility>

namespace brindle {

const Bytes& HighBitTextToCr(Bytes& text) {
  if (!IsHighBitText(text)) return text;
  std::size_t marked = 0;
  for (unsigned char c : text) marked += c >> 7;
  Bytes plain;
  // Room for every byte plus one CR per marked byte.
  plain.reserve(text.size() + marked);
  for (unsigned char c : text) {
    if (c & 0x80) plain.push_back('\r');
    plain.push_back(static_cast<char>(c & 0x7F));
  }
  text = std::move(plain);
  return text;
}

}  // namespace brindle
