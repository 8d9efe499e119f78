#include "disk/bitmap_op.h"

#include <algorithm>

#include "core/text.h"
#include "disk/allocation_bitmap.h"

namespace brindle {
namespace {

// Weight of bit n (1-based) within its byte.
std::uint8_t BitWeight(std::int64_t n, bool msbFirst) {
  return AllocationBitmap::Mask(
      msbFirst ? BitOrder::MostSignificantFirst : BitOrder::LeastSignificantFirst, n - 1);
}

std::size_t ByteIndex(std::int64_t n) { return static_cast<std::size_t>((n - 1) / 8); }

bool BitIsSet(const Bytes& bitmap, std::int64_t n, bool msbFirst) {
  return (ByteAt(bitmap, ByteIndex(n)) & BitWeight(n, msbFirst)) != 0;
}

}  // namespace

int BitmapOp(Bytes& bitmap, std::int64_t& first, std::int64_t& last, std::string& operation,
             std::int64_t count) {
  operation = UpperAscii(operation);
  const std::int64_t bits = static_cast<std::int64_t>(bitmap.size()) * 8;
  if (last <= 0) last = bits;

  const char op = operation.empty() ? '\0' : operation.front();
  const bool msbFirst = !operation.empty() && operation.back() == '-';
  const bool search = op == 'P' || op == 'A';

  // The checks made for the bit in hand before every step. A search starts
  // after `first`, so a first of 0 (search from bit 1) is allowed there.
  auto outOfRange = [&](std::int64_t n) {
    return n > last || first > last || first < 0 || n < (search ? 0 : 1) || n > bits ||
           last / 8 > static_cast<std::int64_t>(bitmap.size());
  };

  std::int64_t n = first;
  if (outOfRange(n)) return kBitmapOutOfRange;

  switch (op) {
    case '?':
      return BitIsSet(bitmap, n, msbFirst) ? 1 : 0;

    case '0':
    case 'R':
    case '1':
    case 'S': {
      if (count == 0) return 0;
      const bool set = op == '1' || op == 'S';
      std::int64_t remaining = count < 0 ? 1 : count;
      while (true) {
        char& byte = bitmap[ByteIndex(n)];
        const std::uint8_t w = BitWeight(n, msbFirst);
        byte = static_cast<char>(set ? (static_cast<std::uint8_t>(byte) | w)
                                     : (static_cast<std::uint8_t>(byte) & ~w));
        if (--remaining <= 0) return 0;
        ++n;
        if (outOfRange(n)) return kBitmapOutOfRange;
      }
    }

    case 'P':
    case 'A': {
      // The search always takes the bits least significant first. Bytes that
      // hold no bit of the value sought are passed over whole.
      const bool wanted =
          !(operation.back() == '0' || (operation.size() > 1 && operation[1] == '0'));
      const std::uint8_t barren = wanted ? 0x00 : 0xFF;
      const std::int64_t top = std::min(last, bits);
      if (op == 'P') {
        for (std::int64_t b = first + 1; b <= top; ++b) {
          if ((b - 1) % 8 == 0 && ByteAt(bitmap, ByteIndex(b)) == barren) {
            b += 7;
            continue;
          }
          if (BitIsSet(bitmap, b, false) == wanted) return static_cast<int>(first = b);
        }
      } else {
        for (std::int64_t b = std::min(first, top); b >= 1; --b) {
          if (b % 8 == 0 && ByteAt(bitmap, ByteIndex(b)) == barren) {
            b -= 7;
            continue;
          }
          if (BitIsSet(bitmap, b, false) == wanted) return static_cast<int>(first = b);
        }
      }
      return kBitmapOutOfRange;
    }

    default:
      return kBitmapUnknownOp;
  }
}

}  // namespace brindle
