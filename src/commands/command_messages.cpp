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
    case kMsgDoneEditing:
      return "Press OK when you are done editing the file";
    case kMsgConvertToAscii:
      return "Would you like to convert the file to ASCII first?";
    case kMsgAddLineFeeds:
      return "Want to add to the CR LF at the end of existing lines";
    default:
      return {};
  }
}

}  // namespace brindle
