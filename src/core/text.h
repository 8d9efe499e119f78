// Text helpers. Names on the media and texts of the settings file are single
// bytes in Windows-1252; they are converted to UTF-8 only at the Qt boundary.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brindle {

// Upper-cases a-z only; every other byte (accented letters included) stays,
// so names written back to an image keep their exact bytes.
std::string UpperAscii(std::string_view s);
// Lower-cases A-Z only.
std::string LowerAscii(std::string_view s);

// Removes trailing spaces.
std::string TrimRight(std::string_view s);

// Windows-1252 bytes to UTF-8, and back. Characters without a Windows-1252
// form become '?'.
std::string Cp1252ToUtf8(std::string_view bytes);
std::string Utf8ToCp1252(std::string_view utf8);
// The Windows-1252 form of a UTF-8 text when every character has one;
// nothing when a character has none or the bytes are not UTF-8.
std::optional<std::string> Utf8ToCp1252Exact(std::string_view utf8);
// The bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, to which Windows-1252 gives no
// character.
bool IsUnassignedCp1252(unsigned char b);

// A name as the window shows it: every byte that no font draws (the control
// bytes 0x00-0x1F and 0x7F, and the bytes Windows-1252 leaves unassigned)
// becomes a middle dot (0xB7), so that a disk or file name holding such bytes
// shows where they are instead of a missing-character box. Windows-1252 in,
// Windows-1252 out, one byte for one byte.
inline constexpr char kControlByteMark = '\xB7';
std::string ShownName(std::string_view cp1252);

// The number a text begins with, as the controls read their text: "12abc" is
// 12, an empty or non-numeric text is 0, the decimal point is always ".".
double LeadingNumber(std::string_view s);

// Rounds to the nearest integer, halves to the even neighbour.
long long RoundHalfEven(double v);

}  // namespace brindle
