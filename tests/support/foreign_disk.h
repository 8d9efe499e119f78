// A disk of another machine, as this program meets one: an Apple II floppy
// (143,360 bytes, 35 tracks of 16 sectors) or a TRS-80 one (89,600 bytes,
// 35 tracks of 10), whose sectors hold nothing DECB, DragonDOS, OS-9 or
// FLEX can read. Their bytes are made up from a seed: to every reader here
// they are as meaningless as a real one's, with no sign of a file system by
// chance.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/bytes.h"

namespace brindle::test {

inline constexpr std::size_t kAppleIIDiskBytes = 143'360;
inline constexpr std::size_t kTrs80DiskBytes = 89'600;

inline Bytes ForeignDisk(std::size_t bytes, std::uint64_t seed = 7) {
  Bytes disk(bytes, '\0');
  std::uint64_t state = seed;
  for (char& c : disk) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    c = static_cast<char>((z ^ (z >> 31)) >> 56);
  }
  return disk;
}

}  // namespace brindle::test
