// Builds DMK track images for tests: double-density tracks of 18 sectors of
// 256 bytes laid out as a standard 6,400-byte track (the data of physical
// slot k at 216 + 338 * k from the start of the track record), with an IDAM
// table pointing at every ID field.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <utility>

#include "core/bytes.h"

namespace brindle::test {

class DmkBuilder {
 public:
  // records = tracks x sides track records, in file order.
  explicit DmkBuilder(int tracks = 35, int sides = 1, std::size_t trackLength = 6400);

  // slotOfSector[s - 1] is the physical slot (0..17) that holds sector s.
  DmkBuilder& interleave(const std::array<int, 18>& slotOfSector);
  DmkBuilder& firstByte(std::uint8_t b);
  // Leaves a record's IDAM table empty (its ID fields cannot be found).
  DmkBuilder& withoutIdamTable(int record);
  // Leaves out a sector's ID field (its data stays in its slot).
  DmkBuilder& withoutIdField(int record, int sector);
  // Gives a sector other contents than its marker.
  DmkBuilder& sector(int record, int sector, Bytes data);

  Bytes build() const;

  // The default contents of a sector: its record and sector numbers in
  // every byte pair, so that any misplaced sector shows.
  static Bytes Marker(int record, int sector);
  // The standard interleave of the fixed slot layout.
  static const std::array<int, 18>& StandardSlots();
  // The physical offset in the file of a sector's data.
  std::size_t dataOffset(int record, int sector) const;

 private:
  int tracks_;
  int sides_;
  std::size_t trackLength_;
  std::array<int, 18> slots_;
  std::uint8_t firstByte_ = 0;
  std::set<int> withoutIdam_;
  std::set<std::pair<int, int>> withoutId_;
  std::map<std::pair<int, int>, Bytes> contents_;
};

// The same DMK file with the A1 sync bytes before every data address mark
// made 0x00, as some Dragon tools write their directory tracks. Works on any
// double-density DMK file (one made by imgtool, say): each ID field found
// through the IDAM tables is followed to its data mark.
Bytes WithoutDataMarkSync(Bytes dmk);

}  // namespace brindle::test
