#include "platform/uniform_item_sizes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollBar>
#include <QWidget>

#include "platform/qt_canvas_bridge.h"
#include "support/same_pixels.h"

namespace brindle {
namespace {

// Two lists side by side in one window, filled alike: a plain one, and one
// whose item sizes are measured once.
struct TwoLists {
  QWidget window;
  QListWidget* plain = new QListWidget(&window);
  QListWidget* measured = new QListWidget(&window);
  UniformItemSizes* sizes = new UniformItemSizes(measured);

  TwoLists() {
    auto* row = new QHBoxLayout(&window);
    for (QListWidget* list : {plain, measured}) {
      list->setFocusPolicy(Qt::NoFocus);
      list->setSelectionMode(QAbstractItemView::ExtendedSelection);
      row->addWidget(list);
    }
    window.resize(360, 160);
    window.show();
  }

  void fill(const QStringList& names) {
    for (QListWidget* list : {plain, measured}) {
      list->clear();
      list->addItems(names);
    }
    sizes->measure();
    for (QListWidget* list : {plain, measured}) list->setCurrentRow(names.size() / 2);
    QApplication::processEvents();
  }

  // Both lists scrolled alike, then drawn.
  ::testing::AssertionResult sameLook(int horizontal, int vertical) {
    for (QListWidget* list : {plain, measured}) {
      list->horizontalScrollBar()->setValue(horizontal);
      list->verticalScrollBar()->setValue(vertical);
    }
    QApplication::processEvents();
    if (plain->horizontalScrollBar()->maximum() != measured->horizontalScrollBar()->maximum())
      return ::testing::AssertionFailure() << "the horizontal ranges differ";
    return test::SamePixels(FromQImage(measured->grab().toImage()),
                            FromQImage(plain->grab().toImage()));
  }
};

QStringList Names(int count, const QString& longest) {
  QStringList names;
  for (int i = 0; i < count; ++i) names << QString("FILE%1.DSK").arg(i * 37);
  names.insert(count / 3, longest);
  return names;
}

// The look of the list, scrolled each way, with the selection and the
// current item, is the plain list's; a fill with a narrower widest name
// narrows the list as the plain list narrows.
TEST(UniformItemSizes, ListsLookAsWithEachItemMeasured) {
  TwoLists lists;
  lists.fill(Names(40, "A RATHER LONG NAME FOR A DISK IMAGE, WIDER THAN THE LIST.VDK"));
  EXPECT_TRUE(lists.sizes->uniform());
  EXPECT_TRUE(lists.sameLook(0, 0));
  EXPECT_TRUE(lists.sameLook(1000, 12));
  lists.fill(Names(30, "NOT SO LONG.DSK"));
  EXPECT_TRUE(lists.sizes->uniform());
  EXPECT_TRUE(lists.sameLook(0, 5));
  lists.measured->item(3)->setText("RENAMED WITH A NAME LONGER THAN ANY OTHER ITEM.DSK");
  lists.plain->item(3)->setText("RENAMED WITH A NAME LONGER THAN ANY OTHER ITEM.DSK");
  EXPECT_FALSE(lists.sizes->uniform());
  EXPECT_TRUE(lists.sameLook(1000, 0));
}

// Items of differing heights keep their own sizes.
TEST(UniformItemSizes, ItemsOfOtherHeightsKeepTheirOwnSizes) {
  TwoLists lists;
  lists.fill(Names(20, "TWO\nLINES.DSK"));
  EXPECT_FALSE(lists.sizes->uniform());
  EXPECT_TRUE(lists.sameLook(0, 0));
  lists.fill({});
  EXPECT_FALSE(lists.sizes->uniform());
}

}  // namespace
}  // namespace brindle
