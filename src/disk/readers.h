// The file-system readers that the image analysis hands over to once it has
// detected the file system. Each sets the geometry and counts of Disk, fills
// DirEntries from record 0 on, shows its own reports through the session's
// prompter, sets Session::SectorEditor to the first sector to show, and
// returns the number of records it filled (the new Disk.EntryCount).
#pragma once

#include "core/session.h"

namespace brindle {

int ReadDecb(Session& s);          // decb/decb_reader.cpp
int ReadDragonDos(Session& s);     // dragondos/dragondos_reader.cpp
int AnalyseOs9Volume(Session& s);  // os9/os9_volume.cpp
int ReadFlex(Session& s);          // flex/flex_reader.cpp

}  // namespace brindle
