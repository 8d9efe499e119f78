/*
 * Answers each question with no user present, taking the scripted answers in order and then each
 * question's first choice, while keeping the texts shown.
 */
#include "core/prompter.h"

namespace brindle {

FirstChoicePrompter::FirstChoicePrompter(std::vector<std::string> answers)
    : answers_(std::move(answers)) {}

// From the kKeptTexts-th text on, only the count grows, so shown_ stops growing.
void FirstChoicePrompter::keep(std::string_view text) {
  if (shown_.size() < kKeptTexts)
    shown_.emplace_back(text);
  else
    ++omitted_;
}

// Each question uses up one scripted answer; once all are used, nullopt makes a question take its
// default.
std::optional<std::string> FirstChoicePrompter::next() {
  if (used_ >= answers_.size()) return std::nullopt;
  return answers_[used_++];
}

void FirstChoicePrompter::ok(std::string_view text, std::string_view, PromptIcon) {
  keep(text);
}

bool FirstChoicePrompter::okCancel(std::string_view text, std::string_view, PromptIcon) {
  keep(text);
  auto a = next();
  // No answer, or any text but "cancel", gives OK.
  return !a || *a != "cancel";
}

bool FirstChoicePrompter::okCancelDefaultCancel(std::string_view text, std::string_view,
                                                PromptIcon) {
  keep(text);
  auto a = next();
  return a && *a == "ok";
}

bool FirstChoicePrompter::yesNo(std::string_view text, std::string_view, PromptIcon) {
  keep(text);
  auto a = next();
  return !a || *a != "no";
}

bool FirstChoicePrompter::yesNoDefaultNo(std::string_view text, std::string_view, PromptIcon) {
  keep(text);
  auto a = next();
  return a && *a == "yes";
}

Answer FirstChoicePrompter::yesNoCancel(std::string_view text, std::string_view, PromptIcon) {
  keep(text);
  auto a = next();
  // No answer or "yes" gives Yes, "no" gives No, and any other text gives Cancel.
  if (!a || *a == "yes") return Answer::Yes;
  return *a == "no" ? Answer::No : Answer::Cancel;
}

std::optional<std::string> FirstChoicePrompter::inputText(std::string_view prompt,
                                                          std::string_view,
                                                          std::string_view defaultAnswer) {
  keep(prompt);
  auto a = next();
  // With no answers left, the default text is the one typed.
  if (!a) return std::string(defaultAnswer);
  if (*a == "<cancel>") return std::nullopt;
  return a;
}

}  // namespace brindle
