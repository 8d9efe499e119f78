// Image analysis: turns the bytes of an image file, already placed in
// Disk.DiskData, into the state of an open disk. Clears the previous image's
// state, takes the file's container apart (the container table), shows what
// was wrong with it, detects the file system and runs its reader, whose report
// it shows. Returns the whole report, the container's problems first (for the
// views that mark where the damage lies).
#pragma once

#include "core/session.h"
#include "disk/read_report.h"

namespace brindle {

ReadReport AnalyseImage(Session& s);

}  // namespace brindle
