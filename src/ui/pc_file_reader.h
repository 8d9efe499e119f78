// Reading a PC file whole for the file list: the one place where the main
// window meets the whole-file reader (which asks for the drive of a
// hard-disk image and records where the bytes came from).
#pragma once

#include <string>

#include "core/session.h"

namespace brindle {

// Reads the file at path into data. On return path holds the path actually
// used (empty when the user cancelled a question).
void ReadPcFile(Session& s, std::string& path, Bytes& data);

}  // namespace brindle
