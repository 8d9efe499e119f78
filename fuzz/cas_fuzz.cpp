// Reads arbitrary bytes as a CAS cassette image and unwraps every file for
// each file system; encodes them as a file too, and checks that what was
// encoded reads back as one file with the same contents, with and without
// a kind given, and that a file put on tape byte for byte comes off it
// byte for byte.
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
  const std::optional<CasKind> kinds[] = {std::nullopt, CasKind{static_cast<std::uint8_t>(size), 0}};
  for (const std::optional<CasKind>& given : kinds) {
    const CasEncoding enc = EncodeCas(input, "FUZZ.BIN", given);
    if (enc.Cas.empty()) {
      // Only a machine-language file that cannot be laid out is refused, and
      // a kind given that the file does not fit.
      const CasProblem why = enc.Problems.empty() ? CasProblem::Count : enc.Problems.back();
      if (why != CasProblem::MachineOverIoPage && why != CasProblem::MachineWraps &&
          !(given && (why == CasProblem::NotMachineFile || why == CasProblem::NotTokenisedBasic)))
        __builtin_trap();
      continue;
    }
    const CasTape back = ReadCasTape(enc.Cas);
    if (back.Files.size() != 1 || back.Files[0].Contents != enc.Contents || !back.Problems.empty())
      __builtin_trap();
    if (enc.Contents == input) {
      for (CasTarget target : {CasTarget::Decb, CasTarget::DragonDos}) {
        const CasUnwrapping off = UnwrapCasTape(enc.Cas, "F", target);
        if (off.Files.size() != 1 || off.Files[0].Data != input) __builtin_trap();
      }
    }
  }
  return 0;
}
