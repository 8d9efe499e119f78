#include "core/bytes.h"
#include "disk/readers.h"

namespace brindle {

// Until the directory reader arrives: the geometry from the system
// information record.
int ReadFlex(Session& s) {
  const Bytes& d = s.Disk.DiskData;
  s.Disk.FileSystemType = kFlex;
  s.Disk.SectorsPerTrack = ByteAt(d, 2 * 256 + 0x27);
  s.Disk.TotalSectors = static_cast<std::int64_t>(d.size() / 256);
  if (s.Disk.SectorsPerTrack > 0)
    s.Disk.Tracks = static_cast<int>(s.Disk.TotalSectors / s.Disk.SectorsPerTrack);
  return 0;
}

}  // namespace brindle
