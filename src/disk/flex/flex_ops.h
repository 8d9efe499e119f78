// The FLEX row of the file-system table (see file_system_ops.h): read only.
#pragma once

#include "disk/file_system_ops.h"

namespace brindle {

extern const FileSystemOps kFlexOps;

}  // namespace brindle
