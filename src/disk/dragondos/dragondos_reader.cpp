#include "core/bytes.h"
#include "disk/readers.h"

namespace brindle {

// Until the directory reader arrives: the geometry from the sector at LSN 360.
int ReadDragonDos(Session& s) {
  const Bytes& d = s.Disk.DiskData;
  s.Disk.FileSystemType = kDragonDos;
  s.Disk.Tracks = ByteAt(d, 360 * 256 + 252);
  s.Disk.SectorsPerTrack = ByteAt(d, 360 * 256 + 253);
  s.SectorEditor = {20, 3, false};
  return 0;
}

}  // namespace brindle
