// What image-inspect's put, delete, commit and run share: opening an image as
// the program does, putting a PC file into it and deleting an entry as the
// window's copy and delete commands do, saving the result as the Save button
// does (commit, then header and data written atomically, here to a new file),
// and printing the outcome with the image as `list` prints it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "disk/commit.h"
#include "disk/put_file.h"
#include "workflow/image_workflow.h"
#include "tools/inspect/cli_prompter.h"

namespace brindle::inspect {

// Takes "--NAME VALUE" out of args; nullopt when absent, and false in ok when
// the value is missing.
std::optional<std::string> TakeValueOption(std::vector<std::string>& args, const std::string& name,
                                           bool& ok);

// Takes every "--set FIELD=VALUE" out of args, in order; false (with a
// message on stderr) when one has no value or no "=".
bool TakeSetOptions(std::vector<std::string>& args,
                    std::vector<std::pair<std::string, std::string>>& sets);

// Opens the image file at path as the window does (OpenImageFile), in the
// program's own language (UseProgramLanguage); false (with a message on
// stderr) when it cannot be read.
bool OpenImageInProgramLanguage(Session& s, const std::string& path);

// Reads the PC file at pcPath and puts it into the image as the copy command
// does: under the file part of storedName when given, else of pcPath (both
// UTF-8, converted as the window converts the names of PC files); an entry of
// the same name is replaced when overwrite is set. A PC file that cannot be
// read, or is larger than any disk holds, gives Refused (reported).
PutResult PutPcFile(Session& s, const std::string& pcPath,
                    const std::optional<std::string>& storedName, bool overwrite);
// "stored", "cancelled", "refused", "directoryFull" or "noSpace".
const char* PutResultName(PutResult r);

// Deletes the live entry whose full name is fullName (UTF-8, as `list` shows
// it) as the delete command does.
enum class DeleteResult { Deleted, NotFound, Refused };
DeleteResult DeleteByName(Session& s, const std::string& fullName);
// "deleted", "notFound" or "refused".
const char* DeleteResultName(DeleteResult r);

// Save As to out (SaveImageTo): commits the directory and writes the image
// atomically; a commit that refuses stops it (nothing is written; Error says
// why), and a converted DMK image is written as its plain sectors. A denied
// access is not retried: the failure goes to stderr.
SaveOutcome CommitAndWrite(Session& s, const std::string& out);

// Prints {"command", "result", "messages", "committed", "commitReason",
// "commitRefused", "saved", "out", "image"}.
void PrintOutcome(const Session& s, const std::string& command, const std::string& result,
                  const SaveOutcome* saved, const std::string& out, const std::string& imagePath,
                  const std::vector<std::string>& shown);

}  // namespace brindle::inspect
