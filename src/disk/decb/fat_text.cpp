#include "disk/decb/fat_text.h"

#include "disk/decb/decb_layout.h"

namespace brindle::decb {

std::string FatByteText(std::uint8_t value) {
  if (value == kFreeGranule) return " 255 (Libre)";
  if (IsLastGranule(value))
    return std::to_string(value) + " (UltGr+" + std::to_string(value - kLastGranuleMark) + " Sec) ";
  return " ProxGr=" + std::to_string(value);
}

}  // namespace brindle::decb
