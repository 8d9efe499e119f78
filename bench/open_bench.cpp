// What the user waits for when an image is opened: the file read into memory
// and analysed into filled records. Each open is measured beside a plain read
// of the same bytes in the same run, so that the ratio shows what the open
// adds to the disk's own cost.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/prompter.h"
#include "core/session.h"
#include "disk/file_io.h"
#include "bench_images.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

using namespace bench;

// The whole open, as the window does it: read, open, analyse, ask whether it
// holds changes.
// Also counts what stays resident while the image is open, in image-sized
// buffers (the process's resident memory after the open less before it).
void WholeOpen(benchmark::State& state, const fs::path& p, std::size_t length) {
  int records = 0;
  double resident = 0;
  for (auto _ : state) {
    const std::int64_t before = ResidentBytes();
    // An empty answer to the drive question picks the OS-9 part.
    FirstChoicePrompter prompter({""});
    Session s(prompter);
    if (!OpenImageFile(s, p)) state.SkipWithError("the image could not be opened");
    records = s.Disk.EntryCount;
    benchmark::DoNotOptimize(IsDirty(s));
    resident = static_cast<double>(ResidentBytes() - before) / static_cast<double>(length);
  }
  state.counters["records"] = records;
  state.counters["resident_images"] = resident;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
}

void BM_ReadHardDiskOs9Part(benchmark::State& state) {
  PlainRead(state, HardDiskFile(), kHardDiskOs9PartBytes);
}
void BM_OpenHardDiskOs9Part(benchmark::State& state) {
  WholeOpen(state, HardDiskFile(), kHardDiskOs9PartBytes);
}
BENCHMARK(BM_ReadHardDiskOs9Part)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHardDiskOs9Part)->Unit(benchmark::kMillisecond);

// The 16.7 MB volume opened beside its bytes read into fresh memory: the
// limit for an open that keeps one snapshot of the file. Medians of 9
// repetitions: 0.77 to 0.94 times while the file came through a 128 KB
// buffer, 0.99 to 1.01 times in one read into the image's string cleared
// whole first (as the plain read's buffer is), 0.73 to 0.81 times read
// straight into the string as it grows by slices that are still in the
// cache when the read fills them.
void BM_ReadOs9Volume16M(benchmark::State& state) {
  PlainRead(state, LargeVolumeFile(), kLargeVolumeBytes);
}
void BM_OpenOs9Volume16M(benchmark::State& state) {
  WholeOpen(state, LargeVolumeFile(), kLargeVolumeBytes);
}
void BM_OpenOs9Volume1440K(benchmark::State& state) {
  WholeOpen(state, FloppyVolumeFile(), kFloppyVolumeBytes);
}
BENCHMARK(BM_ReadOs9Volume16M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOs9Volume16M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOs9Volume1440K)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindle
