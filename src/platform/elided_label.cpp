/*
 * Paints a QLabel's plain text on one line, elided to the contents width by mode_, and offers the
 * full text as a tooltip only while it is cut. minimumSizeHint lets layouts shrink the label to a
 * few characters.
 */
#include "platform/elided_label.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace brindle {

namespace {
// Wide enough for a few characters, so that the label never vanishes.
constexpr int kMinimumCharacters = 4;
}  // namespace

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), mode_(mode) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
}

QSize ElidedLabel::minimumSizeHint() const {
  const QFontMetrics fm(font());
  const QMargins m = contentsMargins();
  return {fm.averageCharWidth() * kMinimumCharacters + m.left() + m.right(),
          QLabel::minimumSizeHint().height()};
}

bool ElidedLabel::isCut() const {
  // Measures the full text against the contents width, so this is true exactly when elision or
  // clipping alters what shows.
  return QFontMetrics(font()).horizontalAdvance(text()) > contentsRect().width();
}

QString ElidedLabel::shownText() const {
  if (mode_ == Qt::ElideNone) return text();
  return QFontMetrics(font()).elidedText(text(), mode_, contentsRect().width());
}

bool ElidedLabel::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip && mode_ != Qt::ElideNone) {
    // The whole text, only while it does not fit.
    setToolTip(isCut() ? text() : QString());
  }
  return QLabel::event(e);
}

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = contentsRect();
  // The clip keeps text in ElideNone mode from spilling past the contents rectangle.
  p.setClipRect(r);
  style()->drawItemText(&p, r, static_cast<int>(alignment()), palette(), isEnabled(), shownText(),
                        foregroundRole());
}

}  // namespace brindle
