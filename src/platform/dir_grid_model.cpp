/*
 * Turns the grid's columns and rows of cells into the table model a Qt view reads. data and
 * headerData answer each role from the stored cells, column specs and header icons, and number
 * cells are formatted through GridCellText under the column's format and the model's number marks.
 * Every changing method keeps each row's cell vector as long as the column list and announces the
 * change through the begin/end or dataChanged signals. Sorting happens in two steps: sortedOrder
 * computes a permutation from the sort keys without touching the rows, and reorder applies it
 * while moving persistent indexes so that selection follows the rows.
 */
#include "platform/dir_grid_model.h"

#include <QDateTime>
#include <QFont>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/qt_colour_picker.h"
#include "platform/qt_prompter.h"

namespace brindle {

// Default, and any value the switch does not list, falls through to left alignment; every case
// centres vertically.
Qt::Alignment GridQtAlign(GridAlign a) {
  switch (a) {
    case GridAlign::Left:
      return Qt::AlignLeft | Qt::AlignVCenter;
    case GridAlign::Centre:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case GridAlign::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case GridAlign::Default:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// Text and Date cells return from the switch, and only Number and Real go on to the format checks.
// A Date of 0 means no date and shows as empty; otherwise the seconds are read as UTC. Under the
// thousands format a real is first rounded to the nearest integer, so 1234.6 is formatted as 1235.
QString GridCellText(const GridCell& c, const QString& format, const NumberMarks& marks) {
  switch (c.Kind) {
    case CellKind::Text:
      return ToQString(c.Text);
    case CellKind::Date:
      return c.Date == 0 ? QString()
                         : QDateTime::fromSecsSinceEpoch(c.Date, Qt::UTC)
                               .toString("dd/MM/yyyy HH:mm");
    case CellKind::Number:
    case CellKind::Real:
      break;
  }
  const bool real = c.Kind == CellKind::Real;
  if (format == kFormatThousands)
    return ToQString(FormatThousands(
        real ? static_cast<std::int64_t>(std::nearbyint(c.Real)) : c.Number, marks));
  // The percent format takes the value as it stands, not multiplied by 100, before the % sign is
  // appended.
  if (format == kFormatPercent)
    return ToQString(
        FormatTwoDecimals(real ? c.Real : static_cast<double>(c.Number), marks) + "%");
  // Any other format, the empty one included, falls back to Qt's plain number text, which ignores
  // the marks.
  return real ? QString::number(c.Real) : QString::number(c.Number);
}

// Unlike GridCellText, this keeps the value's type, so sorting can compare numbers rather than
// their text.
QVariant GridCellValue(const GridCell& c) {
  switch (c.Kind) {
    case CellKind::Number:
      return QVariant::fromValue<qint64>(c.Number);
    case CellKind::Real:
      return c.Real;
    case CellKind::Date:
      return c.Date == 0 ? QDateTime() : QDateTime::fromSecsSinceEpoch(c.Date, Qt::UTC);
    case CellKind::Text:
      break;
  }
  return ToQString(c.Text);
}

// The row is read before the cell so that kRowDataRole answers even for a column the row holds no
// cell in.
QVariant DirGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Row& row = rows_[static_cast<size_t>(index.row())];
  if (role == kRowDataRole) return QVariant::fromValue<qint64>(row.Record);
  const GridCell* cell = cellAt(index.row(), index.column());
  if (!cell) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      // Display and edit share the formatted text, so an editor opens on what is shown rather than
      // on the raw value.
      return shownText(*cell, index.column());
    case kRawValueRole:
      return GridCellValue(*cell);
    case Qt::BackgroundRole:
      // Colours are optional; an unset one gives an invalid QVariant, so the view uses its
      // palette.
      return cell->Back ? QVariant(QColorOfValue(*cell->Back)) : QVariant();
    case Qt::ForegroundRole:
      return cell->Fore ? QVariant(QColorOfValue(*cell->Fore)) : QVariant();
    case Qt::FontRole:
      if (cell->Bold) {
        QFont f;
        f.setBold(true);
        return f;
      }
      return {};
    case Qt::TextAlignmentRole:
      return static_cast<int>(GridQtAlign(cell->Align));
    default:
      return {};
  }
}

QVariant DirGridModel::headerData(int section, Qt::Orientation o, int role) const {
  // Vertical headers and sections out of range go to the base class, which numbers the rows.
  if (o != Qt::Horizontal || section < 0 || section >= columnCount()) {
    return QAbstractTableModel::headerData(section, o, role);
  }
  const GridColumnSpec& c = columns_[static_cast<size_t>(section)];
  if (role == Qt::DisplayRole) return c.Header;
  if (role == Qt::TextAlignmentRole) return static_cast<int>(GridQtAlign(c.HeaderAlign));
  // addColumn keeps icons_ as long as columns_, so the section index is in range here too.
  if (role == Qt::DecorationRole && !icons_[static_cast<size_t>(section)].isNull()) {
    return icons_[static_cast<size_t>(section)];
  }
  return {};
}

Qt::ItemFlags DirGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// Existing rows are widened before endInsertColumns, so views never read a row shorter than the
// column count. The return value is 1-based: with 3 columns the new one lands at index 3 and 4 is
// returned.
int DirGridModel::addColumn(const GridColumnSpec& spec) {
  int n = columnCount();
  beginInsertColumns({}, n, n);
  columns_.push_back(spec);
  icons_.emplace_back();
  for (Row& r : rows_) r.Cells.resize(columns_.size());
  endInsertColumns();
  return n + 1;
}

int DirGridModel::addRow(qint64 data) {
  int n = rowCount();
  beginInsertRows({}, n, n);
  Row r;
  r.Record = static_cast<int>(data);
  // The new row gets one default cell for each existing column.
  r.Cells.resize(columns_.size());
  rows_.push_back(std::move(r));
  endInsertRows();
  return n + 1;
}

// The whole set is replaced in one reset rather than by row inserts, so views rebuild once. Each
// incoming cell vector is resized to the column count, padding short rows and cutting long ones.
void DirGridModel::resetRows(std::vector<GridRow> fill) {
  beginResetModel();
  rows_.clear();
  rows_.reserve(fill.size());
  for (GridRow& f : fill) {
    Row& r = rows_.emplace_back();
    // Assigning through the base reference moves only the GridRow part, so Height keeps its
    // default.
    static_cast<GridRow&>(r) = std::move(f);
    r.Cells.resize(columns_.size());
  }
  endResetModel();
}

void DirGridModel::clearRows() {
  // An empty model skips the reset, so views are not rebuilt for nothing.
  if (rows_.empty()) return;
  beginResetModel();
  rows_.clear();
  endResetModel();
}

void DirGridModel::setCell(int r, int c, const GridCell& cell) {
  rows_[static_cast<size_t>(r)].Cells[static_cast<size_t>(c)] = cell;
  // Only the one index is reported as changed, so views repaint just that cell.
  QModelIndex i = index(r, c);
  emit dataChanged(i, i);
}

void DirGridModel::setCellText(int r, int c, const QString& v) {
  GridCell& cell = rows_[static_cast<size_t>(r)].Cells[static_cast<size_t>(c)];
  cell.Kind = CellKind::Text;
  cell.Text = FromQString(v);
  QModelIndex i = index(r, c);
  emit dataChanged(i, i);
}

void DirGridModel::setHeader(int c, const QString& text) {
  columns_[static_cast<size_t>(c)].Header = text;
  emit headerDataChanged(Qt::Horizontal, c, c);
}

void DirGridModel::setIcon(int c, const QIcon& icon) {
  icons_[static_cast<size_t>(c)] = icon;
  emit headerDataChanged(Qt::Horizontal, c, c);
}

// Returns whether the marks changed. Nothing is told to the views here, so shown numbers update
// only when the caller refreshes them.
bool DirGridModel::setMarks(const NumberMarks& marks) {
  if (marks_ == marks) return false;
  marks_ = marks;
  return true;
}

std::vector<int> DirGridModel::sortedOrder(const std::vector<GridSortKey>& keys) const {
  std::vector<int> order(static_cast<size_t>(rowCount()));
  // Starts from the identity permutation 0..n-1; only this vector is sorted, and the rows stay
  // where they are.
  std::iota(order.begin(), order.end(), 0);
  auto compare = [this, &keys](int a, int b) {
    for (const GridSortKey& key : keys) {
      // Key columns are 1-based. A key with Order 0, or with a column outside 1..columnCount, is
      // skipped, and a later key is consulted only while the earlier ones tie.
      if (key.Order == 0 || key.Column < 1 || key.Column > columnCount()) continue;
      int c = key.Column - 1;
      int cmp = 0;
      const GridCell* ca = cellAt(a, c);
      const GridCell* cb = cellAt(b, c);
      if (key.Mode == GridSortMode::Numeric) {
        // A missing cell counts as 0, as does text that does not convert to a number.
        double va = ca ? GridCellValue(*ca).toDouble() : 0;
        double vb = cb ? GridCellValue(*cb).toDouble() : 0;
        cmp = va < vb ? -1 : (va > vb ? 1 : 0);
      } else {
        // Text mode compares the unformatted text case-insensitively, so numbers compare digit by
        // digit: 10 sorts before 9.
        QString ta = ca ? GridCellText(*ca, {}, marks_) : QString();
        QString tb = cb ? GridCellText(*cb, {}, marks_) : QString();
        cmp = QString::compare(ta, tb, Qt::CaseInsensitive);
      }
      // Order 2 flips the result for descending; any other non-zero order is ascending. For
      // example, cmp = -1 with Order 2 returns false, which puts b first.
      if (cmp != 0) return key.Order == 2 ? cmp > 0 : cmp < 0;
    }
    return false;
  };
  // stable_sort keeps rows that tie on every key in their current order.
  std::stable_sort(order.begin(), order.end(), compare);
  return order;
}

void DirGridModel::reorder(const std::vector<int>& order) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<int> newPlace(rows_.size());
  // Builds the inverse permutation: order {2,0,1} gives newPlace {1,2,0}, so old row 2 becomes row
  // 0.
  for (size_t k = 0; k < order.size(); ++k) newPlace[static_cast<size_t>(order[k])] = static_cast<int>(k);
  // Persistent indexes, such as the selection and the current cell, are remapped between the two
  // layout signals and before rows_ is replaced, so they follow their rows.
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& i : before)
    after.push_back(index(newPlace[static_cast<size_t>(i.row())], i.column()));
  changePersistentIndexList(before, after);
  std::vector<Row> next;
  next.reserve(rows_.size());
  // Rows are moved, not copied, out of the old vector, which is then replaced whole.
  for (int k : order) next.push_back(std::move(rows_[static_cast<size_t>(k)]));
  rows_ = std::move(next);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace brindle
