#include "disk/readers.h"

namespace brindle {

// The DECB reader is being written; until then an image lists nothing.
int ReadDecb(Session& s) {
  s.Disk.FileSystemType = kDecb;
  s.Disk.SectorsPerTrack = 18;
  s.SectorEditor = {17, 3, true};
  return 0;
}

}  // namespace brindle
