// How one granule-table byte is spelled in the table check's report.
#pragma once

#include <cstdint>
#include <string>

namespace brindle::decb {

// " 255 (Libre)" for a free granule, "195 (UltGr+3 Sec) " for a last granule
// (the sectors counted as value - 192), " ProxGr=12" for a link.
std::string FatByteText(std::uint8_t value);

}  // namespace brindle::decb
