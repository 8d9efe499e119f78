// The DECB row of the file-system table (see file_system_ops.h): a granule
// table and a directory of 32-byte entries on track 17.
#pragma once

#include "disk/file_system_ops.h"

namespace brindle {

extern const FileSystemOps kDecbOps;

}  // namespace brindle
