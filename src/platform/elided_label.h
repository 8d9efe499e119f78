// A one-line label whose text never sets the window's size: what does not fit
// is cut with an ellipsis, and the whole text shows in the tooltip while it
// is cut; or, for a line that scrolls with something else, simply clipped.
// text() always gives the whole text.
#pragma once

#include <QLabel>

namespace brindle {

class ElidedLabel : public QLabel {
  Q_OBJECT
 public:
  // mode: where the ellipsis goes; Qt::ElideNone clips at the right edge.
  explicit ElidedLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);

  // The text as drawn at the label's present width.
  QString shownText() const;
  bool isCut() const;

  // A few characters wide, whatever the text: the text asks for its whole
  // width (sizeHint) but never insists on it.
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  Qt::TextElideMode mode_;
};

}  // namespace brindle
