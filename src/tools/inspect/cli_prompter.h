// The prompter of image-inspect: answers every question with its first
// choice, or with the answers given by --answers in turn, and prints every
// text shown to stderr so that the tool's stdout stays pure JSON.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/prompter.h"

namespace brindle::inspect {

// A text of the program (Windows-1252, lines ended CR LF as the message
// boxes have them) as it goes to stderr: UTF-8, each line ended LF.
std::string StderrText(std::string_view text);

class CliPrompter : public FirstChoicePrompter {
 public:
  using FirstChoicePrompter::FirstChoicePrompter;

  void ok(std::string_view text, std::string_view title, PromptIcon icon) override;
  bool okCancel(std::string_view text, std::string_view title, PromptIcon icon) override;
  bool okCancelDefaultCancel(std::string_view text, std::string_view title,
                             PromptIcon icon) override;
  bool yesNo(std::string_view text, std::string_view title, PromptIcon icon) override;
  bool yesNoDefaultNo(std::string_view text, std::string_view title, PromptIcon icon) override;
  Answer yesNoCancel(std::string_view text, std::string_view title, PromptIcon icon) override;
  std::optional<std::string> inputText(std::string_view prompt, std::string_view title,
                                       std::string_view defaultAnswer) override;
};

// The options every command understands, taken out of args: "--answers
// a,b,..." (the answers for CliPrompter) and the flags listed in flagNames
// (returned in flags when present). What remains are the positional
// arguments. Returns false, with a message on stderr, on a malformed option.
struct CommonOptions {
  std::vector<std::string> Answers;
  std::vector<std::string> Flags;
  std::vector<std::string> Positional;
  bool has(std::string_view flag) const;
};
bool ParseCommonOptions(const std::vector<std::string>& args,
                        const std::vector<std::string>& flagNames, CommonOptions& out);

}  // namespace brindle::inspect
