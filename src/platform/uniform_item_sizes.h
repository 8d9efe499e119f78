// The item sizes of a list whose items all take the same height (one line
// of text each, in the list's font): they are measured once when the list
// is filled, and the list then takes uniform item sizes, as wide as its
// widest item. A one-column list draws every item across its whole width
// anyway, so this shows the same; but the list no longer lays each item's
// text out again at every repaint to learn its size. Where the items
// differ in height (a name of two lines, a character from a taller font)
// each item keeps its own size.
#pragma once

#include <QSize>
#include <QStyledItemDelegate>

class QListView;

namespace brindle {

class UniformItemSizes : public QStyledItemDelegate {
  Q_OBJECT
 public:
  // Becomes the list's delegate.
  explicit UniformItemSizes(QListView* list);

  // Measures the list's items; call it after filling the list. Any later
  // change of the items gives each item its own size until the next call.
  void measure();
  // Whether the list now takes uniform item sizes.
  bool uniform() const { return uniform_.isValid(); }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void forget();

  QListView* list_;
  QSize uniform_;  // valid while the list takes uniform item sizes
  // While measuring: the widest item, the height of the first, and whether
  // every other item is as high.
  bool measuring_ = false;
  mutable int widest_ = 0;
  mutable int height_ = -1;
  mutable bool sameHeight_ = true;
};

}  // namespace brindle
