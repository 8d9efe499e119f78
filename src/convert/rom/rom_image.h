// ROM-pack images. A CCC image is the raw bytes of a ROM pack; a PAK image
// wraps them in a header and a trailer:
//
//   offset  size  content
//   0       2     length of the ROM bytes, little-endian (low 16 bits)
//   2       1     0x00
//   3       1     0xC0
//   4       n     the ROM bytes
//   4 + n   34    0x00 each
//   38 + n  1     0xC0
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/language_state.h"

namespace brindle {

inline constexpr std::size_t kPakHeaderSize = 4;
inline constexpr std::size_t kPakTrailerSize = 35;
inline constexpr std::size_t kPakFrameSize = kPakHeaderSize + kPakTrailerSize;
inline constexpr unsigned char kPakMark = 0xC0;

enum class RomProblem {
  ShortPak,  // a PAK image that holds no ROM bytes between its header and trailer
  Count      // not a problem: the number of kinds above
};

std::string RomProblemText(RomProblem problem, const LanguageState& language);

// True when the name's last three characters are "CCC" (any case): the
// bytes are a CCC image to be turned into a PAK image.
bool IsCccName(std::string_view name);

// The output name: the extension of the file-name part (everything from its
// last ".") replaced by ".PAK" for a CCC name, by ".CCC" otherwise. A file
// name without "." is left unchanged, and so are the folders of a path.
std::string RomOutputName(std::string_view name);

// A CCC image (by name) becomes a PAK image; anything else is taken as a
// PAK image and gives the CCC image inside it. The header and trailer of a
// PAK image are not checked, but one with no ROM bytes at all (39 bytes or
// fewer) is refused: the result is empty and problems says why. name
// becomes the output name (RomOutputName).
Bytes ConvertCccPak(std::string_view data, std::string& name, std::vector<RomProblem>& problems);

}  // namespace brindle
