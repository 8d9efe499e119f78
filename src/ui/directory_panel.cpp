#include "ui/directory_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QActionGroup>
#include <QCursor>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "core/message_ids.h"
#include "core/session.h"
#include "core/text.h"
#include "core/ui_text.h"
#include "disk/edit_entry.h"
#include "disk/file_system_table.h"
#include "platform/dir_grid.h"
#include "settings/default_settings.h"
#include "settings/ini_store.h"
#include "platform/clipped_line.h"
#include "platform/elided_label.h"
#include "platform/qt_colour_picker.h"
#include "platform/qt_prompter.h"
#include "workflow/column_settings.h"
#include "ui/control_registry.h"
#include "ui/panel_parts.h"

namespace brindle {

namespace {

constexpr int kSortPicture = 17;
// A sorted column is this much wider, to make room for its sort mark.
constexpr int kSortMarkWidth = 25;

GridColumnSpec ColumnSpecFor(int n, const std::string& header) {
  GridColumnSpec spec;
  spec.Key = QString::number(n);
  spec.Header = ToQString(header);
  spec.HeaderAlign = GridAlign::Left;
  using enum GridColumn;
  if (n == ColumnNumber(UsedUnits)) spec.HeaderAlign = GridAlign::Centre;
  if (n >= ColumnNumber(Size) && n <= ColumnNumber(Difference)) {
    spec.HeaderAlign = GridAlign::Centre;
    spec.NumberFormat = kFormatThousands;
    spec.SortMode = GridSortMode::Numeric;
  }
  if (n == ColumnNumber(Efficiency)) spec.NumberFormat = kFormatPercent;
  spec.ElideCells = n == ColumnNumber(Name);
  return spec;
}

// The field a cell edits: only NAME, EXT, T and F are edited in place.
std::optional<EditField> EditFieldOf(int column) {
  switch (column) {
    case ColumnNumber(GridColumn::Name):
      return EditField::Name;
    case ColumnNumber(GridColumn::Extension):
      return EditField::Ext;
    case ColumnNumber(GridColumn::Type):
      return EditField::Type;
    case ColumnNumber(GridColumn::Format):
      return EditField::Format;
    default:
      return std::nullopt;
  }
}

// How much wider the T and F columns are while edited, so that their
// choice box fits.
int EditWidening(int column) {
  if (column == ColumnNumber(GridColumn::Type)) return 155;
  if (column == ColumnNumber(GridColumn::Format)) return 75;
  return 0;
}

// The choices of a T or F box: a message-table entry split at ",".
QStringList Choices(const std::string& entry) {
  QStringList out;
  for (const QString& item : ToQString(entry).split(',')) out << item;
  return out;
}

// The popup of a T or F cell: one checked item at a time, shown at the
// pointer.
std::optional<int> PopupMenuChoice(const QStringList& items, int checked, bool enabled) {
  QMenu menu;
  auto* group = new QActionGroup(&menu);
  group->setExclusive(true);
  for (int i = 0; i < items.size(); ++i) {
    QAction* a = menu.addAction(items[i]);
    a->setCheckable(true);
    a->setChecked(i == checked);
    a->setEnabled(enabled);
    a->setData(i);
    group->addAction(a);
  }
  QAction* chosen = menu.exec(QCursor::pos());
  if (chosen == nullptr) return std::nullopt;
  return chosen->data().toInt();
}

// The user's locale's digit-group separator and decimal mark, as far as
// Windows-1252 can show them.
NumberMarks LocaleNumberMarks() {
  const QLocale locale;
  return NumberMarksFor(locale.groupSeparator().toStdString(),
                        locale.decimalPoint().toStdString());
}

}  // namespace

DirectoryPanel::DirectoryPanel(Session& session, ControlRegistry& registry, QWidget* parent)
    : QWidget(parent),
      session_(session),
      registry_(registry) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* title = new QHBoxLayout;
  // Labels that show names and paths, or lines as wide as the grid's
  // columns, cut what does not fit: no file name sets the window's size.
  auto cutLabel = [this](const QString& name, const QString& text, Qt::TextElideMode mode) {
    auto* l = new ElidedLabel(mode, this);
    l->setObjectName(name);
    l->setText(text);
    registry_.addCaption(l);
    return l;
  };
  title_ = cutLabel("Label3", "CoCo Directory:", Qt::ElideRight);
  imagePath_ = cutLabel("PathDsk", "", Qt::ElideMiddle);
  title->addWidget(title_);
  title->addWidget(imagePath_, 1);
  saveButton_ = new QPushButton("Save", this);
  saveButton_->setObjectName("SaveBtn");
  registry_.addCaption(saveButton_);
  undoButton_ = new QPushButton("Undo", this);
  undoButton_->setObjectName("UndoBtn");
  registry_.addCaption(undoButton_);
  title->addWidget(saveButton_);
  title->addWidget(undoButton_);
  column->addLayout(title);

  grid_ = new DirGrid(this);
  grid_->setObjectName("ListDirec");
  grid_->setDragCursors(DragPicture(true), DragPicture(false));
  column->addWidget(grid_, 1);

  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPixelSize(11);
  for (std::size_t i = 0; i < totals_.size(); ++i) {
    totals_[i] = new ClippedLine(this);
    totals_[i]->setObjectName(QString("totales%1").arg(i));
    totals_[i]->setFont(fixed);
    column->addWidget(totals_[i]);
  }
  auto* bottom = new QHBoxLayout;
  geometry_ = cutLabel("Info", "", Qt::ElideRight);
  showContinues_ = new QCheckBox("View # Continues", this);
  showContinues_->setObjectName("VerContinuaciones");
  registry_.addCaption(showContinues_);
  showDeleted_ = new QCheckBox("View # Deleted", this);
  showDeleted_->setObjectName("VerBorrados");
  registry_.addCaption(showDeleted_);
  bottom->addWidget(geometry_, 1);
  bottom->addWidget(showContinues_);
  bottom->addWidget(showDeleted_);
  column->addLayout(bottom);

  connect(saveButton_, &QPushButton::clicked, this, [this] { emit saveClicked(); });
  connect(undoButton_, &QPushButton::clicked, this, [this] { emit undoClicked(); });
  connect(showDeleted_, &QCheckBox::clicked, this, [this] { fill(); });
  connect(showContinues_, &QCheckBox::clicked, this, [this] { fill(); });
  connect(grid_, &DirGrid::scrollChange, this, [this] { layoutTotalsLines(); });
  // Only the user's own gestures reach these: the widths and order that code
  // sets (fills, the T and F editors) are never stored.
  connect(grid_, &DirGrid::columnWidthChanged, this, [this](int column, int width, bool&) {
    // A widened T or F column stores the width it has without its editor.
    int stored = column == widenedColumn_ ? width - widenedBy_ : width;
    // A sorted column is shown wider by its sort mark, which is not stored.
    for (const SortKey& key : sortKeys_)
      if (ColumnNumber(key.Column) == column && key.Order > 0) stored -= kSortMarkWidth;
    if (column == widenedColumn_) widenedColumn_ = widenedBy_ = 0;
    storeSetting("ColumnWidths", StoreColumnWidth(session_.Language, column, stored));
    layoutTotalsLines();
  });
  connect(grid_, &DirGrid::columnMoved, this, [this] {
    std::array<int, kGridColumns> positions{};
    for (int n = 1; n <= kGridColumns; ++n)
      positions[static_cast<std::size_t>(n - 1)] = grid_->columnPosition(n);
    storeSetting("ColumnOrder", StoreColumnOrder(session_.Language, positions));
  });
  connectGrid();
  connectEditing();
  connect(grid_, &DirGrid::columnClick, this, [this](int column) { clickHeader(column); });
  // Picture 17 is the sort mark a sorted column shows in its header.
  std::vector<QIcon> pictures(kSortPicture + 1);
  pictures[kSortPicture] = style()->standardIcon(QStyle::SP_ArrowDown);
  grid_->setHeaderPictures(pictures);
}

void DirectoryPanel::connectGrid() {
  connect(grid_, &DirGrid::selectionChange, this,
          [this](int row, int) { emit recordSelected(static_cast<int>(grid_->rowData(row))); });
  connect(grid_, &DirGrid::mouseDown, this, [this](int button, int, int x, int y) {
    pressAt_ = QPoint(x, y);
    if (button == Qt::RightButton) emit contextMenuAsked(pressAt_);
  });
  connect(grid_, &DirGrid::mouseMove, this, [this](int buttons, int, int x, int y) {
    // Rows are dragged from a selected row, so that sweeping over unselected
    // rows still selects them.
    if (!(buttons & Qt::LeftButton) || grid_->selectedCount() == 0) return;
    if ((QPoint(x, y) - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
    const int pressedRow = grid_->cellAt(pressAt_).first;  // from 1; 0: none
    if (!grid_->selectionModel()->isRowSelected(pressedRow - 1, QModelIndex())) return;
    pressAt_ = QPoint(-10000, -10000);  // one drag per press
    grid_->startRowDrag();
  });
  connect(grid_, &DirGrid::contextMenuKey, this,
          [this](int x, int y) { emit contextMenuAsked(QPoint(x, y)); });
  connect(grid_, &DirGrid::keyUp, this, [this](int key, int) { emit keyReleased(key); });
  connect(grid_, &DirGrid::keyPress, this, [this](int key) { emit keyPressed(key); });
  connect(grid_, &DirGrid::dragDropGrid, this,
          [this](const QString& source, int, int) { emit dropped(source); });
}

GridOptions DirectoryPanel::gridOptions() const {
  GridOptions options;
  options.ShowDeleted = showDeleted_->isChecked();
  options.ShowContinues = showContinues_->isChecked();
  options.SectorErrorColor = GridColorOf(session_.Language, kSectorErrorColor);
  options.ContinueEntryColor = GridColorOf(session_.Language, kContinueDirEntryColor);
  options.Marks = LocaleNumberMarks();
  return options;
}

void DirectoryPanel::connectEditing() {
  // Each row edits the record it shows (its row data), whatever record is
  // current; a refused request opens no editor.
  connect(grid_, &DirGrid::editRequest, this, [this](int row, int column, int, bool& cancel) {
    const std::optional<EditField> field = EditFieldOf(column);
    const int record = static_cast<int>(grid_->rowData(row));
    if (!field || !EditRefusal(session_, record, *field).empty()) {
      cancel = true;
      return;
    }
    restoreWidenedColumn();
    widenedColumn_ = column;
    widenedBy_ = EditWidening(column);
    if (widenedBy_ != 0) grid_->setColumnWidthPx(column, grid_->columnWidthPx(column) + widenedBy_);
  });
  grid_->setEditorFactory([this](QWidget* parent, int row, int column) -> QWidget* {
    const std::optional<EditField> field = EditFieldOf(column);
    if (!field) return nullptr;
    const int record = static_cast<int>(grid_->rowData(row));
    const QString start = ToQString(EditText(session_, record, *field));
    if (*field == EditField::Type || *field == EditField::Format) {
      auto* box = new QComboBox(parent);
      box->setEditable(true);
      box->addItems(Choices(session_.Messages[*field == EditField::Type ? kMsgTypeChoices : kMsgFormatChoices]));
      box->setEditText(start);
      box->lineEdit()->selectAll();
      return box;
    }
    auto* line = new QLineEdit(parent);
    line->setFrame(false);
    const FileSystemOps& fs = FileSystemOf(session_);
    // Never shorter than the start text: opening and leaving the editor
    // must not cut a name.
    line->setMaxLength(std::max<int>(static_cast<int>(start.size()),
                                     *field == EditField::Name ? fs.NameWidth : fs.ExtWidth));
    // Typed letters a-z become upper case; nothing else changes.
    connect(line, &QLineEdit::textEdited, line, [line](const QString& text) {
      const std::string upper = UpperAscii(FromQString(text));
      if (upper != FromQString(text)) {
        const int at = line->cursorPosition();
        line->setText(ToQString(upper));
        line->setCursorPosition(at);
      }
    });
    return line;
  });
  connect(grid_, &DirGrid::commitEdit, this,
          [this](int row, int column, QString& value, bool& cancel) {
            const std::optional<EditField> field = EditFieldOf(column);
            const int record = static_cast<int>(grid_->rowData(row));
            if (!field) {
              cancel = true;
              return;
            }
            const EditOutcome o = EditEntry(session_, record, *field, FromQString(value));
            if (o.Result == EditResult::Refused) {
              cancel = true;
              return;
            }
            value = ToQString(EditText(session_, record, *field));
            if (o.Result == EditResult::Changed) {
              showEditedRecord(record);
              value = grid_->cellText(row, column);
              emit recordEdited(record);
            }
          });
  connect(grid_, &DirGrid::editEnded, this, [this] { restoreWidenedColumn(); });
  // A left click on a T or F cell, pressed and released on the same cell.
  connect(grid_, &DirGrid::mouseUp, this, [this](int button, int, int x, int y) {
    if (button != Qt::LeftButton || grid_->editing()) return;
    const auto [row, column] = grid_->cellAt(QPoint(x, y));
    if (row == 0 || grid_->cellAt(pressAt_) != std::make_pair(row, column)) return;
    chooseFromPopup(row, column);
  });
}

void DirectoryPanel::chooseFromPopup(int row, int column) {
  const std::optional<EditField> field = EditFieldOf(column);
  if (!field || (*field != EditField::Type && *field != EditField::Format)) return;
  const int record = static_cast<int>(grid_->rowData(row));
  // A row that cannot be edited shows its value with every item disabled.
  const bool enabled = EditRefusal(session_, record, *field).empty();
  // Only the first character of an item counts; the rest names it in the
  // language chosen.
  const LanguageState& l = session_.Language;
  const QStringList items =
      *field == EditField::Type
          ? QStringList{"0=Basic", "1=Basic", ToQString(Tr(l, "2=Binary", "2=Binario")), "3=Data"}
          : QStringList{ToQString(Tr(l, "B=Binary", "B=Binario")), "A=AscII"};
  const QString value = ToQString(EditText(session_, record, *field));
  int checked = -1;
  for (int i = 0; i < items.size(); ++i)
    if (!value.isEmpty() && items[i].startsWith(value)) checked = i;
  const std::optional<int> chosen = choosePopup_ ? choosePopup_(items, checked, enabled)
                                                 : PopupMenuChoice(items, checked, enabled);
  // Dismissing the popup changes nothing.
  if (!enabled || !chosen || *chosen < 0 || *chosen >= items.size()) return;
  const EditOutcome o =
      EditEntry(session_, record, *field, FromQString(items[*chosen].left(1)));
  if (o.Result != EditResult::Changed) return;
  showEditedRecord(record);
  emit recordEdited(record);
}

void DirectoryPanel::storeSetting(const std::string& key, const std::string& value) {
  if (session_.SettingsPath.empty()) return;  // before start-up (tests of single controls)
  std::string v = value;
  IniValue(session_, kGeneralSection, key, v, "G");
}

void DirectoryPanel::restoreWidenedColumn() {
  if (widenedBy_ != 0 && widenedColumn_ != 0)
    grid_->setColumnWidthPx(widenedColumn_,
                            std::max(0, grid_->columnWidthPx(widenedColumn_) - widenedBy_));
  widenedColumn_ = widenedBy_ = 0;
}

void DirectoryPanel::showEditedRecord(int record) {
  const GridOptions options = gridOptions();
  const std::string fullName =
      record >= 0 && record < kMaxDirEntries ? session_.DirEntries[static_cast<std::size_t>(record)].FullName
                                             : std::string();
  for (int r = 1; r <= grid_->rowCount(); ++r) {
    const int shown = static_cast<int>(grid_->rowData(r));
    if (shown < 0 || shown >= session_.Disk.EntryCount || shown >= kMaxDirEntries) continue;
    if (shown != record && session_.DirEntries[static_cast<std::size_t>(shown)].FullName != fullName)
      continue;
    const GridRow row = RecordRow(session_, shown, options);
    for (int n = 1; n <= ColumnNumber(GridColumn::Format); ++n)
      grid_->setCell(r, n, row.Cells[static_cast<std::size_t>(n - 1)]);
  }
}

void DirectoryPanel::applyColumnSettings() {
  const int fs = session_.Disk.FileSystemType;
  for (int n = 1; n <= kGridColumns; ++n) {
    grid_->setColumnVisible(n, ColumnVisibleOf(session_.Language, fs, n));
  }
  // Place the columns in the order of their stored positions, read once.
  const std::array<int, kGridColumns> positions = ColumnPositions(session_.Language);
  std::array<int, kGridColumns> byPosition{};
  for (int n = 1; n <= kGridColumns; ++n)
    byPosition[static_cast<std::size_t>(positions[static_cast<std::size_t>(n - 1)] - 1)] = n;
  for (std::size_t k = 0; k < byPosition.size(); ++k)
    grid_->setColumnPosition(byPosition[k], static_cast<int>(k) + 1);
}

void DirectoryPanel::fill() {
  DirGrid* grid = grid_;
  // The rows are replaced at once further down.
  grid->setRedraw(false);
  if (grid->columnCount() == 0) {
    for (int n = 1; n <= kGridColumns; ++n)
      grid->addColumn(ColumnSpecFor(n, ColumnHeaderOf(session_.Language, n)));
  }
  applyColumnSettings();

  const GridOptions options = gridOptions();
  grid->setNumberMarks(options.Marks);
  GridContents contents = BuildGridContents(session_, options);
  // A DECB directory holds the sorted order itself; other images keep
  // theirs, and only the rows follow the keys.
  if (SortActive(sortKeys_) && !SortWritesImage(session_)) {
    const std::vector<int> order = SortedRecordOrder(contents.Rows, sortKeys_);
    std::vector<GridRow> sortedRows;
    sortedRows.reserve(contents.Rows.size());
    for (int record : order)
      if (static_cast<std::size_t>(record) < contents.Rows.size())
        sortedRows.push_back(std::move(contents.Rows[static_cast<std::size_t>(record)]));
    if (sortedRows.size() == contents.Rows.size()) contents.Rows = std::move(sortedRows);
  }

  grid->setRows(std::move(contents.Rows));
  session_.CurrentEntryIndex = session_.Disk.EntryCount;
  session_.Disk.TotalBytes = contents.TotalBytes;

  for (int n = 1; n <= kGridColumns; ++n) grid->setColumnWidthPx(n, shownWidth(n));
  showSortMarks();
  widenedColumn_ = widenedBy_ = 0;  // the widths are the stored ones again
  grid->setRedraw(true);

  totalsLines_ = contents.TotalsLines;

  for (const char* box : {"VerBorrados", "VerContinuaciones"}) {
    if (registry_.baseText(box).empty()) registry_.setBaseText(box, registry_.caption(box));
  }
  registry_.showCaption("VerBorrados",
                        CountCaption(registry_.baseText("VerBorrados"), session_.Disk.DeletedCount));
  registry_.showCaption("VerContinuaciones", CountCaption(registry_.baseText("VerContinuaciones"),
                                                          session_.Disk.ContinuationCount));
  geometry_->setText(ToQString(InfoCaption(session_.Disk, options.Marks, session_.Language)));

  layoutTotalsLines();
  emit filled();
  showDeleted_->setEnabled(session_.Disk.DeletedCount != 0);
  showContinues_->setEnabled(session_.Disk.ContinuationCount != 0);
  registry_.showCaption("Label3", DirectoryTitle(registry_.baseText("Label3"), session_.Disk));
}

int DirectoryPanel::shownWidth(int n) const {
  const int width = ColumnWidthOf(session_.Language, n);
  // The NAME and EXT columns at their shipped widths are made wide enough
  // for a full 8-letter name and 3-letter extension in the grid's font; a
  // width the user chose is kept as it is.
  const int letters = n == ColumnNumber(GridColumn::Name) ? 8
                      : n == ColumnNumber(GridColumn::Extension) ? 3
                                                                 : 0;
  if (letters == 0 || width != DefaultColumnWidth(n)) return width;
  const QFontMetrics metrics(grid_->font());
  int widest = 0;
  for (char c = 'A'; c <= 'Z'; ++c)
    widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(c)));
  constexpr int kCellMargins = 12;
  return std::max(width, letters * widest + kCellMargins);
}

void DirectoryPanel::layoutTotalsLines() {
  if (grid_->columnCount() < kGridColumns) return;
  std::array<int, kGridColumns> widths{};
  std::array<bool, kGridColumns> visible{};
  for (int n = 1; n <= kGridColumns; ++n) {
    widths[static_cast<std::size_t>(n - 1)] = grid_->columnWidthPx(n);
    visible[static_cast<std::size_t>(n - 1)] = grid_->columnVisible(n);
  }
  const double charWidth =
      std::max(1, QFontMetrics(totals_[0]->font()).horizontalAdvance(QLatin1Char('0')));
  for (std::size_t i = 0; i < totals_.size(); ++i) {
    const std::string& line = totalsLines_[i];
    if (line.empty()) break;
    totals_[i]->setText(ToQString(LayoutTotalsLine(line, static_cast<int>(i), widths, visible,
                                                   grid_->scrollPosition(), charWidth)));
  }
}

void DirectoryPanel::showDirty(bool dirty) {
  grid_->setBackgroundColor(QColorOfValue(dirty ? kDirtyBackground : kCleanBackground));
  undoButton_->setEnabled(dirty);
}

void DirectoryPanel::clearSortState() {
  for (const SortKey& key : sortKeys_) {
    const int n = ColumnNumber(key.Column);
    grid_->setHeaderPicture(n, -1);
    if (key.Order > 0) grid_->setColumnWidthPx(n, grid_->columnWidthPx(n) - kSortMarkWidth);
  }
  sortKeys_.clear();
}

void DirectoryPanel::clickHeader(int column) {
  if (column < 1 || column > kGridColumns) return;
  const auto c = static_cast<GridColumn>(column);
  const auto key = std::find_if(sortKeys_.begin(), sortKeys_.end(),
                                [c](const SortKey& k) { return k.Column == c; });
  // The third click asks its question under the normal pointer.
  const bool sorts = key == sortKeys_.end() || key->Order < 2;
  if (sorts) QApplication::setOverrideCursor(Qt::WaitCursor);
  const SortClickOutcome out = ClickSortHeader(session_, sortKeys_, c, gridOptions());
  if (sorts) QApplication::restoreOverrideCursor();
  if (out.Result == SortClickResult::Declined) return;
  if (out.Result == SortClickResult::Reverted) {
    emit sorted(true, true);
    return;
  }
  // The rows the grid already holds are put in the new order; only when they
  // do not match the records one to one is the grid filled again, and then
  // shown afresh with the rest of the window.
  if (showSortedRows(out)) {
    emit sorted(false, out.ImageWritten);
    return;
  }
  fill();
  emit sorted(false, true);
}

void DirectoryPanel::showSortMarks() {
  for (const SortKey& key : sortKeys_) {
    const int n = ColumnNumber(key.Column);
    grid_->setHeaderPicture(n, key.Order > 0 ? kSortPicture : -1);
    grid_->setHeaderPictureOnRight(n, true);
    if (key.Order > 0) grid_->setColumnWidthPx(n, shownWidth(n) + kSortMarkWidth);
  }
}

bool DirectoryPanel::showSortedRows(const SortClickOutcome& out) {
  const std::vector<int>& records = out.Records;
  const int rows = grid_->rowCount();
  if (static_cast<int>(records.size()) != rows) return false;
  // The grid's row of each record.
  std::vector<int> rowOf(records.size(), -1);
  for (int r = 0; r < rows; ++r) {
    const qint64 record = grid_->rowData(r + 1);
    if (record < 0 || record >= rows || rowOf[static_cast<std::size_t>(record)] != -1) return false;
    rowOf[static_cast<std::size_t>(record)] = r;
  }
  std::vector<int> order;
  order.reserve(records.size());
  for (const int record : records) {
    if (record < 0 || record >= rows) return false;
    order.push_back(rowOf[static_cast<std::size_t>(record)]);
  }
  if (!grid_->arrangeRows(order)) return false;
  // Record k now holds what record records[k] held (the write took the
  // current record along).
  if (out.ImageWritten)
    for (int k = 0; k < rows; ++k) grid_->setRowData(k + 1, k);
  showSortMarks();
  layoutTotalsLines();
  return true;
}

void DirectoryPanel::setAlternateRowColor(RgbValue color) {
  grid_->setAlternateRowColor(QColorOfValue(color));
}

void DirectoryPanel::setImagePath(const QString& path) { imagePath_->setText(path); }

QString DirectoryPanel::imagePath() const { return imagePath_->text(); }

std::vector<int> DirectoryPanel::selectedRecords() const {
  std::vector<int> records;
  // A range selected with Shift spans hidden rows too (deleted, continuation
  // and "." rows while their check box is clear): commands see only the rows
  // the user can see.
  for (int n = 1; n <= grid_->selectedCount(); ++n) {
    const int row = grid_->selectedRow(n);
    if (grid_->rowVisible(row)) records.push_back(static_cast<int>(grid_->rowData(row)));
  }
  return records;
}

void DirectoryPanel::selectRecords(const std::vector<int>& records) {
  QItemSelection selection;
  QModelIndex first;
  for (int row = 1; row <= grid_->rowCount(); ++row) {
    if (!grid_->rowVisible(row)) continue;
    const qint64 record = grid_->rowData(row);
    if (std::find(records.begin(), records.end(), record) == records.end()) continue;
    const QModelIndex at = grid_->model()->index(row - 1, 0);
    if (!first.isValid()) first = at;
    selection.select(at, at);
  }
  if (!first.isValid()) return;
  grid_->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  grid_->selectionModel()->select(selection,
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace brindle
