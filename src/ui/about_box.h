// The About box: the program's name and version, what it is for and who
// made it, in the chosen language. It holds no behaviour of its own.
#pragma once

#include <QDialog>
#include <string>

#include "core/language_state.h"

namespace brindle {

// The page the Help menu's web entry opens.
inline constexpr const char* kProjectPage = "https://brindlemark.example.org/";

// The box's title and text (Windows-1252), in the chosen language.
std::string AboutTitle(const LanguageState& language);
std::string AboutText(const LanguageState& language);

class AboutBox : public QDialog {
  Q_OBJECT
 public:
  AboutBox(const LanguageState& language, QWidget* parent);

  // Shows a fresh box modally.
  static void Open(const LanguageState& language, QWidget* parent);
};

}  // namespace brindle
