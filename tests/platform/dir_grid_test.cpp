#include "platform/dir_grid.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "platform/qt_colour_picker.h"

namespace brindle {
namespace {

// A cell holding a value as the grid gives it back (cellValue).
GridCell V(const QVariant& v) {
  GridCell c;
  switch (v.typeId()) {
    case QMetaType::LongLong:
      c.Kind = CellKind::Number;
      c.Number = v.toLongLong();
      break;
    case QMetaType::Double:
      c.Kind = CellKind::Real;
      c.Real = v.toDouble();
      break;
    case QMetaType::QDateTime:
      c.Kind = CellKind::Date;
      c.Date = v.toDateTime().toSecsSinceEpoch();
      break;
    default:
      c.Text = v.toString().toStdString();
  }
  return c;
}

class DirGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (int n = 1; n <= 4; ++n) {
      GridColumnSpec spec;
      spec.Key = QString::number(n);
      spec.Header = QString("C%1").arg(n);
      spec.Width = 40 + n;
      if (n == 3) {
        spec.NumberFormat = kFormatThousands;
        spec.SortMode = GridSortMode::Numeric;
      }
      if (n == 4) spec.NumberFormat = kFormatPercent;
      grid.addColumn(spec);
    }
    grid.resize(400, 300);
  }

  int addRow(qint64 data, const QString& name, qint64 size) {
    int r = grid.addRow(data);
    grid.setCell(r, 1, V(name));
    grid.setCell(r, 3, V(QVariant::fromValue<qint64>(size)));
    grid.setCell(r, 4, V(12.5));
    return r;
  }

  DirGrid grid;
};

// A bulk fill replaces every row with its data, cells and visibility; rows
// hidden before do not stay hidden.
TEST_F(DirGridTest, SetRowsReplacesEveryRowAtOnce) {
  QAbstractItemModelTester tester(grid.model(),
                                  QAbstractItemModelTester::FailureReportingMode::Warning);
  addRow(0, "OLD", 1);
  addRow(1, "GONE", 2);
  grid.setRowVisible(1, false);
  std::vector<GridRow> rows(3);
  for (int r = 0; r < 3; ++r) {
    rows[static_cast<std::size_t>(r)].Record = 10 + r;
    rows[static_cast<std::size_t>(r)].Cells = {V(QString("N%1").arg(r)), V({}),
                                               V(QVariant::fromValue<qint64>(1000 * r))};
  }
  rows[2].Visible = false;
  QSignalSpy resets(grid.model(), &QAbstractItemModel::modelReset);
  QSignalSpy changes(grid.model(), &QAbstractItemModel::dataChanged);
  grid.setRows(rows);
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(changes.count(), 0);
  ASSERT_EQ(grid.rowCount(), 3);
  EXPECT_EQ(grid.rowData(2), 11);
  EXPECT_EQ(grid.cellText(2, 1), "N1");
  EXPECT_EQ(grid.cellText(3, 3), "2,000");
  EXPECT_EQ(grid.cellText(3, 4), "");  // a cell the row did not give
  EXPECT_TRUE(grid.rowVisible(1));
  EXPECT_FALSE(grid.isRowHidden(0));
  EXPECT_FALSE(grid.rowVisible(3));
  EXPECT_TRUE(grid.isRowHidden(2));
  EXPECT_EQ(grid.rowHeightPx(1), 17);
}

// Rows put in a new order keep their data, cells and visibility; the
// selection and the current row go with their rows, without a reset. An
// order that is not a permutation of the rows moves nothing.
TEST_F(DirGridTest, ArrangedRowsTakeTheirSelectionAlong) {
  QAbstractItemModelTester tester(grid.model(),
                                  QAbstractItemModelTester::FailureReportingMode::Warning);
  addRow(10, "A", 1);
  addRow(11, "B", 2);
  addRow(12, "C", 3);
  grid.setRowVisible(1, false);
  grid.setCurrentRow(2);  // B
  QSignalSpy resets(grid.model(), &QAbstractItemModel::modelReset);
  for (const std::vector<int>& wrong : {std::vector<int>{0, 1}, {0, 0, 1}, {0, 1, 3}})
    EXPECT_FALSE(grid.arrangeRows(wrong));
  EXPECT_EQ(grid.rowData(1), 10);
  ASSERT_TRUE(grid.arrangeRows({2, 0, 1}));  // C, A, B
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(grid.rowData(1), 12);
  EXPECT_EQ(grid.cellText(1, 1), "C");
  EXPECT_EQ(grid.cellText(1, 3), "3");
  EXPECT_FALSE(grid.rowVisible(2));
  EXPECT_TRUE(grid.isRowHidden(1));
  EXPECT_FALSE(grid.isRowHidden(0));
  EXPECT_EQ(grid.currentRow(), 3);
  EXPECT_EQ(grid.selectedCount(), 1);
  EXPECT_EQ(grid.selectedRow(1), 3);
}

// Arranged rows show as they did after a sort: the nominal height, a row
// of a height of its own keeping it, and a fill's height again after the
// next fill; a row added after an arrangement is as high as a fill's.
TEST_F(DirGridTest, ArrangedRowsTakeTheNominalHeightAndAFillItsOwn) {
  const auto rowsOf = [](int count) {
    std::vector<GridRow> rows(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r) {
      rows[static_cast<size_t>(r)].Record = r;
      rows[static_cast<size_t>(r)].Cells = {V(QString("R%1").arg(r))};
    }
    return rows;
  };
  grid.setRows(rowsOf(4));
  const int filled = grid.rowHeight(0);
  grid.setRowHeightPx(4, 30);
  ASSERT_TRUE(grid.arrangeRows({3, 0, 1, 2}));
  EXPECT_EQ(grid.rowHeight(0), 30);
  for (int r = 1; r < 4; ++r) EXPECT_EQ(grid.rowHeight(r), 17) << r;
  ASSERT_TRUE(grid.arrangeRows({1, 2, 3, 0}));
  EXPECT_EQ(grid.rowHeight(3), 30);
  EXPECT_EQ(grid.rowHeight(0), 17);
  grid.addRow(9);
  EXPECT_EQ(grid.rowHeight(4), filled);
  grid.setRows(rowsOf(3));
  for (int r = 0; r < 3; ++r) EXPECT_EQ(grid.rowHeight(r), filled) << r;
}

TEST_F(DirGridTest, ModelPassesTheItemModelChecks) {
  QAbstractItemModelTester tester(grid.model(),
                                  QAbstractItemModelTester::FailureReportingMode::Warning);
  addRow(0, "A", 1);
  addRow(1, "B", 2);
  grid.sortKeys() = {{1, 2, GridSortMode::TextNoCase}};
  grid.sortRows();
  grid.clearRows();
  EXPECT_EQ(grid.rowCount(), 0);
  EXPECT_EQ(grid.columnCount(), 4);  // clearing keeps the columns
}

TEST_F(DirGridTest, NumberFormatsShowGroupingEmptyZeroAndPercent) {
  int r = addRow(0, "A", 1234567);
  EXPECT_EQ(grid.cellText(r, 3), "1,234,567");
  EXPECT_EQ(grid.cellText(r, 4), "12.50%");
  grid.setCell(r, 3, V(QVariant::fromValue<qint64>(0)));
  EXPECT_EQ(grid.cellText(r, 3), "");
  grid.setCell(r, 3, V(QVariant::fromValue<qint64>(-2500)));
  EXPECT_EQ(grid.cellText(r, 3), "-2,500");
  EXPECT_EQ(grid.cellValue(r, 3).toLongLong(), -2500);
}

TEST_F(DirGridTest, CellColoursFontsAndIndentsReadBack) {
  int r = addRow(0, "A", 1);
  EXPECT_EQ(grid.cellBackColor(r, 1), -1);
  GridCell cell = V(QString("B"));
  cell.Back = PackRgb(255, 128, 128);
  cell.Fore = PackRgb(100, 100, 100);
  cell.Bold = true;
  cell.Indent = 26;
  cell.Align = GridAlign::Right;
  grid.setCell(r, 1, cell);
  EXPECT_EQ(grid.cellBackColor(r, 1), 255 + 128 * 256 + 128 * 65536);
  EXPECT_EQ(grid.cellForeColor(r, 1), 100 + 100 * 256 + 100 * 65536);
  EXPECT_TRUE(grid.cellBold(r, 1));
  EXPECT_EQ(grid.cellIndent(r, 1), 26);
  EXPECT_EQ(grid.cellAlign(r, 1), GridAlign::Right);
  EXPECT_EQ(grid.cellText(r, 1), "B");
}

TEST_F(DirGridTest, ColumnsKeepTheirNumbersWhenMovedAndCodeMovesAreSilent) {
  QSignalSpy moved(&grid, &DirGrid::columnMoved);
  grid.setColumnPosition(4, 1);
  EXPECT_EQ(moved.count(), 0);
  EXPECT_EQ(grid.columnPosition(4), 1);
  EXPECT_EQ(grid.columnPosition(1), 2);
  EXPECT_EQ(grid.headerText(4), "C4");

  // A user's drag of a header section.
  grid.horizontalHeader()->moveSection(0, 3);
  EXPECT_EQ(moved.count(), 1);
  EXPECT_EQ(grid.columnPosition(4), 4);
  EXPECT_EQ(grid.headerText(4), "C4");
}

TEST_F(DirGridTest, WidthsSetByCodeAreSilentAndHiddenColumnsKeepTheirWidth) {
  int reported = 0;
  QObject::connect(&grid, &DirGrid::columnWidthChanged, [&](int, int, bool&) { ++reported; });
  grid.setColumnWidthPx(2, 90);
  grid.setColumnVisible(2, false);
  grid.setColumnWidthPx(2, 70);
  EXPECT_EQ(reported, 0);
  EXPECT_FALSE(grid.columnVisible(2));
  EXPECT_EQ(grid.columnWidthPx(2), 70);
  grid.setColumnVisible(2, true);
  EXPECT_EQ(grid.horizontalHeader()->sectionSize(1), 70);
  EXPECT_EQ(reported, 0);
}

TEST_F(DirGridTest, UserResizeReportsAndCanBeRefused) {
  int column = 0, width = 0;
  bool refuse = false;
  QObject::connect(&grid, &DirGrid::columnWidthChanged, [&](int c, int w, bool& cancel) {
    column = c;
    width = w;
    cancel = refuse;
  });
  grid.horizontalHeader()->resizeSection(0, 120);  // as a drag of the divider
  EXPECT_EQ(column, 1);
  EXPECT_EQ(width, 120);
  EXPECT_EQ(grid.columnWidthPx(1), 120);
  refuse = true;
  grid.horizontalHeader()->resizeSection(0, 10);
  EXPECT_EQ(grid.columnWidthPx(1), 120);
  EXPECT_EQ(grid.horizontalHeader()->sectionSize(0), 120);
}

TEST_F(DirGridTest, SortingMovesRowsWithTheirDataAndVisibility) {
  addRow(0, "beta", 1000);
  addRow(1, "Alpha", 999);
  addRow(2, "alpha", 5);
  grid.setRowVisible(1, false);  // record 0 hidden

  grid.sortKeys() = {{3, 1, GridSortMode::Numeric}};
  grid.sortRows();
  EXPECT_EQ(grid.rowData(1), 2);
  EXPECT_EQ(grid.rowData(2), 1);  // 999 before 1,000
  EXPECT_EQ(grid.rowData(3), 0);
  EXPECT_FALSE(grid.rowVisible(3));
  EXPECT_TRUE(grid.isRowHidden(2));

  // Text ignoring case; ties keep their order.
  grid.sortKeys() = {{1, 1, GridSortMode::TextNoCase}};
  grid.sortRows();
  EXPECT_EQ(grid.rowData(1), 2);
  EXPECT_EQ(grid.rowData(2), 1);
  EXPECT_EQ(grid.rowData(3), 0);
  EXPECT_EQ(grid.findSortKey(1), 0);
  EXPECT_EQ(grid.findSortKey(3), -1);

  grid.sortKeys().front().Order = 2;
  grid.sortRows();
  EXPECT_EQ(grid.rowData(1), 0);
}

TEST_F(DirGridTest, EditRequestCanRefuseAndCommitCanKeepTheEditorOpen) {
  grid.show();
  int r = addRow(7, "NAME", 1);
  bool refuseRequest = true;
  QObject::connect(&grid, &DirGrid::editRequest,
                   [&](int, int, int, bool& cancel) { cancel = refuseRequest; });
  QString committed;
  QObject::connect(&grid, &DirGrid::commitEdit,
                   [&](int row, int column, QString& value, bool& cancel) {
                     EXPECT_EQ(row, r);
                     EXPECT_EQ(column, 1);
                     cancel = value.isEmpty();
                     committed = value;
                   });
  QSignalSpy ended(&grid, &DirGrid::editEnded);

  EXPECT_FALSE(grid.beginEdit(r, 1));
  EXPECT_FALSE(grid.editing());

  refuseRequest = false;
  ASSERT_TRUE(grid.beginEdit(r, 1));
  EXPECT_EQ(grid.editColumn(), 1);
  EXPECT_EQ(grid.editText(), "NAME");
  grid.setEditText("");
  grid.endEdit();
  EXPECT_TRUE(grid.editing());  // refused: the editor stays open

  grid.setEditText("OTHER");
  grid.endEdit();
  QApplication::processEvents();
  EXPECT_FALSE(grid.editing());
  EXPECT_EQ(committed, "OTHER");
  EXPECT_EQ(grid.cellText(r, 1), "OTHER");
  EXPECT_EQ(ended.count(), 1);

  ASSERT_TRUE(grid.beginEdit(r, 1));
  grid.setEditText("DROPPED");
  grid.cancelEdit();
  QApplication::processEvents();
  EXPECT_EQ(grid.cellText(r, 1), "OTHER");
  EXPECT_EQ(ended.count(), 2);
}

// A grid destroyed while its editor holds the focus (the window closing in
// the middle of an edit) drops the edit: the editor losing the focus as it
// goes asks nothing of the grid that is being torn down, and commits nothing.
TEST(DirGridLife, AGridDestroyedWhileEditingDropsTheEdit) {
  QWidget window;
  window.resize(400, 300);
  auto* grid = new DirGrid(&window);
  GridColumnSpec spec;
  spec.Key = "1";
  spec.Header = "C1";
  spec.Width = 80;
  grid->addColumn(spec);
  grid->resize(400, 300);
  const int r = grid->addRow(7);
  grid->setCell(r, 1, V("NAME"));
  int commits = 0;
  QObject::connect(grid, &DirGrid::commitEdit, [&](int, int, QString&, bool&) { ++commits; });
  window.show();
  window.activateWindow();
  ASSERT_TRUE(grid->beginEdit(r, 1));
  grid->setEditText("TYPED");
  QApplication::processEvents();
  delete grid;
  QApplication::processEvents();
  EXPECT_EQ(commits, 0);
}

TEST_F(DirGridTest, SelectionReportsRowsInOrder) {
  for (int i = 0; i < 4; ++i) addRow(i, QString("F%1").arg(i), i);
  grid.selectRow(3);
  grid.selectionModel()->select(grid.model()->index(0, 0),
                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_EQ(grid.selectedCount(), 2);
  EXPECT_EQ(grid.selectedRow(1), 1);
  EXPECT_EQ(grid.selectedRow(2), 4);
  EXPECT_EQ(grid.selectedRow(3), 0);
  EXPECT_EQ(grid.currentRow(), 4);
}

TEST_F(DirGridTest, HeaderPicturesAndBackground) {
  QPixmap px(8, 8);
  px.fill(Qt::red);
  grid.setHeaderPictures({QIcon(px)});
  grid.setHeaderPicture(2, 0);
  EXPECT_EQ(grid.headerPicture(2), 0);
  EXPECT_FALSE(grid.model()->headerData(1, Qt::Horizontal, Qt::DecorationRole).isNull());
  grid.setHeaderPicture(2, -1);
  EXPECT_TRUE(grid.model()->headerData(1, Qt::Horizontal, Qt::DecorationRole).isNull());
  grid.setBackgroundColor(QColor(255, 255, 0));
  EXPECT_EQ(grid.backgroundColor(), QColor(255, 255, 0));
  EXPECT_EQ(grid.scrollPosition(), 0);
}

// A press on a selected row waits to become a drag: moving over other rows
// with the button held leaves the selection the drag carries as it was; a
// release without a drag selects that row alone. A press on an unselected
// row still sweeps a selection.
TEST_F(DirGridTest, APressOnTheSelectionKeepsItForTheDrag) {
  for (int r = 0; r < 4; ++r) addRow(r, QString("F%1").arg(r), r);
  grid.show();
  QWidget* vp = grid.viewport();
  auto centreOf = [&](int row) { return grid.visualRect(grid.model()->index(row - 1, 0)).center(); };
  auto selected = [&] {
    std::vector<int> rows;
    for (int n = 1; n <= grid.selectedCount(); ++n) rows.push_back(grid.selectedRow(n));
    return rows;
  };
  auto move = [&](int row) {
    QMouseEvent e(QEvent::MouseMove, centreOf(row), vp->mapToGlobal(centreOf(row)), Qt::NoButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  };
  QSignalSpy moves(&grid, &DirGrid::mouseMove);

  QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, centreOf(1));
  QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, centreOf(2));
  ASSERT_EQ(selected(), (std::vector<int>{1, 2}));

  QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, centreOf(1));
  move(3);
  move(4);
  EXPECT_EQ(selected(), (std::vector<int>{1, 2})) << "moving must not change what a drag carries";
  EXPECT_EQ(moves.count(), 2) << "the moves still reach whoever starts the drag";
  QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, centreOf(4));
  EXPECT_EQ(selected(), (std::vector<int>{4})) << "no drag: a plain click on the release row";

  // From an unselected row the button sweeps a range, as before.
  QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, centreOf(2));
  move(3);
  QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, centreOf(3));
  EXPECT_EQ(selected(), (std::vector<int>{2, 3}));
}

// The pointer of a row drag says whether the place under it takes the rows.
TEST_F(DirGridTest, ARowDragShowsWhetherADropIsTaken) {
  QPixmap drop(8, 8), noDrop(8, 8);
  drop.fill(Qt::green);
  noDrop.fill(Qt::red);
  grid.setDragCursors(drop, noDrop);
  QDrag* drag = grid.makeRowDrag();
  EXPECT_EQ(drag->dragCursor(Qt::CopyAction).cacheKey(), drop.cacheKey());
  EXPECT_EQ(drag->dragCursor(Qt::IgnoreAction).cacheKey(), noDrop.cacheKey());
  EXPECT_EQ(drag->mimeData()->data(kDragSourceMime), "ListDirec");
  delete drag;
}

// Counts the paint events a widget receives and the area they cover.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int Count = 0;
  QRegion Area;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      ++Count;
      Area += static_cast<QPaintEvent*>(e)->region();
    }
    return false;
  }
};

// Counts the cells of a column it paints.
class CountingCells : public QStyledItemDelegate {
 public:
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    ++Count;
    QStyledItemDelegate::paint(painter, option, index);
  }
  mutable int Count = 0;
};

// A step of the cursor repaints the two rows it changes, also with striped
// rows and hidden rows above; the header, which never shows the selection,
// is left alone.
TEST_F(DirGridTest, ACursorStepRepaintsItsRowsAndNotTheHeader) {
  for (int r = 0; r < 30; ++r) addRow(r, QString("FILE%1").arg(r), r);
  grid.setAlternateRowColor(QColor(230, 240, 255));
  grid.setRowVisible(2, false);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  CountingCells firstColumn;
  grid.setItemDelegateForColumn(0, &firstColumn);
  grid.setCurrentRow(9);
  QApplication::processEvents();
  PaintCounter header(grid.horizontalHeader()->viewport());
  PaintCounter cells(grid.viewport());
  firstColumn.Count = 0;
  grid.setCurrentRow(10);
  QApplication::processEvents();
  grid.setItemDelegateForColumn(0, nullptr);
  EXPECT_EQ(header.Count, 0);
  EXPECT_GE(cells.Count, 1);
  const QRect rows = grid.cellRect(9, 1).united(grid.cellRect(10, 1));
  EXPECT_EQ(cells.Area.boundingRect().top(), rows.top());
  EXPECT_EQ(cells.Area.boundingRect().bottom(), rows.bottom());
  EXPECT_EQ(firstColumn.Count, 2 * cells.Count);
}

// The cells as the style's own item drawing paints them (the grid's
// backgrounds, indents and elision around it), to compare the grid with.
class StyleDrawnCells : public QStyledItemDelegate {
 public:
  StyleDrawnCells(DirGrid* grid, std::vector<bool> elide)
      : grid_(grid), elide_(std::move(elide)) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    const qint64 back = grid_->cellBackColor(index.row() + 1, index.column() + 1);
    painter->fillRect(opt.rect, back >= 0 ? QColorOfValue(static_cast<long>(back))
                                : (opt.features & QStyleOptionViewItem::Alternate)
                                    ? grid_->alternateRowColor()
                                    : QColor(Qt::white));
    opt.features &= ~QStyleOptionViewItem::Alternate;
    opt.rect.setLeft(opt.rect.left() + grid_->cellIndent(index.row() + 1, index.column() + 1));
    opt.textElideMode =
        elide_[static_cast<size_t>(index.column())] ? Qt::ElideRight : Qt::ElideNone;
    QStyledItemDelegate::paint(painter, opt, index);
    if (option.state & QStyle::State_HasFocus) {
      painter->save();
      QPen pen(option.palette.color(QPalette::Active, QPalette::Text));
      pen.setStyle(Qt::DashLine);
      painter->setPen(pen);
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
      painter->restore();
    }
  }

 private:
  DirGrid* grid_;
  std::vector<bool> elide_;
};

// How many pixels of two pictures differ.
int DifferentPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

// The grid draws every kind of cell pixel for pixel as the style's item
// drawing does: each alignment, bold, colours, indents, names cut with an
// ellipsis or clipped, numbers, empty cells, text on two lines, selected
// rows, the current cell's frame, with and without the focus, stripes on
// every other shown row with rows hidden above and on the screen.
TEST(DirGridDrawing, CellsLookAsTheStyleDrawsThem) {
  DirGrid grid;
  std::vector<bool> elide;
  const int widths[] = {90, 40, 70, 55, 30, 120};
  for (int n = 1; n <= 6; ++n) {
    GridColumnSpec spec;
    spec.Header = QString("C%1").arg(n);
    spec.Width = widths[n - 1];
    spec.ElideCells = n == 2 || n == 4 || n == 6;
    spec.NumberFormat = n == 5 ? QString(kFormatThousands) : QString();
    elide.push_back(spec.ElideCells);
    grid.addColumn(spec);
  }
  grid.setAlternateRowColor(QColor(230, 240, 255));
  const GridAlign aligns[] = {GridAlign::Default, GridAlign::Left, GridAlign::Centre,
                              GridAlign::Right};
  const QString texts[] = {"NAME.BAS", "A RATHER LONG FILE NAME.TXT", "", "x",
                           "WWWWWWWWWWWWWW", "two\nlines", "Ágata ñ ÿ", "1,234"};
  std::vector<GridRow> rows;
  for (int r = 0; r < 40; ++r) {
    GridRow& row = rows.emplace_back();
    row.Record = r;
    for (int c = 0; c < 6; ++c) {
      GridCell& cell = row.Cells.emplace_back();
      if (c == 4) {
        cell.Kind = CellKind::Number;
        cell.Number = r * 123457;
      } else {
        cell.Text = std::string(texts[(r + c) % 8].toLatin1().constData());
      }
      cell.Align = aligns[(r + 2 * c) % 4];
      cell.Bold = (r + c) % 3 == 0;
      cell.Indent = c == 0 && r % 2 == 0 ? 16 : 0;
      if ((r + c) % 5 == 0) cell.Fore = PackRgb(200, 0, 0);
      if ((r * c) % 7 == 3) cell.Back = PackRgb(255, 255, 160);
    }
  }
  for (int r : {3, 4, 11}) rows[static_cast<size_t>(r)].Visible = false;
  grid.setRows(std::move(rows));
  grid.setRowVisible(14, false);
  grid.resize(460, 400);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  grid.setCurrentRow(5);
  grid.selectionModel()->select(
      grid.model()->index(8, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  grid.verticalScrollBar()->setValue(5 * 17 + 6);  // rows above the top, one cut in half
  QApplication::processEvents();
  QAbstractItemDelegate* own = grid.itemDelegate();
  StyleDrawnCells reference(&grid, elide);
  for (bool focus : {false, true}) {
    if (focus) {
      grid.activateWindow();
      grid.setFocus();
      QApplication::processEvents();
    }
    // Into a pixmap and into a picture; twice, the second drawing from
    // what the first kept.
    const auto draw = [&grid] {
      QImage picture(grid.viewport()->size(), QImage::Format_RGB32);
      grid.viewport()->render(&picture);
      return std::pair(grid.viewport()->grab().toImage(), picture);
    };
    const auto first = draw();
    const auto kept = draw();
    // The table's own stripes, as the grid had them.
    grid.setAlternatingRowColors(true);
    grid.setItemDelegate(&reference);
    const auto expected = draw();
    grid.setItemDelegate(own);
    grid.setAlternatingRowColors(false);
    EXPECT_EQ(DifferentPixels(first.first, expected.first), 0) << "focus " << focus;
    EXPECT_EQ(DifferentPixels(kept.first, expected.first), 0) << "focus " << focus;
    EXPECT_EQ(DifferentPixels(first.second, expected.second), 0) << "focus " << focus;
    EXPECT_EQ(DifferentPixels(kept.second, expected.second), 0) << "focus " << focus;
  }
}

}  // namespace
}  // namespace brindle
