// The DragonDOS row of the file-system table (see file_system_ops.h): an
// allocation bitmap and a directory on track 20, copied on track 16.
#pragma once

#include "disk/file_system_ops.h"

namespace brindle {

extern const FileSystemOps kDragonDosOps;

}  // namespace brindle
