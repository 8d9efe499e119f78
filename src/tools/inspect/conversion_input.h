// How image-inspect's conversions read their input: as the window's
// conversion commands read a PC file (ReadPcFile), within the limit of what
// the conversion can make sense of, in the program's language. A file that
// cannot be read, or is too large, is refused with one message on stderr.
#pragma once

#include <string>

#include "core/bytes.h"
#include "disk/file_io.h"

namespace brindle::inspect {

// False (reported) when path cannot be read whole within limit.
bool ReadConversionInput(const std::string& path, Bytes& data, const ReadLimitOf& limit);

}  // namespace brindle::inspect
