// A one-line label of plain text that is clipped at its right edge, for a
// line that scrolls with something else (the totals under the grid). It
// looks and asks for room as a plain label does, but lays its text out once
// for each new text and font, where a plain label lays it out three times
// to learn its size and once more at every repaint. A text the one-line
// layout does not cover (line breaks, tabs, right-to-left text) and a
// disabled label are drawn as a plain label draws them.
#pragma once

#include <QFont>
#include <QLabel>
#include <QSize>
#include <QString>
#include <QTextLayout>

namespace brindle {

class ClippedLine : public QLabel {
  Q_OBJECT
 public:
  explicit ClippedLine(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  // A few characters wide, whatever the text: the text asks for its whole
  // width (sizeHint) but never insists on it.
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  // The text laid out as one line, as a plain label lays it out (nullptr
  // for a text it does not take, or a label set up otherwise than plainly).
  const QTextLayout* laidOut() const;

  mutable QTextLayout layout_;
  mutable QString laidText_;
  mutable QFont laidFont_;
  mutable bool laid_ = false;   // layout_ holds laidText_ in laidFont_
  mutable bool taken_ = false;  // and that text is one the layout covers
};

}  // namespace brindle
