#include "platform/uniform_item_sizes.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QListView>
#include <algorithm>

namespace brindle {

UniformItemSizes::UniformItemSizes(QListView* list) : QStyledItemDelegate(list), list_(list) {
  list_->setItemDelegate(this);
  list_->installEventFilter(this);
  QAbstractItemModel* model = list_->model();
  for (auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(model, changed, this, [this] { forget(); });
  connect(model, &QAbstractItemModel::rowsMoved, this, [this] { forget(); });
  connect(model, &QAbstractItemModel::modelReset, this, [this] { forget(); });
  connect(model, &QAbstractItemModel::layoutChanged, this, [this] { forget(); });
  connect(model, &QAbstractItemModel::dataChanged, this, [this] { forget(); });
}

void UniformItemSizes::forget() {
  if (!uniform_.isValid()) return;
  uniform_ = QSize();
  // A list being destroyed (no longer a list) drops its items last: there
  // is nothing to tell it then.
  if (qobject_cast<QListView*>(static_cast<QObject*>(list_))) list_->setUniformItemSizes(false);
}

void UniformItemSizes::measure() {
  forget();
  if (list_->model()->rowCount(list_->rootIndex()) == 0) return;
  // The list asks every item's size through sizeHint, with its own options.
  measuring_ = true;
  widest_ = 0;
  height_ = -1;
  sameHeight_ = true;
  list_->sizeHintForColumn(list_->modelColumn());
  measuring_ = false;
  if (!sameHeight_ || height_ < 0) return;
  uniform_ = QSize(widest_, height_);
  list_->setUniformItemSizes(true);
}

QSize UniformItemSizes::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  if (uniform_.isValid()) return uniform_;
  const QSize size = QStyledItemDelegate::sizeHint(option, index);
  if (measuring_) {
    widest_ = std::max(widest_, size.width());
    if (height_ < 0)
      height_ = size.height();
    else if (size.height() != height_)
      sameHeight_ = false;
  }
  return size;
}

bool UniformItemSizes::eventFilter(QObject* watched, QEvent* event) {
  // The delegate's own filter is for item editors; the list's events only
  // tell of a change in what the items' sizes are measured in.
  if (watched != list_) return QStyledItemDelegate::eventFilter(watched, event);
  if (uniform_.isValid()) {
    switch (event->type()) {
      case QEvent::FontChange:
      case QEvent::StyleChange:
      case QEvent::LayoutDirectionChange:
        measure();
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace brindle
