// Filling the directory grid with 1,700 records, as opening a full OS-9 hard
// disk does, on the offscreen platform; beside a plain copy of the same cells
// in the same run, and beside the row-by-row fill it replaced.
#include <benchmark/benchmark.h>

#include <QApplication>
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

// Rows like a directory's: names, numbers and dates.
std::vector<GridRow> Records() {
  std::vector<GridRow> rows(kRows);
  for (int r = 0; r < kRows; ++r) {
    GridRow& row = rows[static_cast<std::size_t>(r)];
    row.Record = r;
    row.Cells.resize(kColumns);
    for (int c = 0; c < kColumns; ++c) {
      GridCell& cell = row.Cells[static_cast<std::size_t>(c)];
      if (c < 4 || c == 10 || c == 17) {
        cell.Text = "file" + std::to_string(r) + ".c" + std::to_string(c);
      } else if (c == 11 || c == 12) {
        cell.Kind = CellKind::Date;
        cell.Date = 568'000'000 + r * 86'400 + c;
      } else {
        cell.Kind = CellKind::Number;
        cell.Number = r * 256 + c;
      }
      cell.Indent = c == 0 ? 16 : 0;
    }
  }
  return rows;
}

void BM_CopyGridRecords1700(benchmark::State& state) {
  const std::vector<GridRow> records = Records();
  for (auto _ : state) {
    std::vector<GridRow> copy = records;
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows);
}
BENCHMARK(BM_CopyGridRecords1700)->Unit(benchmark::kMillisecond);

// The fill, as the directory panel does it: rows built, set at once, shown.
void BM_FillGrid1700(benchmark::State& state) {
  const std::unique_ptr<DirGrid> grid = ShownGrid();
  const std::vector<GridRow> records = Records();
  for (auto _ : state) {
    grid->clearRows();
    grid->setRedraw(false);
    grid->setRows(records);
    grid->setRedraw(true);
    QApplication::processEvents();
  }
  state.counters["rows"] = grid->rowCount();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows);
}
BENCHMARK(BM_FillGrid1700)->Unit(benchmark::kMillisecond);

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

}  // namespace
}  // namespace brindle
