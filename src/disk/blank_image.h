// Blank disk images, as the File menu's New writes them.
//
// Every sector of a blank disk is 0xFF, which DECB reads as an empty disk:
// every granule free and the directory starting with its end mark. A
// DragonDOS disk also gets its system sector on track 20 sector 1 and its
// copy on track 16 sector 1 (LSN 360 and 288 on a single-sided disk of 18
// sectors per track, LSN 720 and 576 on a double-sided one of 36):
//
//   bytes 0-179    allocation bitmap, bit n (least significant bit first)
//                  for LSN n, 1 free; the 18 system sectors of tracks 16
//                  and 20 (bitmap and directory) are marked used
//   bytes 180-251  0xFF
//   byte 252, 253  tracks, sectors per track
//   byte 254, 255  255 - tracks, 255 - sectors per track
//
// The second bitmap sector and the directory sectors stay 0xFF, which
// DragonDOS reads as all free and an empty directory.
//
// A VDK image starts with a 12-byte header (little-endian numbers):
//
//   0-1  "dk"         2-3  header length (12)
//   4    version 1.0  5    oldest compatible version 1.0
//   6    source id 0  7    source version 0
//   8    tracks       9    sides
//   10   flags 0      11   compression 0, disk name length 0
//
// and the sectors follow it, so the system sectors stand at their LSN counted
// from the first byte after the header. A VDK image always has its header; a
// DSK-JVC image has none, except that one of other than 18 sectors per track
// starts with the JVC geometry bytes that say so (sectors per side and sides:
// 18, 2 for a double-sided disk), without which no reader could tell its
// sides.
#pragma once

#include <string>

#include "core/bytes.h"
#include "disk/new_disk_choices.h"

namespace brindle {

struct BlankImage {
  Bytes Image;          // the whole file, header included
  std::string Refusal;  // why nothing was built; empty on success
  explicit operator bool() const { return Refusal.empty(); }
};

// Builds the file New writes for these choices, or refuses (see
// NewDiskRefusal) without building anything.
BlankImage BuildBlankImage(const NewDiskChoices& c, const LanguageState& language = {});

// A VDK header for a disk of this geometry.
Bytes MakeVdkHeader(int tracks, int sides);

}  // namespace brindle
