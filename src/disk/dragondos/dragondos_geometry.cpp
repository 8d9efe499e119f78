#include "disk/dragondos/dragondos_geometry.h"

#include <string>

#include "core/ui_text.h"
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
    const std::string count = std::to_string(sptByte);
    s.prompter().ok(
        s.Messages[32] + "\r\n" +
            std::string(Tr(s.Language, "Sectors per track: ", "Sectores por track: ")) + count +
            std::string(Tr(s.Language,
                           ". Only disks of 18 sectors per track are read; the image opens "
                           "read-only.",
                           ". Solo se leen discos de 18 sectores por track; la imagen se abre "
                           "solo para lectura.")),
        s.AppTitle);
    if (s.WriteRefusal.empty())
      s.WriteRefusal =
          std::string(Tr(s.Language, "This DragonDOS disk says it has ",
                         "Este disco DragonDOS dice tener ")) +
          count +
          std::string(Tr(s.Language, " sectors per track; it can be viewed but not changed.",
                         " sectores por track; se puede ver pero no cambiar."));
  }
}

}  // namespace brindle::dragondos
