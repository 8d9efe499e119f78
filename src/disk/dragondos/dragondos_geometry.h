// The geometry bytes of a DragonDOS disk (track 20 sector 1): the track and
// sectors-per-track counts with their complements.
#pragma once

#include "core/session.h"

namespace brindle::dragondos {

// Reads the geometry into Disk.Tracks, Disk.SectorsPerTrack and Disk.Sides and
// reports bytes that contradict their complements. Only 18 sectors per track
// can be read: any other value is reported, the directory is still read with
// the 18-sector layout in which the geometry sector was found, and the image
// is left read-only.
void ReadGeometry(Session& s);

}  // namespace brindle::dragondos
