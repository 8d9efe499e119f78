// Listing and tokenising a large program, and drawing the rows of a large
// file in the CoCo character set.
#include <benchmark/benchmark.h>

#include <string>

#include "convert/basic/convert_basic.h"
#include "core/prompter.h"
#include "view/row_painter.h"

namespace {

using namespace brindle;

// Program text of at least `size` bytes.
std::string LargeProgramText(std::size_t size) {
  std::string text;
  for (int line = 10; text.size() < size; line += 10)
    text += std::to_string(line) +
            " FOR I=1 TO 10:PRINT@32*I,\"HELLO\";CHR$(65+I):X=SIN(I)*PEEK(65280):NEXT I\r";
  return text;
}

// A whole tokenised CoCo program of at least `size` bytes.
Bytes LargeProgram(std::size_t size) {
  std::string text = LargeProgramText(size * 2);
  FirstChoicePrompter prompter;
  Bytes program = ConvertBasic(text, BasicDirection::ToTokens, BasicDialect::Coco, prompter);
  return program;
}

void BM_DetokeniseCoco32K(benchmark::State& state) {
  const Bytes program = LargeProgram(32 * 1024);
  for (auto _ : state) {
    Bytes data = program;
    FirstChoicePrompter prompter;
    benchmark::DoNotOptimize(
        ConvertBasic(data, BasicDirection::ToText, BasicDialect::Coco, prompter));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * program.size()));
}
BENCHMARK(BM_DetokeniseCoco32K);

// Tokenising 40 KB of program text, beside a plain copy of the same bytes
// (what merely touching them costs) measured in the same run.
void BM_TokeniseCoco40K(benchmark::State& state) {
  const std::string text = LargeProgramText(40 * 1024);
  for (auto _ : state) {
    Bytes data = text;
    FirstChoicePrompter prompter;
    benchmark::DoNotOptimize(
        ConvertBasic(data, BasicDirection::ToTokens, BasicDialect::Coco, prompter));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TokeniseCoco40K);

void BM_CopyText40K(benchmark::State& state) {
  const std::string text = LargeProgramText(40 * 1024);
  for (auto _ : state) {
    Bytes data = text;
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CopyText40K);

// Every row of a 64 KB file, 32 bytes a row at zoom 100, as a preview
// scrolled through the whole file would draw them (one canvas of 40 rows,
// cleared between screens).
void BM_DrawCocoRows64K(benchmark::State& state) {
  std::string file(64 * 1024, '\0');
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<char>(i * 7);
  PixelCanvas area(8 * 32, 12 * 40);
  const RowView view{RowMode::Coco, 100, 0};
  for (auto _ : state) {
    int row = 0;
    for (std::size_t p = 0; p < file.size(); p += 32) {
      if (row == 40) {
        area.clear();
        row = 0;
      }
      DrawPreviewRow(area, row++, std::string_view(file).substr(p, 32), view);
    }
    benchmark::DoNotOptimize(area.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 64 * 1024);
}
BENCHMARK(BM_DrawCocoRows64K);

}  // namespace
