// What a click on a DECB floppy costs in the window, on the offscreen
// platform: the click on the image file in the PC file list until the image
// is open, the grid filled, the preview drawn and everything painted; and
// the click on a file in the grid until its preview, map and sector are
// shown and painted. Measured beside a plain reference in the same run: the
// read of the image's bytes (and the bare window of window_open_bench).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_app.h"
#include "bench_window.h"
#include "bench_images.h"
#include "core/prompter.h"
#include "core/session.h"
#include "disk/blank_image.h"
#include "support/decb_builder.h"
#include "ui/directory_panel.h"
#include "ui/pc_browser_panel.h"
#include "ui/principal.h"

namespace brindle {
namespace {

using namespace bench;

// A 35-track DECB floppy with a tokenised BASIC program and a binary.
const fs::path& DecbFloppyFile() {
  static const fs::path p = [] {
    test::DecbImageBuilder b;
    Bytes basic;
    basic += "\xFF\x00\x40";
    for (int line = 0; basic.size() < 3000; ++line)
      basic += std::string("\x26\x00\x00\x0A\x87\x20\"HELLO WORLD ") + std::to_string(line) + "\"";
    basic.push_back('\0');
    basic.push_back('\0');
    b.addFile({"HELLO", "BAS", basic, 0, false, {}});
    Bytes bin = "\x00\x10\x00\x0E\x00";
    for (int i = 0; bin.size() < 9000; ++i) bin.push_back(static_cast<char>(i * 7));
    bin += "\xFF\x00\x00\x0E\x00";
    b.addFile({"PROGRAM", "BIN", bin, 2, false, {}});
    return WriteBenchFile("decb.dsk", b.image(), 0);
  }();
  return p;
}

// A started, shown window over the folder of the benchmark's files. Its
// settings live in a folder of their own.
Principal& ClickWindow() {
  static Principal* window = [] {
    NewDiskChoices blank;
    WriteBenchFile("click_blank.dsk", BuildBlankImage(blank).Image, 0);
    DecbFloppyFile();
    RootWithManyFilesFile();
    return StartedWindow("brindle_click_bench_settings", fs::temp_directory_path(), {1024, 720});
  }();
  return *window;
}

// The clicks as measured, apart so that callgrind can count them alone
// (--toggle-collect=*ClickPcFile*).
[[gnu::noinline]] bool ClickPcFile(Principal& w, const QString& name) {
  const bool listed = w.pcBrowser()->selectFile(name);
  QApplication::processEvents();  // painted
  return listed;
}
[[gnu::noinline]] void ClickGridFile(Principal& w, int record) {
  w.directory()->selectRecords({record});
  QApplication::processEvents();  // painted
}

// The click on the floppy's file in the PC list, from another image open.
// callgrind, Release, instructions per click (--toggle-collect=*ClickPcFile*,
// divided by its calls, --benchmark_min_time=3): 14.1 M when the preview
// stretched each cell pixel by pixel and the grid and the sector dump laid
// out every text at every paint; 9.6 M once the preview drew its visible rows
// once, cells copied stretched, the sector dump its lines as glyph runs and
// the grid each cell once (9.6 to 9.8 M in later runs). The program's own
// work is about 1.1 M of it; the rest is the toolkit laying out and painting
// the widgets whose content changes (the grid and its header, the file
// list, the line boxes, the labels, the scroll bars). In the window under
// Xvfb, counted from the press until all is painted over five clicks:
// 17.4 M before, 11.3 M then. 7.1 M (0.50 times the 14.1 M) once the
// allocation line lays out only the part of the table that shows, the
// totals lines each new text once, the PC list measures its items once per
// filling, and the fill reads the column order once.
// Clicks on `file` in the PC list, each time from the image `from` open
// (opened outside the time measured).
void ClickFrom(benchmark::State& state, const QString& from, const fs::path& file) {
  Principal& w = ClickWindow();
  const QString name = QString::fromStdString(file.filename().string());
  for (auto _ : state) {
    state.PauseTiming();
    w.pcBrowser()->selectFile(from);
    QApplication::processEvents();
    state.ResumeTiming();
    if (!ClickPcFile(w, name)) state.SkipWithError("the file is not listed");
  }
  state.counters["records"] = w.session().Disk.EntryCount;
}

void BM_ClickDecbFloppy(benchmark::State& state) {
  ClickFrom(state, QStringLiteral("brindle_bench_click_blank.dsk"), DecbFloppyFile());
}
BENCHMARK(BM_ClickDecbFloppy)->Unit(benchmark::kMillisecond);

// The click on the floppy's files in the grid, one after the other.
// callgrind, Release, instructions per click (--toggle-collect=*ClickGridFile*,
// divided by its calls): 11.1 M when the preview was drawn two or three times
// a click, 4.5 M once it is drawn once and the map, the grid and the sector
// view repaint only what changes. The scroll bars whose ranges follow the
// file, the preview and the sector dump take most of the rest.
void BM_ClickDecbFloppyGridFile(benchmark::State& state) {
  Principal& w = ClickWindow();
  const QString name = QString::fromStdString(DecbFloppyFile().filename().string());
  if (!w.pcBrowser()->selectFile(name)) state.SkipWithError("the file is not listed");
  QApplication::processEvents();
  int record = 0;
  for (auto _ : state) {
    ClickGridFile(w, record);
    record = 1 - record;
  }
}
BENCHMARK(BM_ClickDecbFloppyGridFile)->Unit(benchmark::kMillisecond);

// The click on a 1,440 KB OS-9 volume whose root lists 1,696 files (1,700
// rows with the map's record, the root, "." and ".."), from the DECB floppy
// open: the grid filled with 1,700 rows, the allocation line showing the
// volume's 720 map bytes. Counted as the floppy's click is
// (--toggle-collect=*ClickPcFile*), and compared with its own count before:
// 51.2 M when the allocation line laid out and painted all of its 2,880
// characters, the totals lines were laid out at every paint and the OS-9
// reader wrote out two dates a record as text that nothing read; 32.3 M
// (0.63 times) now. The reading of the 1,700 records and the fill of their
// rows are most of the rest.
void BM_ClickOs9Volume1700(benchmark::State& state) {
  ClickFrom(state, QString::fromStdString(DecbFloppyFile().filename().string()),
            RootWithManyFilesFile());
}
BENCHMARK(BM_ClickOs9Volume1700)->Unit(benchmark::kMillisecond);

// The plain reference of the volume: its bytes read.
void BM_ClickOs9Volume1700PlainRead(benchmark::State& state) {
  PlainRead(state, RootWithManyFilesFile(), kFloppyVolumeBytes);
}
BENCHMARK(BM_ClickOs9Volume1700PlainRead);

// The plain reference: the floppy's bytes read. (A bare window shown and
// painted is BM_WindowMinimalShow, in the same run.)
void BM_ClickDecbFloppyPlainRead(benchmark::State& state) {
  PlainRead(state, DecbFloppyFile(), 35 * 18 * 256);
}
BENCHMARK(BM_ClickDecbFloppyPlainRead);

}  // namespace
}  // namespace brindle
