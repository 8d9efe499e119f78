// image-inspect delete IMAGE NAME --out NEWIMAGE [--answers a,b,...]
//
// Deletes the entry NAME names (its full name as `list` shows it; on OS-9
// its path, such as CMDS/attr: disk/record_names.h) as the program's delete
// command does, then commits and writes the image to
// NEWIMAGE as the Save button does. Prints the outcome and the image as
// JSON; exit code 0 when the entry was deleted and the image saved, 1
// otherwise (NEWIMAGE is then not written).
#include "tools/inspect/command.h"
#include "tools/inspect/image_edit.h"

namespace brindle::inspect {
namespace {

int RunDelete(const std::vector<std::string>& args) {
  const ImageEditForm form{
      .Usage = "usage: image-inspect delete IMAGE NAME --out NEWIMAGE [--answers a,b,...]\n",
      .Positional = 2};
  DeleteResult r = DeleteResult::NotFound;
  return RunImageEdit(
      args, form,
      [&](ImageEditRun& run) {
        r = DeleteByName(run.S, run.Options.Positional[1]);
        return r == DeleteResult::Deleted ? EditEnd::Save : EditEnd::Keep;
      },
      [&](const ImageEditRun& run, const SaveOutcome* saved) {
        PrintOutcome(run, "delete", DeleteResultName(r), saved);
      });
}

InspectCommandRegistrar registrar({"delete", "IMAGE NAME --out NEWIMAGE [--answers a,b,...]",
                                   RunDelete});

}  // namespace
}  // namespace brindle::inspect
