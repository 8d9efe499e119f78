// Lists and tokenises arbitrary bytes in both dialects, both directions; the
// questions are answered OK so the walk goes on through every token error.
#include <cstdint>
#include <string>

#include "convert/basic/convert_basic.h"
#include "core/prompter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindle;
  const Bytes input(reinterpret_cast<const char*>(data), size);
  for (BasicDialect dialect : {BasicDialect::Coco, BasicDialect::Dragon}) {
    for (BasicDirection direction : {BasicDirection::ToText, BasicDirection::ToTokens}) {
      FirstChoicePrompter prompter;
      Bytes bytes = input;
      Bytes result = ConvertBasic(bytes, direction, dialect, prompter);
      // Whatever was tokenised lists again.
      if (direction == BasicDirection::ToTokens && !result.empty()) {
        FirstChoicePrompter again;
        Bytes listing = ConvertBasic(result, BasicDirection::ToText, dialect, again);
        if (listing.empty()) __builtin_trap();
      }
    }
  }
  return 0;
}
