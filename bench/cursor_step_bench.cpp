// One step of the cursor (Up or Down) in the directory grid of the window,
// on an OS-9 volume listing 1,700 records, until the window is painted: the
// grid, the disk map, the sector view and the preview follow the new
// record. Measured beside a plain QTableView of the same cells taking the
// same steps in the same run, on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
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

const fs::path& ManyFilesVolume() {
  static const fs::path p = WriteBenchFile(
      "many_files.os9", VolumeWithManyFiles(kLargeVolumeBytes), kLargeVolumeBytes);
  return p;
}

// The window, shown, with the volume open. Its settings live in a folder of
// their own.
Principal& Window() {
  static Principal* window = [] {
    const fs::path& file = ManyFilesVolume();
    Principal* w = StartedWindow("brindle_bench_cursor_settings", file.parent_path(), {1200, 800});
    w->pcBrowser()->selectFile(QString::fromStdString(file.filename().string()));
    QApplication::processEvents();
    return w;
  }();
  return *window;
}

// Steps of 200 rows down, then 200 up, and so on, each painted. Apart so
// that callgrind can count them alone (--toggle-collect=*::Step*).
[[gnu::noinline]] void Step(QWidget* view, std::int64_t n) {
  const int key = (n / 200) % 2 == 0 ? Qt::Key_Down : Qt::Key_Up;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(view, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(view, &release);
  QApplication::processEvents();
}

// One step down, then one up, and so on, each painted: the cursor stays
// within the rows shown and nothing scrolls. Apart so that callgrind can
// count them alone (--toggle-collect=*StepInView*).
[[gnu::noinline]] void StepInView(QWidget* view, std::int64_t n) {
  const int key = n % 2 == 0 ? Qt::Key_Down : Qt::Key_Up;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(view, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(view, &release);
  QApplication::processEvents();
}

// Puts the cursor on the middle row of the table, shown in the middle of
// the view, so that a step either way stays within the rows shown.
void CursorToTheMiddle(QTableView& view) {
  int row = view.model()->rowCount() / 2;
  while (view.isRowHidden(row)) ++row;
  const QModelIndex middle = view.model()->index(row, 0);
  view.setCurrentIndex(middle);
  view.scrollTo(middle, QAbstractItemView::PositionAtCenter);
  QApplication::processEvents();
}

// callgrind, Release, instructions per step (--toggle-collect='*::Step(*',
// divided by the calls of Step): 17.9 M when the map was drawn whole at
// every step and the grid repainted its whole viewport and header; 3.2 M
// once the map repaints only the cells of the records that change, the
// grid only the rows that change (each cell drawn once and copied) and the
// sector dump its lines as glyph runs. The plain view's step: 2.2 M.
void BM_CursorStep1700(benchmark::State& state) {
  Principal& w = Window();
  DirGrid* grid = w.directory()->grid();
  grid->setFocus();
  grid->setCurrentRow(1);
  QApplication::processEvents();
  std::int64_t n = 0;
  for (auto _ : state) Step(grid, n++);
  state.counters["rows"] = grid->model()->rowCount();
}
BENCHMARK(BM_CursorStep1700)->Unit(benchmark::kMicrosecond);

// Steps that stay within the rows shown: only the two rows, the map's
// cells of the two records, the sector view and the preview change.
// callgrind, Release, instructions per step (--toggle-collect=*::StepInView(*):
// 2.53 M when the preview cleared and repainted its whole area at each
// step, 2.17 M once it clears and repaints only the rows the two files
// cover; the plain view's step (BM_PlainViewCursorStepInView1700): 0.62 M.
// Of the 2.17 M the toolkit spends about 1.5 M repainting standard controls
// whose content the step changes: the grid's two rows with their lines
// (0.69 M), the sector view's track and sector scroll bars and the
// preview's (0.53 M), the Track and Sector boxes (0.20 M), and the sector
// view's frame beneath them (0.09 M). The program's own work (the sector
// dump, the preview's rows, the map's cells) is about 0.3 M.
void BM_CursorStepInView1700(benchmark::State& state) {
  Principal& w = Window();
  DirGrid* grid = w.directory()->grid();
  grid->setFocus();
  CursorToTheMiddle(*grid);
  std::int64_t n = 0;
  for (auto _ : state) StepInView(grid, n++);
  state.counters["rows"] = grid->model()->rowCount();
}
BENCHMARK(BM_CursorStepInView1700)->Unit(benchmark::kMicrosecond);

// A plain table of the same size: 1,700 rows of eighteen text cells.
struct PlainView {
  QStandardItemModel model;
  QTableView view;
};
std::unique_ptr<PlainView> ShownPlainView() {
  App();
  DirGrid* grid = Window().directory()->grid();
  const int rows = grid->model()->rowCount(), columns = grid->model()->columnCount();
  auto plain = std::make_unique<PlainView>();
  plain->model.setRowCount(rows);
  plain->model.setColumnCount(columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      plain->model.setItem(r, c, new QStandardItem(grid->model()->index(r, c).data().toString()));
  plain->view.setModel(&plain->model);
  plain->view.resize(grid->size());
  plain->view.show();
  plain->view.setFocus();
  plain->view.setCurrentIndex(plain->model.index(0, 0));
  QApplication::processEvents();
  return plain;
}

void BM_PlainViewCursorStep1700(benchmark::State& state) {
  const std::unique_ptr<PlainView> plain = ShownPlainView();
  std::int64_t n = 0;
  for (auto _ : state) Step(&plain->view, n++);
  state.counters["rows"] = plain->model.rowCount();
}
BENCHMARK(BM_PlainViewCursorStep1700)->Unit(benchmark::kMicrosecond);

void BM_PlainViewCursorStepInView1700(benchmark::State& state) {
  const std::unique_ptr<PlainView> plain = ShownPlainView();
  CursorToTheMiddle(plain->view);
  std::int64_t n = 0;
  for (auto _ : state) StepInView(&plain->view, n++);
  state.counters["rows"] = plain->model.rowCount();
}
BENCHMARK(BM_PlainViewCursorStepInView1700)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brindle
