// The image writers of the open disk, as the context commands call them.
#pragma once

#include "commands/command_host.h"

namespace brindle {

// Put stores through PutFileIntoImage and Delete deletes through
// DeleteEntry.
ImageWriters DiskImageWriters();

}  // namespace brindle
