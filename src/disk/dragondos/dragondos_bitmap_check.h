// The DragonDOS allocation checks: the copy of the directory track on track
// 16, and the bitmap rebuilt from the directory against the disk's own.
#pragma once

#include "core/session.h"
#include "disk/read_report.h"

namespace brindle::dragondos {

// The 360 bitmap bytes stored from LSN `firstLsn` on (180 bytes of each of
// two sectors); bytes missing from the image read as 0 (used).
Bytes ReadBitmap(const Bytes& image, int firstLsn);

// Notes differences between track 20 and its copy on track 16: first the
// bitmap, then the 18 system sectors.
void CompareBackupTrack(const Session& s, ReadReport& report);

// A bitmap with every sector free except the system sectors of tracks 16
// and 20 on a disk of spt sectors per track.
Bytes FreshBitmapWithSystemTracks(int spt);

// Compares the rebuilt bitmap with the disk's over the sectors that exist on
// the medium; bits of sectors beyond it take the disk's values, so that the
// rebuilt map can replace the disk's without inventing sectors. Notes each
// differing byte.
void CheckBitmap(Session& s, ReadReport& report);

// The same comparison for the disk's bitmap as it now is against the
// sectors the live records now use (after the bitmap was edited, or files
// were put or deleted).
void CheckBitmapAgainstRecords(const Session& s, ReadReport& report);

}  // namespace brindle::dragondos
