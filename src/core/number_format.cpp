#include "core/number_format.h"

#include <charconv>

#include "core/text.h"

namespace brindle {

namespace {

// The one Windows-1252 byte of a UTF-8 text of one visible character, or
// fallback.
char OneVisibleCharacter(std::string_view utf8, char fallback) {
  const std::string cp1252 = Utf8ToCp1252(utf8);
  if (cp1252.size() != 1) return fallback;
  const auto b = static_cast<unsigned char>(cp1252[0]);
  // "?" stands for a character Windows-1252 does not have.
  if (b == '?' && utf8 != "?") return fallback;
  if (b < 0x20 || b == 0x7F || IsUnassignedCp1252(b) || (b >= '0' && b <= '9')) return fallback;
  return cp1252[0];
}

}  // namespace

NumberMarks NumberMarksFor(std::string_view groupUtf8, std::string_view decimalUtf8) {
  NumberMarks marks;
  marks.Group = OneVisibleCharacter(groupUtf8, ',');
  marks.Decimal = OneVisibleCharacter(decimalUtf8, '.');
  return marks;
}

std::string FormatThousands(std::int64_t v, const NumberMarks& marks) {
  if (v == 0) return {};
  const bool negative = v < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  const std::string digits = std::to_string(magnitude);
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    out += digits[i];
    const std::size_t left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += marks.Group;
  }
  return negative ? "-" + out : out;
}

std::string FormatTwoDecimals(double v, const NumberMarks& marks) {
  // Not printf: its decimal mark follows the C library's locale.
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2).ptr;
  std::string out(buf, end);
  for (char& c : out) {
    if (c == '.') c = marks.Decimal;
  }
  return out;
}

}  // namespace brindle
