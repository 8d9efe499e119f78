// Every question the engine asks the user goes through a Prompter: the main
// window answers with real dialogs, tests answer from a script, and the
// command-line tool answers with each question's first choice. The engine
// itself never shows a widget.
//
// Texts and titles are Windows-1252 bytes; an empty title means the
// program's name.
#pragma once

#include <optional>
#include <vector>
#include <string>
#include <string_view>

namespace brindle {

enum class Answer { Ok, Cancel, Yes, No };

enum class PromptIcon { None, Information, Question, Exclamation, Critical };

class Prompter {
 public:
  virtual ~Prompter() = default;

  // A message with an OK button only.
  virtual void ok(std::string_view text, std::string_view title = {},
                  PromptIcon icon = PromptIcon::None) = 0;
  // OK / Cancel: true for OK.
  virtual bool okCancel(std::string_view text, std::string_view title = {},
                        PromptIcon icon = PromptIcon::None) = 0;
  // OK / Cancel with Cancel as the default answer (Enter and Esc give
  // Cancel), for a question whose OK gives something up: true for OK. A
  // prompter that has no default answers it as okCancel.
  virtual bool okCancelDefaultCancel(std::string_view text, std::string_view title = {},
                                     PromptIcon icon = PromptIcon::None) {
    return okCancel(text, title, icon);
  }
  // Yes / No: true for Yes.
  virtual bool yesNo(std::string_view text, std::string_view title = {},
                     PromptIcon icon = PromptIcon::None) = 0;
  // Yes / No with No as the default answer (Enter and Esc give No), for a
  // question whose Yes gives something up: true for Yes. A prompter that
  // has no default answers it as yesNo.
  virtual bool yesNoDefaultNo(std::string_view text, std::string_view title = {},
                              PromptIcon icon = PromptIcon::None) {
    return yesNo(text, title, icon);
  }
  // Yes / No / Cancel.
  virtual Answer yesNoCancel(std::string_view text, std::string_view title = {},
                             PromptIcon icon = PromptIcon::None) = 0;
  // An input box: the text typed, or nullopt for Cancel.
  virtual std::optional<std::string> inputText(std::string_view prompt,
                                               std::string_view title = {},
                                               std::string_view defaultAnswer = {}) = 0;

  // Whether someone answers the questions. A prompter that answers by
  // itself is never asked what its answer could only bring back (try a
  // denied access again, a drive number that names no drive): the engine
  // gives up at once instead, with one message.
  virtual bool attended() const { return true; }
};

// Answers every question with its first choice (OK, Yes, the default text),
// or with the answers given in order; collects the first kKeptTexts texts it
// was shown. Used by the command-line tool, where nobody is there to answer.
class FirstChoicePrompter : public Prompter {
 public:
  FirstChoicePrompter() = default;
  // Each answer is one of "ok", "cancel", "yes", "no", or any other text for
  // an input box ("" stands for an empty answer, "<cancel>" for Cancel).
  explicit FirstChoicePrompter(std::vector<std::string> answers);

  void ok(std::string_view text, std::string_view title, PromptIcon icon) override;
  bool okCancel(std::string_view text, std::string_view title, PromptIcon icon) override;
  // Answers Cancel, its default, unless the answers given say "ok".
  bool okCancelDefaultCancel(std::string_view text, std::string_view title,
                             PromptIcon icon) override;
  bool yesNo(std::string_view text, std::string_view title, PromptIcon icon) override;
  // Answers No, its default, unless the answers given say "yes".
  bool yesNoDefaultNo(std::string_view text, std::string_view title, PromptIcon icon) override;
  Answer yesNoCancel(std::string_view text, std::string_view title, PromptIcon icon) override;
  std::optional<std::string> inputText(std::string_view prompt, std::string_view title,
                                       std::string_view defaultAnswer) override;

  bool attended() const override { return false; }

  // The texts shown, in order: the first kKeptTexts of them; omitted()
  // counts the others.
  static constexpr std::size_t kKeptTexts = 1000;
  const std::vector<std::string>& shown() const { return shown_; }
  std::size_t omitted() const { return omitted_; }

 private:
  std::optional<std::string> next();
  void keep(std::string_view text);
  std::vector<std::string> answers_;
  std::size_t used_ = 0;
  std::vector<std::string> shown_;
  std::size_t omitted_ = 0;
};

}  // namespace brindle
