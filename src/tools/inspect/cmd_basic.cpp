// image-inspect basic PCFILE [--dialect coco|dragon]
//
// Converts a BASIC program as the conversion command does: a tokenised
// program (first byte 0xFF for CoCo, 0x55 for Dragon) becomes its listing,
// anything else is tokenised for the dialect given (CoCo by default). The
// result's bytes go to stdout; messages go to stderr, questions answered
// with their first choice. A conversion that refuses (a program too long to
// tokenise) writes nothing and exits with 1.
#include <cstdio>
#include <string>

#include "convert/basic/convert_basic.h"
#include "convert/input_bounds.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/text.h"
#include "tools/inspect/cli_prompter.h"
#include "tools/inspect/command.h"
#include "tools/inspect/conversion_runner.h"
#include "tools/inspect/program_language.h"

namespace brindle::inspect {
namespace {

int RunBasic(const std::vector<std::string>& args) {
  BasicDialect dialect = BasicDialect::Coco;
  const ConversionForm form{
      .Command = "basic",
      .Usage = "usage: image-inspect basic PCFILE [--dialect coco|dragon]\n",
      .Options = {OneOf<BasicDialect>(
          "--dialect", "image-inspect basic: unknown dialect",
          {{"coco", BasicDialect::Coco}, {"dragon", BasicDialect::Dragon}}, dialect)},
      .TakesOut = false};
  return RunConversion(args, form, [&](const ConversionRun& run) {
    Bytes data;
    if (!run.read(data, BasicInputLimit())) return 1;

    FirstChoicePrompter prompter;
    Session session(prompter);
    UseProgramLanguage(session);
    const bool hadData = !data.empty();
    Bytes result = ConvertBasicAuto(data, dialect, prompter, BasicMessagesOf(session));
    for (const std::string& shown : prompter.shown())
      std::fprintf(stderr, "%s\n", StderrText(shown).c_str());
    if (hadData && result.empty()) return 1;  // refused, and said why
    std::fwrite(result.data(), 1, result.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  });
}

const InspectCommandRegistrar kRegistrar(
    {"basic", "PCFILE [--dialect coco|dragon]  (tokenised BASIC to text, text to tokens)",
     &RunBasic});

}  // namespace
}  // namespace brindle::inspect
