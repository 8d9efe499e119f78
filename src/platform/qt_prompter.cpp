/*
 * Puts the engine's prompts on screen as modal Qt boxes over the parent window, converting
 * Windows-1252 texts to and from Qt strings along the way. Each QtPrompter method passes its set
 * of buttons to Ask. Ask measures the wrapped text against the screen and uses a plain QMessageBox
 * when it fits, or AskWithDetail's scrollable dialog when it does not. The method then turns the
 * button that Ask returns into its bool or Answer. An empty title stands for the program's own
 * title.
 */
#include "platform/qt_prompter.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <optional>

#include "core/text.h"

namespace brindle {

// Doubling each ampersand makes it show as a literal character: "Save & Quit" becomes "Save &&
// Quit".
QString PlainAmpersands(const QString& s) {
  QString out = s;
  return out.replace('&', "&&");
}

QString ToQString(std::string_view cp1252) {
  return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

std::string FromQString(const QString& s) { return Utf8ToCp1252(s.toStdString()); }

namespace {
// PromptIcon::None, and any value outside the listed cases, gives no icon.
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

// The style's picture of a message box's icon.
std::optional<QStyle::StandardPixmap> StylePicture(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Information: return QStyle::SP_MessageBoxInformation;
    case PromptIcon::Question: return QStyle::SP_MessageBoxQuestion;
    case PromptIcon::Exclamation: return QStyle::SP_MessageBoxWarning;
    case PromptIcon::Critical: return QStyle::SP_MessageBoxCritical;
    case PromptIcon::None: break;
  }
  return std::nullopt;
}

// The screen a box over parent appears on: the part windows may take.
QRect AvailableScreen(QWidget* parent) {
  QScreen* screen = parent ? parent->screen() : nullptr;
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  // With no screen at all, an 800 by 600 area is assumed, so the measuring below still has numbers
  // to work with.
  return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

// Room a message box takes besides its text: the title bar, the margins
// and the row of buttons.
constexpr int kBoxChrome = 200;

// Whether text, wrapped as a message box wraps it, leaves the box's buttons
// on the screen.
bool FitsInABox(const QString& text, const QRect& screen) {
  const QFontMetrics metrics(QApplication::font("QMessageBox"));
  // The wrap width is half the screen width, held between 200 and 700 pixels: a 1920-wide screen
  // wraps at 700 and a 300-wide one at 200.
  const int wrap = std::max(200, std::min(screen.width() / 2, 700));
  // A height of 1 << 24 gives so much room that only the width limits the wrapping.
  const QRect needed = metrics.boundingRect(QRect(0, 0, wrap, 1 << 24),
                                            Qt::TextWordWrap | Qt::TextExpandTabs, text);
  return needed.height() + kBoxChrome <= screen.height();
}

// A message too long for the screen: its first line stands above a
// scrollable area that holds the rest and, for a question, the question
// (its last line) stands again under it, beside the buttons. The box is
// never larger than the screen. Esc answers as a message box would: Cancel,
// else No, else OK.
QMessageBox::StandardButton AskWithDetail(QWidget* parent, const QString& title,
                                          const QString& text, PromptIcon icon,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton,
                                          const QRect& screen) {
  // Line endings are normalized first, so CRLF texts split into the same lines as LF texts.
  QStringList lines = QString(text).replace("\r\n", "\n").split('\n');
  // A one-line text gets no heading, and its only line goes to the detail area.
  const QString heading = lines.size() > 1 ? lines.takeFirst() : QString();
  QString question;
  // A question is taken only when the box offers more than an OK button, at least two lines remain
  // after the heading, and the last line is not blank; that line also stays in the detail area.
  if (buttons != QMessageBox::Ok && lines.size() > 1 && !lines.last().trimmed().isEmpty())
    question = lines.last();

  QDialog box(parent);
  box.setObjectName("LongMessage");
  box.setWindowTitle(title);
  auto* layout = new QGridLayout(&box);
  if (const std::optional<QStyle::StandardPixmap> picture = StylePicture(icon)) {
    auto* iconLabel = new QLabel(&box);
    const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    iconLabel->setPixmap(box.style()->standardIcon(*picture, nullptr, &box).pixmap(size, size));
    layout->addWidget(iconLabel, 0, 0, Qt::AlignTop);
  }
  if (!heading.isEmpty()) {
    auto* headingLabel = new QLabel(heading, &box);
    headingLabel->setObjectName("Heading");
    headingLabel->setWordWrap(true);
    layout->addWidget(headingLabel, 0, 1);
  }
  auto* detail = new QPlainTextEdit(lines.join('\n'), &box);
  detail->setObjectName("Detail");
  detail->setReadOnly(true);
  detail->setFocusPolicy(Qt::ClickFocus);
  detail->setLineWrapMode(QPlainTextEdit::NoWrap);
  detail->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(detail, 1, 1);
  if (!question.isEmpty()) {
    auto* questionLabel = new QLabel(question, &box);
    questionLabel->setObjectName("Question");
    questionLabel->setWordWrap(true);
    layout->addWidget(questionLabel, 2, 1);
  }
  // This relies on QMessageBox and QDialogButtonBox giving each standard button the same value, so
  // the flags carry straight across.
  auto* row = new QDialogButtonBox(
      static_cast<QDialogButtonBox::StandardButtons>(static_cast<int>(buttons)), &box);
  layout->addWidget(row, 3, 0, 1, 2);

  // This answer stands when the box closes without a click, as with Esc or the close button:
  // Cancel if offered, else No, else OK.
  QMessageBox::StandardButton answer = QMessageBox::Ok;
  if (buttons & QMessageBox::Cancel) {
    answer = QMessageBox::Cancel;
  } else if (buttons & QMessageBox::No) {
    answer = QMessageBox::No;
  }
  QObject::connect(row, &QDialogButtonBox::clicked, &box, [&](QAbstractButton* b) {
    // A click maps the button back to its standard value and closes the box with that answer.
    answer = static_cast<QMessageBox::StandardButton>(row->standardButton(b));
    box.accept();
  });
  QMessageBox::StandardButton preferred = defaultButton;
  // With no default requested, Enter goes to Yes when it is offered, else to OK; if the chosen
  // button is not in the row, no default is set.
  if (preferred == QMessageBox::NoButton)
    preferred = (buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
  if (QPushButton* b =
          row->button(static_cast<QDialogButtonBox::StandardButton>(static_cast<int>(preferred)))) {
    b->setDefault(true);
    b->setFocus();
  }

  // As wide as the longest line needs, as tall as the text needs, within
  // four fifths of the screen.
  const QFontMetrics metrics(detail->font());
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  const int chrome = 120;
  // A 1000-pixel line gives a width of 1120; on a 1920-wide screen any width above 1536 is cut to
  // 1536, and short lines still get 400.
  const int width = std::clamp(widest + chrome, 400, screen.width() * 4 / 5);
  // The two extra lines make room for the heading and the question: 50 lines at 16 pixels of
  // spacing give 52 × 16 + 200 = 1032, which is cut to 864 on a 1080-high screen.
  const int height = std::clamp(
      static_cast<int>(lines.size() + 2) * metrics.lineSpacing() + kBoxChrome, 240,
      screen.height() * 4 / 5);
  box.resize(width, height);
  box.exec();
  return answer;
}

QMessageBox::StandardButton Ask(QWidget* parent, const QString& title, std::string_view text,
                                PromptIcon icon, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
  const QString shown = ToQString(text);
  const QRect screen = AvailableScreen(parent);
  // Text that would push the buttons off the screen goes to the scrollable dialog instead.
  if (!FitsInABox(shown, screen))
    return AskWithDetail(parent, title, shown, icon, buttons, defaultButton, screen);
  QMessageBox box(QtIcon(icon), title, shown, buttons, parent);
  // Without a requested default, QMessageBox picks its own default button.
  if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
  // exec returns the value of the standard button that was pressed.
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
  // Only OK counts as agreement; Cancel and Esc both give false.
  return Ask(parent_, titleOf(title), text, icon, QMessageBox::Ok | QMessageBox::Cancel) ==
         QMessageBox::Ok;
}

bool QtPrompter::okCancelDefaultCancel(std::string_view text, std::string_view title,
                                       PromptIcon icon) {
  // This is the same box with Cancel as Enter's default, so pressing Enter answers false.
  return Ask(parent_, titleOf(title), text, icon, QMessageBox::Ok | QMessageBox::Cancel,
             QMessageBox::Cancel) == QMessageBox::Ok;
}

bool QtPrompter::yesNo(std::string_view text, std::string_view title, PromptIcon icon) {
  return Ask(parent_, titleOf(title), text, icon, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

bool QtPrompter::yesNoDefaultNo(std::string_view text, std::string_view title, PromptIcon icon) {
  // No is the default here, so pressing Enter answers false.
  return Ask(parent_, titleOf(title), text, icon, QMessageBox::Yes | QMessageBox::No,
             QMessageBox::No) == QMessageBox::Yes;
}

Answer QtPrompter::yesNoCancel(std::string_view text, std::string_view title, PromptIcon icon) {
  auto r = Ask(parent_, titleOf(title), text, icon,
               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (r == QMessageBox::Yes) return Answer::Yes;
  if (r == QMessageBox::No) return Answer::No;
  // Cancel, Esc and any other result all map to Answer::Cancel.
  return Answer::Cancel;
}

std::optional<std::string> QtPrompter::inputText(std::string_view prompt, std::string_view title,
                                                 std::string_view defaultAnswer) {
  bool accepted = false;
  QString typed = QInputDialog::getText(parent_, titleOf(title), ToQString(prompt),
                                        QLineEdit::Normal, ToQString(defaultAnswer), &accepted);
  // Cancelling the input box gives no value, while an accepted empty answer gives an empty string.
  if (!accepted) return std::nullopt;
  // The typed Unicode text is converted back to Windows-1252 bytes.
  return FromQString(typed);
}

}  // namespace brindle
