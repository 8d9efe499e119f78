// A click on a header of the directory grid at 1,700 rows, in the window on
// the offscreen platform, until the grid is painted again; beside a plain
// table view sorting the same cells by its own header in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <cstdlib>
#include <memory>

#include "bench_app.h"
#include "bench_window.h"
#include "bench_images.h"
#include "core/prompter.h"
#include "platform/dir_grid.h"
#include "ui/directory_panel.h"
#include "ui/pc_browser_panel.h"
#include "ui/principal.h"

namespace brindle {
namespace {

using namespace bench;

// A started, shown window with the volume open.
Principal& Window() {
  static Principal* window = [] {
    const fs::path& file = RootWithManyFilesFile();
    Principal* w = StartedWindow("brindle_bench_sort_settings", file.parent_path());
    w->pcBrowser()->selectFile(QString::fromStdString(file.filename().string()));
    QApplication::processEvents();
    return w;
  }();
  return *window;
}

// The NAME and SIZE columns by turns, so that each click changes the order.
constexpr int kSortColumns[2] = {1, 7};

// The clicks as measured, apart so that callgrind can count them alone
// (--toggle-collect=*SortClickOnce* and *PlainSortOnce*).
[[gnu::noinline]] void SortClickOnce(DirGrid* grid, int column) {
  emit grid->horizontalHeader()->sectionClicked(column - 1);
  QApplication::processEvents();  // painted
}
[[gnu::noinline]] void PlainSortOnce(QTableView& view, int column) {
  view.horizontalHeader()->setSortIndicator(column - 1, Qt::AscendingOrder);
  QApplication::processEvents();  // painted
}

// callgrind, Release, instructions per click: 23.5 M when the click built
// every row's cells again to read the sort keys and each arrangement
// carried 1,700 rows of a height of their own through the row header; 10.2 M
// once the keys are read from the records and the rows keep the header's
// own height. The plain view's sort (BM_PlainViewSort1700): 18.1 M.
void BM_SortClick1700(benchmark::State& state) {
  Principal& w = Window();
  DirGrid* grid = w.directory()->grid();
  int turn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.directory()->clearSortState();
    QApplication::processEvents();
    state.ResumeTiming();
    SortClickOnce(grid, kSortColumns[turn++ % 2]);
  }
  state.counters["rows"] = grid->rowCount();
}
BENCHMARK(BM_SortClick1700)->Unit(benchmark::kMillisecond);

// A plain table view over a standard item model holding the grid's cells
// (numbers as numbers), the same size, sorting by its own header.
void BM_PlainViewSort1700(benchmark::State& state) {
  DirGrid* grid = Window().directory()->grid();
  QStandardItemModel model(grid->rowCount(), grid->columnCount());
  for (int r = 0; r < grid->rowCount(); ++r)
    for (int c = 0; c < grid->columnCount(); ++c) {
      auto* item = new QStandardItem;
      item->setData(grid->cellValue(r + 1, c + 1), Qt::DisplayRole);
      model.setItem(r, c, item);
    }
  QTableView view;
  view.setModel(&model);
  view.setSortingEnabled(true);
  view.resize(grid->size());
  view.show();
  QApplication::processEvents();
  int turn = 0;
  for (auto _ : state) {
    PlainSortOnce(view, kSortColumns[turn++ % 2]);
  }
  state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_PlainViewSort1700)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindle
