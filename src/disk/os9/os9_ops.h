// The OS-9 row of the file-system table (see file_system_ops.h): a tree of
// directories, each file and directory behind its descriptor sector.
#pragma once

#include "disk/file_system_ops.h"

namespace brindle {

extern const FileSystemOps kOs9Ops;

}  // namespace brindle
