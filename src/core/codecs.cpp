/*
 * Implements the rounding of Fixed and the number-to-byte codecs. Sizes 1 to 4 carry the rounded
 * whole value, and sizes 5 to 8 carry the raw ten-thousandths count. LowBytes always builds the
 * bytes little-endian and reverses them for order "I", and BytesToNumber undoes that reversal
 * before assembling them. The file also formats numbers by pattern and fills "[]" message
 * templates.
 */
#include "core/codecs.h"

#include <algorithm>
#include <cmath>

#include "core/text.h"

namespace brindle {

Fixed Fixed::FromDouble(double v) {
  // 1.23456 becomes 12345.6 ten-thousandths, which rounds to 12346.
  return Fixed{static_cast<std::int64_t>(std::nearbyint(v * 10000.0))};
}

// A floor division followed by a half-to-even round. For -2.5 the count -25000 gives q -3 and r
// 5000, and since q is odd it rounds up to -2. For 2.5, q is 2 and stays 2.
std::int64_t Fixed::whole() const {
  std::int64_t q = TenThousandths / 10000;
  std::int64_t r = TenThousandths % 10000;
  if (r < 0) {
    r += 10000;
    --q;
  }
  if (r > 5000 || (r == 5000 && (q & 1) != 0)) ++q;
  return q;
}

namespace {

// For v 0x1234 and size 2 this gives 0x34 0x12, and with "I" 0x12 0x34.
Bytes LowBytes(std::uint64_t v, int size, std::string_view order) {
  Bytes out(static_cast<std::size_t>(size), '\0');
  for (int k = 0; k < size; ++k)
    out[static_cast<std::size_t>(k)] = ToChar(static_cast<unsigned>(v >> (8 * k)));
  if (order == "I") std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace

Bytes NumberToBytes(Fixed value, int size, std::string_view order) {
  if (size < 1 || size > 8) return {};
  if (size >= 5) return LowBytes(static_cast<std::uint64_t>(value.TenThousandths), size, order);
  return LowBytes(static_cast<std::uint64_t>(value.whole()), size, order);
}

Bytes NumberToBytes(double value, int size, std::string_view order) {
  if (size < 1 || size > 8) return {};
  if (size >= 5) return NumberToBytes(Fixed::FromDouble(value), size, order);
  return LowBytes(static_cast<std::uint64_t>(RoundHalfEven(value)), size, order);
}

Bytes NumberToBytesText(std::string_view value, int size, std::string_view order) {
  return NumberToBytes(LeadingNumber(value), size, order);
}

Fixed BytesToNumber(std::string_view bytes, std::string_view order) {
  std::size_t len = bytes.size();
  if (len == 0 || len > 8) return {};
  std::string b(bytes);
  if (order == "I") std::reverse(b.begin(), b.end());
  std::uint64_t raw = 0;
  // Byte 0 is the least significant, once the "I" order has been reversed.
  for (std::size_t k = 0; k < len; ++k) raw |= static_cast<std::uint64_t>(ByteAt(b, k)) << (8 * k);
  switch (len) {
    case 1:
    case 3:
      return Fixed::FromWhole(static_cast<std::int64_t>(raw));
    case 2:
      // Length 2 is sign-extended, so 0xFF 0xFF reads as -1, while length 3 stays unsigned.
      return Fixed::FromWhole(static_cast<std::int16_t>(raw));
    case 4:
      return Fixed::FromWhole(static_cast<std::int32_t>(raw));
    default:
      return Fixed{static_cast<std::int64_t>(raw)};
  }
}

Bytes LongToBytes(std::int32_t value) { return LowBytes(static_cast<std::uint32_t>(value), 4, ""); }

std::string FormatRight(double value, std::string_view pattern, char groupSeparator) {
  int zeros = 0;
  bool grouped = false;
  for (char c : pattern) {
    if (c == '0') ++zeros;
    if (c == ',') grouped = true;
  }
  long long n = RoundHalfEven(value);
  bool negative = n < 0;
  std::string digits = std::to_string(negative ? -n : n);
  // With no "0" place, a zero prints no digits at all.
  if (digits == "0" && zeros == 0) digits.clear();
  while (static_cast<int>(digits.size()) < zeros) digits.insert(digits.begin(), '0');
  if (grouped) {
    std::string g;
    int count = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
      if (count > 0 && count % 3 == 0) g.insert(g.begin(), groupSeparator);
      g.insert(g.begin(), *it);
      ++count;
    }
    digits = g;
  }
  if (negative) digits.insert(digits.begin(), '-');
  // The absolute difference is used, so a result longer than the pattern is padded too: pattern
  // "00" with 12345 gives three spaces before it.
  std::size_t pad = pattern.size() > digits.size() ? pattern.size() - digits.size()
                                                   : digits.size() - pattern.size();
  return std::string(pad, ' ') + digits;
}

std::string FillTemplate(std::string_view templ, const std::vector<std::string>& args) {
  std::string text;
  text.reserve(templ.size());
  for (char c : templ) {
    // The mark is replaced before any argument goes in, and arguments are appended to out rather
    // than searched, so their bytes are never changed.
    if (static_cast<unsigned char>(c) == 0xAC)
      text += "\r\n";
    else
      text += c;
  }
  std::string out;
  std::size_t next = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t at = text.find("[]", pos);
    if (at == std::string::npos || next >= args.size()) {
      out.append(text, pos, std::string::npos);
      break;
    }
    out.append(text, pos, at - pos);
    out += args[next++];
    pos = at + 2;
  }
  return out;
}

std::string ByteToBits(int value) {
  std::string s(8, '0');
  for (int i = 0; i < 8; ++i)
    if (value & (1 << i)) s[static_cast<std::size_t>(i)] = '1';
  return s;
}

}  // namespace brindle
