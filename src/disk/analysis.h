// Image analysis: turns the bytes of an image file, already placed in
// Disk.DiskData, into the state of an open disk. Clears the previous image's
// state, takes a VDK or DMK container apart, detects the file system and runs
// its reader.
#pragma once

#include "core/session.h"

namespace brindle {

void AnalyseImage(Session& s);

}  // namespace brindle
