// image-inspect: runs the program's own engine on files from the command line
// and prints what it finds, so that images and conversions can be checked
// without the window and compared with other tools. Questions are answered
// with their first choice (or with --answers); messages go to stderr. With
// nobody to answer, a denied access ends a command at once, and running out
// of memory ends it with a message. What a command prints is part of its
// result: when its output cannot be written (a full disk, a closed pipe), the
// command fails, whatever it did.
#include <cerrno>
#include <cstdio>
#include <cstring>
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

// The language of image-inspect's own messages.
brindle::LanguageState ProgramLanguage() {
  brindle::FirstChoicePrompter prompter;
  brindle::Session s(prompter);
  brindle::inspect::UseProgramLanguage(s);
  return s.Language;
}

// What a command prints is part of its result: output that could not all be
// written (a full disk, a closed pipe) fails the command, and says so.
int WithOutputWritten(int exitCode) {
  errno = 0;
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return exitCode;
  const int err = errno;
  const std::string reason = err != 0 ? std::strerror(err) : "";
  std::fprintf(stderr, "image-inspect: %s%s\n",
               brindle::Cp1252ToUtf8(brindle::Tr(ProgramLanguage(),
                                                 "its output could not be written",
                                                 "no se pudo escribir su salida"))
                   .c_str(),
               reason.empty() ? "" : (": " + reason).c_str());
  return exitCode == 0 ? 1 : exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 1;
  try {
    exitCode = Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    // The command's memory is free again by now: enough to say so.
    std::fprintf(stderr, "image-inspect: %s\n",
                 brindle::Cp1252ToUtf8(brindle::OutOfMemoryText(ProgramLanguage())).c_str());
    exitCode = 1;
  }
  return WithOutputWritten(exitCode);
}
