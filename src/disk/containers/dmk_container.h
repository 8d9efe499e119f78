// The DMK container: a track image of a floppy disk, read here into plain
// 256-byte sectors, 18 per track.
//
// Header (16 bytes, little-endian):
//   0  write protect (0x00, or 0xFF when protected)
//   1  tracks (cylinders)
//   2  length of one track record, its IDAM table included
//   4  options: bit 4 single-sided, bit 6 single density, bit 7 density
//      ignored (single density bytes are then stored once, not twice)
//
// Then one record per track, side 0 and side 1 of a cylinder in turn. A
// record begins with its IDAM table: 64 little-endian pointers (bit 15 set
// for double density, bits 0-13 the offset of an ID address mark 0xFE from
// the start of the record), ended by a 0. The ID field after the mark holds
// cylinder, head, sector number and size code; the sector's data follows its
// data address mark (0xF8 to 0xFB), found within a window after the ID field
// whether or not the A1 sync bytes stand before it.
//
// Each sector is found through its ID field, so any interleave reads right.
// A record whose ID fields cannot be read at all is read by the fixed layout
// of a standard 18-sector track: the data of physical slot k begins
// 216 + 338 * k bytes into the record, and logical sector s lies in slot
// kStandardSlots[s - 1].
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "disk/containers/container_problems.h"

namespace brindle {

inline constexpr std::size_t kDmkHeaderBytes = 16;
inline constexpr int kDmkSectorsPerTrack = 18;
inline constexpr std::array<int, kDmkSectorsPerTrack> kStandardSlots = {
    0, 7, 14, 3, 10, 17, 6, 4, 1, 8, 9, 5, 11, 12, 13, 2, 15, 16};

struct DmkConversion {
  Bytes Header;  // the 16-byte header
  Bytes Data;    // plain sectors, track records in file order
  int Sides = 1;
  bool HeaderUsable = true;    // false: read as 35 single-sided 6,400-byte tracks
  int DeclaredTracks = 0;      // tracks x sides the header announces
  int TracksRead = 0;          // track records present in the file
  int MissingSectors = 0;      // zero-filled in place
  int FirstMissingTrack = -1;  // record index of the first missing sector
  int FirstMissingSector = 0;
  int SlotLayoutTracks = 0;  // records read by the fixed slot layout
};

// True when the first byte is 0x00 or 0xFF and either the 32 bytes from
// offset 144 (the gap at the start of track 0) are all 0x4E, or the header
// describes the file: tracks and a track length of 4,736 to 16,384 bytes,
// a file of exactly 16 + tracks x sides x length bytes, and an IDAM table on
// track 0 whose pointers lie inside the record, one of them at an ID mark.
bool IsDmk(std::string_view file);

DmkConversion ConvertDmk(std::string_view file);

// What the conversion had to work around, as findings in the order the
// message gives them; none when the file read cleanly.
std::vector<ContainerFinding> DmkFindings(const DmkConversion& c);

}  // namespace brindle
