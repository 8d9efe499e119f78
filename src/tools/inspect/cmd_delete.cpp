// image-inspect delete IMAGE FULLNAME --out NEWIMAGE [--answers a,b,...]
//
// Deletes the entry whose full name is FULLNAME (as `list` shows it) as the
// program's delete command does, then commits and writes the image to
// NEWIMAGE as the Save button does. Prints the outcome and the image as
// JSON; exit code 0 when the entry was deleted and the image saved, 1
// otherwise (NEWIMAGE is then not written).
#include <cstdio>

#include "tools/inspect/command.h"
#include "tools/inspect/image_edit.h"

namespace brindle::inspect {
namespace {

int RunDelete(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  bool ok = true;
  const std::optional<std::string> out = TakeValueOption(args, "--out", ok);
  CommonOptions options;
  if (!ok || !ParseCommonOptions(args, {}, options) || options.Positional.size() != 2 || !out) {
    std::fprintf(stderr,
                 "usage: image-inspect delete IMAGE FULLNAME --out NEWIMAGE [--answers a,b,...]\n");
    return 2;
  }
  CliPrompter prompter(options.Answers);
  Session s(prompter);
  if (!OpenImageInProgramLanguage(s, options.Positional[0])) return 1;

  const DeleteResult r = DeleteByName(s, options.Positional[1]);
  if (r != DeleteResult::Deleted) {
    PrintOutcome(s, "delete", DeleteResultName(r), nullptr, *out, options.Positional[0],
                 prompter.shown());
    return 1;
  }
  const SaveOutcome saved = CommitAndWrite(s, *out);
  PrintOutcome(s, "delete", DeleteResultName(r), &saved, *out, options.Positional[0],
               prompter.shown());
  return saved.Written ? 0 : 1;
}

InspectCommandRegistrar registrar({"delete", "IMAGE FULLNAME --out NEWIMAGE [--answers a,b,...]",
                                   RunDelete});

}  // namespace
}  // namespace brindle::inspect
