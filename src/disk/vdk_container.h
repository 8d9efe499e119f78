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

#include <string>
#include <string_view>

#include "core/bytes.h"

namespace brindle {

struct VdkSplit {
  Bytes Header;          // the whole header as it stands in the file
  Bytes Data;            // the sectors after it
  int Sides = 1;         // 1 or 2
  std::string DiskName;  // raw bytes
  int Compression = 0;   // 0: plain sectors
};

// True when the first two bytes, in any case, are "dk".
bool IsVdk(std::string_view file);

// Takes the header off a VDK file. A header length below 12 counts as 12; a
// header that says it is longer than the file takes the whole file.
VdkSplit SplitVdk(std::string_view file);

}  // namespace brindle
