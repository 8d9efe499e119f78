// Cassette audio of a 64 KB CAS image: synthesis and decoding (of the audio
// as made and through white noise), beside a plain copy of the same CAS
// bytes measured in the same run. The tape itself plays for about five
// minutes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "convert/cas/cas_container.h"
#include "convert/cas/wav_audio.h"
#include "support/white_noise.h"

namespace {

using namespace brindle;

Bytes LargeCas() {
  Bytes body;
  for (std::size_t i = 0; body.size() < 63 * 1024; ++i) body.push_back(static_cast<char>(i * 131 + (i >> 8)));
  return EncodeCas(body, "BIG", CasKind{kCasTypeData, 0}).Cas;
}

void BM_SynthesizeWav64K(benchmark::State& state) {
  const Bytes cas = LargeCas();
  for (auto _ : state) {
    std::vector<WavProblem> problems;
    benchmark::DoNotOptimize(SynthesizeWav(cas, AudioSettings{}, problems));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * cas.size()));
}
BENCHMARK(BM_SynthesizeWav64K)->Unit(benchmark::kMillisecond);

void BM_DecodeWav64K(benchmark::State& state) {
  const Bytes cas = LargeCas();
  std::vector<WavProblem> problems;
  const Bytes wav = SynthesizeWav(cas, AudioSettings{}, problems);
  for (auto _ : state) benchmark::DoNotOptimize(DecodeWav(wav, problems));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * cas.size()));
}
BENCHMARK(BM_DecodeWav64K)->Unit(benchmark::kMillisecond);

// The same audio through white noise at 10 dB SNR (seeded, so every run
// decodes the same samples).
void BM_DecodeNoisyWav64K(benchmark::State& state) {
  const Bytes cas = LargeCas();
  std::vector<WavProblem> problems;
  const Bytes wav = test::WithWhiteNoise(SynthesizeWav(cas, AudioSettings{}, problems), 10, 1);
  for (auto _ : state) benchmark::DoNotOptimize(DecodeWav(wav, problems));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * cas.size()));
}
BENCHMARK(BM_DecodeNoisyWav64K)->Unit(benchmark::kMillisecond);

void BM_CopyCas64K(benchmark::State& state) {
  const Bytes cas = LargeCas();
  for (auto _ : state) {
    Bytes copy = cas;
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * cas.size()));
}
BENCHMARK(BM_CopyCas64K)->Unit(benchmark::kMillisecond);

}  // namespace
