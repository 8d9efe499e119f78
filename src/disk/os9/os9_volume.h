// OS-9 / NitrOS-9 volume analysis: the branch of the image analysis that
// runs once the detection chose OS-9 (AnalyseOs9Volume, declared in
// disk/readers.h).
//
// LSN0, the identification sector (big-endian):
//   0x00 3 DD.TOT sectors on the medium      0x11 2 DD.SPT sectors per track
//   0x03 1 DD.TKS sectors per track          0x13 2 DD.RES reserved, kept raw
//   0x04 2 DD.MAP bytes in the map           0x15 3 DD.BT  boot file LSN
//   0x06 2 DD.BIT sectors per map bit        0x18 2 DD.BSZ boot file size
//   0x08 3 DD.DIR root descriptor LSN        0x1A 5 DD.DAT date of creation
//   0x0B 2 DD.OWN owner (unsigned)           0x1F 32 DD.NAM volume name
//   0x0D 1 DD.ATT disk attributes            0x3F..0xFE kept unchanged
//   0x0E 2 DD.DSK disk id (signed)           (byte 0xFF is not kept)
//   0x10 1 DD.FMT format bits
// The allocation map follows from LSN 1: DD.MAP bytes, one bit per DD.BIT
// sectors, most significant bit first, set when used.
//
// The records it fills, in this order (the first two at Depth 0, like the
// root, but outside the tree that follows the root):
//   0      "Ident+alloc. map [LSN0+1]": LSN0 and the map as Data, one segment
//          (LSN 0, its sector count) as Chain; no Descriptor.
//   1      "BOOTDECB", only when a DECB boot track ("OS") is found at LSN 612
//          or 1,224 (the later wins): Data is the 18 sectors from that LSN p,
//          Start p + 1 and Chain (p + 1, 16 sectors); no Descriptor. The
//          Chain does not cover the whole track, so nothing may be written
//          back through it: the track keeps its bytes.
//   next   "ROOT" ("ROOT.DIR", attributes 0x80), then the tree below it
//          (disk/os9/os9_tree.h).
//
// AnalyseOs9Volume returns the number of records filled, which becomes
// Disk.EntryCount: the tree reader leaves CurrentEntryIndex on the last
// record it filled, so the count is CurrentEntryIndex + 1 and, unlike the
// other readers, CurrentEntryIndex ends one below Disk.EntryCount.
//
// When the volume size in LSN0 differs from the image's, the user chooses
// which to use; the choice sets Disk.TotalSectors (and so the geometry, the
// counts and how far files are read), never LSN0 itself.
#pragma once

#include <string_view>

namespace brindle {

inline constexpr std::string_view kOs9IdentRecordName = "Ident+alloc. map [LSN0+1]";
inline constexpr std::string_view kOs9BootRecordName = "BOOTDECB";
inline constexpr std::string_view kOs9RootRecordName = "ROOT";

}  // namespace brindle
