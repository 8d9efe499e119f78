// Converts arbitrary bytes as a CCC image and as a PAK image under names
// taken from the input, and checks that a CCC image wrapped into a PAK image
// unwraps to the same bytes.
#include <cstdint>
#include <string>

#include "convert/rom/rom_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindle;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<RomProblem> problems;
  std::string name(input.substr(0, 24));
  (void)ConvertCccPak(input, name, problems);
  (void)RomOutputName(input.substr(0, 64));

  std::string ccc = "dir.v1/ROM.ccc";
  const Bytes pak = ConvertCccPak(input, ccc, problems);
  if (ccc != "dir.v1/ROM.PAK" || pak.size() != size + kPakFrameSize) __builtin_trap();
  problems.clear();
  const Bytes back = ConvertCccPak(pak, ccc, problems);
  // An empty ROM makes a PAK image with nothing in it, which is refused.
  if (size > 0 ? back != input || ccc != "dir.v1/ROM.CCC" : !back.empty() || problems.size() != 1)
    __builtin_trap();
  return 0;
}
