// Opening DECB images: analysing a full directory of files, and reading one
// drive out of a hard-disk file, which must cost what the drive's bytes cost,
// not what the whole file costs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/session.h"
#include "disk/analysis.h"
#include "disk/file_io.h"
#include "support/decb_builder.h"

namespace brindle {
namespace {

// 68 files of one granule each: a directory as full as DECB allows.
Bytes FullDecbImage() {
  test::DecbImageBuilder builder(35);
  for (int i = 0; i < 68; ++i) {
    test::DecbFile f;
    f.Name = "FILE" + std::to_string(i);
    f.Ext = "BIN";
    f.Data = Bytes(2000, static_cast<char>(i));
    builder.addFile(f);
  }
  return builder.image();
}

void BM_AnalyseDecbImage(benchmark::State& state) {
  const Bytes image = FullDecbImage();
  FirstChoicePrompter prompter;
  Session s(prompter);
  for (auto _ : state) {
    s.Disk.DiskData = image;
    AnalyseImage(s);
    benchmark::DoNotOptimize(s.Disk.EntryCount);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_AnalyseDecbImage);

// A sparse 95 MB hard-disk file; drive 7 is read from it.
void BM_ReadHardDiskDrive(benchmark::State& state) {
  const auto path = std::filesystem::temp_directory_path() / "brindle-bench-hd.vhd";
  {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::ftruncate(fd, 95'000'000) != 0) {
      state.SkipWithError("cannot make the hard-disk file");
      if (fd >= 0) ::close(fd);
      return;
    }
    ::close(fd);
  }
  for (auto _ : state) {
    FirstChoicePrompter prompter({"7"});
    Session s(prompter);
    std::string p = path.string();
    Bytes data;
    OpenImageSource(s, p, data);
    benchmark::DoNotOptimize(data.size());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadHardDiskDrive);

}  // namespace
}  // namespace brindle
