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
#include "core/atomic_file.h"
#include "core/session.h"
#include "core/text.h"
#include "tools/inspect/command.h"
#include "tools/inspect/conversion_input.h"
#include "tools/inspect/program_language.h"

namespace brindle::inspect {
namespace {

int RunRom(const std::vector<std::string>& args) {
  std::string path, out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--out" && i + 1 < args.size()) {
      out = args[++i];
    } else if (path.empty() && args[i].rfind("--", 0) != 0) {
      path = args[i];
    } else {
      std::fprintf(stderr, "image-inspect rom: unexpected argument '%s'\n", args[i].c_str());
      return 2;
    }
  }
  if (path.empty() || out.empty()) {
    std::fprintf(stderr, "usage: image-inspect rom FILE --out OUT\n");
    return 2;
  }
  Bytes data;
  if (!ReadConversionInput(path, data, LimitAs(ConvertInput::RomImage))) return 1;
  std::string name = path;
  std::vector<RomProblem> problems;
  const Bytes result = ConvertCccPak(data, name, problems);
  if (!problems.empty()) {
    FirstChoicePrompter prompter;
    Session s(prompter);
    UseProgramLanguage(s);
    for (RomProblem p : problems)
      std::fprintf(stderr, "%s\n", Cp1252ToUtf8(RomProblemText(p, s.Language)).c_str());
  }
  if (result.empty()) return 1;
  if (FileResult written = WriteFileAtomically(out, result); !written) {
    std::fprintf(stderr, "image-inspect rom: %s\n", written.Error.c_str());
    return 1;
  }
  std::printf("%s %zu bytes, named %s\n", IsCccName(path) ? "PAK" : "CCC", result.size(),
              std::filesystem::path(name).filename().string().c_str());
  return 0;
}

const InspectCommandRegistrar kRom(
    {"rom", "FILE --out OUT  (CCC ROM image to PAK, or PAK back to CCC, by FILE's name)", &RunRom});

}  // namespace
}  // namespace brindle::inspect
