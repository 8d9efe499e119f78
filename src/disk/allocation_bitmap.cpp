/*
 * Reads and writes one unit's bit: Mask places the bit in its byte by bit order, and isFree and
 * markFree translate through the set-bit meaning.
 */
#include "disk/allocation_bitmap.h"

namespace brindle {

std::uint8_t AllocationBitmap::Mask(BitOrder order, std::int64_t unit) {
  // Unit 10 gives shift 2, so the mask is 0x04 least significant first and 0x20 most significant
  // first.
  const int shift = static_cast<int>((unit % 8 + 8) % 8);
  return static_cast<std::uint8_t>(
      1u << (order == BitOrder::MostSignificantFirst ? 7 - shift : shift));
}

std::optional<bool> AllocationBitmap::bit(std::int64_t unit) const {
  if (unit < 0 || unit >= units()) return std::nullopt;
  return (ByteAt(bits_, static_cast<std::size_t>(unit / 8)) & Mask(order_, unit)) != 0;
}

bool AllocationBitmap::setBit(std::int64_t unit, bool value) {
  if (unit < 0 || unit >= units()) return false;
  char& byte = bits_[static_cast<std::size_t>(unit / 8)];
  const auto mask = Mask(order_, unit);
  const auto was = static_cast<std::uint8_t>(byte);
  byte = static_cast<char>(value ? was | mask : was & ~mask);
  return true;
}

std::optional<bool> AllocationBitmap::isFree(std::int64_t unit) const {
  const std::optional<bool> b = bit(unit);
  if (!b) return std::nullopt;
  // When a set bit means used, the bit is inverted both here and in markFree.
  return meaning_ == SetBitMeans::Free ? *b : !*b;
}

bool AllocationBitmap::markFree(std::int64_t unit, bool free) {
  return setBit(unit, meaning_ == SetBitMeans::Free ? free : !free);
}

}  // namespace brindle
