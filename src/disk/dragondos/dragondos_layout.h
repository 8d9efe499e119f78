// The DragonDOS disk layout, shared by the reader, the bitmap storage, the
// sector allocator and the directory writers.
//
// A DragonDOS disk has 256-byte sectors, 18 to a track; LSN = track * 18 +
// sector - 1. Track 20 holds the system information and the directory, track
// 16 a copy of it:
//
//   track 20 sector 1 (LSN 360)  bytes 0-179: bitmap bytes 0-179
//                                byte 252 tracks, 253 sectors per track,
//                                254 = ~tracks, 255 = ~sectors per track
//   track 20 sector 2 (LSN 361)  bytes 0-179: bitmap bytes 180-359
//   sectors 3-18 (LSN 362-377)   directory: 10 entries of 25 bytes each in
//                                bytes 0-249, 160 entries in all
//
// Bitmap: bit n (least significant bit first) of the 360 bytes stands for
// LSN n; 1 = free, 0 = used. Addressed with BitmapOp at bit LSN + 1.
//
// Directory entry (25 bytes):
//   0      flags (kFlag* below)
//   main entry:          1-8 name, 9-11 extension (NUL or space padded),
//                        12-23 four extents
//   continuation entry:  1-21 seven extents, 22-23 unused
//   24     with kFlagContinued: number of the next (continuation) entry;
//          otherwise the bytes used in the file's last sector, 0 meaning 256
// Extent (3 bytes): first LSN (big-endian 16-bit), sector count (1-255); a
// count of 0 ends the file's extent list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/bytes.h"

namespace brindle::dragondos {

inline constexpr int kSectorSize = 256;
inline constexpr int kSectorsPerTrack = 18;  // the only layout this system reads and writes
inline constexpr int kDirectoryTrack = 20;
inline constexpr int kBackupTrack = 16;

// Sectors of the medium the bitmap can describe (360 bytes of 8 bits).
inline constexpr int kBitmapBytes = 360;
inline constexpr int kBitmapBytesPerSector = 180;
inline constexpr int kBitmapSectors = kBitmapBytes * 8;

// System information sector (track 20 sector 1) and its geometry bytes.
inline constexpr int kGeometryLsn = kDirectoryTrack * kSectorsPerTrack;  // 360
inline constexpr int kTracksByte = 252;
inline constexpr int kSectorsPerTrackByte = 253;
inline constexpr int kTracksCheckByte = 254;
inline constexpr int kSectorsPerTrackCheckByte = 255;

// Directory.
inline constexpr int kDirectoryLsn = kGeometryLsn + 2;  // 362
inline constexpr int kDirectorySectors = 16;
inline constexpr int kEntriesPerSector = 10;
inline constexpr int kEntrySize = 25;
inline constexpr int kMaxEntries = kDirectorySectors * kEntriesPerSector;  // 160
inline constexpr int kBackupOffset =
    (kDirectoryTrack - kBackupTrack) * kSectorsPerTrack;  // 72 LSNs

// Entry fields.
inline constexpr int kFlagsByte = 0;
inline constexpr int kNameByte = 1;
inline constexpr int kNameLength = 8;
inline constexpr int kExtByte = 9;
inline constexpr int kExtLength = 3;
inline constexpr int kMainExtentsByte = 12;
inline constexpr int kMainExtents = 4;
inline constexpr int kContinuationExtentsByte = 1;
inline constexpr int kContinuationExtents = 7;
inline constexpr int kLinkOrLastBytesByte = 24;
inline constexpr int kExtentSize = 3;
inline constexpr int kMaxExtentSectors = 255;

// Flag bits.
inline constexpr std::uint8_t kFlagDeleted = 0x80;
inline constexpr std::uint8_t kFlagContinued = 0x20;
inline constexpr std::uint8_t kFlagEndOfDirectory = 0x08;
inline constexpr std::uint8_t kFlagProtected = 0x02;
inline constexpr std::uint8_t kFlagContinuation = 0x01;

// Extents whose first LSN has its top bit set are not sectors of the disk.
inline constexpr std::uint32_t kInvalidExtentLsn = 0x8000;

inline constexpr std::size_t SectorOffset(std::int64_t lsn) {
  return static_cast<std::size_t>(lsn) * kSectorSize;
}

// Byte offset in the image of directory entry i (0..159) on track 20, or of
// its copy on track 16.
inline constexpr std::size_t EntryOffset(int i) {
  return SectorOffset(kDirectoryLsn + i / kEntriesPerSector) +
         static_cast<std::size_t>(kEntrySize * (i % kEntriesPerSector));
}
inline constexpr std::size_t BackupEntryOffset(int i) {
  return EntryOffset(i) - SectorOffset(kBackupOffset);
}

// First LSN of the bitmap's two sectors on track 20 and on track 16.
inline constexpr int kBitmapLsn = kGeometryLsn;
inline constexpr int kBackupBitmapLsn = kBackupTrack * kSectorsPerTrack;  // 288

struct Extent {
  std::uint32_t Lsn = 0;
  int Count = 0;
};

// The extent at byte pos of b; missing bytes read as 0 (an end of list).
inline Extent ExtentAt(std::string_view b, std::size_t pos) {
  return Extent{BigEndian16(b, pos), ByteAt(b, pos + 2)};
}

// Sectors that exist on a disk of `tracks` tracks: those below tracks * 18,
// and never more than the bitmap describes.
inline constexpr int MediumSectors(int tracks) {
  int n = tracks * kSectorsPerTrack;
  return n < 0 ? 0 : (n > kBitmapSectors ? kBitmapSectors : n);
}

// Sectors that exist on the medium and are held by an image of `imageSize`
// bytes: the bound for anything that allocates or writes sectors.
inline constexpr int SectorsOnImage(int tracks, std::size_t imageSize) {
  const std::size_t held = imageSize / kSectorSize;
  const int medium = MediumSectors(tracks);
  return held < static_cast<std::size_t>(medium) ? static_cast<int>(held) : medium;
}

}  // namespace brindle::dragondos
