// The directory grid: a table of cells with numbered columns (1 to N in the
// order they were created, whatever their display position), rows that carry
// a data value (the index of the directory record they show), reorderable,
// resizable and sortable columns with header pictures, per-cell colours,
// fonts and indents, in-place editing and drag and drop.
//
// Every change made through this interface is silent: only the user's own
// gestures (moving or resizing a column, clicking a header, editing a cell,
// dragging) raise the signals that the window stores settings from.
//
// The grid is the view: the columns' places, widths and header pictures,
// which rows show, the selection, the keys, the mouse, the drags and when
// an edit begins and ends. Its cells live in the model (dir_grid_model.h),
// which also gives the column and sort types below; the cell painter
// (dir_grid_delegate.h) draws them and runs the editor.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTableView>
#include <QVariant>
#include <functional>
#include <vector>

#include "core/grid_cell.h"
#include "core/number_format.h"
#include "platform/dir_grid_delegate.h"
#include "platform/dir_grid_model.h"

class QDrag;
class QKeyEvent;

namespace brindle {

// Shift+F10, the keyboard's other way to ask for a context menu. The
// toolkit turns the Menu key into a context-menu event itself, but not
// Shift+F10 on every platform, so the lists turn it into one.
bool IsMenuKeyPress(const QKeyEvent& e);

// Drag-and-drop MIME type naming the control a drag started from.
inline constexpr const char* kDragSourceMime = "application/x-brindlemark-drag-source";

class DirGrid : public QTableView, private DirGridCellHost {
  Q_OBJECT
 public:
  explicit DirGrid(QWidget* parent = nullptr);
  ~DirGrid() override;

  // --- Contents -----------------------------------------------------------
  void clearRows();  // keeps the columns
  void setRedraw(bool on);
  int columnCount() const;
  int rowCount() const;
  // Returns the new column's number.
  int addColumn(const GridColumnSpec& spec);
  // Appends a row carrying rowData; returns its number (from 1).
  int addRow(qint64 rowData);
  // Replaces every row at once: the view sees the rows only after all their
  // cells are set (one model reset instead of an insert per row and a change
  // per cell). Each row's data is its Record; cells it does not give stay
  // empty. The grid keeps the cells as they are and shows them from there.
  // Rows take the default height.
  void setRows(std::vector<GridRow> rows);
  void setCell(int row, int column, const GridCell& cell);
  // The cell's value: a QString, qint64, double or QDateTime (invalid for
  // no date); invalid for no cell.
  QVariant cellValue(int row, int column) const;
  QString cellText(int row, int column) const;
  // -1 when the cell uses the grid's default.
  qint64 cellBackColor(int row, int column) const;
  qint64 cellForeColor(int row, int column) const;
  bool cellBold(int row, int column) const;
  int cellIndent(int row, int column) const;
  GridAlign cellAlign(int row, int column) const;
  QRect cellRect(int row, int column) const;

  // --- Columns (1-based numbers) ------------------------------------------
  void setColumnVisible(int column, bool visible);
  bool columnVisible(int column) const;
  // Display position, 1-based.
  void setColumnPosition(int column, int position);
  int columnPosition(int column) const;
  // The column's width in pixels; a hidden column keeps its width.
  void setColumnWidthPx(int column, int width);
  int columnWidthPx(int column) const;
  void setHeaderText(int column, const QString& text);
  QString headerText(int column) const;
  // Index into the header pictures, -1 for none.
  void setHeaderPicture(int column, int picture);
  int headerPicture(int column) const;
  void setHeaderPictureOnRight(int column, bool right);
  bool headerPictureOnRight(int column) const;
  GridSortMode columnSortMode(int column) const;
  QString columnNumberFormat(int column) const;

  // --- Rows ---------------------------------------------------------------
  void setRowVisible(int row, bool visible);
  bool rowVisible(int row) const;
  void setRowHeightPx(int row, int height);
  int rowHeightPx(int row) const;
  qint64 rowData(int row) const;
  void setRowData(int row, qint64 data);

  // --- Whole grid ---------------------------------------------------------
  void setBackgroundColor(const QColor& c);
  QColor backgroundColor() const { return background_; }
  void setAlternateRowColor(const QColor& c);
  QColor alternateRowColor() const { return alternate_; }
  void setHeaderPictures(const std::vector<QIcon>& pictures);
  // 0 when not scrolled, negative pixels when scrolled to the right.
  int scrollPosition() const;
  // The digit-group separator and decimal mark of the number formats (the
  // same that the window's totals lines use).
  void setNumberMarks(const NumberMarks& marks);
  NumberMarks numberMarks() const;
  void setTipText(const QString& text);
  QString tipText() const { return toolTip(); }
  // The pointer pictures of a row drag: over a target that takes the rows,
  // and over any other place.
  void setDragCursors(const QPixmap& drop, const QPixmap& noDrop);
  // The drag of the selected rows, not started yet.
  QDrag* makeRowDrag();
  // Starts dragging the selected rows (blocks until the drop ends).
  void startRowDrag();

  // --- Selection ----------------------------------------------------------
  int currentRow() const;  // 0 when none
  void setCurrentRow(int row);
  int selectedCount() const;
  int selectedRow(int n) const;  // n from 1; rows in ascending order
  // The cell under a point of the viewport, {row, column}; 0s when none.
  std::pair<int, int> cellAt(QPoint p) const;

  // --- Editing ------------------------------------------------------------
  int editColumn() const { return editColumn_; }
  int editRow() const { return editRow_; }
  bool editing() const { return state() == QAbstractItemView::EditingState; }
  // Opens the editor on a cell as a user's edit request would.
  bool beginEdit(int row, int column);
  void endEdit();     // keeps the typed value (runs the commit)
  void cancelEdit();  // drops it
  // The editor's current text, for tests and the commit handler.
  QString editText() const;
  void setEditText(const QString& text);
  // Makes the editor for a cell (a line edit when unset or when it returns
  // nullptr); the editor's text is its "value".
  using EditorFactory = std::function<QWidget*(QWidget* parent, int row, int column)>;
  void setEditorFactory(EditorFactory f) { editorFactory_ = std::move(f); }

  // --- Sorting ------------------------------------------------------------
  std::vector<GridSortKey>& sortKeys() { return sortKeys_; }
  const std::vector<GridSortKey>& sortKeys() const { return sortKeys_; }
  int findSortKey(int column) const;  // index into sortKeys(), -1 when none
  // Sorts the rows by the keys (stable; ties keep their order). Rows keep
  // their data, visibility and cells.
  void sortRows();
  // Puts the rows in a new order: the row at place k (from 0) becomes the
  // one that was at place order[k]. Rows keep their data, visibility and
  // cells; the selection and the current row follow their rows. False (and
  // nothing moved) when order is not a permutation of the rows.
  bool arrangeRows(const std::vector<int>& order);

 signals:
  void columnClick(int column);
  void columnMoved();
  void columnWidthChanged(int column, int width, bool& cancel);
  void headerRightClick(int x, int y);
  void headerHover(int column);
  void selectionChange(int row, int column);
  void editRequest(int row, int column, int key, bool& cancel);
  void commitEdit(int row, int column, QString& value, bool& cancel);
  void editEnded();
  void keyPress(int key);
  void keyUp(int key, int shift);
  void mouseDown(int button, int shift, int x, int y);
  void mouseMove(int button, int shift, int x, int y);
  void mouseUp(int button, int shift, int x, int y);
  // The context menu was asked for from the keyboard (the Menu key,
  // Shift+F10) for the current row, which lies around (x, y) of the
  // viewport; a row outside the selection has been selected first.
  void contextMenuKey(int x, int y);
  void dragOverGrid(const QString& source, int x, int y, int state);
  void dragDropGrid(const QString& source, int x, int y);
  void scrollChange();

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool validColumn(int column) const;
  bool validRow(int row) const;
  // A row outside the selection becomes the selection; within it, the
  // selection stays. Either way it becomes the current row.
  void chooseForMenu(const QModelIndex& at);
  void applyHeaderPicture(int column);
  // Rows of a fill take the height a fill gives them again (an arrangement
  // gives them the nominal height).
  void takeFillRowHeight();
  // Whether a row (from 0) takes the alternate colour: every other shown
  // row does, counted from the top.
  bool stripedRow(int row) const;
  void onEditorClosed();

  // What the cell painter asks of the grid: the rows' stripes, the editors
  // the window makes, and the commit of an edit (also when the grid ends
  // the edit itself; false keeps the editor open).
  QColor rowFill(int row) const override;
  QWidget* makeEditor(QWidget* parent, int row, int column) const override;
  bool commitEditor(QWidget* editor) override;
  bool committingEditor() const override { return committing_; }

  DirGridModel* model_;
  DirGridDelegate* delegate_;
  std::vector<int> widths_;         // per column, kept while hidden
  std::vector<int> pictures_;       // per column, -1 none
  std::vector<bool> pictureRight_;  // per column
  std::vector<QIcon> headerPictures_;
  std::vector<GridSortKey> sortKeys_;
  QColor background_ = Qt::white;
  QColor alternate_ = Qt::white;
  mutable std::vector<bool> stripes_;  // per row; rebuilt when empty or the rows change
  QPixmap dropCursor_;
  QPixmap noDropCursor_;
  // A left press on a selected row waits to become a drag: moving the
  // pointer must not change the selection the drag will carry; a release
  // without a drag then selects that row alone, as a click does.
  bool pressOnSelection_ = false;
  bool committing_ = false;  // the commit handler is running (and may show a refusal)
  bool dragged_ = false;
  EditorFactory editorFactory_;
  int quiet_ = 0;  // > 0 while code changes columns: no user-gesture signals
  int editRow_ = 0;
  int editColumn_ = 0;
  int hoverColumn_ = 0;
  int lastScroll_ = 0;
  int fillRowHeight_ = 0;  // the height a fill gives its rows
  bool dragInside_ = false;
};

}  // namespace brindle
