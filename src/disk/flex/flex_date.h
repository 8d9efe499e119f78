// FLEX dates: three bytes month, day and year - 1900.
#pragma once

#include <cstdint>

#include "core/disk_record.h"

namespace brindle::flex {

// The date at midnight. Years stored below 70 are years from 2000. Month and
// day both 0 give 0 (no date); fields that form no valid date give
// `previous`.
DateTime FlexDate(std::uint8_t year, std::uint8_t month, std::uint8_t day, DateTime previous = 0);

}  // namespace brindle::flex
