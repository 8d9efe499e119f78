// Builds DECB disk images in memory for tests: a blank disk of 35, 40 or 80
// tracks, files placed at chosen granules with their directory entries and
// granule chains, and raw edits of the table and the entries to make damage.
//
// The layout is spelled out here on its own, not taken from the program's
// headers, so that a fault in those shows up as a test failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"

namespace brindle::test {

struct DecbFile {
  std::string Name;  // up to 8 bytes, padded with spaces
  std::string Ext;   // up to 3 bytes, padded with spaces
  Bytes Data;
  std::uint8_t Type = 2;  // 0 BASIC, 1 data, 2 machine language, 3 text
  bool Ascii = false;
  // Where the data goes, in chain order; empty: the lowest free granules.
  std::vector<int> Granules;
};

class DecbImageBuilder {
 public:
  static constexpr std::size_t kFatOffset = 78592;        // track 17 sector 2
  static constexpr std::size_t kDirectoryOffset = 78848;  // track 17 sector 3
  static constexpr std::size_t kDiskNameOffset = 82432;   // track 17 sector 17
  static constexpr std::size_t kGranuleBytes = 2304;

  // A freshly formatted disk: every byte 0xFF (all granules free, the
  // directory empty).
  explicit DecbImageBuilder(int tracks = 35);

  // Byte offset of granule g: tracks are split in two halves, track 17 is
  // skipped.
  static std::size_t GranuleOffset(int g);
  // Granules of the geometry: 68 on 35 tracks, (tracks - 1) * 2 beyond.
  int granuleCount() const;

  // Writes the file's data into its granules, chains them in the table (the
  // last with 0xC0 + sectors used) and adds its entry in the next directory
  // slot. Returns the entry's index.
  int addFile(const DecbFile& file);

  // Raw edits.
  void setFat(int granule, std::uint8_t value);
  std::uint8_t fat(int granule) const;
  void setEntryByte(int index, std::size_t offset, std::uint8_t value);
  void setStart(int index, int granule) {
    setEntryByte(index, 13, static_cast<std::uint8_t>(granule));
  }
  void setLastSectorBytes(int index, int value);  // the raw 16-bit field
  // Marks the entry deleted (first byte 0) and, as the DOS does, frees its
  // granules unless told not to.
  void deleteEntry(int index, bool freeGranules = true);
  void setDiskName(std::string_view name);
  void fillGranule(int g, char byte);

  static std::size_t EntryOffset(int index) {
    return kDirectoryOffset + 32 * static_cast<std::size_t>(index);
  }
  int entries() const { return nextEntry_; }
  int tracks() const { return tracks_; }
  const Bytes& image() const { return image_; }
  Bytes& image() { return image_; }

 private:
  std::vector<int> lowestFreeGranules(int count) const;

  int tracks_;
  Bytes image_;
  int nextEntry_ = 0;
  std::vector<std::vector<int>> chains_;  // granules of each entry added
};

}  // namespace brindle::test
