// Previewing a 64 KB file: cutting it into rows and drawing the rows that
// fit the area, as one redraw does; and a redraw after a scroll, which
// draws from rows already cut.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "core/bytes.h"
#include "view/preview_model.h"

namespace {

using namespace brindle;

// 64 KB of text lines of varying length.
Bytes TextFile() {
  Bytes text;
  for (int line = 0; text.size() < 64 * 1024; ++line)
    text +=
        std::string(static_cast<std::size_t>(line % 70), static_cast<char>('A' + line % 26)) + "\r";
  text.resize(64 * 1024);
  return text;
}

// A preview area of 640 x 360 pixels at zoom 100.
constexpr int kWidth = 640, kHeight = 360;

void Redraw(PixelCanvas& area, const PreviewRows& rows, long long first, const PreviewPlan& plan) {
  const PreviewGeometry g = ComputePreviewGeometry(rows.count(), rows.width(), area.width(),
                                                   area.height(), plan.CellWidth, plan.CellHeight);
  area.clear();
  DrawPreviewRows(area, rows, std::min<long long>(first, g.VerticalMax), g.VisibleRows,
                  RowView{RowMode::CocoBas, plan.Zoom, 0});
}

void BM_Preview64KLines(benchmark::State& state) {
  const Bytes text = TextFile();
  const PreviewPlan plan = PlanPreview(kTextFile, BasicView::Auto, kWidthLinesCr, "",
                                       RowMode::CocoBas, "100%", text.size());
  PixelCanvas area(kWidth, kHeight);
  for (auto _ : state) {
    const PreviewRows rows(text, plan.Cutting);
    Redraw(area, rows, 0, plan);
    benchmark::DoNotOptimize(area.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Preview64KLines);

void BM_Preview64KFixedWidth(benchmark::State& state) {
  const Bytes data(64 * 1024, '\x8F');
  const PreviewPlan plan = PlanPreview(kMachineLanguageFile, BasicView::Auto, kWidthAuto, "Auto",
                                       RowMode::Coco, "100%", data.size());
  PixelCanvas area(kWidth, kHeight);
  for (auto _ : state) {
    const PreviewRows rows(data, plan.Cutting);
    Redraw(area, rows, 0, plan);
    benchmark::DoNotOptimize(area.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Preview64KFixedWidth);

// Scrolling: each redraw reuses the cut rows and draws one screen.
void BM_Preview64KScroll(benchmark::State& state) {
  const Bytes text = TextFile();
  const PreviewPlan plan = PlanPreview(kTextFile, BasicView::Auto, kWidthLinesCr, "",
                                       RowMode::CocoBas, "100%", text.size());
  const PreviewRows rows(text, plan.Cutting);
  PixelCanvas area(kWidth, kHeight);
  long long first = 0;
  for (auto _ : state) {
    Redraw(area, rows, first, plan);
    first = (first + 7) % rows.count();
    benchmark::DoNotOptimize(area.data());
  }
}
BENCHMARK(BM_Preview64KScroll);

}  // namespace
