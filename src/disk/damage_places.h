// Where the damage of a read report lies on the disk: the logical sectors
// each finding names, so that the disk map can show them. Findings that name
// no place (a cut directory, a read allowance run out, a geometry field) add
// none.
#pragma once

#include <cstdint>
#include <vector>

#include "disk/read_report.h"

namespace brindle {

// The sectors of the report's findings for an image of `fileSystem` (a
// file-system code) with `sectorsPerTrack`, ascending and each once. Sectors past the
// image may be among them; whoever draws them keeps to the image.
// Without allocationDifferences, the places where the allocation table
// differs from the directory are left out.
std::vector<std::int64_t> DamagedSectors(const ReadReport& report, int fileSystem,
                                         int sectorsPerTrack, bool allocationDifferences = true);

// After the allocation table was edited (or files were put or deleted): the
// damage marks of the open image become the reading's other findings and
// the places where the table as it now is differs from what the live
// records use. Where the file system cannot compare them again, the marks
// stay as read.
void RefreshAllocationDamage(Session& s);

}  // namespace brindle
