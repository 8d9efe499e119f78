// OS-9 records named by their paths from the root (see disk/record_names.h).
//
// The path of a file or directory is the names of the folders above it and
// its own, joined by "/" (CMDS/attr); the root's is "/"; the identification
// and boot records, which belong to no folder, go by their names. Names are
// compared as OS-9 compares them, a-z as A-Z. A part of a path names the
// entry of that name in its folder, or, where no entry has that name, the
// one whose full name (as the directory lists it, "attr.") it is.
#pragma once

#include <string>
#include <string_view>

#include "core/session.h"
#include "disk/record_names.h"

namespace brindle {

std::string Os9RecordPath(const Session& s, int index);
RecordLookup LookUpOs9Record(const Session& s, std::string_view name);

}  // namespace brindle
