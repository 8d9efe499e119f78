// Image analysis: turns the bytes of an image file, already placed in
// Disk.DiskData, into the state of an open disk. Clears the previous image's
// state, takes a VDK or DMK container apart, detects the file system and runs
// its reader, whose report it shows and returns (for the views that mark
// where the damage lies).
#pragma once

#include "core/session.h"
#include "disk/read_report.h"

namespace brindle {

ReadReport AnalyseImage(Session& s);

}  // namespace brindle
