// The message-table texts the context commands show, with the English
// default text for a session whose language has not been loaded.
#pragma once

#include <string>

#include "core/session.h"

namespace brindle {

inline constexpr int kFilesCountMessage = 5;    // " Files"
inline constexpr int kDeleteFileMessage = 9;    // "Are you sure you want to delete the file: "
inline constexpr int kDeleteFilesMessage = 10;  // "Are you sure you want to delete this files: "
inline constexpr int kToMessage = 40;           // "To"

// Line break inside a message box text.
inline constexpr const char* kLineBreak = "\r\n";

std::string CommandMessage(const Session& s, int index);

}  // namespace brindle
