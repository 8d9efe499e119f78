// DragonDOS free-sector bitmap storage and sector allocation.
//
// The bitmap is the first 180 bytes of sectors 1 and 2 of track 20, copied on
// track 16: bit n (least significant bit first) stands for LSN n, 1 = free.
// New files are placed from track 18 outwards; the search never takes one of
// the 18 system sectors of tracks 16 and 20 (the whole track on a
// single-sided disk, its first side on a double-sided one), nor a sector
// beyond the medium or the image, and always ends.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/bytes.h"
#include "core/session.h"
#include "disk/dragondos/dragondos_layout.h"

namespace brindle {

// Load (save false) DiskInfo.AllocMap from track 20, or store it (save true)
// into both copies on tracks 20 and 16, bytes 0-179 of each sector only.
// Does nothing unless the open image is DragonDOS. Never lengthens the image.
void LoadOrSaveDragonBitmap(Session& s, bool save);

// The LSNs a file may occupy lie below this bound: the medium (tracks x
// sectors per track), the image and the bitmap all hold them.
int DragonSectorLimit(const Session& s);
// True when lsn lies below the bound and off the system sectors.
bool DragonSectorUsable(const Session& s, int lsn);
// The sectors below DragonSectorLimit that the extents of live files hold
// as read (a main record's Chain holds its continuations' extents too),
// leaving out record except. A bitmap bit that wrongly reads free for one of
// them must never let a put write over that file.
std::vector<bool> LiveDragonSectors(const Session& s, int except = -1);

// Frees in bitmap the sectors of record index that no other live file
// holds, as deleting or replacing it frees them.
void FreeDragonSectorsOf(const Session& s, int index, Bytes& bitmap);

// The live continuation records of record index, following the links the
// reader found (each visited once).
std::vector<int> DragonContinuationRecords(const Session& s, int index);

// Free sectors in bitmap that a file may use: usable, free in bitmap and
// held by no live file other than record except.
int CountFreeDragonSectors(const Session& s, std::string_view bitmap, int except = -1);

bool DragonSectorFree(std::string_view bitmap, int lsn);
void MarkDragonSector(Bytes& bitmap, int lsn, bool free);

// The sectors, in file order, that the search takes for a file of count
// sectors on bitmap (which is not changed), or nullopt when the usable free
// sectors (as CountFreeDragonSectors counts them) do not suffice.
std::optional<std::vector<int>> PlanDragonSectors(const Session& s, std::string_view bitmap,
                                                  std::int64_t count, int except = -1);

// Extents (first LSN big-endian, count) for sectors in file order: a run of
// consecutive sectors is one extent of at most 255 sectors.
Bytes DragonExtentsFor(const std::vector<int>& sectors);

// Takes count sectors for record index (whose Data holds the file's bytes):
// appends their extents to its Chain, marks them used in DiskInfo.AllocMap
// (loaded by the caller), writes the file's bytes into them and stores the
// bitmap in both copies. Sectors another live file holds are never taken,
// whatever the bitmap says. All or nothing: returns false, changing nothing,
// when the image is not DragonDOS, the record is not in the table, or the
// free sectors do not suffice.
bool AllocateDragonSectors(Session& s, int index, std::int64_t count);

}  // namespace brindle
