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

int LayoutSectorsPerTrack(std::string_view image) {
  return HasGeometry(image, GeometryLsn(kDoubleSidedSectorsPerTrack), kDoubleSidedSectorsPerTrack)
             ? kDoubleSidedSectorsPerTrack
             : kSectorsPerTrack;
}

void ReadGeometry(Session& s) {
  const Bytes& d = s.Disk.DiskData;
  const int layout = LayoutSectorsPerTrack(d);
  const std::size_t at = SectorOffset(GeometryLsn(layout));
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
  // The bitmap and the directory are read where the geometry sector was
  // found: track 20 of an 18- or a 36-sector track.
  s.Disk.SectorsPerTrack = layout;
  if (sptByte != layout) {
    const std::string n = std::to_string(sptByte);
    s.prompter().ok(
        s.Messages[32] + "\r\n" +
            std::string(Tr(s.Language, "Sectors per track: ", "Sectores por track: ")) + n +
            std::string(Tr(s.Language,
                           ". Only disks of 18 or 36 sectors per track can be changed; the "
                           "image is opened read-only.",
                           ". Solo se pueden modificar discos de 18 o 36 sectores por track; "
                           "la imagen se abre solo para lectura.")),
        s.AppTitle);
    if (s.WriteRefusal.empty())
      s.WriteRefusal =
          std::string(Tr(s.Language, "This DragonDOS disk says it has ",
                         "Este disco DragonDOS dice tener ")) +
          n +
          std::string(Tr(s.Language, " sectors per track; it can be viewed but not changed.",
                         " sectores por track; se puede ver pero no modificar."));
  }
}

}  // namespace brindle::dragondos
