// Filling the directory grid, its totals lines and captions, and showing
// whether the open image has unsaved changes.
#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimeZone>
#include <algorithm>

#include "platform/dir_grid.h"
#include "platform/qt_prompter.h"
#include "ui/column_settings.h"
#include "ui/principal.h"

namespace brindle {

namespace {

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
  return spec;
}

GridAlign ToGridAlign(CellAlign a) {
  switch (a) {
    case CellAlign::Left:
      return GridAlign::Left;
    case CellAlign::Right:
      return GridAlign::Right;
    case CellAlign::Default:
      break;
  }
  return GridAlign::Default;
}

QVariant ToVariant(const CellSpec& c) {
  switch (c.Kind) {
    case CellKind::Number:
      return QVariant::fromValue<qint64>(c.Number);
    case CellKind::Real:
      return c.Real;
    case CellKind::Date:
      return c.Date == 0 ? QVariant(QDateTime())
                         : QVariant(QDateTime::fromSecsSinceEpoch(c.Date, Qt::UTC));
    case CellKind::Text:
      break;
  }
  return ToQString(c.Text);
}

// The user's locale's digit-group separator and decimal mark, as far as
// Windows-1252 can show them.
NumberMarks LocaleNumberMarks() {
  const QLocale locale;
  return NumberMarksFor(locale.groupSeparator().toStdString(),
                        locale.decimalPoint().toStdString());
}

}  // namespace

QColor Principal::colorOf(RgbValue v) const {
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>((v >> 16) & 0xFF));
}

void Principal::applyColumnSettings() {
  const int fs = session_.Disk.FileSystemType;
  for (int n = 1; n <= kGridColumns; ++n) {
    listDirec_->setColumnVisible(n, ColumnVisibleOf(session_.Language, fs, n));
  }
  // Place the columns in the order of their stored positions.
  std::vector<int> byPosition(kGridColumns);
  for (int n = 1; n <= kGridColumns; ++n) byPosition[static_cast<std::size_t>(n - 1)] = n;
  std::stable_sort(byPosition.begin(), byPosition.end(), [this](int a, int b) {
    return ColumnPositionOf(session_.Language, a) < ColumnPositionOf(session_.Language, b);
  });
  for (std::size_t k = 0; k < byPosition.size(); ++k) {
    listDirec_->setColumnPosition(byPosition[k], static_cast<int>(k) + 1);
  }
}

void Principal::FillDirectoryGrid() {
  DirGrid* grid = listDirec_;
  grid->clearRows();
  grid->setRedraw(false);
  if (grid->columnCount() == 0) {
    for (int n = 1; n <= kGridColumns; ++n)
      grid->addColumn(ColumnSpecFor(n, ColumnHeaderOf(session_.Language, n)));
  }
  applyColumnSettings();

  GridOptions options;
  options.ShowDeleted = verBorrados_->isChecked();
  options.ShowContinues = verContinuaciones_->isChecked();
  options.SectorErrorColor = GridColorOf(session_.Language, kSectorErrorColor);
  options.ContinueEntryColor = GridColorOf(session_.Language, kContinueDirEntryColor);
  options.Marks = LocaleNumberMarks();
  grid->setNumberMarks(options.Marks);
  GridContents contents = BuildGridContents(session_, options);

  for (const GridRow& row : contents.Rows) {
    const int r = grid->addRow(row.Record);
    for (int n = 1; n <= kGridColumns; ++n) {
      const CellSpec& c = row.Cells[static_cast<std::size_t>(n - 1)];
      GridCell cell;
      cell.Value = ToVariant(c);
      cell.Align = ToGridAlign(c.Align);
      if (c.Back) cell.Back = colorOf(*c.Back);
      if (c.Fore) cell.Fore = colorOf(*c.Fore);
      cell.Bold = c.Bold;
      cell.Indent = c.Indent;
      cell.ElideWords = n == ColumnNumber(GridColumn::Name);
      grid->setCell(r, n, cell);
    }
    grid->setRowHeightPx(r, 17);
    grid->setRowVisible(r, row.Visible);
  }
  session_.CurrentEntryIndex = session_.Disk.EntryCount;
  session_.Disk.TotalBytes = contents.TotalBytes;

  for (int n = 1; n <= kGridColumns; ++n)
    grid->setColumnWidthPx(n, ColumnWidthOf(session_.Language, n));
  grid->setRedraw(true);

  totalsLines_ = contents.TotalsLines;

  for (const char* box : {"VerBorrados", "VerContinuaciones"}) {
    if (baseText(box).empty()) setBaseText(box, caption(box));
  }
  showCaption("VerBorrados", CountCaption(baseText("VerBorrados"), session_.Disk.DeletedCount));
  showCaption("VerContinuaciones",
              CountCaption(baseText("VerContinuaciones"), session_.Disk.ContinuationCount));
  info_->setText(ToQString(InfoCaption(session_.Disk, options.Marks)));

  LayoutTotalsLines();
  RefreshDirtyState();
  verBorrados_->setEnabled(session_.Disk.DeletedCount != 0);
  verContinuaciones_->setEnabled(session_.Disk.ContinuationCount != 0);
  showCaption("Label3", DirectoryTitle(baseText("Label3"), session_.Disk));
}

void Principal::LayoutTotalsLines() {
  if (listDirec_->columnCount() < kGridColumns) return;
  std::array<int, kGridColumns> widths{};
  std::array<bool, kGridColumns> visible{};
  for (int n = 1; n <= kGridColumns; ++n) {
    widths[static_cast<std::size_t>(n - 1)] = listDirec_->columnWidthPx(n);
    visible[static_cast<std::size_t>(n - 1)] = listDirec_->columnVisible(n);
  }
  const double charWidth =
      std::max(1, QFontMetrics(totales_[0]->font()).horizontalAdvance(QLatin1Char('0')));
  for (int i = 0; i < 3; ++i) {
    const std::string& line = totalsLines_[static_cast<std::size_t>(i)];
    if (line.empty()) break;
    totales_[static_cast<std::size_t>(i)]->setText(ToQString(
        LayoutTotalsLine(line, i, widths, visible, listDirec_->scrollPosition(), charWidth)));
  }
}

void Principal::NoteImageAnalysed() {
  dmkBaseline_.clear();
  if (session_.Container == ImageContainer::Dmk) {
    dmkBaseline_ = session_.Disk.ImageHeader + session_.Disk.DiskData;
  }
}

void Principal::RefreshDirtyState() {
  if (session_.Container == ImageContainer::Dmk && !dmkBaseline_.empty()) {
    const DiskInfo& d = session_.Disk;
    session_.Disk.Dirty =
        d.RecordsChanged || d.ImageHeader.size() + d.DiskData.size() != dmkBaseline_.size() ||
        dmkBaseline_.compare(0, d.ImageHeader.size(), d.ImageHeader) != 0 ||
        dmkBaseline_.compare(d.ImageHeader.size(), std::string::npos, d.DiskData) != 0;
  } else {
    session_.Disk.Dirty = ImageIsDirty(session_.Disk);
  }
  const bool dirty = session_.Disk.Dirty;
  listDirec_->setBackgroundColor(colorOf(dirty ? kDirtyBackground : kCleanBackground));
  undoBtn_->setEnabled(dirty);
  if (const Menu* files = findMenu("FilesMenu"); files && files->Entries.size() > 5) {
    files->Entries[3].Action->setEnabled(dirty);
    files->Entries[5].Action->setEnabled(dirty);
  }
}

}  // namespace brindle
