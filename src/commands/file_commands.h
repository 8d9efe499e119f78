// The context commands that hand files on as they are: viewing, opening a PC
// file in an external program, copying between the PC and the image, and
// deleting PC files or image files.
#pragma once

#include "commands/command_context.h"
#include "core/program_launcher.h"

namespace brindle {

// The file goes to the viewer window.
CommandFlow RunView(CommandContext& c, const CommandItem& item);
// The PC file opens in program; one that cannot start ends the run, since
// the next file would fail the same way.
CommandFlow RunExternalProgram(CommandContext& c, const CommandItem& item, ExternalProgram program);
// The PC file goes into the image under its own name.
CommandFlow RunCopyIntoImage(CommandContext& c, const CommandItem& item);
// The image's file goes to the image's PC folder.
CommandFlow RunCopyToPc(CommandContext& c, const CommandItem& item);

// The selected PC files, or the selected image files, are deleted after one
// question (for several files) or a question naming the one file.
void RunDeletePcFiles(CommandContext& c, const CommandSelection& selection);
void RunDeleteImageFiles(CommandContext& c, const CommandSelection& selection);

}  // namespace brindle
