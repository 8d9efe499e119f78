// Decodes arbitrary bytes as WAV cassette audio; whatever comes out is read
// as a tape, and what was lost in each of its files is told. Synthesises
// the input as a tape too when it is one.
#include <cstdint>
#include <string>
#include <vector>

#include "convert/cas/cas_container.h"
#include "convert/cas/wav_audio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindle;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<WavProblem> problems;
  std::vector<CasFile> files;
  const Bytes cas = DecodeWav(input, problems, &files);
  ReadCasTape(cas);
  for (const CasFile& file : files) CasFileDamageText(file, true, LanguageState{});
  if (IsCasImage(input) && size < 4096) {
    AudioSettings settings;
    settings.SampleRate = 11025;
    settings.SilenceHeaderMs = 0;
    SynthesizeWav(input, settings, problems);
  }
  return 0;
}
