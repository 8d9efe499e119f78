/*
 * Builds disk images in memory for tests. The image starts as tracks of eighteen 256-byte sectors,
 * all 0xFF. addFile places a file's data in granules, links them in the FAT and writes a 32-byte
 * directory entry. chains_ keeps each entry's granules so deleteEntry can free them. The other
 * setters overwrite single entry bytes, FAT slots, the disk name sector or a whole granule to
 * shape test cases.
 */
#include "support/decb_builder.h"

#include <algorithm>
#include <stdexcept>

namespace brindle::test {

DecbImageBuilder::DecbImageBuilder(int tracks)
    : tracks_(tracks),
      image_(static_cast<std::size_t>(tracks) * 18 * 256, static_cast<char>(0xFF)) {}

std::size_t DecbImageBuilder::GranuleOffset(int g) {
  // Two granules per track, and from granule 34 on one track is skipped. So granule 35 is on track
  // 18, second half, at (18*18+9)*256 = 85248.
  const int track = g / 2 + (g >= 34 ? 1 : 0);
  const int firstSector = (g % 2) * 9;  // 0-based within the track
  return (static_cast<std::size_t>(track) * 18 + firstSector) * 256;
}

// Up to 35 tracks gives 68 granules. Longer images give two per track minus the skipped track, so
// 40 tracks give 78.
int DecbImageBuilder::granuleCount() const { return tracks_ <= 35 ? 68 : (tracks_ - 1) * 2; }

// Scans upward from granule 0 for FAT bytes of 0xFF and throws if fewer than count are free.
std::vector<int> DecbImageBuilder::lowestFreeGranules(int count) const {
  std::vector<int> found;
  for (int g = 0; g < granuleCount() && static_cast<int>(found.size()) < count; ++g)
    if (fat(g) == 0xFF) found.push_back(g);
  if (static_cast<int>(found.size()) < count) throw std::runtime_error("test image is full");
  return found;
}

int DecbImageBuilder::addFile(const DecbFile& file) {
  const std::size_t n = file.Data.size();
  // An empty file still takes one granule, and data one byte over a granule takes two.
  const int needed = n == 0 ? 1 : static_cast<int>((n + kGranuleBytes - 1) / kGranuleBytes);
  // Given granules are used as they stand, with no check that they are free. Only their count must
  // match.
  std::vector<int> granules = file.Granules.empty() ? lowestFreeGranules(needed) : file.Granules;
  if (static_cast<int>(granules.size()) != needed)
    throw std::runtime_error("DecbFile.Granules does not fit the data's length");

  // Bytes in the last granule, then its sectors and the bytes of its last
  // sector (a full last sector is 256).
  const std::size_t inLast = n - (static_cast<std::size_t>(needed) - 1) * kGranuleBytes;
  // If 300 bytes land in the last granule, sectors is 2 and lastSectorBytes is 44. For an empty
  // file both are 0.
  const int sectors = static_cast<int>((inLast + 255) / 256);
  const int lastSectorBytes = sectors == 0 ? 0 : static_cast<int>(inLast) - (sectors - 1) * 256;

  for (int k = 0; k < needed; ++k) {
    const std::size_t from = static_cast<std::size_t>(k) * kGranuleBytes;
    const std::size_t len = std::min(kGranuleBytes, n - from);
    image_.replace(GranuleOffset(granules[k]), len, file.Data, from, len);
    // Each FAT slot points to the next granule. The last one holds 0xC0 plus the number of sectors
    // used in it.
    setFat(granules[k], k + 1 < needed ? static_cast<std::uint8_t>(granules[k + 1])
                                       : static_cast<std::uint8_t>(0xC0 + sectors));
  }

  // Entries are handed out in order, and deleted ones are never reused.
  const int index = nextEntry_++;
  std::string entry(32, '\0');
  std::string name = file.Name.substr(0, 8), ext = file.Ext.substr(0, 3);
  // The name and extension are cut to eight and three bytes and padded with spaces.
  entry.replace(0, 8, name + std::string(8 - name.size(), ' '));
  entry.replace(8, 3, ext + std::string(3 - ext.size(), ' '));
  entry[11] = static_cast<char>(file.Type);
  entry[12] = file.Ascii ? static_cast<char>(0xFF) : '\0';
  entry[13] = static_cast<char>(granules[0]);
  // The last sector's byte count is stored high byte first at offsets 14 and 15.
  entry[14] = static_cast<char>(lastSectorBytes >> 8);
  entry[15] = static_cast<char>(lastSectorBytes & 0xFF);
  image_.replace(EntryOffset(index), 32, entry);
  chains_.push_back(granules);
  return index;
}

void DecbImageBuilder::setFat(int granule, std::uint8_t value) {
  image_[kFatOffset + static_cast<std::size_t>(granule)] = static_cast<char>(value);
}

std::uint8_t DecbImageBuilder::fat(int granule) const {
  return static_cast<std::uint8_t>(image_[kFatOffset + static_cast<std::size_t>(granule)]);
}

void DecbImageBuilder::setEntryByte(int index, std::size_t offset, std::uint8_t value) {
  image_[EntryOffset(index) + offset] = static_cast<char>(value);
}

void DecbImageBuilder::setLastSectorBytes(int index, int value) {
  setEntryByte(index, 14, static_cast<std::uint8_t>((value >> 8) & 0xFF));
  setEntryByte(index, 15, static_cast<std::uint8_t>(value & 0xFF));
}

void DecbImageBuilder::deleteEntry(int index, bool freeGranules) {
  setEntryByte(index, 0, 0x00);
  // Only entries made by addFile have a chain, so other indexes just get their first byte cleared.
  if (freeGranules && index < static_cast<int>(chains_.size()))
    for (int g : chains_[index]) setFat(g, 0xFF);
}

void DecbImageBuilder::setDiskName(std::string_view name) {
  // The sector is zero-filled, so the bytes after the name are zero.
  Bytes sector(256, '\0');
  sector.replace(0, name.size(), name);
  image_.replace(kDiskNameOffset, 256, sector);
}

void DecbImageBuilder::fillGranule(int g, char byte) {
  image_.replace(GranuleOffset(g), kGranuleBytes, kGranuleBytes, byte);
}

}  // namespace brindle::test
