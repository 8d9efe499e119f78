#include "disk/commit.h"

#include "core/ui_text.h"
#include "disk/writer_messages.h"

namespace brindle {

CommitOutcome CommitFileSystem(Session& s) {
  if (s.Disk.FileSystemType == kFlex) return {false, "FLEX images are written back unchanged."};
  if (std::string reason = WriteRefusalReason(s); !reason.empty()) return {false, reason};
  CommitOutcome out;
  switch (s.Disk.FileSystemType) {
    case kDecb:
      out = CommitDecb(s);
      break;
    case kDragonDos:
      out = CommitDragonDos(s);
      break;
    case kOs9:
      out = CommitOs9(s);
      break;
    default:
      return {false, "No disk image is open."};
  }
  // A writer that did not write its records refused: they may hold changes.
  out.Refused = !out.Written;
  return out;
}

std::string CommitRefusalText(const Session& s, const CommitOutcome& outcome) {
  return std::string(Tr(s.Language, "The image was not saved. ", "La imagen no se ha grabado. ")) +
         outcome.Reason;
}

bool CommitAllowsSave(Session& s, const CommitOutcome& outcome) {
  if (!outcome.Refused) return true;
  ShowWriterMessage(s, CommitRefusalText(s, outcome));
  return false;
}

}  // namespace brindle
