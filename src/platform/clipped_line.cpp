#include "platform/clipped_line.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextLine>
#include <cmath>

namespace brindle {

namespace {

// Wide enough for a few characters, so that the line never vanishes.
constexpr int kMinimumCharacters = 4;
// A plain label lays out one line in a line this wide.
constexpr qreal kUnboundedLine = 0x01000000;

// Text that a plain label lays out as one line, left to right, with no tab
// stops to place: anything else is left to the label itself.
bool OneLeftToRightLine(const QString& text) {
  if (text.isEmpty() || text.isRightToLeft()) return false;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\n' || u == u'\r' || u == u'\t' || u == 0x2028 || u == 0x2029 || u == 0x9C)
      return false;
  }
  return true;
}

}  // namespace

ClippedLine::ClippedLine(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  layout_.setCacheEnabled(true);  // the shaped glyphs kept for every drawing
}

const QTextLayout* ClippedLine::laidOut() const {
  if (!laid_ || laidText_ != text() || laidFont_ != font()) {
    laid_ = true;
    laidText_ = text();
    laidFont_ = font();
    taken_ = OneLeftToRightLine(laidText_);
    if (taken_) {
      layout_.setText(laidText_);
      layout_.setFont(laidFont_);
      QTextOption option;
      option.setAlignment(Qt::AlignLeft);
      option.setTextDirection(Qt::LeftToRight);
      // A line that is not wrapped counts its trailing spaces.
      option.setFlags(QTextOption::IncludeTrailingSpaces);
      layout_.setTextOption(option);
      layout_.beginLayout();
      QTextLine line = layout_.createLine();
      line.setLineWidth(kUnboundedLine);
      line.setPosition(QPointF(0, 0));
      layout_.endLayout();
    }
  }
  // Only the label's plain set-up: no margin, indent or frame to add.
  if (!taken_ || margin() != 0 || indent() >= 0 || frameWidth() != 0 ||
      textFormat() != Qt::PlainText || wordWrap())
    return nullptr;
  return &layout_;
}

QSize ClippedLine::sizeHint() const {
  const QTextLayout* laid = laidOut();
  if (!laid) return QLabel::sizeHint();
  const QTextLine line = laid->lineAt(0);
  // The bounds a plain label measures: the line's width by the height of
  // its ascent and descent, out to whole pixels.
  const QRect bounds =
      QRectF(0, 0, line.naturalTextWidth(), line.ascent() + line.descent()).toAlignedRect();
  const QMargins m = contentsMargins();
  return QSize(bounds.width() + m.left() + m.right(), bounds.height() + m.top() + m.bottom())
      .expandedTo(minimumSize());
}

QSize ClippedLine::minimumSizeHint() const {
  const QMargins m = contentsMargins();
  // A plain label of one line is at least as high as it asks to be.
  const int height = laidOut() ? sizeHint().height() : QLabel::minimumSizeHint().height();
  return {fontMetrics().averageCharWidth() * kMinimumCharacters + m.left() + m.right(), height};
}

void ClippedLine::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange || e->type() == QEvent::LayoutDirectionChange) laid_ = false;
  QLabel::changeEvent(e);
}

void ClippedLine::paintEvent(QPaintEvent* e) {
  const QTextLayout* laid = isEnabled() ? laidOut() : nullptr;
  const int align = static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment()));
  constexpr int kHorizontal = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify;
  if (!laid || (align & kHorizontal) != Qt::AlignLeft) {
    QLabel::paintEvent(e);
    return;
  }
  // Placed, clipped and in the pen as the style's drawing of a plain label
  // places, clips and colours it.
  QPainter p(this);
  const QRect r = contentsRect();
  p.setClipRect(r);
  QStyleOption option;
  option.initFrom(this);
  const QTextLine line = laid->lineAt(0);
  const qreal height = line.ascent() + line.descent();
  qreal top = 0;
  if (align & Qt::AlignBottom)
    top = r.height() - height;
  else if (align & Qt::AlignVCenter)
    top = (r.height() - height) / 2;
  p.setPen(QPen(option.palette.brush(foregroundRole()), p.pen().widthF()));
  line.draw(&p, QPointF(r.x(), r.y() + top));
}

}  // namespace brindle
