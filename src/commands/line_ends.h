// The line-end conversion of text files: CR (the machines' line end) to
// CR LF (the PC's) and back.
#pragma once

#include <string_view>

#include "core/bytes.h"

namespace brindle {

// Data without any CR LF pair gets an LF after every CR; data with at least
// one CR LF pair loses the LF of every CR LF pair.
Bytes ToggleLineEnds(std::string_view data);

// Whether a file of this name is converted without a warning: its last
// three characters, upper-cased, are BAS or TXT.
bool IsLineEndFileName(std::string_view name);

}  // namespace brindle
