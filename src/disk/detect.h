// File-system detection on plain sectors. The tests run in a fixed order and
// the last one that succeeds decides; a test whose bytes are missing fails.
//   1. at most 630 sectors, or exactly 720: DECB
//   2. LSN 360 complete, its bytes 254 and 255 the complements of the
//      DragonDOS geometry bytes 252 and 253: DragonDOS
//      LSN 720 complete, byte 253 = 36 sectors per track and both
//      complements right (a double-sided disk's geometry): DragonDOS
//   3. LSN0 byte 3 (DD.TKS) non-zero and equal to bytes 17-18 (DD.SPT): OS-9
//   4. bytes 1,024-1,025 (the link of FLEX's first directory sector) = 6 and
//      a system information record at LSN 2 that fits the image (first two
//      bytes 0, at least 6 sectors per track, the image ending within the
//      last two tracks it gives, free-chain links naming sectors of the
//      disk): FLEX, unless test 3 matched with an LSN0 that describes the
//      image (DD.TOT no more than the sectors held, DD.SPT no more than
//      DD.TOT, DD.DIR inside the volume)
//   otherwise DECB.
#pragma once

#include <string_view>

namespace brindle {

// One of kDecb, kDragonDos, kOs9, kFlex.
int DetectFileSystem(std::string_view sectors);

// True when one of the tests succeeds: the DECB that DetectFileSystem gives
// otherwise is only its default.
bool RecognisesFileSystem(std::string_view sectors);

}  // namespace brindle
