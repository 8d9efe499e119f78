// A Prompter that answers from a script and fails the running test on any
// question it was not told to expect.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/prompter.h"

namespace brindle::test {

enum class PromptKind {
  Ok,
  OkCancel,
  OkCancelDefaultCancel,
  YesNo,
  YesNoDefaultNo,
  YesNoCancel,
  Input
};

struct ExpectedPrompt {
  PromptKind Kind;
  std::string TextContains;  // a part of the text that must be shown ("" = any)
  Answer Reply = Answer::Ok;
  std::string Typed;         // for an input box
  bool TypedCancel = false;  // the input box is cancelled
};

class ScriptedPrompter : public Prompter {
 public:
  ScriptedPrompter() = default;
  ~ScriptedPrompter() override;

  // Script helpers, each returning *this to chain.
  ScriptedPrompter& expectOk(std::string textContains = {});
  ScriptedPrompter& expectOkCancel(std::string textContains, bool ok);
  // An OK/Cancel question whose default is Cancel.
  ScriptedPrompter& expectOkCancelDefaultCancel(std::string textContains, bool ok);
  ScriptedPrompter& expectYesNo(std::string textContains, bool yes);
  // A Yes/No question whose default is No.
  ScriptedPrompter& expectYesNoDefaultNo(std::string textContains, bool yes);
  ScriptedPrompter& expectYesNoCancel(std::string textContains, Answer reply);
  ScriptedPrompter& expectInput(std::string textContains, std::string typed);
  ScriptedPrompter& expectInputCancel(std::string textContains);

  void ok(std::string_view text, std::string_view title, PromptIcon icon) override;
  bool okCancel(std::string_view text, std::string_view title, PromptIcon icon) override;
  bool okCancelDefaultCancel(std::string_view text, std::string_view title,
                             PromptIcon icon) override;
  bool yesNo(std::string_view text, std::string_view title, PromptIcon icon) override;
  bool yesNoDefaultNo(std::string_view text, std::string_view title, PromptIcon icon) override;
  Answer yesNoCancel(std::string_view text, std::string_view title, PromptIcon icon) override;
  std::optional<std::string> inputText(std::string_view prompt, std::string_view title,
                                       std::string_view defaultAnswer) override;

  // Every text shown, in order, and the defaults offered by input boxes.
  const std::vector<std::string>& shown() const { return shown_; }
  const std::vector<std::string>& defaults() const { return defaults_; }
  bool done() const { return script_.empty(); }

 private:
  ExpectedPrompt take(PromptKind kind, std::string_view text);
  std::deque<ExpectedPrompt> script_;
  std::vector<std::string> shown_;
  std::vector<std::string> defaults_;
};

}  // namespace brindle::test
