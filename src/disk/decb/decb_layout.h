// The layout of a DECB (Disk Extended Color BASIC) disk, shared by the
// reader and the writers (allocation, delete, put, rename, sort, commit).
//
// A DECB disk is a run of 18-sector tracks of 256-byte sectors; track t,
// sector s (1-based) is LSN t * 18 + s - 1. Track 17 holds the system areas:
//
//   sector 2        LSN 307  the granule table (FAT), one byte per granule
//   sectors 3-11    LSN 308  the directory, 32-byte entries, 8 a sector: 72
//   sector 17       LSN 322  the disk name, text up to the first NUL
//
// Every other track is split into two granules of nine sectors: the first
// half (sectors 1-9) is the even granule, the second (sectors 10-18) the odd
// one. Granules are numbered from track 0 up, skipping track 17, so granule
// 34 is the first half of track 18.
//
// Granule table bytes: 0xFF free; 0xC0-0xDF the last granule of a file, the
// low five bits counting the sectors used in it (at most nine, the sectors
// of a granule; a higher count is damage); anything else the number of the
// file's next granule.
//
// The standard 35-track DOS knows 68 granules (0-67), and that is the table
// the writers keep to: Disk.AllocMap always holds those 68 bytes. DOS
// versions for 40 and 80 tracks use the same table sector for more granules,
// (tracks - 1) * 2 of them; the reader follows chains through all of them
// (GranuleCountForTracks), so files those versions wrote read whole.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/bytes.h"
#include "disk/geometry.h"

namespace brindle::decb {

inline constexpr int kSectorsPerTrack = 18;
inline constexpr int kDirectoryTrack = 17;
inline constexpr std::size_t kTrackBytes = kSectorsPerTrack * kSectorSize;  // 4,608

inline constexpr std::size_t kFatOffset = 307 * kSectorSize;        // 78,592
inline constexpr std::size_t kDirectoryOffset = 308 * kSectorSize;  // 78,848
inline constexpr std::size_t kDiskNameOffset = 322 * kSectorSize;   // 82,432

// Directory entries the system reads and writes: all 72 of the nine
// directory sectors (78,848 to 81,151), as Disk BASIC uses them.
inline constexpr int kMaxEntries = 72;
inline constexpr std::size_t kEntryBytes = 32;
inline constexpr std::size_t kDirectoryEnd = kDirectoryOffset + kMaxEntries * kEntryBytes;
static_assert(kDirectoryEnd == 317 * kSectorSize, "the directory ends with sector 11");

// Fields of a directory entry, as offsets into its 32 bytes.
inline constexpr std::size_t kEntryName = 0;  // 8 bytes, space padded
inline constexpr std::size_t kEntryNameLength = 8;
inline constexpr std::size_t kEntryExt = 8;  // 3 bytes, space padded
inline constexpr std::size_t kEntryExtLength = 3;
inline constexpr std::size_t kEntryType = 11;             // 0 BASIC, 1 data, 2 ML, 3 text
inline constexpr std::size_t kEntryAscii = 12;            // 0x00 binary, else ASCII
inline constexpr std::size_t kEntryStart = 13;            // first granule
inline constexpr std::size_t kEntryLastSectorBytes = 14;  // 2 bytes, big-endian

// First byte of an entry: 0x00 deleted, 0xFF end of the directory.
inline constexpr std::uint8_t kDeletedEntry = 0x00;
inline constexpr std::uint8_t kEndOfDirectory = 0xFF;

inline constexpr std::size_t EntryOffset(int index) {
  return kDirectoryOffset + static_cast<std::size_t>(index) * kEntryBytes;
}

// Granules.
inline constexpr int kGranuleSectors = 9;
inline constexpr std::size_t kGranuleBytes = kGranuleSectors * kSectorSize;  // 2,304
inline constexpr int kFatGranules = 68;  // the 35-track table the writers use
inline constexpr int kFatSectorBytes = kSectorSize;

// Granule table values.
inline constexpr std::uint8_t kFreeGranule = 0xFF;
inline constexpr std::uint8_t kLastGranuleMark = 0xC0;

// A table byte with both top bits set ends a chain (0xFF included).
inline constexpr bool IsLastGranule(std::uint8_t v) { return v >= kLastGranuleMark; }
// So a chain can link granules 0 to 0xBF only: a byte naming a higher one
// would read as the end of the file.
inline constexpr int kLinkableGranules = kLastGranuleMark;
// Sectors used in a chain's last granule: the low five bits. A granule has
// nine sectors, so a count above that is damage.
inline constexpr int LastGranuleSectors(std::uint8_t v) { return v & 0x1F; }
// The table byte that ends a chain whose last granule uses `sectors`
// sectors, the count kept within the granule (0xC0 to 0xC9).
inline constexpr std::uint8_t LastGranuleByte(int sectors) {
  return static_cast<std::uint8_t>(kLastGranuleMark | std::clamp(sectors, 0, kGranuleSectors));
}

// Granules a disk of the given track count holds: 68 up to 35 tracks,
// (tracks - 1) * 2 beyond, never more than the table sector holds.
inline constexpr int GranuleCountForTracks(int tracks) {
  if (tracks <= 35) return kFatGranules;
  if (tracks - 1 >= kFatSectorBytes / 2) return kFatSectorBytes;
  return (tracks - 1) * 2;
}

// The first logical sector of granule g: track g / 2 (one further from
// granule 34 on, past the directory track), sector 1 or 10.
inline constexpr std::size_t GranuleFirstLsn(int g) {
  std::size_t lsn = static_cast<std::size_t>(g) * kGranuleSectors;
  return g >= 2 * kDirectoryTrack ? lsn + kSectorsPerTrack : lsn;
}
inline constexpr std::size_t GranuleOffset(int g) { return GranuleFirstLsn(g) * kSectorSize; }
inline constexpr int GranuleTrack(int g) {
  return static_cast<int>(GranuleFirstLsn(g) / kSectorsPerTrack);
}
inline constexpr int GranuleFirstSector(int g) { return (g % 2 == 0) ? 1 : 1 + kGranuleSectors; }

// Bytes a file takes from its last granule: (sectors - 1) * 256 plus the
// bytes used in its last sector, kept within the granule.
inline constexpr std::size_t LastGranuleBytes(int sectors, int lastSectorBytes) {
  const std::int64_t b = std::int64_t{sectors - 1} * kSectorSize + lastSectorBytes;
  return static_cast<std::size_t>(std::clamp<std::int64_t>(b, 0, kGranuleBytes));
}

// The granule table of an image as its geometry holds it, one byte per
// granule (GranuleCountForTracks). Bytes past the image's end read as free.
// Its first kFatGranules bytes are what Disk.AllocMap keeps.
Bytes ReadGranuleTable(std::string_view image, int granules);

// The first side of a two-sided image, whose tracks alternate sides (track
// t of side h is the image's track 2t + h): the even tracks one after the
// other, the last one as far as the image holds it. A DECB file system
// lives on that side alone.
Bytes FirstSideOfTwoSided(std::string_view image);
// Where sector lsn of that first side lies in the two-sided image.
constexpr std::int64_t ImageLsnOfFirstSide(std::int64_t lsn) {
  return lsn / kSectorsPerTrack * 2 * kSectorsPerTrack + lsn % kSectorsPerTrack;
}

// Tracks of a DECB image of the given length: a whole number of tracks
// above 35 is that many; any other length is 35, 40 or 80 by size, else the
// sector count (rounded) over 18.
int TracksForImageLength(std::size_t length);

}  // namespace brindle::decb
