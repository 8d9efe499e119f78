#include "platform/long_text_box.h"

#include <QEvent>
#include <QFontMetricsF>
#include <algorithm>
#include <array>
#include <cmath>

namespace brindle {

namespace {

// Characters kept beyond those the box can show, so that the last one shown
// is laid out beside the same neighbour as in the whole text.
constexpr int kSpareCharacters = 3;

}  // namespace

LongTextBox::LongTextBox(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }

QString LongTextBox::fillingPart() const {
  // The narrowest character of the text sets how many can show at most.
  std::array<bool, 256> present{};
  for (QChar c : whole_) {
    if (c.unicode() > 0xFF) return whole_;  // only Latin-1 text is measured
    present[c.unicode()] = true;
  }
  const QFontMetricsF metrics(font());
  qreal narrowest = 0;
  for (int c = 0; c < 256; ++c) {
    if (!present[static_cast<std::size_t>(c)]) continue;
    const qreal advance = metrics.horizontalAdvance(QChar(c));
    if (advance <= 0) return whole_;
    narrowest = narrowest == 0 ? advance : std::min(narrowest, advance);
  }
  if (narrowest == 0) return whole_;
  const auto fit = static_cast<qsizetype>(std::ceil(width() / narrowest)) + kSpareCharacters;
  if (fit >= whole_.size()) return whole_;
  const qsizetype space = whole_.indexOf(QLatin1Char(' '), fit);
  return space < 0 ? whole_ : whole_.left(space);
}

void LongTextBox::showText(const QString& text) {
  whole_ = text;
  // Where the user is in the box, or has chosen part of it, the whole text
  // shows at once.
  if (hasFocus() || hasSelectedText()) {
    if (QLineEdit::text() != whole_) setText(whole_);
    setCursorPosition(0);
  } else {
    holdFillingPart();
  }
}

bool LongTextBox::showsFromTheStart() const {
  return !hasFocus() && !hasSelectedText() && cursorPosition() == 0;
}

void LongTextBox::takeWholeText() {
  if (holdsWholeText()) return;
  const int cursor = cursorPosition();
  setText(whole_);
  setCursorPosition(cursor);
}

void LongTextBox::holdFillingPart() {
  const QString part = fillingPart();
  if (part != QLineEdit::text()) setText(part);
  setCursorPosition(0);
}

void LongTextBox::focusInEvent(QFocusEvent* e) {
  takeWholeText();
  QLineEdit::focusInEvent(e);
}

void LongTextBox::mousePressEvent(QMouseEvent* e) {
  takeWholeText();
  QLineEdit::mousePressEvent(e);
}

void LongTextBox::contextMenuEvent(QContextMenuEvent* e) {
  takeWholeText();
  QLineEdit::contextMenuEvent(e);
}

void LongTextBox::resizeEvent(QResizeEvent* e) {
  // A wider box may show more than the part it holds.
  if (showsFromTheStart()) holdFillingPart();
  QLineEdit::resizeEvent(e);
}

void LongTextBox::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange && showsFromTheStart()) holdFillingPart();
  QLineEdit::changeEvent(e);
}

}  // namespace brindle
