// OS-9 / NitrOS-9 volume analysis: the branch of the image analysis that
// runs once the detection chose OS-9 (AnalyseOs9Volume, declared in
// disk/readers.h).
//
// LSN0 and the allocation map are laid out in disk/os9/os9_layout.h.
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
