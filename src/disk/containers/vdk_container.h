// The VDK container: a little-endian header in front of plain 256-byte
// sectors.
//
//   0  "dk" (a disk image; "DK" on a DOS ROM's header)   2 bytes
//   2  length of the whole header                        2 bytes
//   4  version, 5 compatibility version, 6 source id, 7 source version
//   8  tracks, 9 sides, 10 flags
//  11  bits 0-2 compression, bits 3-7 length of the disk name
//  12  the disk name (not terminated), then compression variables
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/bytes.h"

namespace brindle {

// The fields of a VDK header. Parse reads them from a file; Build writes a
// header holding them (the name, then Rest). A header read from a file is
// saved as it stood (VdkSplit::Header), never rebuilt.
struct VdkHeader {
  static constexpr std::size_t kMagic = 0;
  static constexpr std::size_t kLength = 2;
  static constexpr std::size_t kVersion = 4;
  static constexpr std::size_t kCompatibleVersion = 5;
  static constexpr std::size_t kSourceId = 6;
  static constexpr std::size_t kSourceVersion = 7;
  static constexpr std::size_t kTracks = 8;
  static constexpr std::size_t kSides = 9;
  static constexpr std::size_t kFlags = 10;
  static constexpr std::size_t kCompressionAndNameLength = 11;
  static constexpr std::size_t kName = 12;
  static constexpr std::size_t kMinLength = 12;  // the header without a name
  // The sectors after the header: 18 of 256 bytes on each side of a track.
  static constexpr int kSectorsPerSide = 18;

  std::string Signature = "dk";     // "dk", or "DK" on a DOS ROM's header
  std::size_t Length = kMinLength;  // the header's bytes in the file
  int Version = 0x10;               // 1.0
  int CompatibleVersion = 0x10;     // readable by version 1.0 on
  int SourceId = 0;
  int SourceVersion = 0;
  int Tracks = 0;
  int Sides = 1;  // as stored: not always 1 or 2
  int Flags = 0;
  int Compression = 0;   // 0: plain sectors
  std::string DiskName;  // raw bytes, at most 31
  Bytes Rest;            // what follows the name inside the header

  // Reads the header at the start of a file for which IsVdk holds. The
  // length field is read as a signed 16-bit number: below 12 (0x8000 and more
  // included) it counts as 12, and a header longer than the file takes the
  // whole file. The name is cut at the header's end.
  static VdkHeader Parse(std::string_view file);

  Bytes Build() const;
};

struct VdkSplit {
  Bytes Header;          // the whole header as it stands in the file
  Bytes Data;            // the sectors after it
  int Sides = 1;         // 1 or 2
  std::string DiskName;  // raw bytes
  int Compression = 0;   // 0: plain sectors
};

// True when the first two bytes, in any case, are "dk".
bool IsVdk(std::string_view file);

// Takes the header off a VDK file (see VdkHeader::Parse).
VdkSplit SplitVdk(std::string_view file);

}  // namespace brindle
