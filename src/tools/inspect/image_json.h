// The JSON form of an open image that `list` prints, shared with the
// commands that change an image and print the result.
#pragma once

#include <string>

#include "core/session.h"
#include "tools/inspect/json.h"

namespace brindle::inspect {

// "DECB", "DragonDOS", "OS-9" or "FLEX" for a file-system code.
const char* FileSystemName(int code);
// Record index of the open image, with the extents the file-system table
// finds for it ([first LSN, count] pairs); withData adds its bytes as hex.
void WriteEntry(JsonWriter& j, const Session& s, int index, bool withData);
// The disk's geometry, counts and every directory record.
void WriteImage(JsonWriter& j, const Session& s, const std::string& path, bool withData);

}  // namespace brindle::inspect
