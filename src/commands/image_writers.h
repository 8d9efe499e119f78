// The image writers of the open disk, as the context commands call them.
#pragma once

#include "commands/command_host.h"

namespace brindle {

// Put stores through PutFileIntoImage, Delete deletes through DeleteEntry
// and Replace stores through PutFileIntoRecord.
ImageWriters DiskImageWriters();

}  // namespace brindle
