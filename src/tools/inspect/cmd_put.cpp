// image-inspect put IMAGE PCFILE [--as NAME.EXT] --out NEWIMAGE [--replace]
//                  [--answers a,b,...]
//
// Copies a PC file into an image as the program's copy command does, then
// commits and writes the image to NEWIMAGE as the Save button does. The PC
// name, or NAME.EXT, is taken as UTF-8 and stored in Windows-1252 as the
// window stores it. The name clash and a name without a name part are asked
// about, answered with the first choice or --answers; --replace replaces an
// entry of the same name as the edit and convert commands do. Prints the
// outcome and the image as JSON; exit code 0 when the file was stored and
// saved, 1 otherwise (NEWIMAGE is then not written).
#include <cstdio>

#include "tools/inspect/command.h"
#include "tools/inspect/image_edit.h"

namespace brindle::inspect {
namespace {

int RunPut(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  bool ok = true;
  const std::optional<std::string> as = TakeValueOption(args, "--as", ok);
  const std::optional<std::string> out = TakeValueOption(args, "--out", ok);
  CommonOptions options;
  if (!ok || !ParseCommonOptions(args, {"--replace"}, options) || options.Positional.size() != 2 ||
      !out) {
    std::fprintf(stderr,
                 "usage: image-inspect put IMAGE PCFILE [--as NAME.EXT] --out NEWIMAGE "
                 "[--replace] [--answers a,b,...]\n");
    return 2;
  }
  CliPrompter prompter(options.Answers);
  Session s(prompter);
  if (!OpenImageInProgramLanguage(s, options.Positional[0])) return 1;

  const PutResult r = PutPcFile(s, options.Positional[1], as, options.has("--replace"));
  if (r != PutResult::Stored) {
    PrintOutcome(s, "put", PutResultName(r), nullptr, *out, options.Positional[0],
                 prompter.shown());
    return 1;
  }
  const SaveOutcome saved = CommitAndWrite(s, *out);
  PrintOutcome(s, "put", PutResultName(r), &saved, *out, options.Positional[0], prompter.shown());
  return saved.Written ? 0 : 1;
}

InspectCommandRegistrar registrar(
    {"put", "IMAGE PCFILE [--as NAME.EXT] --out NEWIMAGE [--replace] [--answers a,b,...]", RunPut});

}  // namespace
}  // namespace brindle::inspect
