#include "commands/command_messages.h"

namespace brindle {

std::string CommandMessage(const Session& s, int index) {
  if (index < 0 || index >= kMessageCount) return {};
  const std::string& text = s.Messages[static_cast<std::size_t>(index)];
  if (!text.empty()) return text;
  switch (index) {
    case kMsgFilesCount:
      return " Files";
    case kMsgDeleteFile:
      return "Are you sure you want to delete the file: ";
    case kMsgDeleteFiles:
      return "Are you sure you want to delete this files: ";
    case kMsgTo:
      return "To";
    default:
      return {};
  }
}

}  // namespace brindle
