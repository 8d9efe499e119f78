/*
 * Each prompter method prints its text to stderr, tagged with the kind of question, and then
 * leaves the answer to FirstChoicePrompter. ParseCommonOptions sorts a command's arguments into
 * --answers values, known flags and positional arguments.
 */
#include "tools/inspect/cli_prompter.h"

#include <algorithm>
#include <cstdio>

#include "core/text.h"

namespace brindle::inspect {

namespace {
void Print(std::string_view kind, std::string_view text) {
  // The %.*s format prints kind with an explicit length, since a string_view carries no
  // terminating zero.
  std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(kind.size()), kind.data(),
               StderrText(text).c_str());
}
}  // namespace

std::string StderrText(std::string_view text) {
  std::string out;
  // The text is converted to UTF-8 first so the byte tests below work on UTF-8, where a CR byte
  // never occurs inside a multibyte character.
  const std::string utf8 = Cp1252ToUtf8(text);
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] != '\r') {
      out += utf8[i];
    } else if (i + 1 == utf8.size() || utf8[i + 1] != '\n') {
      out += '\n';  // a CR alone ends a line too
    }
  }
  return out;
}

void CliPrompter::ok(std::string_view text, std::string_view title, PromptIcon icon) {
  Print("message", text);
  FirstChoicePrompter::ok(text, title, icon);
}
bool CliPrompter::okCancel(std::string_view text, std::string_view title, PromptIcon icon) {
  Print("ok/cancel", text);
  return FirstChoicePrompter::okCancel(text, title, icon);
}
bool CliPrompter::okCancelDefaultCancel(std::string_view text, std::string_view title,
                                        PromptIcon icon) {
  Print("ok/cancel", text);
  return FirstChoicePrompter::okCancelDefaultCancel(text, title, icon);
}
bool CliPrompter::yesNo(std::string_view text, std::string_view title, PromptIcon icon) {
  Print("yes/no", text);
  return FirstChoicePrompter::yesNo(text, title, icon);
}
bool CliPrompter::yesNoDefaultNo(std::string_view text, std::string_view title, PromptIcon icon) {
  Print("yes/no", text);
  return FirstChoicePrompter::yesNoDefaultNo(text, title, icon);
}
Answer CliPrompter::yesNoCancel(std::string_view text, std::string_view title, PromptIcon icon) {
  Print("yes/no/cancel", text);
  return FirstChoicePrompter::yesNoCancel(text, title, icon);
}
std::optional<std::string> CliPrompter::inputText(std::string_view prompt, std::string_view title,
                                                  std::string_view defaultAnswer) {
  Print("input", prompt);
  return FirstChoicePrompter::inputText(prompt, title, defaultAnswer);
}

bool CommonOptions::has(std::string_view flag) const {
  return std::find(Flags.begin(), Flags.end(), flag) != Flags.end();
}

bool ParseCommonOptions(const std::vector<std::string>& args,
                        const std::vector<std::string>& flagNames, CommonOptions& out) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The next argument is taken as the list whatever it looks like, even one that starts with
    // "--".
    if (a == "--answers") {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "image-inspect: --answers needs a list\n");
        return false;
      }
      const std::string& list = args[++i];
      std::size_t start = 0;
      for (;;) {
        std::size_t comma = list.find(',', start);
        // Each piece is converted to Windows-1252 to match the program's texts, and "yes,,no"
        // gives three answers, the middle one empty; at the last piece comma is npos and substr
        // stops at the end of the list.
        out.Answers.push_back(Utf8ToCp1252(list.substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (a.rfind("--", 0) == 0) {
      if (std::find(flagNames.begin(), flagNames.end(), a) == flagNames.end()) {
        std::fprintf(stderr, "image-inspect: unknown option %s\n", a.c_str());
        return false;
      }
      out.Flags.push_back(a);
    } else {
      // A lone "-" or any other text counts as positional.
      out.Positional.push_back(a);
    }
  }
  return true;
}

}  // namespace brindle::inspect
