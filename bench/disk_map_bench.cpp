// Drawing the disk map of OS-9 images: an 80-track double-sided floppy
// (2,880 sectors) and a hard-disk volume of 44 MB (a map of 173,958 sectors
// and their allocation bits), each beside a plain copy of the same bytes
// for scale.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/prompter.h"
#include "core/session.h"
#include "disk/readers.h"
#include "support/os9_builder.h"
#include "view/disk_map.h"

namespace brindle {
namespace {

// The floppy has 80 tracks of 36 sectors, 2,880 in all, with 40 files of 9,000 bytes under one
// directory.
Bytes Floppy() {
  test::Os9ImageBuilder b(80 * 36, 36);
  const int dir = b.addDir(test::Os9ImageBuilder::kRoot, "CMDS");
  for (int f = 0; f < 40; ++f)
    b.addFile(dir, "file" + std::to_string(f), Bytes(9'000, static_cast<char>(f)), 1);
  return b.build();
}

Bytes HardDisk() {
  // 44,533,120 / 256 = 173,958 sectors, of which the 1,000 files of 40,000 bytes below fill about
  // 40 MB.
  constexpr std::size_t kImageBytes = 44'533'120;
  test::Os9ImageBuilder b(kImageBytes / 256, 32);
  for (int d = 0; d < 10; ++d) {
    const int dir = b.addDir(test::Os9ImageBuilder::kRoot, "DIR" + std::to_string(d));
    for (int f = 0; f < 100; ++f)
      b.addFile(dir, "file" + std::to_string(f), Bytes(40'000, static_cast<char>(f)),
                f % 10 == 0 ? 4 : 1);
  }
  return b.build(kImageBytes);
}

// Both images are built on the first call, whichever one is asked for, and kept for the run. 0
// picks the floppy and any other value the hard disk.
const Bytes& Image(int which) {
  static const Bytes floppy = Floppy();
  static const Bytes hardDisk = HardDisk();
  return which == 0 ? floppy : hardDisk;
}

void BM_DrawOs9Map(benchmark::State& state) {
  FirstChoicePrompter prompter;
  Session s(prompter);
  s.Disk.DiskData = Image(static_cast<int>(state.range(0)));
  // Analysed once, outside the loop, so each iteration times only the drawing. The one canvas is
  // reused by every iteration.
  AnalyseOs9Volume(s);
  PixelCanvas canvas;
  for (auto _ : state) {
    auto table = DrawDiskMap(canvas, s, 3);
    benchmark::DoNotOptimize(table);
  }
  state.counters["tracks"] = s.Disk.Tracks;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(s.Disk.DiskData.size()));
}
// Arg 0 runs the floppy and Arg 1 the hard disk. Each run's bytes per second is the image size per
// drawing.
BENCHMARK(BM_DrawOs9Map)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CopyOs9Image(benchmark::State& state) {
  const Bytes& image = Image(static_cast<int>(state.range(0)));
  // Allocated once, so that the loop times only the memcpy. ClobberMemory keeps its stores from
  // being dropped.
  Bytes copy(image.size(), '\0');
  for (auto _ : state) {
    std::memcpy(copy.data(), image.data(), image.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(image.size()));
}
BENCHMARK(BM_CopyOs9Image)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindle
