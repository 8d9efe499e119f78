// An allocation bitmap as a file system keeps it on the disk: one bit per
// allocation unit, eight units to a byte. Unit 0 is the first bit of byte 0;
// which bit of a byte comes first, and whether a set bit marks a free or a
// used unit, belong to the file system:
//
//   DragonDOS  least significant bit first, set = free, a unit is a sector
//   OS-9       most significant bit first, set = used, a unit is a cluster
//              of DD.BIT sectors
//
// New code addresses bitmaps through this type; BitmapOp keeps the system's
// own operation strings where its callers use them.
#pragma once

#include <cstdint>
#include <optional>

#include "core/bytes.h"

namespace brindle {

enum class BitOrder { LeastSignificantFirst, MostSignificantFirst };
enum class SetBitMeans { Free, Used };

class AllocationBitmap {
 public:
  AllocationBitmap() = default;
  AllocationBitmap(Bytes bits, BitOrder order, SetBitMeans meaning, int sectorsPerUnit = 1)
      : bits_(std::move(bits)),
        order_(order),
        meaning_(meaning),
        sectorsPerUnit_(sectorsPerUnit < 1 ? 1 : sectorsPerUnit) {}

  BitOrder order() const { return order_; }
  SetBitMeans meaning() const { return meaning_; }
  int sectorsPerUnit() const { return sectorsPerUnit_; }
  const Bytes& bytes() const { return bits_; }
  std::int64_t units() const { return static_cast<std::int64_t>(bits_.size()) * 8; }

  // The bit of a unit; nothing outside the bitmap.
  std::optional<bool> bit(std::int64_t unit) const;
  // Sets or clears the bit of a unit; false (and nothing changed) outside.
  bool setBit(std::int64_t unit, bool value);

  // Whether a unit is free, in the file system's own sense of its bits.
  std::optional<bool> isFree(std::int64_t unit) const;
  bool markFree(std::int64_t unit, bool free);

  // The unit that holds a sector.
  std::int64_t unitOfSector(std::int64_t lsn) const { return lsn / sectorsPerUnit_; }

  // The mask of a unit's bit within its byte.
  static std::uint8_t Mask(BitOrder order, std::int64_t unit);

 private:
  Bytes bits_;
  BitOrder order_ = BitOrder::LeastSignificantFirst;
  SetBitMeans meaning_ = SetBitMeans::Free;
  int sectorsPerUnit_ = 1;
};

}  // namespace brindle
