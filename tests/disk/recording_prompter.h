// A Prompter for reader tests that must see every box, whatever their number:
// records the kind, text and title of each prompt, answers OK and gives a
// fixed answer to Yes/No questions.
#pragma once

#include <string>
#include <vector>

#include "core/prompter.h"

namespace brindle::test {

struct RecordedPrompt {
  std::string Kind;  // "ok", "yesNo", ...
  std::string Text;
  std::string Title;
};

class RecordingPrompter : public Prompter {
 public:
  explicit RecordingPrompter(bool answerYes = false) : yes_(answerYes) {}

  void ok(std::string_view text, std::string_view title, PromptIcon) override {
    add("ok", text, title);
  }
  bool okCancel(std::string_view text, std::string_view title, PromptIcon) override {
    add("okCancel", text, title);
    return true;
  }
  bool yesNo(std::string_view text, std::string_view title, PromptIcon) override {
    add("yesNo", text, title);
    return yes_;
  }
  Answer yesNoCancel(std::string_view text, std::string_view title, PromptIcon) override {
    add("yesNoCancel", text, title);
    return yes_ ? Answer::Yes : Answer::No;
  }
  std::optional<std::string> inputText(std::string_view prompt, std::string_view title,
                                       std::string_view defaultAnswer) override {
    add("input", prompt, title);
    return std::string(defaultAnswer);
  }

  const std::vector<RecordedPrompt>& prompts() const { return prompts_; }
  // The texts shown, in order.
  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const auto& p : prompts_) t.push_back(p.Text);
    return t;
  }
  // How many prompts contained `part`.
  int count(std::string_view part) const {
    int n = 0;
    for (const auto& p : prompts_) n += p.Text.find(part) != std::string::npos;
    return n;
  }

 private:
  void add(const char* kind, std::string_view text, std::string_view title) {
    prompts_.push_back({kind, std::string(text), std::string(title)});
  }
  bool yes_;
  std::vector<RecordedPrompt> prompts_;
};

}  // namespace brindle::test
