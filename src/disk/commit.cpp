/*
 * CommitFileSystem runs the open image's file-system commit step after three checks, in order: a
 * file system kept as read, any write refusal the session reports, and a missing commit step. The
 * three early returns leave Refused false, so CommitAllowsSave lets the save go on with the bytes
 * as they stand. Only a commit step that ran and did not write stops the save with a shown
 * message.
 */
#include "disk/commit.h"

#include "core/ui_text.h"
#include "disk/file_system_table.h"
#include "disk/writer_messages.h"

namespace brindle {

CommitOutcome CommitFileSystem(Session& s) {
  const FileSystemOps& fs = FileSystemOf(s);
  if (fs.KeptAsRead)
    return {false, std::string(Tr(s.Language, fs.KeptAsRead, fs.KeptAsReadSpanish))};
  if (std::string reason = WriteRefusalReason(s); !reason.empty()) return {false, reason};
  if (!fs.Commit) return {false, WriterTextOf(WriterText::kNoImageOpen, s.Language)};
  CommitOutcome out = fs.Commit(s);
  // A writer that did not write its records refused: they may hold changes.
  out.Refused = !out.Written;
  return out;
}

std::string CommitRefusalText(const Session& s, const CommitOutcome& outcome) {
  return WriterTextOf(WriterText::kNotSaved, s.Language, outcome.Reason);
}

bool CommitAllowsSave(Session& s, const CommitOutcome& outcome) {
  if (!outcome.Refused) return true;
  ShowWriterMessage(s, CommitRefusalText(s, outcome));
  return false;
}

}  // namespace brindle
