// What the user waits for in the window: the click on an image file in the
// PC file list until the grid is filled and painted, on the offscreen
// platform. Measured beside a minimal window shown and painted in the same
// run, and beside the plain read of the same bytes (open_bench), so that the
// ratios show what the window adds. And the same wait from the command line:
// a whole image-inspect process listing the image.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench_app.h"
#include "bench_window.h"
#include "bench_images.h"
#include "core/prompter.h"
#include "disk/blank_image.h"
#include "ui/pc_browser_panel.h"
#include "ui/principal.h"

extern char** environ;

namespace brindle {
namespace {

using namespace bench;

// A started, shown window over the folder of the benchmark's files, with a
// small image open. Its settings live in a folder of their own.
Principal& Window() {
  static Principal* window = [] {
    NewDiskChoices blank;
    WriteBenchFile("blank.dsk", BuildBlankImage(blank).Image, 0);
    HardDiskFile();
    LargeVolumeFile();
    FloppyVolumeFile();
    return StartedWindow("brindle_bench_settings", fs::temp_directory_path());
  }();
  return *window;
}

void ClickToFilledGrid(benchmark::State& state, const fs::path& file) {
  Principal& w = Window();
  const QString name = QString::fromStdString(file.filename().string());
  for (auto _ : state) {
    state.PauseTiming();
    w.pcBrowser()->selectFile(QStringLiteral("brindle_bench_blank.dsk"));
    QApplication::processEvents();
    state.ResumeTiming();
    if (!w.pcBrowser()->selectFile(name)) state.SkipWithError("the file is not listed");
    QApplication::processEvents();  // painted
  }
  state.counters["records"] = w.session().Disk.EntryCount;
}

void BM_WindowOpenHardDiskOs9Part(benchmark::State& state) {
  ClickToFilledGrid(state, HardDiskFile());
}
void BM_WindowOpenOs9Volume16M(benchmark::State& state) {
  ClickToFilledGrid(state, LargeVolumeFile());
}
void BM_WindowOpenOs9Volume1440K(benchmark::State& state) {
  ClickToFilledGrid(state, FloppyVolumeFile());
}

// A bare window, shown and painted.
void BM_WindowMinimalShow(benchmark::State& state) {
  App();
  for (auto _ : state) {
    auto w = std::make_unique<QWidget>();
    w->resize(800, 600);
    w->show();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_WindowMinimalShow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowOpenHardDiskOs9Part)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowOpenOs9Volume16M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowOpenOs9Volume1440K)->Unit(benchmark::kMillisecond);

// A whole image-inspect process listing the image: start-up, read, analysis
// and the listing written out.
void InspectList(benchmark::State& state, const fs::path& file) {
  const std::string program = BRINDLE_IMAGE_INSPECT;
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string name = program, list = "list", path = file.string();
    char* argv[] = {name.data(), list.data(), path.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
      state.SkipWithError("image-inspect could not be started");
    int status = 0;
    ::waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("image-inspect failed");
  }
}
void BM_InspectListOs9Volume16M(benchmark::State& state) { InspectList(state, LargeVolumeFile()); }
void BM_InspectListOs9Volume1440K(benchmark::State& state) {
  InspectList(state, FloppyVolumeFile());
}
BENCHMARK(BM_InspectListOs9Volume16M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InspectListOs9Volume1440K)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindle
