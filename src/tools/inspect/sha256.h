// SHA-256 of a byte string, as lower-case hex: how image-inspect names file
// contents so that they can be compared with the bytes other tools extract.
#pragma once

#include <string>
#include <string_view>

namespace brindle::inspect {

std::string Sha256Hex(std::string_view bytes);

}  // namespace brindle::inspect
