// The file system a file decoded from a tape is made for: the cassette
// conversions make it, and each file system's row says which it takes.
#pragma once

namespace brindle {

// The file system a decoded file is made for.
enum class CasTarget { Decb, DragonDos, Other };

}  // namespace brindle
