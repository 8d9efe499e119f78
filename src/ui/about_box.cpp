/*
 * Builds the About dialog's title and body text in the session's language and shows them in a
 * modal Qt dialog. AboutTitle and AboutText return Windows-1252 strings picked through Tr, so they
 * can be used without a window. The dialog converts the text to QString, turns CRLF into LF and
 * shows it above a single OK button that accepts the dialog.
 */
#include "ui/about_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "core/ui_text.h"
#include "core/version.h"
#include "platform/qt_prompter.h"

namespace brindle {

std::string AboutTitle(const LanguageState& language) {
  return std::string(Tr(language, "About Brindlemark", "Acerca de Brindlemark"));
}

std::string AboutText(const LanguageState& language) {
  // The version line comes first, then paragraphs separated by blank lines, all with CRLF line
  // ends.
  std::string text = std::string("Brindlemark ") + kVersionText + "\r\n\r\n";
  text += Tr(language,
             "Virtual disks and cassettes of the Tandy Color Computer (CoCo) and the Dragon: "
             "DECB, DragonDOS, OS-9/NitrOS-9 and FLEX in DSK, VDK, DMK, OS9 and VHD images, "
             "CAS and WAV tapes.",
             "Discos virtuales y cassettes de la Tandy Color Computer (CoCo) y el Dragon: "
             "DECB, DragonDOS, OS-9/NitrOS-9 y FLEX en im\xE1genes DSK, VDK, DMK, OS9 y VHD, "
             "cintas CAS y WAV.");
  text += "\r\n\r\n";
  text += Tr(language, "Made by the Brindlemark developers.",
             "Hecho por los desarrolladores de Brindlemark.");
  text += "\r\n";
  // The project page closes the text, on the line after the credit.
  text += kProjectPage;
  return text;
}

AboutBox::AboutBox(const LanguageState& language, QWidget* parent) : QDialog(parent) {
  setObjectName("Acerca");
  setWindowTitle(ToQString(AboutTitle(language)));
  auto* layout = new QVBoxLayout(this);
  // The CRLF line ends of AboutText become LF, so the label breaks lines only once.
  auto* text = new QLabel(ToQString(AboutText(language)).replace("\r\n", "\n"), this);
  text->setObjectName("Credits");
  text->setWordWrap(true);
  // The text can be selected and copied, but not edited.
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  setMinimumWidth(420);
}

// The dialog is built on the stack and run with exec, so the call blocks until it closes and the
// box is destroyed on return.
void AboutBox::Open(const LanguageState& language, QWidget* parent) {
  AboutBox box(language, parent);
  box.exec();
}

}  // namespace brindle
