// Runs the context menu's commands. A run takes the selection of the list
// the menu belongs to once, when it starts (the PC list's selected files, or
// the record indices of the grid's selected rows), and runs the command's
// row (command_table.h) over it: for each selected file in turn, or once for
// the whole selection. Deleted records are skipped; a Cancel in any
// question ends the whole run. Long work (reading or making cassette audio,
// putting several files) runs under the window's progress: stopped, it ends
// the run with nothing written, and a stopped run of puts leaves the image
// as it was before.
#pragma once

#include <string>
#include <vector>

#include "commands/command_context.h"
#include "commands/command_host.h"
#include "commands/command_names.h"
#include "core/program_launcher.h"
#include "core/session.h"

namespace brindle {

struct CommandRow;

class CommandRunner : public CommandContext {
 public:
  CommandRunner(Session& session, CommandHost& host, ProgramLauncher& launcher,
                ImageWriters writers);

  // A click on entry index of the context menu: runs command index +
  // PopupOrigin. Index 5 (the submenu's own entry) and numbers without a
  // command do nothing.
  void popMenuClick(int index);
  // A click on entry index of the conversion submenu: runs what its caption
  // says for the list of PopupOrigin.
  void convMenuClick(int index);
  // Runs action for the selection of the list of PopupOrigin; None does
  // nothing.
  void runAction(CommandAction action);

  // Entry points other than the menu, each setting the origin first.
  void run(int origin, int menuIndex);
  void deleteKey(int origin) { run(origin, kDeleteMenuIndex); }
  // PC files dropped on the grid: copied into the image.
  void dropPcFilesOnGrid() { run(kPcListOrigin, kCopyMenuIndex); }
  // Grid rows dropped on the PC list: copied to the PC.
  void dropRecordsOnPcList() { run(kGridOrigin, kCopyMenuIndex); }

 private:
  void runOverPcFiles(const CommandRow& row, const std::vector<std::string>& names);
  void runOverRecords(const CommandRow& row, const std::vector<int>& records);
};

}  // namespace brindle
