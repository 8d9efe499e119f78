// image-inspect: runs the program's own engine on files from the command line
// and prints what it finds, so that images and conversions can be checked
// without the window and compared with other tools. Questions are answered
// with their first choice (or with --answers); messages go to stderr. With
// nobody to answer, a denied access ends a command at once, and running out
// of memory ends it with a message.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/text.h"
#include "core/ui_text.h"

#include "tools/inspect/command.h"
#include "tools/inspect/program_language.h"

namespace brindle::inspect {
int RunOpen(const std::vector<std::string>& args);  // cmd_open.cpp

std::vector<InspectCommand>& Commands() {
  static std::vector<InspectCommand> commands;
  return commands;
}
}  // namespace brindle::inspect

namespace {

int Run(std::vector<std::string> args) {
  using brindle::inspect::Commands;
  // --language SECTION, before everything else: the messages' language.
  if (args.size() >= 2 && args[0] == "--language") {
    brindle::inspect::ChooseLanguage(args[1]);
    args.erase(args.begin(), args.begin() + 2);
  }
  if (!args.empty()) {
    for (const auto& c : Commands()) {
      if (c.Name == args[0]) return c.Run(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    // Anything else names a file to open as the program opens it.
    if (args[0].rfind("--", 0) != 0) return brindle::inspect::RunOpen(args);
  }
  std::fprintf(
      stderr,
      "usage: image-inspect [--language SECTION] ...\n  image-inspect PATH [--drive N|os9]\n");
  for (const auto& c : Commands())
    std::fprintf(stderr, "  image-inspect %s %s\n", c.Name.c_str(), c.Usage.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    // The command's memory is free again by now: enough to say so.
    brindle::FirstChoicePrompter prompter;
    brindle::Session s(prompter);
    brindle::inspect::UseProgramLanguage(s);
    std::fprintf(stderr, "image-inspect: %s\n",
                 brindle::Cp1252ToUtf8(brindle::OutOfMemoryText(s.Language)).c_str());
    return 1;
  }
}
