// The DragonDOS directory walk: the 160 entries of track 20, each file's
// main entry with its chain of continuation entries, its extents and bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/session.h"

namespace brindle::dragondos {

struct DirectoryWalk {
  int EntryCount = 0;      // index at which the directory ended
  bool Truncated = false;  // the image ends inside the directory
  bool DataCut = false;    // files repeat so many sectors that not all data was read
  // One line per live file whose continuation chain was broken and not
  // followed to its end. A deleted file's link that leads nowhere is not
  // damage: DragonDOS keeps a deleted entry's flags and link byte, and the
  // entries it led to are free for other files.
  struct BrokenChain {
    std::string Text;  // "NAME  [entry -> next] why"
    int Entry = 0;     // the entry the broken link leaves from
  };
  std::vector<BrokenChain> BrokenChains;
  // One per live file with an extent past the end of the image or of the
  // medium; its bytes were read up to the first sector the image lacks.
  struct OutsideExtent {
    std::string Name;
    std::int64_t Lsn = 0;  // the file's first sector past the image or the medium
    int Entry = 0;         // the file's main entry
  };
  std::vector<OutsideExtent> OutsideExtents;
};

// What a DragonDOS entry does not store and its reading derives: the type
// (BASIC for a .BAS file, else machine code) and the binary format; no
// granules. Ext is the extension as read (padded with spaces).
void DeriveUnstoredFields(DirEntry& e);

// Fills DirEntries from record 0 on and the counts of Disk (DeletedCount,
// ContinuationCount, UsedSectors); marks the sectors of every live file used
// (bit clear) in `usedMap`. Shows nothing: the caller reports what the walk
// returns.
DirectoryWalk ReadDirectory(Session& s, Bytes& usedMap);

}  // namespace brindle::dragondos
