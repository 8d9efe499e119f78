/*
 * Stands in for the program's Prompter in tests. A test queues the prompts it expects with the
 * chainable expect* calls. Each prompt method that the code under test calls takes the front of
 * that queue through take(), checks its kind and text with non-fatal gtest expectations, and
 * returns the scripted answer. Every prompt text is kept in shown_ and every input box's default
 * in defaults_, in call order. A prompt with nothing queued fails the test and gets a refusal, and
 * entries still queued fail it when the prompter is destroyed.
 */
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

namespace brindle::test {

namespace {
// Gives each kind a readable name for failure messages and for the kind check in take().
const char* KindName(PromptKind k) {
  switch (k) {
    case PromptKind::Ok: return "ok";
    case PromptKind::OkCancel: return "okCancel";
    case PromptKind::OkCancelDefaultCancel: return "okCancelDefaultCancel";
    case PromptKind::YesNo: return "yesNo";
    case PromptKind::YesNoDefaultNo: return "yesNoDefaultNo";
    case PromptKind::YesNoCancel: return "yesNoCancel";
    case PromptKind::Input: return "input";
  }
  return "?";
}
}  // namespace

// gtest streams this message only when the expectation fails, so front() is read only while the
// script still holds an entry.
ScriptedPrompter::~ScriptedPrompter() {
  EXPECT_TRUE(script_.empty()) << script_.size() << " expected prompt(s) never shown; first: "
                               << KindName(script_.front().Kind) << " \""
                               << script_.front().TextContains << "\"";
}

ScriptedPrompter& ScriptedPrompter::expectOk(std::string t) {
  script_.push_back({PromptKind::Ok, std::move(t), Answer::Ok, {}, false});
  return *this;
}
ScriptedPrompter& ScriptedPrompter::expectOkCancel(std::string t, bool ok) {
  script_.push_back({PromptKind::OkCancel, std::move(t), ok ? Answer::Ok : Answer::Cancel, {}, false});
  return *this;
}
ScriptedPrompter& ScriptedPrompter::expectOkCancelDefaultCancel(std::string t, bool ok) {
  script_.push_back({PromptKind::OkCancelDefaultCancel, std::move(t),
                     ok ? Answer::Ok : Answer::Cancel, {}, false});
  return *this;
}
ScriptedPrompter& ScriptedPrompter::expectYesNo(std::string t, bool yes) {
  script_.push_back({PromptKind::YesNo, std::move(t), yes ? Answer::Yes : Answer::No, {}, false});
  return *this;
}
ScriptedPrompter& ScriptedPrompter::expectYesNoDefaultNo(std::string t, bool yes) {
  script_.push_back(
      {PromptKind::YesNoDefaultNo, std::move(t), yes ? Answer::Yes : Answer::No, {}, false});
  return *this;
}
ScriptedPrompter& ScriptedPrompter::expectYesNoCancel(std::string t, Answer reply) {
  script_.push_back({PromptKind::YesNoCancel, std::move(t), reply, {}, false});
  return *this;
}
ScriptedPrompter& ScriptedPrompter::expectInput(std::string t, std::string typed) {
  // An answered input box carries Answer::Ok and the typed text, while expectInputCancel below
  // sets TypedCancel, which makes inputText return no value.
  script_.push_back({PromptKind::Input, std::move(t), Answer::Ok, std::move(typed), false});
  return *this;
}
ScriptedPrompter& ScriptedPrompter::expectInputCancel(std::string t) {
  script_.push_back({PromptKind::Input, std::move(t), Answer::Cancel, {}, true});
  return *this;
}

ExpectedPrompt ScriptedPrompter::take(PromptKind kind, std::string_view text) {
  // Recorded before any check, so shown() also lists prompts that were not scripted.
  shown_.emplace_back(text);
  if (script_.empty()) {
    ADD_FAILURE() << "unexpected " << KindName(kind) << " prompt: \"" << text << "\"";
    // The refusal given to an unscripted prompt is No for the three yes/no kinds and Cancel for
    // the others. TypedCancel is set so that an input box yields nothing.
    return {kind, {},
            kind == PromptKind::YesNo || kind == PromptKind::YesNoDefaultNo ||
                    kind == PromptKind::YesNoCancel
                ? Answer::No
                : Answer::Cancel,
            {}, true};
  }
  ExpectedPrompt e = script_.front();
  script_.pop_front();
  // Kinds are compared by name so that a mismatch prints, for example, "yesNo" against "okCancel".
  // The entry is consumed and its answer returned even on a mismatch.
  EXPECT_EQ(KindName(e.Kind), std::string(KindName(kind))) << "prompt: \"" << text << "\"";
  // An empty TextContains accepts any text; otherwise it must occur as a substring, so "Check
  // them" matches "Check them and press Ok again".
  if (!e.TextContains.empty()) {
    EXPECT_NE(std::string(text).find(e.TextContains), std::string::npos)
        << "prompt \"" << text << "\" does not contain \"" << e.TextContains << "\"";
  }
  return e;
}

void ScriptedPrompter::ok(std::string_view text, std::string_view, PromptIcon) {
  take(PromptKind::Ok, text);
}
bool ScriptedPrompter::okCancel(std::string_view text, std::string_view, PromptIcon) {
  return take(PromptKind::OkCancel, text).Reply == Answer::Ok;
}
bool ScriptedPrompter::okCancelDefaultCancel(std::string_view text, std::string_view, PromptIcon) {
  return take(PromptKind::OkCancelDefaultCancel, text).Reply == Answer::Ok;
}
bool ScriptedPrompter::yesNo(std::string_view text, std::string_view, PromptIcon) {
  return take(PromptKind::YesNo, text).Reply == Answer::Yes;
}
bool ScriptedPrompter::yesNoDefaultNo(std::string_view text, std::string_view, PromptIcon) {
  return take(PromptKind::YesNoDefaultNo, text).Reply == Answer::Yes;
}
Answer ScriptedPrompter::yesNoCancel(std::string_view text, std::string_view, PromptIcon) {
  return take(PromptKind::YesNoCancel, text).Reply;
}
std::optional<std::string> ScriptedPrompter::inputText(std::string_view prompt, std::string_view,
                                                       std::string_view defaultAnswer) {
  // Stored before take() so that defaults() stays in step with the input prompts in shown().
  defaults_.emplace_back(defaultAnswer);
  ExpectedPrompt e = take(PromptKind::Input, prompt);
  if (e.TypedCancel) return std::nullopt;
  return e.Typed;
}

}  // namespace brindle::test
