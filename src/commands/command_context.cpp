/*
 * Provides the steps the context commands share, each reading and changing the Session and telling
 * the CommandHost when the grid or PC list must be shown again. A result is stored either through
 * the image writers, when the run comes from the grid, or as a PC file; FlowAfter then turns each
 * put's outcome into going on or ending the run. Refusals are shown in a box and answered with
 * false. A wrapping prompter lets a BASIC conversion report whether it showed anything to the
 * user.
 */
#include "commands/command_context.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "convert/basic/convert_basic.h"
#include "core/text.h"
#include "disk/file_io.h"
#include "disk/file_system_table.h"
#include "disk/put_file.h"
#include "disk/writer_messages.h"

namespace brindle {

namespace {

// Hands every question on and notes that one was asked.
class NotingPrompter : public Prompter {
 public:
  // Forwards to inner, which must outlive this wrapper since only a reference is kept.
  explicit NotingPrompter(Prompter& inner) : inner_(inner) {}
  // True once any question or message has gone to the inner prompter; attended() alone does not
  // set it.
  bool asked() const { return asked_; }

  void ok(std::string_view text, std::string_view title, PromptIcon icon) override {
    asked_ = true;
    inner_.ok(text, title, icon);
  }
  bool okCancel(std::string_view text, std::string_view title, PromptIcon icon) override {
    asked_ = true;
    return inner_.okCancel(text, title, icon);
  }
  bool okCancelDefaultCancel(std::string_view text, std::string_view title,
                             PromptIcon icon) override {
    asked_ = true;
    return inner_.okCancelDefaultCancel(text, title, icon);
  }
  bool yesNo(std::string_view text, std::string_view title, PromptIcon icon) override {
    asked_ = true;
    return inner_.yesNo(text, title, icon);
  }
  bool yesNoDefaultNo(std::string_view text, std::string_view title, PromptIcon icon) override {
    asked_ = true;
    return inner_.yesNoDefaultNo(text, title, icon);
  }
  Answer yesNoCancel(std::string_view text, std::string_view title, PromptIcon icon) override {
    asked_ = true;
    return inner_.yesNoCancel(text, title, icon);
  }
  std::optional<std::string> inputText(std::string_view prompt, std::string_view title,
                                       std::string_view defaultAnswer) override {
    asked_ = true;
    return inner_.inputText(prompt, title, defaultAnswer);
  }
  bool attended() const override { return inner_.attended(); }

 private:
  Prompter& inner_;
  bool asked_ = false;
};

}  // namespace

// Joined by std::filesystem rules: "docs" and "a.bas" give "docs/a.bas" with the platform's
// separator, an empty folder gives the name alone, and an absolute name replaces the folder.
std::string JoinPath(const std::string& folder, const std::string& name) {
  std::filesystem::path joined = folder;
  joined /= name;
  return joined.string();
}

CommandContext::CommandContext(Session& session, CommandHost& host, ProgramLauncher& launcher,
                               ImageWriters writers)
    : s_(session), host_(host), launcher_(launcher), writers_(std::move(writers)) {}

void CommandContext::tell(std::string_view text, PromptIcon icon) {
  // Every box carries the program's title from the session.
  s_.prompter().ok(text, s_.AppTitle, icon);
}

void CommandContext::report(const CommandFinding& finding, PromptIcon icon) {
  tell(CommandReportText(finding, s_.Language), icon);
}

CommandFlow CommandContext::FlowAfter(PutOutcome outcome) {
  return outcome == PutOutcome::Cancelled || outcome == PutOutcome::ImageLocked ? CommandFlow::End
                                                                                : CommandFlow::Next;
}

CommandFlow CommandContext::storeResult(const CommandItem& item, const Bytes& result) {
  if (result.empty()) return CommandFlow::Next;  // the converter refused and said why
  // From the grid the result always overwrites the entry of the same name.
  if (fromGrid()) return FlowAfter(putIntoImage(item.ImageName, true, result));
  return writePcFile(item.Path, result);
}

PutOutcome CommandContext::putIntoImage(std::string_view name, bool overwrite, const Bytes& data,
                                        char format) {
  // With no Put writer the image counts as taking no files, which ends the run.
  if (!writers_.Put) return PutOutcome::ImageLocked;
  const PutOutcome outcome = writers_.Put(s_, name, overwrite, data, format);
  // Only a stored file refills the grid, since the writers never refresh it themselves.
  if (outcome == PutOutcome::Stored) host_.refillGrid();
  return outcome;
}

CommandFlow CommandContext::writePcFile(const std::string& path, Bytes data) {
  std::string target = path;
  PcFileResult written = WritePcFile(s_, target, data, kNoCreateQuestion);
  // Only a cancelled question ends the run; a write that simply failed goes on to the next file.
  if (written.Cancelled) return CommandFlow::End;
  // Marks the run so the PC list is listed again once it ends.
  if (written) pcFilesChanged_ = true;
  return CommandFlow::Next;
}

CommandFlow CommandContext::replaceEntry(int original, const std::string& name, const Bytes& data) {
  // The converted file is stored first, replacing the entry of its name; the
  // original goes only once that worked, so a put that fails loses nothing.
  const PutOutcome outcome = putIntoImage(name, landsOnEntry(original, name), data);
  // Put leaves the record it stored current, so this is where the file went.
  const int stored = s_.CurrentEntryIndex;
  const DirEntry* old = s_.entry(original);
  // Example: record 4 "PROG.BAS" converted under "PROG.TXT" does not land on record 4, so it is
  // put without overwrite, say at record 7; record 4 is then deleted. When the put overwrote
  // record 4 itself, stored equals original and nothing is deleted.
  if (outcome == PutOutcome::Stored && stored != original && old != nullptr && !old->deleted()) {
    // Stored under another name (the name as stored is upper-cased).
    if (writers_.Delete) writers_.Delete(s_, original);
    // Delete makes the deleted record current, so the new record is made current again afterwards.
    s_.CurrentEntryIndex = stored;
    host_.refillGrid();
  }
  return FlowAfter(outcome);
}

// False for an index with no entry or a deleted one.
bool CommandContext::landsOnEntry(int index, std::string_view name) {
  const DirEntry* e = s_.entry(index);
  // The name is first made into the form a put would store under this file system, and the entry's
  // name loses its trailing blanks, so "prog" can match a stored "PROG    ".
  return e != nullptr && !e->deleted() &&
         MakePutName(name, s_.Disk.FileSystemType).FullName == TrimRight(e->FullName);
}

bool CommandContext::underProgress(CommandReport label, const std::function<void(Progress&)>& work) {
  std::unique_ptr<Progress> shown = host_.startProgress(CommandReportText({label}, s_.Language));
  // Without a dialog from the host the work still gets a progress to report to; the dialog is
  // declared first so the watch over it goes before it.
  ProgressWatch progress(shown ? *shown : NoProgress());
  work(progress);
  return !progress.stopped();
}

bool CommandContext::imageAcceptsChanges() {
  // No disk bytes means no image is open.
  if (s_.Disk.DiskData.empty()) {
    report({CommandReport::NoImageOpen});
    return false;
  }
  if (std::string refusal = WriteRefusalReason(s_); !refusal.empty()) {
    tell(refusal);
    return false;
  }
  return true;
}

bool CommandContext::imageTakesFiles() {
  const FileSystemOps& fs = FileSystemOf(s_);
  std::string refusal = fs.PutRefusal(s_);
  // A file system with no Put of its own falls back to the general write refusal; one with a Put
  // is held only to its own refusal.
  if (refusal.empty() && !fs.Put) refusal = WriteRefusalReason(s_);
  if (refusal.empty()) return true;
  tell(refusal);
  return false;
}

Bytes CommandContext::convertBasic(Bytes& data, bool* problem) {
  // With no image open the text is read as CoCo BASIC; otherwise the file system's CocoBasic flag
  // picks CoCo or Dragon.
  const BasicDialect textDialect = s_.Disk.DiskData.empty()
                                       ? BasicDialect::Coco
                                       : (FileSystemOf(s_).CocoBasic ? BasicDialect::Coco : BasicDialect::Dragon);
  NotingPrompter prompter(s_.prompter());
  Bytes result = ConvertBasicAuto(data, textDialect, prompter, BasicMessagesOf(s_));
  // The conversion shows something only for a problem it met, so any prompt counts as one.
  if (problem != nullptr) *problem = prompter.asked();
  return result;
}

std::string CommandContext::imagePcFolder() {
  // The image's own PC folder wins; only when it is empty is the folder the PC list shows used.
  return s_.Disk.PcFolder.empty() ? host_.pcFolder() : s_.Disk.PcFolder;
}

}  // namespace brindle
