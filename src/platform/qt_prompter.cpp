#include "platform/qt_prompter.h"

#include <QInputDialog>
#include <QMessageBox>

#include "core/text.h"

namespace brindle {

QString PlainAmpersands(const QString& s) {
  QString out = s;
  return out.replace('&', "&&");
}

QString ToQString(std::string_view cp1252) {
  return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

std::string FromQString(const QString& s) { return Utf8ToCp1252(s.toStdString()); }

namespace {
QMessageBox::Icon QtIcon(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::Exclamation: return QMessageBox::Warning;
    case PromptIcon::Critical: return QMessageBox::Critical;
    case PromptIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButton Ask(QWidget* parent, const QString& title, std::string_view text,
                                PromptIcon icon, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
  QMessageBox box(QtIcon(icon), title, ToQString(text), buttons, parent);
  if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}
}  // namespace

QString QtPrompter::titleOf(std::string_view title) const {
  return ToQString(title.empty() ? std::string_view(appTitle_) : title);
}

void QtPrompter::ok(std::string_view text, std::string_view title, PromptIcon icon) {
  Ask(parent_, titleOf(title), text, icon, QMessageBox::Ok);
}

bool QtPrompter::okCancel(std::string_view text, std::string_view title, PromptIcon icon) {
  return Ask(parent_, titleOf(title), text, icon, QMessageBox::Ok | QMessageBox::Cancel) ==
         QMessageBox::Ok;
}

bool QtPrompter::okCancelDefaultCancel(std::string_view text, std::string_view title,
                                       PromptIcon icon) {
  return Ask(parent_, titleOf(title), text, icon, QMessageBox::Ok | QMessageBox::Cancel,
             QMessageBox::Cancel) == QMessageBox::Ok;
}

bool QtPrompter::yesNo(std::string_view text, std::string_view title, PromptIcon icon) {
  return Ask(parent_, titleOf(title), text, icon, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

bool QtPrompter::yesNoDefaultNo(std::string_view text, std::string_view title, PromptIcon icon) {
  return Ask(parent_, titleOf(title), text, icon, QMessageBox::Yes | QMessageBox::No,
             QMessageBox::No) == QMessageBox::Yes;
}

Answer QtPrompter::yesNoCancel(std::string_view text, std::string_view title, PromptIcon icon) {
  auto r = Ask(parent_, titleOf(title), text, icon,
               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (r == QMessageBox::Yes) return Answer::Yes;
  if (r == QMessageBox::No) return Answer::No;
  return Answer::Cancel;
}

std::optional<std::string> QtPrompter::inputText(std::string_view prompt, std::string_view title,
                                                 std::string_view defaultAnswer) {
  bool accepted = false;
  QString typed = QInputDialog::getText(parent_, titleOf(title), ToQString(prompt),
                                        QLineEdit::Normal, ToQString(defaultAnswer), &accepted);
  if (!accepted) return std::nullopt;
  return FromQString(typed);
}

}  // namespace brindle
