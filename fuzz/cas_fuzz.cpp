// Reads arbitrary bytes as a CAS cassette image and unwraps every file for
// each file system; encodes them as a file too, and checks that what was
// encoded reads back as one file with the same contents.
#include <cstdint>
#include <string>

#include "convert/cas/cas_container.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindle;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const CasTape tape = ReadCasTape(input);
  for (const CasFile& file : tape.Files) {
    for (CasTarget target : {CasTarget::Decb, CasTarget::DragonDos, CasTarget::Other})
      WrapCasFile(file, target);
  }
  const CasEncoding enc = EncodeCas(input, "FUZZ.BIN", static_cast<std::uint8_t>(size), 0);
  const CasTape back = ReadCasTape(enc.Cas);
  if (back.Files.size() != 1 || back.Files[0].Contents != enc.Contents || !back.Problems.empty())
    __builtin_trap();
  return 0;
}
