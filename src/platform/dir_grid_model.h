// The directory grid's model: its columns, its rows with the data each
// carries (the index of the directory record it shows) and their cells, as
// the grid's operations left them. Columns and rows count from 0 here; the
// grid (dir_grid.h) numbers them from 1 for its callers.
//
// The model only holds and describes the cells; the cell painter
// (dir_grid_delegate.h) draws them and the grid decides which rows show.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>
#include <QVariant>
#include <vector>

#include "core/grid_cell.h"
#include "core/number_format.h"

namespace brindle {

// Cells and headers align alike.
using GridAlign = CellAlign;

// How a column compares its cells when the rows are sorted.
enum class GridSortMode { TextNoCase, Numeric };

// Number formats applied to numeric cell values.
inline constexpr const char* kFormatThousands = "###,###";
inline constexpr const char* kFormatPercent = "##0.00\\%";

struct GridColumnSpec {
  QString Key;
  QString Header;
  GridAlign HeaderAlign = GridAlign::Left;
  int Width = -1;  // -1: the grid's default width
  bool Visible = true;
  bool FixedWidth = false;
  bool IncludeInSelection = true;
  QString NumberFormat;  // "", kFormatThousands or kFormatPercent
  bool RowText = false;
  bool ElideCells = false;  // each cell one line, cut with an ellipsis when too long
  GridSortMode SortMode = GridSortMode::TextNoCase;
};

struct GridSortKey {
  int Column = 0;  // 1-based column number
  int Order = 0;   // 0 none, 1 ascending, 2 descending
  GridSortMode Mode = GridSortMode::TextNoCase;
};

// The toolkit's alignment of a cell or header.
Qt::Alignment GridQtAlign(GridAlign a);

// A cell's value as the grid shows it under a column's number format.
QString GridCellText(const GridCell& c, const QString& format, const NumberMarks& marks);

// A cell's value: a QString, qint64, double or QDateTime (invalid for no
// date).
QVariant GridCellValue(const GridCell& c);

class DirGridModel : public QAbstractTableModel {
 public:
  // The height of a row that was given none of its own.
  static constexpr int kDefaultRowHeight = 17;
  // The row's data (its record) and a cell's value, beside the display roles.
  static constexpr int kRowDataRole = Qt::UserRole;
  static constexpr int kRawValueRole = Qt::UserRole + 1;

  struct Row : GridRow {
    int Height = kDefaultRowHeight;
  };

  explicit DirGridModel(QObject* parent) : QAbstractTableModel(parent) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // --- Reading ------------------------------------------------------------
  // nullptr outside the rows and columns, or for a cell never given.
  const GridCell* cellAt(int r, int c) const {
    if (r < 0 || r >= rowCount() || c < 0 || c >= columnCount()) return nullptr;
    const Row& row = rows_[static_cast<size_t>(r)];
    return static_cast<size_t>(c) < row.Cells.size() ? &row.Cells[static_cast<size_t>(c)] : nullptr;
  }
  // r and c within the rows and columns.
  const GridColumnSpec& column(int c) const { return columns_[static_cast<size_t>(c)]; }
  const Row& row(int r) const { return rows_[static_cast<size_t>(r)]; }
  // A cell's text as column c shows it.
  QString shownText(const GridCell& cell, int c) const {
    return GridCellText(cell, column(c).NumberFormat, marks_);
  }
  const NumberMarks& marks() const { return marks_; }

  // --- Changing -----------------------------------------------------------
  // Returns the new column's number (from 1).
  int addColumn(const GridColumnSpec& spec);
  // Returns the new row's number (from 1).
  int addRow(qint64 data);
  // Replaces every row in one reset; each row gets a cell for every column.
  void resetRows(std::vector<GridRow> fill);
  void clearRows();
  void setCell(int r, int c, const GridCell& cell);
  // The cell becomes a text cell holding v.
  void setCellText(int r, int c, const QString& v);
  void setHeader(int c, const QString& text);
  void setIcon(int c, const QIcon& icon);
  // What a row keeps beside its cells; nothing is told to the views.
  void setRowVisible(int r, bool visible) { rows_[static_cast<size_t>(r)].Visible = visible; }
  void setRowHeight(int r, int height) { rows_[static_cast<size_t>(r)].Height = height; }
  void setRowRecord(int r, qint64 data) { rows_[static_cast<size_t>(r)].Record = static_cast<int>(data); }
  // False when the marks were already these.
  bool setMarks(const NumberMarks& marks);

  // --- Order --------------------------------------------------------------
  // The rows' order under the keys (stable: ties keep their order), as
  // reorder takes it. Keys of no order or of no column are passed over.
  std::vector<int> sortedOrder(const std::vector<GridSortKey>& keys) const;
  // Reorders the rows: order[k] is the old position of the new row k. The
  // selection and the current cell follow their rows.
  void reorder(const std::vector<int>& order);

 private:
  std::vector<GridColumnSpec> columns_;
  std::vector<QIcon> icons_;
  NumberMarks marks_;
  std::vector<Row> rows_;
};

}  // namespace brindle
