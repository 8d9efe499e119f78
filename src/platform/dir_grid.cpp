/*
 * Wraps a QTableView around a DirGridModel and a DirGridDelegate and gives callers a 1-based row
 * and column interface, where the model and view count from 0. The counter quiet_ is raised around
 * every change the grid makes itself, so that the header and current-cell handlers emit nothing
 * for it. widths_ keeps each column's width apart from the view, so a hidden column gets its width
 * back when shown. Edits go through edit(), which asks editRequest; commitEditor then asks
 * commitEdit and writes the text; a queued closeEditor ends in editEnded. A left press on an
 * already selected row is settled only at release, so that those rows can be dragged.
 */
#include "platform/dir_grid.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "platform/dir_grid_delegate.h"

namespace brindle {

namespace {

// The nominal row height. arrangeRows gives it to arranged rows; rows of a fill may be taller.
constexpr int kDefaultRowHeight = DirGridModel::kDefaultRowHeight;
// Used when a column spec gives a negative width.
constexpr int kDefaultColumnWidth = 60;

// Packs the modifiers into a mask: Shift 1, Control 2, Alt 4. For example, Ctrl+Shift gives 3.
int QtShift(Qt::KeyboardModifiers m) {
  int s = 0;
  if (m & Qt::ShiftModifier) s |= 1;
  if (m & Qt::ControlModifier) s |= 2;
  if (m & Qt::AltModifier) s |= 4;
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// The column header. Its sections never show the selection, so a change of
// the selected rows leaves it as it is (the toolkit's header repaints every
// section the selected rows cross).
class DirGridHeader : public QHeaderView {
 public:
  explicit DirGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

 protected:
  // The constructor turns highlightSections off, so this returns an empty region and a selection
  // change repaints no section.
  QRegion visualRegionForSelection(const QItemSelection& selection) const override {
    return highlightSections() ? QHeaderView::visualRegionForSelection(selection) : QRegion();
  }
};

// ---------------------------------------------------------------------------

DirGrid::DirGrid(QWidget* parent) : QTableView(parent) {
  // Installed before setModel, so this header is the one the view hands the model to.
  setHorizontalHeader(new DirGridHeader(this));
  // The model and delegate are children of the grid. The delegate holds references to both the
  // model and the grid.
  model_ = new DirGridModel(this);
  delegate_ = new DirGridDelegate(*model_, *this, this);
  setModel(model_);
  setItemDelegate(delegate_);
  // Clicks select whole rows; Shift and Ctrl extend the selection.
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Tab and Shift+Tab go on to the window's other controls; the arrow keys
  // move between cells.
  setTabKeyNavigation(false);
  // These triggers reach the edit() override below, which asks editRequest before any editor
  // opens.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  // Scrolling by pixel makes the scroll bar's value a pixel offset, which scrollPosition reports.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Every other shown row takes the alternate colour. The grid's delegate
  // paints the stripes itself: the toolkit's table, when some rows are
  // hidden, paints each changed row together with every row above it on
  // the screen to work out which rows are striped.
  setAlternatingRowColors(false);
  // Any change to the model's rows drops the stripe cache; stripedRow rebuilds it when it is next
  // asked.
  for (auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(model_, changed, this, [this] { stripes_.clear(); });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { stripes_.clear(); });
  connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { stripes_.clear(); });
  // Rows are ordered by sortRows and arrangeRows, never by the view.
  setSortingEnabled(false);
  setWordWrap(false);
  // Drops are taken from other lists. The grid's own drags start only through startRowDrag, never
  // from the view.
  setAcceptDrops(true);
  setDragEnabled(false);
  setDropIndicatorShown(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
  // A least size of 1 lets setRowHeightPx make rows smaller than the style would.
  verticalHeader()->setMinimumSectionSize(1);
  // The style's least row height holds when the nominal height is asked
  // for above: a fill's rows take that height.
  fillRowHeight_ = verticalHeader()->defaultSectionSize();
  // Users cannot resize rows; only the calls below set heights.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

  QHeaderView* header = horizontalHeader();
  // Columns can be moved and clicked. The viewport filter feeds eventFilter, which emits
  // headerHover.
  header->setSectionsMovable(true);
  header->setSectionsClickable(true);
  header->setHighlightSections(false);
  header->setStretchLastSection(false);
  header->setDefaultSectionSize(kDefaultColumnWidth);
  header->setMinimumSectionSize(1);
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  header->setMouseTracking(true);
  header->viewport()->installEventFilter(this);

  // Columns in signals are 1-based: the first logical section is column 1.
  connect(header, &QHeaderView::sectionClicked, this, [this](int logical) {
    if (quiet_ == 0) emit columnClick(logical + 1);
  });
  // Carries no indexes; handlers read the new order through columnPosition.
  connect(header, &QHeaderView::sectionMoved, this, [this](int, int, int) {
    if (quiet_ == 0) emit columnMoved();
  });
  // Only a user's resize of a shown column gets here. Programmatic resizes run under quiet_. A
  // section that is being hidden is skipped, so widths_ keeps the width it will get back.
  connect(header, &QHeaderView::sectionResized, this,
          [this](int logical, int oldSize, int newSize) {
            if (quiet_ > 0 || logical < 0 || logical >= columnCount()) return;
            if (horizontalHeader()->isSectionHidden(logical)) return;
            // The new width is in place while the handlers run, so that what
            // they lay out under the columns sees it; a refusal restores it.
            widths_[static_cast<size_t>(logical)] = newSize;
            // Out parameter: a handler sets it to refuse the new width.
            bool cancel = false;
            emit columnWidthChanged(logical + 1, newSize, cancel);
            if (cancel) {
              widths_[static_cast<size_t>(logical)] = oldSize;
              // quiet_ is raised so that the restoring resize does not enter this handler again.
              ++quiet_;
              horizontalHeader()->resizeSection(logical, oldSize);
              --quiet_;
            }
          });
  // The point is in the header's own coordinates.
  connect(header, &QHeaderView::customContextMenuRequested, this,
          [this](const QPoint& p) { emit headerRightClick(p.x(), p.y()); });
  // The scroll bar can signal without the offset changing; lastScroll_ makes scrollChange fire
  // only when it changes.
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int) {
    if (scrollPosition() != lastScroll_) {
      lastScroll_ = scrollPosition();
      emit scrollChange();
    }
  });
  // Queued, so onEditorClosed runs from the event loop after the delegate's close has returned.
  connect(
      delegate_, &QAbstractItemDelegate::closeEditor, this, [this] { onEditorClosed(); },
      Qt::QueuedConnection);
}

// An editor open as the grid goes (the window closing in the middle of an
// edit) loses the focus while the view below is torn down: it asks the grid
// nothing, and the edit is dropped.
DirGrid::~DirGrid() { delegate_->forgetHost(); }

// Columns are valid from 1 to columnCount; rows, below, from 1 to rowCount.
bool DirGrid::validColumn(int column) const { return column >= 1 && column <= columnCount(); }
bool DirGrid::validRow(int row) const { return row >= 1 && row <= rowCount(); }

// Any open edit is cancelled first, so that no editor is left over a removed row. The fill's row
// height then comes back.
void DirGrid::clearRows() {
  ++quiet_;
  if (editing()) cancelEdit();
  model_->clearRows();
  takeFillRowHeight();
  --quiet_;
}

// Restores the fill's default row height after arrangeRows set the nominal one. It touches the
// header only when the two differ.
void DirGrid::takeFillRowHeight() {
  if (verticalHeader()->defaultSectionSize() != fillRowHeight_)
    verticalHeader()->setDefaultSectionSize(fillRowHeight_);
}

// When updates are switched back on, the whole viewport repaints to show what changed while they
// were off.
void DirGrid::setRedraw(bool on) {
  setUpdatesEnabled(on);
  if (on) viewport()->update();
}

int DirGrid::columnCount() const { return model_->columnCount(); }
int DirGrid::rowCount() const { return model_->rowCount(); }

// Returns the new column's 1-based number. widths_, pictures_ and pictureRight_ grow in step and
// are indexed by column-1; a picture of -1 means none.
int DirGrid::addColumn(const GridColumnSpec& spec) {
  ++quiet_;
  int n = model_->addColumn(spec);
  int width = spec.Width >= 0 ? spec.Width : kDefaultColumnWidth;
  widths_.push_back(width);
  pictures_.push_back(-1);
  pictureRight_.push_back(false);
  horizontalHeader()->resizeSection(n - 1, width);
  if (spec.FixedWidth) horizontalHeader()->setSectionResizeMode(n - 1, QHeaderView::Fixed);
  setColumnHidden(n - 1, !spec.Visible);
  --quiet_;
  return n;
}

// Returns the new row's 1-based number.
int DirGrid::addRow(qint64 rowData) {
  ++quiet_;
  int r = model_->addRow(rowData);
  // A row added after an arrangement is as high as a fill's.
  if (verticalHeader()->defaultSectionSize() != fillRowHeight_) setRowHeight(r - 1, fillRowHeight_);
  --quiet_;
  return r;
}

// Replaces every row at once. quiet_ keeps the view's notifications from reaching handlers.
void DirGrid::setRows(std::vector<GridRow> rows) {
  ++quiet_;
  if (editing()) cancelEdit();
  model_->resetRows(std::move(rows));
  // The rows take the fill's height; the view learns which are hidden
  // (a row hidden before the reset may still be).
  takeFillRowHeight();
  // The view is told only where its hidden state differs from the model's row.
  for (int r = 0; r < rowCount(); ++r) {
    const bool visible = model_->row(r).Visible;
    if (isRowHidden(r) == visible) setRowHidden(r, !visible);
  }
  // The row count may not change while visibility does, so the cache is dropped here rather than
  // left to the size check.
  stripes_.clear();
  --quiet_;
}

// Out-of-range rows or columns are ignored without notice.
void DirGrid::setCell(int row, int column, const GridCell& cell) {
  if (!validRow(row) || !validColumn(column)) return;
  model_->setCell(row - 1, column - 1, cell);
}

// An empty QVariant when the model gives no cell.
QVariant DirGrid::cellValue(int row, int column) const {
  const GridCell* c = model_->cellAt(row - 1, column - 1);
  return c ? GridCellValue(*c) : QVariant();
}

// This is the text the model shows for the display role, which may differ from the stored value.
QString DirGrid::cellText(int row, int column) const {
  if (!validRow(row) || !validColumn(column)) return {};
  return model_->index(row - 1, column - 1).data(Qt::DisplayRole).toString();
}

// Colours come back as qint64; -1 means there is no cell or no colour set. The same holds for
// cellForeColor.
qint64 DirGrid::cellBackColor(int row, int column) const {
  const GridCell* c = model_->cellAt(row - 1, column - 1);
  return c && c->Back ? static_cast<qint64>(*c->Back) : -1;
}

qint64 DirGrid::cellForeColor(int row, int column) const {
  const GridCell* c = model_->cellAt(row - 1, column - 1);
  return c && c->Fore ? static_cast<qint64>(*c->Fore) : -1;
}

bool DirGrid::cellBold(int row, int column) const {
  const GridCell* c = model_->cellAt(row - 1, column - 1);
  return c && c->Bold;
}

int DirGrid::cellIndent(int row, int column) const {
  const GridCell* c = model_->cellAt(row - 1, column - 1);
  return c ? c->Indent : 0;
}

GridAlign DirGrid::cellAlign(int row, int column) const {
  const GridCell* c = model_->cellAt(row - 1, column - 1);
  return c ? c->Align : GridAlign::Default;
}

// The rectangle is in viewport coordinates; it is empty for an invalid cell.
QRect DirGrid::cellRect(int row, int column) const {
  if (!validRow(row) || !validColumn(column)) return {};
  return visualRect(model_->index(row - 1, column - 1));
}

// Showing a column sizes it from widths_, the width kept while it was hidden.
void DirGrid::setColumnVisible(int column, bool visible) {
  if (!validColumn(column)) return;
  ++quiet_;
  setColumnHidden(column - 1, !visible);
  if (visible)
    horizontalHeader()->resizeSection(column - 1, widths_[static_cast<size_t>(column - 1)]);
  --quiet_;
}

bool DirGrid::columnVisible(int column) const {
  return validColumn(column) && !isColumnHidden(column - 1);
}

// The position is clamped: with 5 columns, position 9 becomes 5. moveSection needs the column's
// current visual index, not its logical one.
void DirGrid::setColumnPosition(int column, int position) {
  if (!validColumn(column)) return;
  position = std::clamp(position, 1, columnCount());
  ++quiet_;
  QHeaderView* h = horizontalHeader();
  h->moveSection(h->visualIndex(column - 1), position - 1);
  --quiet_;
}

// The 1-based place on screen, or 0 for an invalid column.
int DirGrid::columnPosition(int column) const {
  return validColumn(column) ? horizontalHeader()->visualIndex(column - 1) + 1 : 0;
}

// A negative width becomes 0. The width is stored even for a hidden column and applied when the
// column is shown.
void DirGrid::setColumnWidthPx(int column, int width) {
  if (!validColumn(column)) return;
  width = std::max(width, 0);
  widths_[static_cast<size_t>(column - 1)] = width;
  if (isColumnHidden(column - 1)) return;
  ++quiet_;
  horizontalHeader()->resizeSection(column - 1, width);
  --quiet_;
}

int DirGrid::columnWidthPx(int column) const {
  return validColumn(column) ? widths_[static_cast<size_t>(column - 1)] : 0;
}

void DirGrid::setHeaderText(int column, const QString& text) {
  if (validColumn(column)) model_->setHeader(column - 1, text);
}

QString DirGrid::headerText(int column) const {
  return validColumn(column) ? model_->column(column - 1).Header : QString();
}

// Needs a valid column. A picture of -1, or one past the end of headerPictures_, gives an empty
// icon.
void DirGrid::applyHeaderPicture(int column) {
  int p = pictures_[static_cast<size_t>(column - 1)];
  bool has = p >= 0 && static_cast<size_t>(p) < headerPictures_.size();
  model_->setIcon(column - 1, has ? headerPictures_[static_cast<size_t>(p)] : QIcon());
}

void DirGrid::setHeaderPicture(int column, int picture) {
  if (!validColumn(column)) return;
  pictures_[static_cast<size_t>(column - 1)] = picture;
  applyHeaderPicture(column);
}

int DirGrid::headerPicture(int column) const {
  return validColumn(column) ? pictures_[static_cast<size_t>(column - 1)] : -1;
}

// Only stored here; nothing is repainted.
void DirGrid::setHeaderPictureOnRight(int column, bool right) {
  if (validColumn(column)) pictureRight_[static_cast<size_t>(column - 1)] = right;
}

bool DirGrid::headerPictureOnRight(int column) const {
  return validColumn(column) && pictureRight_[static_cast<size_t>(column - 1)];
}

// An invalid column reads as TextNoCase; columnNumberFormat below reads as empty.
GridSortMode DirGrid::columnSortMode(int column) const {
  return validColumn(column) ? model_->column(column - 1).SortMode
                             : GridSortMode::TextNoCase;
}

QString DirGrid::columnNumberFormat(int column) const {
  return validColumn(column) ? model_->column(column - 1).NumberFormat
                             : QString();
}

// Model and view visibility are kept in step, and the stripes are worked out again.
void DirGrid::setRowVisible(int row, bool visible) {
  if (!validRow(row)) return;
  model_->setRowVisible(row - 1, visible);
  setRowHidden(row - 1, !visible);
  stripes_.clear();
}

bool DirGrid::rowVisible(int row) const {
  return validRow(row) && model_->row(row - 1).Visible;
}

// The height is stored in the model, so arrangeRows can reapply it, and set on the view.
void DirGrid::setRowHeightPx(int row, int height) {
  if (!validRow(row)) return;
  model_->setRowHeight(row - 1, height);
  setRowHeight(row - 1, height);
}

int DirGrid::rowHeightPx(int row) const {
  return validRow(row) ? model_->row(row - 1).Height : 0;
}

// Gives -1 for an invalid row.
qint64 DirGrid::rowData(int row) const {
  return validRow(row) ? model_->row(row - 1).Record : -1;
}

// The colour also goes into the palette's Base, for what the toolkit paints itself.
void DirGrid::setBackgroundColor(const QColor& c) {
  background_ = c;
  QPalette p = palette();
  p.setColor(QPalette::Base, c);
  setPalette(p);
  viewport()->update();
}

// The row is 0-based. The cache is rebuilt only when its size differs from rowCount, so every
// visibility change must clear it. Each flag is the parity of the visible rows above that row.
// Trace for rows 0 shown, 1 hidden, 2 shown: the flags are false, true, true, so the shown rows 0
// and 2 alternate.
bool DirGrid::stripedRow(int row) const {
  if (stripes_.size() != static_cast<size_t>(rowCount())) {
    stripes_.assign(static_cast<size_t>(rowCount()), false);
    bool striped = false;
    for (int r = 0; r < rowCount(); ++r) {
      stripes_[static_cast<size_t>(r)] = striped;
      if (!isRowHidden(r)) striped = !striped;
    }
  }
  // Out-of-range rows are unstriped.
  return row >= 0 && static_cast<size_t>(row) < stripes_.size() && stripes_[static_cast<size_t>(row)];
}

// The row is 0-based: unstriped rows are white, striped ones take alternate_.
QColor DirGrid::rowFill(int row) const {
  return stripedRow(row) ? alternate_ : QColor(Qt::white);
}

// The factory gets 1-based row and column numbers.
QWidget* DirGrid::makeEditor(QWidget* parent, int row, int column) const {
  return editorFactory_ ? editorFactory_(parent, row + 1, column + 1) : nullptr;
}

void DirGrid::setAlternateRowColor(const QColor& c) {
  alternate_ = c;
  QPalette p = palette();
  p.setColor(QPalette::AlternateBase, c);
  setPalette(p);
  viewport()->update();
}

// Every column's picture is applied again, since its index now points into the new list.
void DirGrid::setHeaderPictures(const std::vector<QIcon>& pictures) {
  headerPictures_ = pictures;
  for (int c = 1; c <= columnCount(); ++c) applyHeaderPicture(c);
}

// Negated: a scroll bar at 120 gives -120.
int DirGrid::scrollPosition() const { return -horizontalScrollBar()->value(); }

// Repaints only when setMarks returns true.
void DirGrid::setNumberMarks(const NumberMarks& marks) {
  if (!model_->setMarks(marks)) return;
  viewport()->update();
}

NumberMarks DirGrid::numberMarks() const { return model_->marks(); }

void DirGrid::setTipText(const QString& text) { setToolTip(text); }

void DirGrid::setDragCursors(const QPixmap& drop, const QPixmap& noDrop) {
  dropCursor_ = drop;
  noDropCursor_ = noDrop;
}

// Marks the drag as coming from this grid under kDragSourceMime. TakesDrop refuses that name, so
// the grid never takes its own rows. The drag is a child of the grid.
QDrag* DirGrid::makeRowDrag() {
  auto* drag = new QDrag(this);
  auto* mime = new QMimeData;
  mime->setData(kDragSourceMime, QByteArray("ListDirec"));
  drag->setMimeData(mime);
  // The pointer says whether the place under it takes the rows.
  if (!dropCursor_.isNull()) drag->setDragCursor(dropCursor_, Qt::CopyAction);
  if (!noDropCursor_.isNull()) drag->setDragCursor(noDropCursor_, Qt::IgnoreAction);
  return drag;
}

// dragged_ tells mouseReleaseEvent that this press became a drag, so it does not collapse the
// selection. exec returns when the drag ends.
void DirGrid::startRowDrag() {
  dragged_ = true;
  makeRowDrag()->exec(Qt::CopyAction);
}

// 0 when there is no current cell.
int DirGrid::currentRow() const {
  QModelIndex i = currentIndex();
  return i.isValid() ? i.row() + 1 : 0;
}

// Keeps the current column; with no current cell, column 0 is used.
void DirGrid::setCurrentRow(int row) {
  if (!validRow(row)) return;
  QModelIndex i = model_->index(row - 1, std::max(0, currentIndex().column()));
  selectionModel()->setCurrentIndex(
      i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int DirGrid::selectedCount() const {
  return static_cast<int>(selectionModel()->selectedRows().size());
}

// Gives the nth selected row (1-based) in ascending order. Selected rows 7, 2 and 5 give 5 for n =
// 2. Out of range gives 0. The list is sorted anew on each call.
int DirGrid::selectedRow(int n) const {
  QModelIndexList rows = selectionModel()->selectedRows();
  std::vector<int> sorted;
  for (const QModelIndex& i : rows) sorted.push_back(i.row() + 1);
  std::sort(sorted.begin(), sorted.end());
  return n >= 1 && n <= static_cast<int>(sorted.size()) ? sorted[static_cast<size_t>(n - 1)] : 0;
}

// Gives {0, 0} when the point is outside every cell.
std::pair<int, int> DirGrid::cellAt(QPoint p) const {
  QModelIndex i = indexAt(p);
  if (!i.isValid()) return {0, 0};
  return {i.row() + 1, i.column() + 1};
}

// A call while already editing, from a trigger that is not enabled, or from SelectedClicked or
// CurrentChanged goes straight to the base class. Any other call asks editRequest, with the key
// code, or 0 when no key started the edit.
bool DirGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (!index.isValid() || state() == QAbstractItemView::EditingState ||
      !(trigger & editTriggers()) || trigger == QAbstractItemView::SelectedClicked ||
      trigger == QAbstractItemView::CurrentChanged) {
    return QTableView::edit(index, trigger, event);
  }
  int key = 0;
  if (event && event->type() == QEvent::KeyPress) key = static_cast<QKeyEvent*>(event)->key();
  bool cancel = false;
  emit editRequest(index.row() + 1, index.column() + 1, key, cancel);
  if (cancel) return false;
  // Set before the base opens the editor, so that the editor's set-up sees the cell being edited.
  // They are reset if the base refuses.
  editRow_ = index.row() + 1;
  editColumn_ = index.column() + 1;
  if (!QTableView::edit(index, trigger, event)) {
    editRow_ = editColumn_ = 0;
    return false;
  }
  return true;
}

// Makes the cell current, then asks as EditKeyPressed, which is among the triggers, so editRequest
// is emitted.
bool DirGrid::beginEdit(int row, int column) {
  if (!validRow(row) || !validColumn(column)) return false;
  QModelIndex i = model_->index(row - 1, column - 1);
  setCurrentIndex(i);
  return edit(i, QAbstractItemView::EditKeyPressed, nullptr);
}

// With no edit recorded there is nothing to refuse, so it gives true. A refusal keeps the editor
// open. The row is checked again after the signal, since handlers may have removed rows.
bool DirGrid::commitEditor(QWidget* editor) {
  if (editRow_ == 0 || !validRow(editRow_) || !validColumn(editColumn_)) return true;
  QString value = DirGridDelegate::editorText(editor);
  bool cancel = false;
  committing_ = true;
  emit commitEdit(editRow_, editColumn_, value, cancel);
  committing_ = false;
  if (cancel) return false;
  if (validRow(editRow_)) model_->setCellText(editRow_ - 1, editColumn_ - 1, value);
  return true;
}

// Both numbers are 0 when the edit was never recorded, so editEnded comes once for each edit that
// opened.
void DirGrid::onEditorClosed() {
  if (editRow_ == 0 && editColumn_ == 0) return;
  editRow_ = editColumn_ = 0;
  emit editEnded();
}

// The editor closes only if commitEditor accepts the text.
void DirGrid::endEdit() {
  QWidget* editor = delegate_->currentEditor();
  if (!editor || !editing()) return;
  if (commitEditor(editor)) delegate_->finish(editor, true);
}

// Closes without asking commitEdit or writing the text.
void DirGrid::cancelEdit() {
  QWidget* editor = delegate_->currentEditor();
  if (!editor || !editing()) return;
  delegate_->finish(editor, false);
}

QString DirGrid::editText() const {
  QWidget* editor = delegate_->currentEditor();
  return editor ? DirGridDelegate::editorText(editor) : QString();
}

// Only a QLineEdit editor takes the text; other editors are left as they are.
void DirGrid::setEditText(const QString& text) {
  if (auto* line = qobject_cast<QLineEdit*>(delegate_->currentEditor())) line->setText(text);
}

// The key's index in sortKeys_, or -1.
int DirGrid::findSortKey(int column) const {
  for (size_t k = 0; k < sortKeys_.size(); ++k) {
    if (sortKeys_[k].Column == column) return static_cast<int>(k);
  }
  return -1;
}

// The model works out the order from sortKeys_; arrangeRows applies it.
void DirGrid::sortRows() { arrangeRows(model_->sortedOrder(sortKeys_)); }

// order must be a permutation of 0..n-1. With n = 3, {2,0,1} is accepted and {0,0,1} is refused. A
// refusal returns false and changes nothing.
bool DirGrid::arrangeRows(const std::vector<int>& order) {
  const auto n = static_cast<size_t>(rowCount());
  if (order.size() != n) return false;
  std::vector<bool> seen(n);
  for (int k : order) {
    if (k < 0 || static_cast<size_t>(k) >= n || seen[static_cast<size_t>(k)]) return false;
    seen[static_cast<size_t>(k)] = true;
  }
  ++quiet_;
  // The view's rows go with their rows: those hidden or of a height of their
  // own are carried along by the row header. Arranged rows are as high as
  // they have always been after a sort, the nominal height, a pixel less
  // than a fill's; the header takes that as its own, so that the rows
  // after it are not each a row of a height of its own, which the header
  // would carry through every later arrangement.
  if (verticalHeader()->defaultSectionSize() != kDefaultRowHeight)
    verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
  model_->reorder(order);
  // Hidden state is set again, and so is any height that differs from the nominal one; nominal
  // rows need nothing, since the header's default is now theirs.
  for (int r = 0; r < rowCount(); ++r) {
    const auto& row = model_->row(r);
    if (isRowHidden(r) == row.Visible) setRowHidden(r, !row.Visible);
    if (row.Visible && row.Height != kDefaultRowHeight && rowHeight(r) != row.Height)
      setRowHeight(r, row.Height);
  }
  stripes_.clear();
  --quiet_;
  return true;
}

void DirGrid::setRowData(int row, qint64 data) {
  if (validRow(row)) model_->setRowRecord(row - 1, data);
}

// Shift+F10 opens the keyboard's context menu.
bool IsMenuKeyPress(const QKeyEvent& e) {
  return e.key() == Qt::Key_F10 && (e.modifiers() & Qt::ShiftModifier);
}

void DirGrid::keyPressEvent(QKeyEvent* e) {
  // Turned into a keyboard context-menu event, so it takes the same path as the menu key.
  if (!editing() && IsMenuKeyPress(*e)) {
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QPoint(), e->modifiers());
    QCoreApplication::sendEvent(this, &menu);
    return;
  }
  // The base still gets the key, for moving between cells and for the edit triggers.
  if (!editing()) emit keyPress(e->key());
  QTableView::keyPressEvent(e);
}

// A row that is already selected keeps the whole selection for the menu; any other row becomes the
// only selected row.
void DirGrid::chooseForMenu(const QModelIndex& at) {
  if (!at.isValid()) return;
  const bool selected = selectionModel()->isRowSelected(at.row(), QModelIndex());
  selectionModel()->setCurrentIndex(
      at, selected ? QItemSelectionModel::NoUpdate
                   : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The right button is handled as it is pressed (mouseDown); the keyboard's
// context menu is the current row's.
void DirGrid::contextMenuEvent(QContextMenuEvent* e) {
  if (e->reason() == QContextMenuEvent::Mouse || editing()) {
    e->ignore();
    return;
  }
  // The menu goes at the left edge of the current cell, halfway down, in viewport coordinates.
  const QModelIndex at = currentIndex();
  if (!at.isValid()) return;
  chooseForMenu(at);
  const QRect rect = visualRect(at);
  emit contextMenuKey(rect.left(), rect.center().y());
}

// keyUp carries the QtShift mask.
void DirGrid::keyReleaseEvent(QKeyEvent* e) {
  if (!editing()) emit keyUp(e->key(), QtShift(e->modifiers()));
  QTableView::keyReleaseEvent(e);
}

// A plain left press on a selected row does not reach the base, so the selection stays whole for a
// drag; mouseReleaseEvent settles it. Each press resets dragged_.
void DirGrid::mousePressEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  const QModelIndex at = indexAt(p);
  pressOnSelection_ = e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier &&
                      at.isValid() && selectionModel()->isRowSelected(at.row(), QModelIndex());
  dragged_ = false;
  // The right button's menu acts on the row under the pointer.
  if (e->button() == Qt::RightButton)
    chooseForMenu(at);
  else if (!pressOnSelection_)
    QTableView::mousePressEvent(e);
  // Emitted after the view has handled the press. The button is the toolkit's button value.
  emit mouseDown(static_cast<int>(e->button()), QtShift(e->modifiers()), p.x(), p.y());
}

void DirGrid::mouseMoveEvent(QMouseEvent* e) {
  // While a press on the selection is held, moves do not reach the base, so the selection is not
  // extended.
  if (!(pressOnSelection_ && (e->buttons() & Qt::LeftButton))) QTableView::mouseMoveEvent(e);
  QPoint p = e->position().toPoint();
  emit mouseMove(static_cast<int>(e->buttons()), QtShift(e->modifiers()), p.x(), p.y());
}

void DirGrid::mouseReleaseEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  if (pressOnSelection_) {
    pressOnSelection_ = false;
    const QModelIndex at = indexAt(p);
    // Only when no drag started and the button let go is the left one.
    if (!dragged_ && at.isValid() && e->button() == Qt::LeftButton) {
      // A click on a selected row: that row alone, as a plain click selects.
      selectionModel()->setCurrentIndex(
          at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
  } else {
    QTableView::mouseReleaseEvent(e);
  }
  // Emitted whichever path the release took.
  emit mouseUp(static_cast<int>(e->button()), QtShift(e->modifiers()), p.x(), p.y());
}

namespace {
// The name in the drag's data comes first, then the source widget's object name, then empty.
QString DragSourceName(const QDropEvent* e) {
  if (e->mimeData() && e->mimeData()->hasFormat(kDragSourceMime)) {
    return QString::fromUtf8(e->mimeData()->data(kDragSourceMime));
  }
  if (auto* w = qobject_cast<QWidget*>(e->source())) return w->objectName();
  return {};
}

// The grid takes what another list of the program drags onto it, never its
// own rows (dropped back on the grid they would do nothing).
bool TakesDrop(const QDropEvent* e) {
  // A drag without the grid's data format is never taken.
  return e->mimeData() && e->mimeData()->hasFormat(kDragSourceMime) &&
         DragSourceName(e) != "ListDirec";
}
}  // namespace

// dragOverGrid's last argument is 0 on entering, 2 while moving and 1 on leaving.
void DirGrid::dragEnterEvent(QDragEnterEvent* e) {
  QPoint p = e->position().toPoint();
  dragInside_ = true;
  emit dragOverGrid(DragSourceName(e), p.x(), p.y(), 0);
  e->setAccepted(TakesDrop(e));
}

void DirGrid::dragMoveEvent(QDragMoveEvent* e) {
  QPoint p = e->position().toPoint();
  emit dragOverGrid(DragSourceName(e), p.x(), p.y(), 2);
  e->setAccepted(TakesDrop(e));
}

void DirGrid::dragLeaveEvent(QDragLeaveEvent* e) {
  dragInside_ = false;
  emit dragOverGrid(QString(), 0, 0, 1);
  e->accept();
}

// Hands the drop to handlers through dragDropGrid and accepts the proposed action.
void DirGrid::dropEvent(QDropEvent* e) {
  dragInside_ = false;
  QPoint p = e->position().toPoint();
  emit dragDropGrid(DragSourceName(e), p.x(), p.y());
  e->acceptProposedAction();
}

// Fires only when the current row changes, not the column, and never under quiet_.
void DirGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (quiet_ > 0 || !current.isValid()) return;
  if (previous.isValid() && previous.row() == current.row()) return;
  emit selectionChange(current.row() + 1, current.column() + 1);
}

// Emits headerHover only when the pointer moves onto a different column. Moving off every column
// sets hoverColumn_ to 0 without a signal, so coming back to the same column signals again.
bool DirGrid::eventFilter(QObject* watched, QEvent* e) {
  if (watched == horizontalHeader()->viewport() && e->type() == QEvent::MouseMove) {
    int logical =
        horizontalHeader()->logicalIndexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
    int column = logical >= 0 ? logical + 1 : 0;
    if (column != hoverColumn_) {
      hoverColumn_ = column;
      if (column > 0) emit headerHover(column);
    }
  }
  // The event always goes on to the base, so the header still gets its moves.
  return QTableView::eventFilter(watched, e);
}

}  // namespace brindle
