// What the user waits for when an image is opened: the file read into memory
// and analysed into filled records. Each open is measured beside a plain read
// of the same bytes in the same run, so that the ratio shows what the open
// adds to the disk's own cost.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/prompter.h"
#include "core/session.h"
#include "disk/file_io.h"
#include "support/os9_builder.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kHardDiskFileBytes = 95'000'000;  // over the hard-disk threshold
constexpr std::size_t kLargeVolumeBytes = 16'773'120;     // 65,520 sectors
constexpr std::size_t kFloppyVolumeBytes = 1'474'560;     // 5,760 sectors

// An OS-9 volume of `bytes` holding one 20,000-byte file.
Bytes VolumeWithOneFile(std::size_t bytes) {
  test::Os9ImageBuilder b(static_cast<std::uint32_t>(bytes / 256), 18);
  b.addFile(test::Os9ImageBuilder::kRoot, "program", Bytes(20'000, 'x'));
  return b.build(bytes);
}

fs::path WriteBenchFile(const std::string& name, const Bytes& bytes, std::uint64_t size) {
  const fs::path p = fs::temp_directory_path() / ("brindle_bench_" + name);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (size > bytes.size()) {
    // The DECB drives behind the OS-9 part: their contents do not matter.
    const Bytes filler(1 << 20, '\0');
    for (std::uint64_t left = size - bytes.size(); left > 0;) {
      const std::uint64_t n = std::min<std::uint64_t>(left, filler.size());
      out.write(filler.data(), static_cast<std::streamsize>(n));
      left -= n;
    }
  }
  return p;
}

// A hard-disk file whose OS-9 part holds a volume with one file.
const fs::path& HardDiskFile() {
  static const fs::path p = WriteBenchFile(
      "harddisk.vhd", VolumeWithOneFile(kHardDiskOs9PartBytes), kHardDiskFileBytes);
  return p;
}

const fs::path& LargeVolumeFile() {
  static const fs::path p =
      WriteBenchFile("large.os9", VolumeWithOneFile(kLargeVolumeBytes), kLargeVolumeBytes);
  return p;
}

const fs::path& FloppyVolumeFile() {
  static const fs::path p =
      WriteBenchFile("floppy.os9", VolumeWithOneFile(kFloppyVolumeBytes), kFloppyVolumeBytes);
  return p;
}

// The plain read: length bytes from the start of the file into one buffer.
void PlainRead(benchmark::State& state, const fs::path& p, std::size_t length) {
  for (auto _ : state) {
    Bytes buffer(length, '\0');
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t done = 0;
    while (done < length) {
      const ssize_t n = ::pread(fd, buffer.data() + done, length - done, static_cast<off_t>(done));
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
}

// The whole open, as the window does it: read, open, analyse, ask whether it
// holds changes.
void WholeOpen(benchmark::State& state, const fs::path& p, std::size_t length) {
  int records = 0;
  for (auto _ : state) {
    // An empty answer to the drive question picks the OS-9 part.
    FirstChoicePrompter prompter({""});
    Session s(prompter);
    if (!OpenImageFile(s, p)) state.SkipWithError("the image could not be opened");
    records = s.Disk.EntryCount;
    benchmark::DoNotOptimize(IsDirty(s));
  }
  state.counters["records"] = records;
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
