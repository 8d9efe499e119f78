// image-inspect rom FILE --out OUT
//
// Converts a CCC ROM image into a PAK image, or a PAK image back into a
// CCC image, as the context menu's CCC and PAK conversion does: the
// direction follows FILE's name (a name ending in CCC is a CCC image).
// Prints the output's size and the name the program would give it; a
// refusal goes to stderr in the program's language.
#include <cstdio>
#include <filesystem>
#include <string>

#include "convert/input_bounds.h"
#include "convert/rom/rom_image.h"
#include "tools/inspect/command.h"
#include "tools/inspect/conversion_runner.h"

namespace brindle::inspect {
namespace {

int RunRom(const std::vector<std::string>& args) {
  const ConversionForm form{.Command = "rom", .Usage = "usage: image-inspect rom FILE --out OUT\n"};
  return RunConversion(args, form, [](const ConversionRun& run) {
    Bytes data;
    if (!run.read(data, LimitAs(ConvertInput::RomImage))) return 1;
    std::string name = run.Path;
    std::vector<RomProblem> problems;
    const Bytes result = ConvertCccPak(data, name, problems);
    ReportProblems(problems, RomProblemText);
    if (result.empty() || !run.write(result)) return 1;
    std::printf("%s %zu bytes, named %s\n", IsCccName(run.Path) ? "PAK" : "CCC", result.size(),
                std::filesystem::path(name).filename().string().c_str());
    return 0;
  });
}

const InspectCommandRegistrar kRom(
    {"rom", "FILE --out OUT  (CCC ROM image to PAK, or PAK back to CCC, by FILE's name)", &RunRom});

}  // namespace
}  // namespace brindle::inspect
