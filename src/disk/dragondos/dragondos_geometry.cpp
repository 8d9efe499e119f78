#include "disk/dragondos/dragondos_geometry.h"

#include <string>

#include "disk/dragondos/dragondos_layout.h"

namespace brindle::dragondos {
namespace {

constexpr int kMaxSectorsPerTrack = 36;  // two sides of 18

void ReportFormatError(Session& s, int detailMessage) {
  s.prompter().ok(s.Messages[32] + "\r\n" + s.Messages[detailMessage], s.AppTitle);
}

}  // namespace

void ReadGeometry(Session& s) {
  const Bytes& d = s.Disk.DiskData;
  const std::size_t at = SectorOffset(kGeometryLsn);
  const int tracks = ByteAt(d, at + kTracksByte);
  const int sptByte = ByteAt(d, at + kSectorsPerTrackByte);
  int spt = sptByte;

  if (spt > kMaxSectorsPerTrack) {
    spt = kMaxSectorsPerTrack;
    ReportFormatError(s, 33);
  }
  s.Disk.Sides = spt == kMaxSectorsPerTrack ? 2 : 1;
  if (255 - tracks != ByteAt(d, at + kTracksCheckByte)) ReportFormatError(s, 33);
  if (255 - spt != ByteAt(d, at + kSectorsPerTrackCheckByte)) ReportFormatError(s, 34);

  s.Disk.Tracks = tracks;
  // The geometry sector itself sits where an 18-sector track puts it, and so
  // do the bitmap and the directory that this system reads and writes.
  s.Disk.SectorsPerTrack = kSectorsPerTrack;
  if (sptByte != kSectorsPerTrack) {
    s.prompter().ok(s.Messages[32] + "\r\nSectores por track: " + std::to_string(sptByte) +
                        ". Solo se leen discos de 18 sectores por track; la imagen se abre "
                        "solo para lectura.",
                    s.AppTitle);
    if (s.WriteRefusal.empty())
      s.WriteRefusal = "This DragonDOS disk says it has " + std::to_string(sptByte) +
                       " sectors per track; it can be viewed but not changed.";
  }
}

}  // namespace brindle::dragondos
