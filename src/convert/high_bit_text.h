// Bit-7 text: text whose lines are marked by bit 7 rather than ended by a
// line-end byte. The text starts with a marked byte (0xEF); every byte with
// bit 7 set begins a new line, and stands for its own value with bit 7
// cleared.
#pragma once

#include <string_view>

#include "core/bytes.h"

namespace brindle {

// True when the bytes are bit-7 text (first byte 0xEF).
inline bool IsHighBitText(std::string_view text) { return ByteAt(text, 0) == 0xEF; }

// Plain CR-separated text from bit-7 text: a CR before every byte with bit 7
// set, and the bit cleared, so the result starts with a CR. `text` is
// converted in place and returned; text that does not start with 0xEF is
// left as it is (and not copied).
const Bytes& HighBitTextToCr(Bytes& text);

}  // namespace brindle
