// The message-table texts the context commands show, with the English
// default text for a session whose language has not been loaded.
#pragma once

#include <string>

#include "core/message_ids.h"
#include "core/session.h"

namespace brindle {

// Line break inside a message box text.
inline constexpr const char* kLineBreak = "\r\n";

std::string CommandMessage(const Session& s, int index);

}  // namespace brindle
