// Runs a fuzz entry point without libFuzzer: over every file of the corpus
// folders given, then over a fixed number of pseudo-random mutations of them,
// so that the tests exercise the target deterministically.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// The fuzz target linked in beside this driver; every input, read or mutated, ends up in it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    // The error_code keeps is_directory from throwing on a bad path; any argument that is not a
    // folder is skipped without a word.
    if (!std::filesystem::is_directory(argv[i], ec)) continue;
    for (auto& e : std::filesystem::recursive_directory_iterator(argv[i])) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream ss;
      ss << in.rdbuf();
      inputs.push_back(ss.str());
    }
  }
  // The empty input is always run, and it can also be drawn as a seed for mutation.
  inputs.push_back({});
  // A fixed seed makes the same mutations on every run, so a failure found here comes back each
  // time.
  std::mt19937 rng(12345);
  // Mutations draw only from the inputs read so far, never from earlier mutations, because this
  // count is taken before any are added.
  std::size_t original = inputs.size();
  // BRINDLE_FUZZ_ROUNDS replaces the 300 rounds; text that is not a number gives 0 rounds through
  // atoi, leaving only the corpus and the empty input.
  int rounds = std::getenv("BRINDLE_FUZZ_ROUNDS") ? std::atoi(std::getenv("BRINDLE_FUZZ_ROUNDS")) : 300;
  for (int r = 0; r < rounds; ++r) {
    std::string s = inputs[rng() % original];
    int edits = 1 + static_cast<int>(rng() % 16);
    for (int k = 0; k < edits; ++k) {
      switch (rng() % 4) {
        case 0:
          if (!s.empty()) s[rng() % s.size()] = static_cast<char>(rng());
          break;
        case 1:
          // rng() % size is always below size, so this cuts at least one byte; a one-byte input
          // becomes empty.
          if (!s.empty()) s.resize(rng() % s.size());
          break;
        case 2:
          s.insert(s.begin() + static_cast<long>(s.empty() ? 0 : rng() % s.size()), static_cast<char>(rng()));
          break;
        default:
          if (!s.empty()) {
            std::size_t at = rng() % s.size();
            std::size_t len = std::min<std::size_t>(s.size() - at, 1 + rng() % 64);
            // Overwrites a run of 1 to 64 bytes, clipped at the end of the string, each byte at
            // random 0xFF or 0x00.
            for (std::size_t q = 0; q < len; ++q) s[at + q] = static_cast<char>(rng() % 2 ? 0xFF : 0x00);
          }
      }
    }
    inputs.push_back(std::move(s));
  }
  for (auto& in : inputs)
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(in.data()), in.size());
  std::printf("%zu inputs run\n", inputs.size());
  return 0;
}
