// The DragonDOS disk layout, shared by the reader, the bitmap storage, the
// sector allocator and the directory writers.
//
// A DragonDOS disk has 256-byte sectors, 18 to a track on a single-sided
// disk and 36 on a double-sided one (both sides of a track position);
// LSN = track * spt + sector - 1. Track 20 holds the system information and
// the directory, track 16 a copy of it. Every place on them is counted from
// the first sector of the track, whatever the sectors per track:
//
//   track 20 sector 1 (20 * spt)      bytes 0-179: bitmap bytes 0-179
//                                     byte 252 tracks, 253 sectors per track,
//                                     254 = ~tracks, 255 = ~sectors per track
//   track 20 sector 2 (20 * spt + 1)  bytes 0-179: bitmap bytes 180-359
//   sectors 3-18 (20 * spt + 2 ...)   directory: 10 entries of 25 bytes each
//                                     in bytes 0-249, 160 entries in all
//
// (LSN 360 to 377 on a single-sided disk, 720 to 737 on a double-sided one.)
// Only these 18 sectors of each of the two tracks belong to the system: on a
// double-sided disk the other side of tracks 16 and 20 holds files.
//
// Bitmap: bit n (least significant bit first) of the 360 bytes stands for
// LSN n; 1 = free, 0 = used. Addressed with BitmapOp at bit LSN + 1. It
// describes 2,880 sectors: 80 tracks of a double-sided disk.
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
#include "disk/geometry.h"

namespace brindle::dragondos {

inline constexpr int kSectorsPerTrack = 18;             // a single-sided disk
inline constexpr int kDoubleSidedSectorsPerTrack = 36;  // a double-sided disk
inline constexpr int kDirectoryTrack = 20;
inline constexpr int kBackupTrack = 16;

// Sectors of the medium the bitmap can describe (360 bytes of 8 bits).
inline constexpr int kBitmapBytes = 360;
inline constexpr int kBitmapBytesPerSector = 180;
inline constexpr int kBitmapSectors = kBitmapBytes * 8;

// The sectors of tracks 16 and 20 that the system uses: the two bitmap
// sectors and the directory.
inline constexpr int kSystemSectors = 18;

// System information sector (track 20 sector 1) and its geometry bytes.
inline constexpr int GeometryLsn(int spt) { return kDirectoryTrack * spt; }
inline constexpr int kTracksByte = 252;
inline constexpr int kSectorsPerTrackByte = 253;
inline constexpr int kTracksCheckByte = 254;
inline constexpr int kSectorsPerTrackCheckByte = 255;

// Directory.
inline constexpr int DirectoryLsn(int spt) { return GeometryLsn(spt) + 2; }
inline constexpr int kDirectorySectors = 16;
inline constexpr int kEntriesPerSector = 10;
inline constexpr int kEntrySize = 25;
inline constexpr int kMaxEntries = kDirectorySectors * kEntriesPerSector;  // 160
// LSNs between a place on track 20 and its copy on track 16.
inline constexpr int BackupOffset(int spt) { return (kDirectoryTrack - kBackupTrack) * spt; }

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
// its copy on track 16, on a disk of spt sectors per track.
inline constexpr std::size_t EntryOffset(int i, int spt) {
  return SectorOffset(DirectoryLsn(spt) + i / kEntriesPerSector) +
         static_cast<std::size_t>(kEntrySize * (i % kEntriesPerSector));
}
inline constexpr std::size_t BackupEntryOffset(int i, int spt) {
  return EntryOffset(i, spt) - SectorOffset(BackupOffset(spt));
}

// First LSN of the bitmap's two sectors on track 20 and on track 16.
inline constexpr int BitmapLsn(int spt) { return GeometryLsn(spt); }
inline constexpr int BackupBitmapLsn(int spt) { return kBackupTrack * spt; }

// True when lsn is one of the system sectors of track 16 or track 20.
inline constexpr bool IsSystemSector(int lsn, int spt) {
  for (int track : {kBackupTrack, kDirectoryTrack})
    if (lsn >= track * spt && lsn < track * spt + kSystemSectors) return true;
  return false;
}

// True when the sector at lsn holds a geometry that says spt sectors per
// track, with both complements right: the test that tells a single-sided
// disk (its geometry at LSN 360) from a double-sided one (at LSN 720).
inline bool HasGeometry(std::string_view image, int lsn, int spt) {
  const std::size_t at = SectorOffset(lsn);
  if (!HasBytes(image, at, kSectorSize)) return false;
  return ByteAt(image, at + kSectorsPerTrackByte) == spt &&
         ByteAt(image, at + kTracksCheckByte) == 255 - ByteAt(image, at + kTracksByte) &&
         ByteAt(image, at + kSectorsPerTrackCheckByte) == 255 - spt;
}

struct Extent {
  std::uint32_t Lsn = 0;
  int Count = 0;
};

// The extent at byte pos of b; missing bytes read as 0 (an end of list).
inline Extent ExtentAt(std::string_view b, std::size_t pos) {
  return Extent{BigEndian16(b, pos), ByteAt(b, pos + 2)};
}

// Sectors that exist on a disk of `tracks` tracks of spt sectors: those
// below tracks * spt, and never more than the bitmap describes.
inline constexpr int MediumSectors(int tracks, int spt) {
  int n = tracks * spt;
  return n < 0 ? 0 : (n > kBitmapSectors ? kBitmapSectors : n);
}

// Sectors that exist on the medium and are held by an image of `imageSize`
// bytes: the bound for anything that allocates or writes sectors.
inline constexpr int SectorsOnImage(int tracks, int spt, std::size_t imageSize) {
  const std::size_t held = imageSize / kSectorSize;
  const int medium = MediumSectors(tracks, spt);
  return held < static_cast<std::size_t>(medium) ? static_cast<int>(held) : medium;
}

}  // namespace brindle::dragondos
