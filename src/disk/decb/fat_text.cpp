/*
 * Spells one granule-table byte for the table check's report, in the report's language: the free
 * value, a last-granule mark with its sector count, or a link to the next granule.
 */
#include "disk/decb/fat_text.h"

#include "core/ui_text.h"
#include "disk/decb/decb_layout.h"

namespace brindle::decb {

std::string FatByteText(std::uint8_t value, const LanguageState& language) {
  if (value == kFreeGranule) return std::string(Tr(language, " 255 (Free)", " 255 (Libre)"));
  if (IsLastGranule(value))
    return std::to_string(value) + std::string(Tr(language, " (LastGr+", " (UltGr+")) +
           std::to_string(value - kLastGranuleMark) + " Sec) ";
  return std::string(Tr(language, " NextGr=", " ProxGr=")) + std::to_string(value);
}

}  // namespace brindle::decb
