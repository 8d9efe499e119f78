// The DECB row of the file-system table (see file_system_ops.h): a granule
// table and a directory of 32-byte entries on track 17.
#pragma once

#include <string>

#include "disk/file_system_ops.h"

namespace brindle {

extern const FileSystemOps kDecbOps;

// The Granulo text of a DECB position: "" for track 17 sector 1, "FAT" for
// its sector 2, "DIR" for its others, else the granule number (the row's
// UnitCaption).
std::string DecbGranuleText(int track, int sector);

}  // namespace brindle
