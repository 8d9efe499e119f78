// Number, byte and text codecs shared by every subsystem: numbers to and from
// 1 to 8 raw bytes in either byte order ("I" selects big-endian, the order of
// the media; anything else little-endian), message templates, and the text
// forms used by the reports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"

namespace brindle {

// A decimal number with exactly four decimal places, held as a count of
// ten-thousandths. Lengths 5 to 8 of the codecs carry raw bytes through it
// unchanged.
struct Fixed {
  std::int64_t TenThousandths = 0;

  static Fixed FromWhole(std::int64_t v) { return Fixed{v * 10000}; }
  static Fixed FromDouble(double v);
  double toDouble() const { return static_cast<double>(TenThousandths) / 10000.0; }
  // Rounded to a whole number, halves to the even neighbour.
  std::int64_t whole() const;
  bool operator==(const Fixed&) const = default;
};

// Size 1: the low byte; size 2: low 16 bits; sizes 3 and 4: low bytes of the
// 32-bit two's complement; sizes 5 to 8: low bytes of the ten-thousandths
// count. Values are rounded half to even first. Sizes outside 1..8 give "".
Bytes NumberToBytes(double value, int size, std::string_view order);
Bytes NumberToBytes(Fixed value, int size, std::string_view order);
// A text that reads as a number; its leading number is used.
Bytes NumberToBytesText(std::string_view value, int size, std::string_view order);

// Length 1 unsigned, 2 signed 16-bit, 3 unsigned 24-bit, 4 signed 32-bit, 5
// to 8 the ten-thousandths count; any other length gives 0.
Fixed BytesToNumber(std::string_view bytes, std::string_view order);
// The whole-number value of BytesToNumber (lengths 1 to 4 are always whole).
inline std::int64_t BytesToInt(std::string_view bytes, std::string_view order) {
  return BytesToNumber(bytes, order).whole();
}

// The four little-endian bytes of a signed 32-bit value.
Bytes LongToBytes(std::int32_t value);

// Formats value by a number pattern ("0" digit with leading zero, "#" digit
// place, "," digit grouping) and puts |len(pattern) - len(formatted)| spaces in
// front. The grouping separator is the locale's; tests pass their own.
std::string FormatRight(double value, std::string_view pattern, char groupSeparator = ',');

// Replaces every "¬" (byte 0xAC) by CR LF, then each "[]" from left to right
// by the next argument, inserted as it stands. Placeholders left when the
// arguments run out stay as "[]".
std::string FillTemplate(std::string_view templ, const std::vector<std::string>& args);

// Eight characters "0"/"1", bit 0 first.
std::string ByteToBits(int value);

}  // namespace brindle
