// The Prompter of the running program: modal Qt message and input boxes,
// owned by a parent window and titled with the program's name. A text too
// long for the screen (a long damage report) shows its first line above a
// scrollable area holding the rest, so that the box and its buttons stay on
// the screen.
#pragma once

#include <QString>
#include <QWidget>

#include "core/prompter.h"

namespace brindle {

// Windows-1252 bytes to a QString and back: the one place where the engine's
// byte texts meet Qt's Unicode.
QString ToQString(std::string_view cp1252);
std::string FromQString(const QString& s);
// Button and menu texts treat "&" as a shortcut marker; captions from the
// settings file mean a plain "&".
QString PlainAmpersands(const QString& s);

class QtPrompter : public Prompter {
 public:
  QtPrompter(QWidget* parent, std::string appTitle) : parent_(parent), appTitle_(std::move(appTitle)) {}
  void setParent(QWidget* parent) { parent_ = parent; }

  void ok(std::string_view text, std::string_view title, PromptIcon icon) override;
  bool okCancel(std::string_view text, std::string_view title, PromptIcon icon) override;
  bool okCancelDefaultCancel(std::string_view text, std::string_view title,
                             PromptIcon icon) override;
  bool yesNo(std::string_view text, std::string_view title, PromptIcon icon) override;
  bool yesNoDefaultNo(std::string_view text, std::string_view title, PromptIcon icon) override;
  Answer yesNoCancel(std::string_view text, std::string_view title, PromptIcon icon) override;
  std::optional<std::string> inputText(std::string_view prompt, std::string_view title,
                                       std::string_view defaultAnswer) override;

 private:
  QString titleOf(std::string_view title) const;
  QWidget* parent_;
  std::string appTitle_;
};

}  // namespace brindle
