// What a recording costs in memory while it is decoded, as image-inspect
// cas and the window's CAS <-> WAV do it (from its file, a piece at a
// time), against its length: the peak of resident memory the decode adds,
// beside a plain read of the same bytes into a buffer of their size, which
// needs them all. The recordings are a 64 KB tape played over and over (8-bit mono at
// 44,100 samples a second) to 8, 32 and 128 MiB.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_images.h"
#include "convert/cas/cas_container.h"
#include "convert/cas/wav_audio.h"
#include "core/prompter.h"
#include "core/session.h"
#include "disk/file_io.h"

namespace brindle {
namespace {

using namespace bench;

// A recording of `bytes` bytes in the temporary folder, made once.
const fs::path& Recording(std::uint64_t bytes) {
  static std::map<std::uint64_t, fs::path> made;
  if (auto found = made.find(bytes); found != made.end()) return found->second;
  Bytes body;
  for (std::size_t i = 0; body.size() < 63 * 1024; ++i) body.push_back(static_cast<char>(i * 131 + (i >> 8)));
  std::vector<WavProblem> problems;
  const Bytes once = SynthesizeWav(EncodeCas(body, "BIG", CasKind{kCasTypeData, 0}).Cas, AudioSettings{}, problems);
  const std::string_view samples = std::string_view(once).substr(44);
  const fs::path p = fs::temp_directory_path() / ("brindle_bench_tape_" + std::to_string(bytes >> 20) + ".wav");
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  const Bytes header = WavHeader(AudioSettings{}, static_cast<std::uint32_t>(bytes - 44));
  out.write(header.data(), static_cast<std::streamsize>(header.size()));
  for (std::uint64_t left = bytes - 44; left > 0;) {
    const std::uint64_t n = std::min<std::uint64_t>(left, samples.size());
    out.write(samples.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
  return made.emplace(bytes, p).first->second;
}

// The process's peak of resident memory since it was last cleared, and
// the clearing (Linux: /proc/self/clear_refs). Memory the allocator holds
// free is given back first, so that what the work takes shows.
std::int64_t PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  return 0;
}
void ClearPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// Runs work once an iteration and reports the most resident memory it
// added, in MiB and per byte of the recording.
template <typename Work>
void MeasurePeak(benchmark::State& state, std::uint64_t bytes, Work work) {
  double added = 0;
  for (auto _ : state) {
    ClearPeak();
    const std::int64_t before = ResidentBytes();
    work();
    added = std::max(added, static_cast<double>(PeakResidentBytes() - before));
  }
  state.counters["wav_MiB"] = static_cast<double>(bytes) / (1 << 20);
  state.counters["peak_added_MiB"] = added / (1 << 20);
  state.counters["peak_per_wav_byte"] = added / static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_ReadRecording(benchmark::State& state) {
  const auto bytes = static_cast<std::uint64_t>(state.range(0)) << 20;
  const fs::path& p = Recording(bytes);
  MeasurePeak(state, bytes, [&] {
    Bytes buffer(bytes, '\0');
    std::ifstream(p, std::ios::binary).read(buffer.data(), static_cast<std::streamsize>(bytes));
    benchmark::DoNotOptimize(buffer.data());
  });
}

void BM_DecodeRecordingFile(benchmark::State& state) {
  const auto bytes = static_cast<std::uint64_t>(state.range(0)) << 20;
  const fs::path& p = Recording(bytes);
  std::size_t files = 0;
  MeasurePeak(state, bytes, [&] {
    FirstChoicePrompter prompter;
    Session s(prompter);
    std::string path = p.string();
    const std::unique_ptr<PcFileSource> source = OpenPcFileSource(s, path);
    std::vector<WavProblem> problems;
    std::vector<CasFile> heard;
    benchmark::DoNotOptimize(DecodeWav(*source, problems, &heard));
    files = heard.size();
  });
  state.counters["files"] = static_cast<double>(files);
}

BENCHMARK(BM_ReadRecording)->Arg(8)->Arg(32)->Arg(128)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeRecordingFile)->Arg(8)->Arg(32)->Arg(128)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindle
