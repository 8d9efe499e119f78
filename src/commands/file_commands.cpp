/*
 * Each command takes one item, or a whole selection, and answers with a CommandFlow: Next lets the
 * run go on to the next file, End stops it. Copies take the file's bytes from the session's
 * CurrentFileData. The delete commands ask first, and refresh the PC list or the grid only when at
 * least one file went.
 */
#include "commands/file_commands.h"

#include <filesystem>
#include <system_error>

#include "core/text.h"

namespace brindle {

namespace fs = std::filesystem;

CommandFlow RunView(CommandContext& c, const CommandItem& item) {
  // An item with no PC path is shown under its shown name.
  c.host().viewFile(item.Path.empty() ? item.ShownName : item.Path);
  return CommandFlow::Next;
}

CommandFlow RunExternalProgram(CommandContext& c, const CommandItem& item, ExternalProgram program) {
  std::string error = c.launcher().open(program, item.Path);
  if (error.empty()) return CommandFlow::Next;
  c.tell(error, PromptIcon::Critical);
  return CommandFlow::End;  // the next file would fail the same way
}

CommandFlow RunCopyIntoImage(CommandContext& c, const CommandItem& item) {
  // Never overwrites: the PC path, in CP1252, is the name, and the put's outcome decides whether
  // the run goes on.
  return CommandContext::FlowAfter(
      c.putIntoImage(Utf8ToCp1252(item.Path), false, c.session().CurrentFileData));
}

CommandFlow RunCopyToPc(CommandContext& c, const CommandItem& item) {
  if (item.Path.empty()) {
    c.report({CommandReport::NoPcFileName, item.ShownName});
    return CommandFlow::Next;
  }
  return c.writePcFile(item.Path, c.session().CurrentFileData);
}

void RunDeletePcFiles(CommandContext& c, const CommandSelection& selection) {
  Session& s = c.session();
  const std::vector<std::string>& names = selection.PcFiles;
  // Several files get one question with their count; cancelling it deletes none.
  if (names.size() > 1 &&
      !s.prompter().okCancel(CommandMessage(s, kMsgDeleteFiles) + std::to_string(names.size()),
                             s.AppTitle, PromptIcon::Question))
    return;
  const std::string folder = c.host().pcFolder();
  std::string failures;
  bool deleted = false;
  for (const std::string& name : names) {
    const std::string path = JoinPath(folder, name);
    if (names.size() == 1 && !s.prompter().okCancel(CommandMessage(s, kMsgDeleteFile) +
                                                        kLineBreak + Utf8ToCp1252(path),
                                                    s.AppTitle, PromptIcon::Question))
      return;
    std::error_code ec;
    // symlink_status keeps a link to a folder from counting as a folder, so the link itself is
    // removed; a real folder is refused.
    if (fs::is_directory(fs::symlink_status(path, ec)))
      ec = std::make_error_code(std::errc::is_a_directory);
    else if (!fs::remove(path, ec) && !ec)
      ec = std::make_error_code(std::errc::no_such_file_or_directory);
    // Failures are gathered one per line and reported once, so one failing file does not stop the
    // others.
    if (ec)
      failures += kLineBreak + Utf8ToCp1252(path) + ": " + Utf8ToCp1252(ec.message());
    else
      deleted = true;
  }
  if (!failures.empty()) c.report({CommandReport::NotDeleted, failures}, PromptIcon::Critical);
  if (deleted) c.host().refreshPcList();
}

void RunDeleteImageFiles(CommandContext& c, const CommandSelection& selection) {
  Session& s = c.session();
  const std::vector<int>& records = selection.Records;
  const std::size_t n = records.size();
  if (n > 1 && !s.prompter().okCancel(CommandReportText({CommandReport::DeleteFilesQuestion,
                                                         CommandMessage(s, kMsgDeleteFiles), n},
                                                        s.Language),
                                      s.AppTitle, PromptIcon::Question))
    return;
  bool deleted = false;
  for (int index : records) {
    const DirEntry* e = s.entry(index);
    // Missing or already deleted records are skipped without a question.
    if (e == nullptr || e->deleted()) continue;
    if (n == 1 &&
        !s.prompter().okCancel(CommandMessage(s, kMsgDeleteFile) + kLineBreak +
                                   Utf8ToCp1252(c.host().pcFolder()) + "/" + TrimRight(e->FullName),
                               s.AppTitle, PromptIcon::Question))
      break;
    s.CurrentEntryIndex = index;
    // With no Delete writer, nothing is deleted and the grid is not refilled.
    if (c.writers().Delete && c.writers().Delete(s, index)) deleted = true;
  }
  if (deleted) c.host().refillGrid();
}

}  // namespace brindle
