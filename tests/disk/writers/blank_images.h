// Minimal blank DECB and DragonDOS images with the session state that
// opening them leaves, for the writer tests that need no reader.
#pragma once

#include <string>

#include "core/session.h"

namespace brindle::test {

inline constexpr std::size_t kDecbFat = 78592;
inline constexpr std::size_t kDecbDir = 78848;

// A freshly formatted 35-track DECB disk: every byte 0xFF.
inline void OpenBlankDecb(Session& s, int tracks = 35) {
  s.Disk = DiskInfo{};
  s.Disk.DiskData.edit().assign(static_cast<std::size_t>(tracks) * 18 * 256, static_cast<char>(0xFF));
  s.Disk.FileSystemType = kDecb;
  s.Disk.Tracks = tracks;
  s.Disk.SectorsPerTrack = 18;
  s.Disk.MaxEntries = 72;
  s.Disk.TotalSectors = tracks * 18;
  s.Disk.DataSectors = (tracks - 1) * 18;
  s.Disk.AllocMap = s.Disk.DiskData.substr(kDecbFat, 68);
  s.Disk.EntryCount = 0;
  s.DirEntries.assign(kMaxDirEntries, DirEntry{});
}

// Marks DragonDOS sector lsn used (free false) or free in a 360-byte bitmap.
inline void SetDragonBit(std::string& bitmap, int lsn, bool free) {
  auto& b = reinterpret_cast<unsigned char&>(bitmap[static_cast<std::size_t>(lsn / 8)]);
  b = free ? (b | (1u << (lsn % 8))) : (b & ~(1u << (lsn % 8)));
}

// The bitmap kept in both copies (tracks 20 and 16).
inline std::string DragonBitmapAt(const std::string& image, int track) {
  const std::size_t at = static_cast<std::size_t>(track) * 18 * 256;
  return image.substr(at, 180) + image.substr(at + 256, 180);
}

inline void StoreDragonBitmap(std::string& image, const std::string& bitmap) {
  for (int track : {20, 16}) {
    const std::size_t at = static_cast<std::size_t>(track) * 18 * 256;
    image.replace(at, 180, bitmap.substr(0, 180));
    image.replace(at + 256, 180, bitmap.substr(180, 180));
  }
}

// A freshly formatted single-sided DragonDOS disk of 18 sectors per track:
// the bitmap marks tracks 16 and 20 used and every other sector of the
// medium free; the directory holds only unused entries.
inline void OpenBlankDragon(Session& s, int tracks = 40) {
  s.Disk = DiskInfo{};
  std::string image(static_cast<std::size_t>(tracks) * 18 * 256, '\0');
  std::string bitmap(360, '\0');
  for (int lsn = 0; lsn < tracks * 18 && lsn < 2880; ++lsn)
    SetDragonBit(bitmap, lsn, lsn / 18 != 16 && lsn / 18 != 20);
  for (int track : {20, 16}) {
    const std::size_t geometry = static_cast<std::size_t>(track) * 18 * 256 + 252;
    image[geometry] = static_cast<char>(tracks);
    image[geometry + 1] = 18;
    image[geometry + 2] = static_cast<char>(255 - tracks);
    image[geometry + 3] = static_cast<char>(255 - 18);
    for (int e = 0; e < 160; ++e) {
      const std::size_t at =
          (static_cast<std::size_t>(track) * 18 + 2 + e / 10) * 256 + 25 * (e % 10);
      image[at] = static_cast<char>(0x89);
    }
  }
  StoreDragonBitmap(image, bitmap);
  s.Disk.DiskData = image;
  s.Disk.FileSystemType = kDragonDos;
  s.Disk.Tracks = tracks;
  s.Disk.SectorsPerTrack = 18;
  s.Disk.Sides = 1;
  s.Disk.MaxEntries = 160;
  s.Disk.DataSectors = (tracks - 2) * 18;
  s.Disk.AllocMap = bitmap;
  s.Disk.ComputedAllocMap = bitmap;
  s.Disk.EntryCount = 0;
  s.DirEntries.assign(kMaxDirEntries, DirEntry{});
}

// A byte string of n bytes that differ from their neighbours.
inline std::string Noise(std::size_t n, unsigned seed = 1) {
  std::string b(n, '\0');
  unsigned x = seed * 2654435761u + 12345u;
  for (auto& c : b) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 16);
  }
  return b;
}

}  // namespace brindle::test
