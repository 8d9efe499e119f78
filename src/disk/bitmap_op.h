// Bit operations on allocation bitmaps (DragonDOS and OS-9 keep their free
// space as one bit per sector or cluster). Only the addressing is known here;
// whether a set bit means free or used is the caller's business.
//
// Bits are numbered from 1: bit n lies in byte (n - 1) / 8. Within a byte the
// order is least significant bit first, or most significant bit first when
// the operation text ends in "-".
#pragma once

#include <cstdint>
#include <string>

#include "core/bytes.h"

namespace brindle {

// Result codes besides the bit values 0 and 1 of a test.
inline constexpr int kBitmapOutOfRange = -1;  // range check failed, or nothing found
inline constexpr int kBitmapUnknownOp = -2;

// Operation text, upper-cased in place; its first character selects:
//   "?"       test bit `first`: 1 when set, 0 when clear;
//   "0", "R"  clear `count` bits from `first` on;
//   "1", "S"  set `count` bits from `first` on;
//   "P"       search forward from first + 1 to last for a set bit ("P0": a
//             clear bit; "P1": a set bit) and store its number in `first`;
//   "A"       the same backwards, from first down to bit 1.
// `last` is the last bit that may be touched; 0 or below means the whole
// bitmap, and `last` then receives bitmap.size() * 8.
//
// Bits outside the bitmap and bits above `last` are refused with -1; a set or
// clear that reaches such a bit stops there and keeps the bits it changed. A
// count of 0 changes nothing; a negative count changes one bit. Set and clear
// return 0, a search the bit it found, an unknown operation -2.
int BitmapOp(Bytes& bitmap, std::int64_t& first, std::int64_t& last, std::string& operation,
             std::int64_t count = 1);

}  // namespace brindle
