// image-inspect commit IMAGE --out NEWIMAGE [--answers a,b,...]
//
// Opens an image, commits its directory and writes it to NEWIMAGE as the
// Save button does, with no change in between: what a save makes of an
// image. An image whose directory may not be rewritten (a FLEX image, or one
// read with damage) is written as it stands, and "committed" says false with
// the reason; a commit that refuses writes nothing ("refused"). Prints the
// outcome and the image as JSON.
#include <cstdio>

#include "tools/inspect/command.h"
#include "tools/inspect/image_edit.h"

namespace brindle::inspect {
namespace {

int RunCommit(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  bool ok = true;
  const std::optional<std::string> out = TakeValueOption(args, "--out", ok);
  CommonOptions options;
  if (!ok || !ParseCommonOptions(args, {}, options) || options.Positional.size() != 1 || !out) {
    std::fprintf(stderr, "usage: image-inspect commit IMAGE --out NEWIMAGE [--answers a,b,...]\n");
    return 2;
  }
  CliPrompter prompter(options.Answers);
  Session s(prompter);
  if (!OpenImageInProgramLanguage(s, options.Positional[0])) return 1;
  const SaveOutcome saved = CommitAndWrite(s, *out);
  const char* result = saved.Commit.Written   ? "committed"
                       : saved.Commit.Refused ? "refused"
                                              : "unchanged";
  PrintOutcome(s, "commit", result, &saved, *out, options.Positional[0], prompter.shown());
  return saved.Written ? 0 : 1;
}

InspectCommandRegistrar registrar({"commit", "IMAGE --out NEWIMAGE [--answers a,b,...]",
                                   RunCommit});

}  // namespace
}  // namespace brindle::inspect
