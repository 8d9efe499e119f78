// image-inspect commit IMAGE --out NEWIMAGE [--answers a,b,...]
//
// Opens an image, commits its directory and writes it to NEWIMAGE as the
// Save button does, with no change in between: what a save makes of an
// image. An image whose directory may not be rewritten (a FLEX image, or one
// read with damage) is written as it stands, and "committed" says false with
// the reason; a commit that refuses writes nothing ("refused"). Prints the
// outcome and the image as JSON.
#include "tools/inspect/command.h"
#include "tools/inspect/image_edit.h"

namespace brindle::inspect {
namespace {

int RunCommit(const std::vector<std::string>& args) {
  const ImageEditForm form{
      .Usage = "usage: image-inspect commit IMAGE --out NEWIMAGE [--answers a,b,...]\n"};
  return RunImageEdit(
      args, form, [](ImageEditRun&) { return EditEnd::Save; },
      [](const ImageEditRun& run, const SaveOutcome* saved) {
        const char* result = saved->Commit.Written   ? "committed"
                             : saved->Commit.Refused ? "refused"
                                                     : "unchanged";
        PrintOutcome(run, "commit", result, saved);
      });
}

InspectCommandRegistrar registrar({"commit", "IMAGE --out NEWIMAGE [--answers a,b,...]",
                                   RunCommit});

}  // namespace
}  // namespace brindle::inspect
