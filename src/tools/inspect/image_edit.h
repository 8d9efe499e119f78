// What image-inspect's image edits (commit, delete, put, os9-id,
// vdk-header) and run share: opening an image as the program does, putting
// a PC file into it and deleting an entry as the window's copy and delete
// commands do, saving the result as the Save button does (commit, then
// header and data written atomically, here to a new file), and printing the
// outcome with the image as `list` prints it. RunImageEdit runs an edit
// command whole; the command supplies only its arguments' form, its edit
// and what it prints.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/session.h"
#include "disk/commit.h"
#include "disk/put_file.h"
#include "disk/record_names.h"
#include "tools/inspect/cli_prompter.h"
#include "workflow/image_workflow.h"

namespace brindle::inspect {

class JsonWriter;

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

// The live records that name (UTF-8, a record's path or full name as `list`
// gives them; see disk/record_names.h) names, in table order. A name that
// names none, or that several folders hold, is said through the prompter
// (and so on stderr) and gives nothing; end says which.
std::vector<int> NamedRecords(Session& s, const std::string& name, RecordLookupEnd& end);
// "found", "notFound" or "inSeveralFolders".
const char* LookupEndName(RecordLookupEnd end);

// Deletes the live entry that name names (NamedRecords) as the delete
// command does.
enum class DeleteResult { Deleted, NotFound, InSeveralFolders, Refused };
DeleteResult DeleteByName(Session& s, const std::string& name);
// "deleted", "notFound", "inSeveralFolders" or "refused".
const char* DeleteResultName(DeleteResult r);

// Save As to out (SaveImageTo): commits the directory and writes the image
// atomically; a commit that refuses stops it (nothing is written; Error says
// why), and a converted DMK image is written as its plain sectors. A denied
// access is not retried: the failure goes to stderr.
SaveOutcome CommitAndWrite(Session& s, const std::string& out);

// The arguments an edit command takes: IMAGE and Positional - 1 more
// arguments, the options of ParseCommonOptions (--answers and Flags), the
// value options ValueOptions (taken out in this order) and --out NEWIMAGE,
// and with TakesSets every --set FIELD=VALUE. A call of another form prints
// Usage (whole lines) on stderr and exits with 2.
struct ImageEditForm {
  std::string Usage{};
  std::size_t Positional = 1;
  std::vector<std::string> ValueOptions{};
  std::vector<std::string> Flags{};
  bool TakesSets = false;
  bool OutRequired = true;  // else without --out the image is shown, never saved
};

// One run of an edit command on the image it opened.
struct ImageEditRun {
  Session& S;
  const CliPrompter& Prompter;
  CommonOptions Options;  // Positional[0] is the image's path
  std::vector<std::pair<std::string, std::optional<std::string>>> Values;  // by ValueOptions
  std::vector<std::pair<std::string, std::string>> Sets;                   // in order
  std::optional<std::string> Out;

  const std::string& image() const { return Options.Positional[0]; }
  std::optional<std::string> value(std::string_view option) const;
  const std::vector<std::string>& shown() const { return Prompter.shown(); }
};

// How an edit ended: Save writes the image to --out (when given) as Save
// As does; Keep writes nothing; WrongArgument ends the run with exit code 2,
// nothing written or printed (an argument only the open image shows wrong).
enum class EditEnd { Save, Keep, WrongArgument };

// Runs an edit command: takes its arguments as form says, opens IMAGE in
// the program's language (exit 1 when it cannot be read), runs edit on it,
// saves it when the edit says so, and calls print with the save's outcome
// (nullptr when nothing was saved). Exits with 0 when there is no --out or
// the image was saved to it, else 1.
int RunImageEdit(const std::vector<std::string>& args, const ImageEditForm& form,
                 const std::function<EditEnd(ImageEditRun&)>& edit,
                 const std::function<void(const ImageEditRun&, const SaveOutcome*)>& print);

// Prints the outcome of an edit made through a dialog's boxes: {"command",
// "refusal" (why the dialog may not store, or ""), "fields" (the boxes as
// shown, written by fields), "stored" (OK stored the boxes), what after
// writes (the edited bytes), "saved", "messages"}.
void PrintBoxesOutcome(const ImageEditRun& run, const std::string& command,
                       const std::string& refusal, bool stored, const SaveOutcome* saved,
                       const std::function<void(JsonWriter&)>& fields,
                       const std::function<void(JsonWriter&)>& after);

// Prints {"command", "result", "messages", "committed", "commitReason",
// "commitRefused", "saved", "out", "image"}.
void PrintOutcome(const ImageEditRun& run, const std::string& command, const std::string& result,
                  const SaveOutcome* saved);

}  // namespace brindle::inspect
