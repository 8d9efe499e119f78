// What image-inspect's put, delete and commit share: opening an image as the
// program does, saving the result as the Save button does (commit, then
// header and data written atomically, here to a new file), and printing the
// outcome with the image as `list` prints it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/session.h"
#include "disk/commit.h"
#include "tools/inspect/cli_prompter.h"

namespace brindle::inspect {

// Takes "--NAME VALUE" out of args; nullopt when absent, and false in ok when
// the value is missing.
std::optional<std::string> TakeValueOption(std::vector<std::string>& args, const std::string& name,
                                           bool& ok);

// Reads and analyses the image file at path, in the program's own language
// (UseProgramLanguage); false (with a message on stderr) when it cannot be
// read.
bool OpenImageFile(Session& s, std::string path);

// Commits the directory and writes the image to out atomically. A converted
// DMK image is written as its plain sectors, as Save As does.
struct SaveOutcome {
  CommitOutcome Commit;
  bool Written = false;
  std::string Error;
};
SaveOutcome CommitAndWrite(Session& s, const std::string& out);

// Prints {"command", "result", ...extra, "commit", "saved", "out", "image"}.
void PrintOutcome(const Session& s, const std::string& command, const std::string& result,
                  const SaveOutcome* saved, const std::string& out, const std::string& imagePath,
                  const std::vector<std::string>& shown);

}  // namespace brindle::inspect
