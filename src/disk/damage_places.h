// Where the damage of a read report lies on the disk: the logical sectors
// each finding names, so that the disk map can show them. Findings that name
// no place (a cut directory, a read allowance run out, a geometry field) add
// none.
#pragma once

#include <cstdint>
#include <vector>

#include "disk/read_report.h"

namespace brindle {

// The sectors of the report's findings for an image of `fileSystem` (kDecb
// ..) with `sectorsPerTrack`, ascending and each once. Sectors past the
// image may be among them; whoever draws them keeps to the image.
std::vector<std::int64_t> DamagedSectors(const ReadReport& report, int fileSystem,
                                         int sectorsPerTrack);

}  // namespace brindle
