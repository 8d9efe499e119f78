// What a context command works with: the session, the window (CommandHost),
// the program launcher and the image writers, the list the command runs
// from, and the steps that several commands share (storing a result over the
// PC file or the image's entry, writing a PC file, putting a file into the
// image and replacing an entry, long work under the window's progress). Each
// command is a function over a CommandContext (command_table.h lists them);
// the CommandRunner is the context that runs them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_host.h"
#include "commands/command_messages.h"
#include "commands/command_names.h"
#include "core/bytes.h"
#include "core/program_launcher.h"
#include "core/progress.h"
#include "core/prompter.h"
#include "core/session.h"

namespace brindle {

// Whether a run goes on with its next file or ends.
enum class CommandFlow { Next, End };

// One selected file of a run.
struct CommandItem {
  std::string Path;       // the PC path (UTF-8); empty when the name cannot be one
  std::string ShownName;  // the name as shown (Windows-1252)
  std::string ImageName;  // grid: the entry's full name without trailing blanks
};

// The files a run works on, taken once when it starts: the names of the PC
// list's selected files (list order), or the live records of the grid's
// selected rows (row order).
struct CommandSelection {
  std::vector<std::string> PcFiles;
  std::vector<int> Records;
};

// folder / name, as the system gives them (UTF-8).
std::string JoinPath(const std::string& folder, const std::string& name);

class CommandContext {
 public:
  CommandContext(Session& session, CommandHost& host, ProgramLauncher& launcher,
                 ImageWriters writers);

  // The list the menu belongs to: kPcListOrigin or kGridOrigin. Every entry
  // point sets it before it runs a command.
  int PopupOrigin = kPcListOrigin;
  // Set when a conversion of an image's file met a problem it reported (a
  // damaged tape, files of a tape not stored, a BASIC program not listed
  // whole): the original was kept.
  bool MetProblem = false;

  bool fromGrid() const { return PopupOrigin == kGridOrigin; }
  Session& session() { return s_; }
  CommandHost& host() { return host_; }
  ProgramLauncher& launcher() { return launcher_; }
  const ImageWriters& writers() const { return writers_; }

  // Shows text (Windows-1252) in a box with an OK button.
  void tell(std::string_view text, PromptIcon icon = PromptIcon::Exclamation);
  // The same for a report of the commands' own, in the session's language.
  void report(const CommandFinding& finding, PromptIcon icon = PromptIcon::Exclamation);

  // A put that was cancelled, or that the image refuses altogether, ends the
  // run; a file that did not fit or found no entry only skips itself.
  static CommandFlow FlowAfter(PutOutcome outcome);

  // Stores a conversion's result: over the image's entry from the grid,
  // over the PC file from the PC list. An empty result (the converter
  // refused, and said why) stores nothing.
  CommandFlow storeResult(const CommandItem& item, const Bytes& result);
  // Puts data into the image under name (the grid is filled again when it
  // was stored).
  PutOutcome putIntoImage(std::string_view name, bool overwrite, const Bytes& data,
                          char format = 0);
  // Writes a PC file, asking before it writes over one; the PC list is
  // listed again at the end of the run.
  CommandFlow writePcFile(const std::string& path, Bytes data);
  // Stores data under name, then deletes record original when the file went
  // to another record. Only a name that lands on record original itself is
  // stored over it; any other live file of that name brings the name-clash
  // question.
  CommandFlow replaceEntry(int original, const std::string& name, const Bytes& data);
  // Whether a put under name would land on record index itself.
  bool landsOnEntry(int index, std::string_view name);
  // Runs work under the window's progress dialog, which label names and
  // which closes when the work returns; false when the user stopped it.
  bool underProgress(CommandReport label, const std::function<void(Progress&)>& work);

  // False (having said why) when the open image takes no changes.
  bool imageAcceptsChanges();
  // False (having said why) when no file can be stored into the open image.
  bool imageTakesFiles();
  // The BASIC conversion of data; `problem` (when given) tells whether it
  // showed anything, which it does only for a problem it met.
  Bytes convertBasic(Bytes& data, bool* problem = nullptr);
  // The PC folder of the open image (where copies to the PC go).
  std::string imagePcFolder();

 protected:
  Session& s_;
  CommandHost& host_;
  ProgramLauncher& launcher_;
  ImageWriters writers_;
  // A PC file was written during the run.
  bool pcFilesChanged_ = false;
};

}  // namespace brindle
