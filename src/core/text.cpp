/*
 * Converts between Windows-1252 bytes and UTF-8, and adds small ASCII, name-display and
 * number-reading helpers. Both directions share kHigh: Cp1252ToUtf8 looks up a byte's code point
 * there and AppendUtf8 writes it, while the UTF-8 readers build a code point and EncodeCp1252
 * searches kHigh for it. Utf8ToCp1252 is lenient and puts '?' where it cannot decode.
 * Utf8ToCp1252Exact and IsValidUtf8 go through the strict DecodeUtf8At instead, and fail on any
 * malformed or unmappable character.
 */
#include "core/text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace brindle {

namespace {
// Code points of Windows-1252 bytes 0x80..0x9F (0 where the byte is unassigned
// and maps to the C1 control of the same value).
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Uses one to four bytes by the size of c: 0xE9 is below 0x800, so it becomes 0xC0|(0xE9>>6)=0xC3,
// then 0x80|(0xE9&0x3F)=0xA9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Below 0x80 and from 0xA0 to 0xFF, code point and byte are equal. Any other code point is
// searched in kHigh, where index i stands for byte 0x80+i, and '?' means it has no byte.
char EncodeCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}
}  // namespace

std::string UpperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string LowerAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Only spaces are removed, so tabs stay, and a text of spaces alone becomes empty.
std::string TrimRight(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  // No byte grows past three UTF-8 bytes, since kHigh holds nothing at 0x10000 or above, so the
  // extra quarter is only a first guess.
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char ch : bytes) {
    auto b = static_cast<std::uint8_t>(ch);
    char32_t c = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : b;
    AppendUtf8(out, c);
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<std::uint8_t>(s[i]);
    char32_t c;
    std::size_t len;
    if (b < 0x80) {
      c = b;
      len = 1;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      len = 4;
    } else {
      // A byte that cannot start a character becomes one '?', and only that byte is passed over.
      out += '?';
      ++i;
      continue;
    }
    // A character cut off by the end of the text gives one '?' and ends the output.
    if (i + len > s.size()) {
      out += '?';
      break;
    }
    // Continuation bytes are not checked; only their low six bits are taken, so 0xC3 0xA9 gives
    // (0x03<<6)|0x29 = 0xE9.
    for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<std::uint8_t>(s[i + k]) & 0x3F);
    out += EncodeCp1252(c);
    i += len;
  }
  return out;
}

namespace {
// Decodes the character at s[i] strictly (no overlong forms, no surrogates);
// false for bytes that are not UTF-8. len is the character's byte count.
bool DecodeUtf8At(std::string_view s, std::size_t i, char32_t& c, std::size_t& len) {
  auto b = static_cast<std::uint8_t>(s[i]);
  char32_t least;  // the smallest code point of this length
  if (b < 0x80) {
    c = b;
    len = 1;
    return true;
  } else if ((b & 0xE0) == 0xC0) {
    c = b & 0x1F;
    len = 2;
    least = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    c = b & 0x0F;
    len = 3;
    least = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    c = b & 0x07;
    len = 4;
    least = 0x10000;
  } else {
    return false;
  }
  if (i + len > s.size()) return false;
  for (std::size_t k = 1; k < len; ++k) {
    auto next = static_cast<std::uint8_t>(s[i + k]);
    if ((next & 0xC0) != 0x80) return false;
    c = (c << 6) | (next & 0x3F);
  }
  // The bounds reject overlong forms, surrogates and code points past 0x10FFFF; for example, 0xC0
  // 0x80 decodes to 0, which is below least (0x80).
  return c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}
}  // namespace

std::optional<std::string> Utf8ToCp1252Exact(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    char32_t c;
    std::size_t len;
    if (!DecodeUtf8At(s, i, c, len)) return std::nullopt;
    const char encoded = EncodeCp1252(c);
    // EncodeCp1252 also answers '?' on failure, so a '?' is a failure only when the character was
    // not itself '?'.
    if (encoded == '?' && c != '?') return std::nullopt;
    out += encoded;
    i += len;
  }
  return out;
}

bool IsUnassignedCp1252(unsigned char b) {
  return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

std::string ShownName(std::string_view cp1252) {
  std::string out(cp1252);
  for (char& ch : out) {
    const auto b = static_cast<unsigned char>(ch);
    // Comparing unsigned keeps bytes of 0x80 and above from being taken for control bytes.
    if (b < 0x20 || b == 0x7F || IsUnassignedCp1252(b)) ch = kControlByteMark;
  }
  return out;
}

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    char32_t c;
    std::size_t len;
    if (!DecodeUtf8At(s, i, c, len)) return false;
    i += len;
  }
  return true;
}

double LeadingNumber(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  std::size_t start = i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  bool digits = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, digits = true;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, digits = true;
  }
  // A sign alone, or a point with no digit, gives 0.
  if (!digits) return 0;
  // Copying the scanned part makes strtod stop where the scan stopped, so "1.5e3" gives 1.5.
  std::string num(s.substr(start, i - start));
  return std::strtod(num.c_str(), nullptr);
}

long long RoundHalfEven(double v) {
  // 2.5 gives 2, 3.5 gives 4, -0.5 gives 0.
  return static_cast<long long>(std::nearbyint(v));  // default FE_TONEAREST is half-even
}

}  // namespace brindle
