// Analysing an OS-9 volume the size of a hard-disk image: LSN0, the map and
// a tree of a thousand files in ten directories, every file's bytes copied
// into its record.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "core/prompter.h"
#include "core/session.h"
#include "disk/readers.h"
#include "support/os9_builder.h"

namespace brindle {
namespace {

constexpr std::size_t kImageBytes = 44'533'120;
constexpr std::uint32_t kSectors = kImageBytes / 256;

const Bytes& HardDiskVolume() {
  static const Bytes image = [] {
    test::Os9ImageBuilder b(kSectors, 32);
    for (int d = 0; d < 10; ++d) {
      const int dir = b.addDir(test::Os9ImageBuilder::kRoot, "DIR" + std::to_string(d));
      for (int f = 0; f < 100; ++f) {
        Bytes data(40'000, static_cast<char>(f));
        b.addFile(dir, "file" + std::to_string(f), std::move(data), f % 10 == 0 ? 4 : 1);
      }
    }
    return b.build(kImageBytes);
  }();
  return image;
}

void BM_AnalyseOs9HardDiskVolume(benchmark::State& state) {
  FirstChoicePrompter prompter;
  Session s(prompter);
  s.Disk.DiskData = HardDiskVolume();
  int records = 0;
  for (auto _ : state) {
    std::fill(s.DirEntries.begin(), s.DirEntries.end(), DirEntry{});
    s.Disk.UsedSectors = 0;
    s.Disk.ContinuationCount = 0;
    records = AnalyseOs9Volume(s).EntryCount;
    benchmark::DoNotOptimize(records);
  }
  state.counters["records"] = records;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(kImageBytes));
}
BENCHMARK(BM_AnalyseOs9HardDiskVolume)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindle
