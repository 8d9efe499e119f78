#include "disk/commit.h"

#include "disk/writer_messages.h"

namespace brindle {

CommitOutcome CommitFileSystem(Session& s) {
  if (s.Disk.FileSystemType == kFlex) return {false, "FLEX images are written back unchanged."};
  if (std::string reason = WriteRefusalReason(s); !reason.empty()) return {false, reason};
  switch (s.Disk.FileSystemType) {
    case kDecb:
      return CommitDecb(s);
    case kDragonDos:
      return CommitDragonDos(s);
    case kOs9:
      return CommitOs9(s);
    default:
      return {false, "No disk image is open."};
  }
}

}  // namespace brindle
