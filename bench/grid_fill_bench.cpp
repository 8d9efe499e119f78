// Filling the directory grid with 1,700 records, as opening a full OS-9 hard
// disk does, on the offscreen platform; beside a plain copy of the same cells
// in the same run, beside the row-by-row fill it replaced, and beside a plain
// table view over a standard item model filled with the same values and
// shown (most of a fill is the painting of the cells that show, which both
// views pay alike).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QStandardItemModel>
#include <QTableView>
#include <memory>
#include <string>
#include <vector>

#include "bench_app.h"
#include "platform/dir_grid.h"

namespace brindle {
namespace {

constexpr int kRows = 1'700;
constexpr int kColumns = 18;

using bench::App;

// A grid with the directory's eighteen columns, shown.
std::unique_ptr<DirGrid> ShownGrid() {
  App();
  auto grid = std::make_unique<DirGrid>();
  for (int c = 1; c <= kColumns; ++c) {
    GridColumnSpec spec;
    spec.Key = QString::number(c);
    spec.Header = QStringLiteral("Column %1").arg(c);
    spec.NumberFormat = c >= 5 && c <= 9 ? QString(kFormatThousands) : QString();
    grid->addColumn(spec);
  }
  grid->resize(900, 600);
  grid->show();
  // Painted once, as the window's grid is before any image is opened.
  QApplication::processEvents();
  return grid;
}

// Rows like a directory's: names, numbers and dates. Each `fresh` gives
// other texts and values, so that no cell was drawn before.
std::vector<GridRow> Records(int fresh = 0) {
  std::vector<GridRow> rows(kRows);
  for (int r = 0; r < kRows; ++r) {
    GridRow& row = rows[static_cast<std::size_t>(r)];
    row.Record = r;
    row.Cells.resize(kColumns);
    for (int c = 0; c < kColumns; ++c) {
      GridCell& cell = row.Cells[static_cast<std::size_t>(c)];
      if (c < 4 || c == 10 || c == 17) {
        cell.Text = "file" + std::to_string(r) + ".c" + std::to_string(c);
        if (fresh != 0) cell.Text += "." + std::to_string(fresh);
      } else if (c == 11 || c == 12) {
        cell.Kind = CellKind::Date;
        cell.Date = 568'000'000 + r * 86'400 + c + fresh * 60;
      } else {
        cell.Kind = CellKind::Number;
        cell.Number = r * 256 + c + fresh * 1'000'000;
      }
      cell.Indent = c == 0 ? 16 : 0;
    }
  }
  return rows;
}

// Apart so that callgrind can count a copy alone (--toggle-collect=*CopyOnce*).
[[gnu::noinline]] void CopyOnce(const std::vector<GridRow>& records) {
  std::vector<GridRow> copy = records;
  benchmark::DoNotOptimize(copy.data());
}

void BM_CopyGridRecords1700(benchmark::State& state) {
  const std::vector<GridRow> records = Records();
  for (auto _ : state) CopyOnce(records);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows);
}
BENCHMARK(BM_CopyGridRecords1700)->Unit(benchmark::kMillisecond);

// Apart so that callgrind can count a fill alone (--toggle-collect=*FillOnce*).
[[gnu::noinline]] void FillOnce(DirGrid& grid, const std::vector<GridRow>& records) {
  grid.clearRows();
  grid.setRedraw(false);
  grid.setRows(records);
  grid.setRedraw(true);
  QApplication::processEvents();
}

// The fill, as the directory panel does it: rows built, set at once, shown.
// callgrind, Release, instructions per fill: 72 M when every cell's text
// was laid out by the style each time it was painted; 16.3 M (the mean of
// 43 fills, the first laying every cell out) once the grid kept each cell's
// drawing, against 2.1 M for the plain copy above: 7.7 times. In time,
// 4.8 to 7.9 times the copy over nine runs on an otherwise idle machine
// (15 to 24 times while other builds shared it).
void BM_FillGrid1700(benchmark::State& state) {
  const std::unique_ptr<DirGrid> grid = ShownGrid();
  const std::vector<GridRow> records = Records();
  for (auto _ : state) FillOnce(*grid, records);
  state.counters["rows"] = grid->rowCount();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows);
}
BENCHMARK(BM_FillGrid1700)->Unit(benchmark::kMillisecond);

// The fill as when a new image opens: every cell new, none drawn before.
// Beside BM_PlainViewFill1700Fresh, a plain table view filled with the same
// values and painted. callgrind, Release, instructions per fill
// (--toggle-collect=*::FillOnce(* and *PlainFillOnce*): 48.1 M against
// 150 M for the plain view (0.32 times).
// Fills again and again with records never shown before, made outside the
// time measured.
template <typename Fill>
void FillFresh(benchmark::State& state, Fill fill) {
  int fresh = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<GridRow> records = Records(++fresh);
    state.ResumeTiming();
    fill(records);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows);
}

void BM_FillGrid1700Fresh(benchmark::State& state) {
  const std::unique_ptr<DirGrid> grid = ShownGrid();
  FillFresh(state, [&](const std::vector<GridRow>& records) { FillOnce(*grid, records); });
  state.counters["rows"] = grid->rowCount();
}
BENCHMARK(BM_FillGrid1700Fresh)->Unit(benchmark::kMillisecond);

// The same rows added one by one and set cell by cell.
void BM_FillGrid1700RowByRow(benchmark::State& state) {
  const std::unique_ptr<DirGrid> grid = ShownGrid();
  const std::vector<GridRow> records = Records();
  for (auto _ : state) {
    grid->clearRows();
    grid->setRedraw(false);
    for (const GridRow& record : records) {
      const int r = grid->addRow(record.Record);
      for (int c = 0; c < kColumns; ++c)
        grid->setCell(r, c + 1, record.Cells[static_cast<std::size_t>(c)]);
      grid->setRowVisible(r, record.Visible);
    }
    grid->setRedraw(true);
    QApplication::processEvents();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows);
}
BENCHMARK(BM_FillGrid1700RowByRow)->Unit(benchmark::kMillisecond);

// A plain view of the same values: a standard item model filled item by
// item, set on a shown table view of the same size, painted. Apart so that
// callgrind can count it alone (--toggle-collect=*PlainFillOnce*).
[[gnu::noinline]] void PlainFillOnce(QTableView& view, const std::vector<GridRow>& records) {
  QStandardItemModel model(kRows, kColumns);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const GridCell& cell = records[static_cast<std::size_t>(r)].Cells[static_cast<std::size_t>(c)];
      auto* item = new QStandardItem;
      if (cell.Kind == CellKind::Number)
        item->setData(QVariant::fromValue<qint64>(cell.Number), Qt::DisplayRole);
      else if (cell.Kind == CellKind::Date)
        item->setData(QDateTime::fromSecsSinceEpoch(cell.Date, Qt::UTC), Qt::DisplayRole);
      else
        item->setData(QString::fromLatin1(cell.Text), Qt::DisplayRole);
      model.setItem(r, c, item);
    }
  view.setModel(&model);
  QApplication::processEvents();
  view.setModel(nullptr);
}

std::unique_ptr<QTableView> ShownPlainView() {
  App();
  auto view = std::make_unique<QTableView>();
  view->resize(900, 600);
  view->show();
  QApplication::processEvents();
  return view;
}

void BM_PlainViewFill1700(benchmark::State& state) {
  const std::unique_ptr<QTableView> view = ShownPlainView();
  const std::vector<GridRow> records = Records();
  for (auto _ : state) PlainFillOnce(*view, records);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows);
}
BENCHMARK(BM_PlainViewFill1700)->Unit(benchmark::kMillisecond);

void BM_PlainViewFill1700Fresh(benchmark::State& state) {
  const std::unique_ptr<QTableView> view = ShownPlainView();
  FillFresh(state, [&](const std::vector<GridRow>& records) { PlainFillOnce(*view, records); });
}
BENCHMARK(BM_PlainViewFill1700Fresh)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindle
