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
#include "tools/inspect/command.h"
#include "tools/inspect/image_edit.h"

namespace brindle::inspect {
namespace {

int RunPut(const std::vector<std::string>& args) {
  const ImageEditForm form{
      .Usage =
          "usage: image-inspect put IMAGE PCFILE [--as NAME.EXT] --out NEWIMAGE [--replace] "
          "[--answers a,b,...]\n",
      .Positional = 2,
      .ValueOptions = {"--as"},
      .Flags = {"--replace"}};
  PutResult r = PutResult::Refused;
  return RunImageEdit(
      args, form,
      [&](ImageEditRun& run) {
        r = PutPcFile(run.S, run.Options.Positional[1], run.value("--as"),
                      run.Options.has("--replace"));
        return r == PutResult::Stored ? EditEnd::Save : EditEnd::Keep;
      },
      [&](const ImageEditRun& run, const SaveOutcome* saved) {
        PrintOutcome(run, "put", PutResultName(r), saved);
      });
}

InspectCommandRegistrar registrar(
    {"put", "IMAGE PCFILE [--as NAME.EXT] --out NEWIMAGE [--replace] [--answers a,b,...]", RunPut});

}  // namespace
}  // namespace brindle::inspect
