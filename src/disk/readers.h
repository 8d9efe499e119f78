// The file-system readers that the image analysis hands over to once it has
// detected the file system. Each sets the geometry and counts of Disk, fills
// DirEntries from record 0 on, sets Session::SectorEditor to the first sector
// to show, and returns the number of records it filled (the new
// Disk.EntryCount) with a report of the damage it found. Readers show
// nothing: ShowReadReport does, once the reading is over. Only the questions
// whose answer steers the reading (which size an OS-9 volume has) are asked
// while reading.
#pragma once

#include "core/session.h"
#include "disk/read_report.h"

namespace brindle {

ReadResult ReadDecb(Session& s);          // decb/decb_reader.cpp
ReadResult ReadDragonDos(Session& s);     // dragondos/dragondos_reader.cpp
ReadResult AnalyseOs9Volume(Session& s);  // os9/os9_volume.cpp
ReadResult ReadFlex(Session& s);          // flex/flex_reader.cpp

}  // namespace brindle
