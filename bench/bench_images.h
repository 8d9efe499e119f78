// The image files the open benchmarks read, made once per run in the
// temporary folder, and the plain read each open is measured beside.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/bytes.h"
#include "disk/file_io.h"
#include "support/os9_builder.h"

namespace brindle::bench {

namespace fs = std::filesystem;

inline constexpr std::uint64_t kHardDiskFileBytes = 95'000'000;  // over the hard-disk threshold
inline constexpr std::size_t kLargeVolumeBytes = 16'773'120;     // 65,520 sectors
inline constexpr std::size_t kFloppyVolumeBytes = 1'474'560;     // 5,760 sectors

// An OS-9 volume of `bytes` holding one 20,000-byte file.
inline Bytes VolumeWithOneFile(std::size_t bytes) {
  test::Os9ImageBuilder b(static_cast<std::uint32_t>(bytes / 256), 18);
  b.addFile(test::Os9ImageBuilder::kRoot, "program", Bytes(20'000, 'x'));
  return b.build(bytes);
}

// An OS-9 volume of `bytes` whose directory grid lists 1,700 records: 20
// directories of 84 files each (small BASIC-like text files).
inline Bytes VolumeWithManyFiles(std::size_t bytes) {
  test::Os9ImageBuilder b(static_cast<std::uint32_t>(bytes / 256), 18);
  for (int d = 0; d < 20; ++d) {
    const int dir = b.addDir(test::Os9ImageBuilder::kRoot, "DIR" + std::to_string(d));
    for (int f = 0; f < 84; ++f)
      b.addFile(dir, "file" + std::to_string(f),
                Bytes(static_cast<std::size_t>(300 + 97 * f), static_cast<char>('A' + f % 26)),
                f % 7 == 0 ? 2 : 1);
  }
  return b.build(bytes);
}

// An OS-9 volume of 1,440 KB whose root holds `files` files of varied names
// and sizes (up to a sector each, so that they fit), in no sorted order.
inline Bytes RootWithManyFiles(int files) {
  test::Os9ImageBuilder b(static_cast<std::uint32_t>(kFloppyVolumeBytes / 256), 18);
  for (int i = 0; i < files; ++i) {
    const int n = (i * 7919) % files;
    char name[16];
    std::snprintf(name, sizeof name, "file%04d", n);
    b.addFile(test::Os9ImageBuilder::kRoot, name,
              Bytes(static_cast<std::size_t>(1 + (i * 37) % 256), 'x'));
  }
  return b.build(kFloppyVolumeBytes);
}

inline fs::path WriteBenchFile(const std::string& name, const Bytes& bytes, std::uint64_t size) {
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
inline const fs::path& HardDiskFile() {
  static const fs::path p = WriteBenchFile(
      "harddisk.vhd", VolumeWithOneFile(kHardDiskOs9PartBytes), kHardDiskFileBytes);
  return p;
}

inline const fs::path& LargeVolumeFile() {
  static const fs::path p =
      WriteBenchFile("large.os9", VolumeWithOneFile(kLargeVolumeBytes), kLargeVolumeBytes);
  return p;
}

inline const fs::path& FloppyVolumeFile() {
  static const fs::path p =
      WriteBenchFile("floppy.os9", VolumeWithOneFile(kFloppyVolumeBytes), kFloppyVolumeBytes);
  return p;
}

// With the map's record, the root and its "." and "..": 1,700 rows in the
// grid.
inline constexpr int kRootFiles = 1'696;

inline const fs::path& RootWithManyFilesFile() {
  static const fs::path p =
      WriteBenchFile("root_files.os9", RootWithManyFiles(kRootFiles), kFloppyVolumeBytes);
  return p;
}

// The plain read: length bytes from the start of the file into fresh
// memory, one buffer allocated and cleared for it. Apart so that callgrind
// can count it alone (--toggle-collect=*ReadIntoFreshMemory*).
[[gnu::noinline]] inline void ReadIntoFreshMemory(const fs::path& p, std::size_t length) {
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

inline void PlainRead(benchmark::State& state, const fs::path& p, std::size_t length) {
  for (auto _ : state) ReadIntoFreshMemory(p, length);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
}

// The process's resident memory now, in bytes.
inline std::int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace brindle::bench
