// Two-sided DECB images. Disk BASIC keeps its file system on one side: on an
// image whose container gives two sides (JVC, VDK or DMK; their tracks
// alternate sides), the granules, the table and the directory are on side 0,
// the image's even tracks. Such an image is read from that side and never
// written: the writers know only the one-sided layout.
#pragma once

#include "core/session.h"

namespace brindle::decb {

inline bool HoldsTwoSides(const Session& s) {
  return s.Disk.Sides == 2 && s.Container != ImageContainer::Plain;
}

}  // namespace brindle::decb
