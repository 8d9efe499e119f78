// The FLEX disk layout as this system reads it.
//
// Sectors are 256 bytes, numbered from 1 on each track. A sector is named by
// its linear number track * spt + sector, which is its LSN + 1; linear 0
// (track 0, sector 0) means "no sector". Every sector of a chain starts with
// the track and sector of the next one (0, 0 on the last) and a 2-byte
// record number; a file sector's data follows from byte 4, a directory
// sector's ten 24-byte entries from byte 16.
//
// System information record (track 0 sector 3, LSN 2):
//   0-1 zero ("OS" on a disk a Dragon boots: its DOS loads track 0 from
//   sector 3 on and starts it only when these two bytes say so), 16-26 volume label, 27-28 volume number (big-endian),
//   29-30 first and 31-32 last track/sector of the free chain (0, 0 when
//   none), 33-34 free sectors (big-endian), 35 month, 36 day,
//   37 year - 1900, 38 last track, 39 sectors per track
// Directory entry (24 bytes):
//   0-7 name (NUL padded; first byte 0 ends the directory, bit 7 set marks a
//   deleted entry), 8-10 extension, 11 attributes, 13-14 first track/sector,
//   15-16 last track/sector, 17-18 sector count (big-endian), 19 random-file
//   flag, 21 month, 22 day, 23 year - 1900
#pragma once

#include <cstdint>
#include <string_view>

#include "disk/geometry.h"

namespace brindle::flex {

inline constexpr int kSirLsn = 2;
inline constexpr std::string_view kDragonBootSignature = "OS";  // bytes 0-1 of the record
inline constexpr int kDirectoryFirstLinear = 5;  // track 0 sector 5, LSN 4

inline constexpr int kSirLabelByte = 16;
inline constexpr int kSirLabelLength = 11;
inline constexpr int kSirVolumeByte = 27;
inline constexpr int kSirMonthByte = 35;
inline constexpr int kSirDayByte = 36;
inline constexpr int kSirYearByte = 37;
inline constexpr int kSirFreeFirstByte = 29;
inline constexpr int kSirFreeLastByte = 31;
inline constexpr int kSirFreeCountByte = 33;
inline constexpr int kSirLastTrackByte = 38;
inline constexpr int kSirSectorsPerTrackByte = 39;

inline constexpr int kFileDataByte = 4;
inline constexpr int kDirectoryDataByte = 16;

inline constexpr int kEntrySize = 24;
inline constexpr int kNameLength = 8;
inline constexpr int kExtByte = 8;
inline constexpr int kExtLength = 3;
inline constexpr int kAttributesByte = 11;
inline constexpr int kStartTrackByte = 13;
inline constexpr int kSectorCountByte = 17;
inline constexpr int kRandomByte = 19;
inline constexpr int kMonthByte = 21;
inline constexpr int kDayByte = 22;
inline constexpr int kYearByte = 23;

inline constexpr std::uint8_t kDeletedNameBit = 0x80;
inline constexpr std::uint8_t kRandomAttribute = 0x08;  // this system's marker for random files

}  // namespace brindle::flex
