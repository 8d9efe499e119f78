#include "disk/writer_messages.h"

#include "disk/file_system_table.h"

namespace brindle {

namespace {

const char* EnglishDefault(int entry) {
  switch (entry) {
    case kMsgFileExists:
      return "The file: []\xAC"
             "Already exist, overwrite? or rename";
    case kMsgEnterText:
      return "Please enter some text in cell.";
    case kMsgNoFreeEntry:
      return "Error!!!, No entry free in directory";
    case kMsgNoFreeGranule:
      return "Error!!!, No Sectors or granules free in this disk";
    case kMsgWillNotFit:
      return "Error!!!, The file []\xACwill not fit on the disk\xAC[]\xAC\xAC"
             "Requested : [] Bytes, in Disk [] Bytes = [] Sectors\xAC"
             "Free           : [] Bytes = [] Sectors\xAC"
             "Insufficient: [] Bytes = [] Sectors";
    default:
      return "";
  }
}

}  // namespace

std::string WriterMessage(const Session& s, int entry) {
  if (entry >= 0 && entry < kMessageCount && !s.Messages[static_cast<std::size_t>(entry)].empty())
    return s.Messages[static_cast<std::size_t>(entry)];
  return EnglishDefault(entry);
}

void ShowWriterMessage(Session& s, std::string_view text, PromptIcon icon) {
  s.prompter().ok(text, s.AppTitle, icon);
}

std::string WriteRefusalReason(const Session& s) {
  if (!s.WriteRefusal.empty()) return s.WriteRefusal;
  return FileSystemOf(s).ImageRefusal(s);
}

}  // namespace brindle
