/*
 * Switching text between CR and CR LF line ends, and telling which file names suit that.
 */
#include "commands/line_ends.h"

#include "core/text.h"

namespace brindle {

// One CR LF anywhere picks the direction: "A\r\nB\r" becomes "A\rB\r", while "A\rB" becomes
// "A\r\nB"; a lone LF stays.
Bytes ToggleLineEnds(std::string_view data) {
  const bool hasCrLf = data.find("\r\n") != std::string_view::npos;
  Bytes out;
  out.reserve(hasCrLf ? data.size() : data.size() + data.size() / 8);
  for (std::size_t i = 0; i < data.size(); ++i) {
    const char c = data[i];
    out += c;
    if (c != '\r') continue;
    if (hasCrLf) {
      if (i + 1 < data.size() && data[i + 1] == '\n') ++i;
    } else {
      out += '\n';
    }
  }
  return out;
}

bool IsLineEndFileName(std::string_view name) {
  if (name.size() < 3) return false;
  const std::string last = UpperAscii(name.substr(name.size() - 3));
  return last == "BAS" || last == "TXT";
}

}  // namespace brindle
