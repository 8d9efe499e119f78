#include "core/bytes.h"
#include "disk/readers.h"

namespace brindle {

// Until the volume reader arrives: the geometry from LSN0.
int AnalyseOs9Volume(Session& s) {
  const Bytes& d = s.Disk.DiskData;
  s.Disk.FileSystemType = kOs9;
  s.Disk.SectorsPerTrack = ByteAt(d, 3);
  s.Disk.TotalSectors = BigEndian24(d, 0);
  if (s.Disk.SectorsPerTrack > 0)
    s.Disk.Tracks = static_cast<int>((s.Disk.TotalSectors + s.Disk.SectorsPerTrack / 2) / s.Disk.SectorsPerTrack);
  return 0;
}

}  // namespace brindle
