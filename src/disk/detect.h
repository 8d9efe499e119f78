// File-system detection on plain sectors. The tests run in a fixed order and
// the last one that succeeds decides; a test whose bytes are missing fails.
//   1. at most 630 sectors, or exactly 720: DECB
//   2. LSN 360 complete, its bytes 254 and 255 the complements of the
//      DragonDOS geometry bytes 252 and 253: DragonDOS
//      LSN 720 complete, byte 253 = 36 sectors per track and both
//      complements right (a double-sided disk's geometry): DragonDOS
//   3. LSN0 byte 3 (DD.TKS) non-zero and equal to bytes 17-18 (DD.SPT): OS-9,
//      unless the DECB or DragonDOS tables give LSN 0 to a live file (the
//      last file on a full disk, whose data may look so)
//   4. bytes 1,024-1,025 (the link of FLEX's first directory sector) = 6 and
//      a system information record at LSN 2 that fits the image (first two
//      bytes 0 or the Dragon boot signature "OS", at least 6 sectors per
//      track, the image ending within the last two tracks it gives,
//      free-chain links naming sectors of the disk): FLEX, unless test 3
//      matched with an LSN0 that describes the image (DD.TOT no more than
//      the sectors held, DD.SPT no more than DD.TOT, DD.DIR inside the
//      volume)
//   otherwise DECB.
#pragma once

#include <string_view>

namespace brindle {

// One of kDecb, kDragonDos, kOs9, kFlex.
int DetectFileSystem(std::string_view sectors);

// DECB has no signature, so an image is DECB whenever no other test
// succeeds: a damaged OS-9 or DragonDOS disk among them. What such an image
// shows of another file system:
//   OS-9: an identification sector whose DD.TOT is the sectors held and
//     whose DD.DIR lies inside them, or whose DD.TKS and DD.SPT are one byte
//     from agreeing while DD.DIR lies inside DD.TOT and DD.MAP is the map
//     DD.TOT and DD.BIT need;
//   DragonDOS geometry: a record at track 20 or 16 sector 1 (18 or 36
//     sectors per track) that names those sectors per track (the byte or its
//     complement) and in which one complement pair holds, or whose two
//     copies agree;
//   OS-9 directory: a sector beginning with the entries ".." and ".", both
//     naming descriptors inside the image (a volume that lost its LSN0);
//   DragonDOS directory: track 20 beginning with a live main entry (flags,
//     name and extension, extents), or holding two of them, or a sector of
//     ten end-of-directory entries;
//   two-sided DECB: a directory with a live entry on track 17 of the first
//     side of a two-sided image without a header.
// Undamaged DECB disks, blank or full, show none of them save by a rare
// chance of their file data, which only makes such a disk read-only.
enum class ForeignDiskSign {
  kNone,
  kOs9Identification,
  kOs9Directory,
  kDragonGeometry,
  kDragonDirectory,
  kTwoSidedDecb
};

// The first sign found in the sectors from the file's first byte on and,
// when the file ends inside a sector, in those after its part-sector length
// (a header the analysis did not recognise, such as a damaged VDK one).
ForeignDiskSign SignOfDamagedDisk(std::string_view file);

// The file system whose identification checks out in the bytes from the
// file's first byte on: kOs9 for an LSN0 that describes the image, kDragonDos
// for a DragonDOS geometry record with both complements right; -1 otherwise.
int FileSystemCheckingOut(std::string_view file);

// A file whose length leaves a JVC header's remainder, yet whose sectors
// behind that header hold no file system other than the DECB default, while
// the file read from its first byte holds an OS-9 or DragonDOS disk that
// checks out: a disk with stray bytes after it, not a JVC image. Splitting it
// would shift every sector and let a DECB write overwrite its files.
bool DiskWithStrayBytes(std::string_view file);

}  // namespace brindle
