// How one granule-table byte is spelled in the table check's report, in the
// language of the report.
#pragma once

#include <cstdint>
#include <string>

#include "core/language_state.h"

namespace brindle::decb {

// " 255 (Free)" for a free granule, "195 (LastGr+3 Sec) " for a last granule
// (the sectors counted as value - 192), " NextGr=12" for a link; in Spanish
// " 255 (Libre)", "195 (UltGr+3 Sec) " and " ProxGr=12".
std::string FatByteText(std::uint8_t value, const LanguageState& language);

}  // namespace brindle::decb
