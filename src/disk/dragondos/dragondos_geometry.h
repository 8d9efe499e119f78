// The geometry bytes of a DragonDOS disk (track 20 sector 1): the track and
// sectors-per-track counts with their complements.
#pragma once

#include <string_view>

#include "core/session.h"
#include "disk/read_report.h"

namespace brindle::dragondos {

// The sectors per track by which the system sectors and the directory are
// placed: 36 when LSN 720 holds a double-sided geometry (36 sectors per
// track, both complements right), else 18.
int LayoutSectorsPerTrack(std::string_view image);

// Reads the geometry into Disk.Tracks, Disk.SectorsPerTrack and Disk.Sides and
// notes bytes that contradict their complements. Disks of 18 and 36
// sectors per track are read and written; a geometry sector at LSN 360 that
// gives any other value is noted, the directory is still read with the
// 18-sector layout in which the geometry sector was found, and the image is
// left read-only.
void ReadGeometry(Session& s, ReadReport& report);

}  // namespace brindle::dragondos
