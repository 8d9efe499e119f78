/*
 * Reads the DragonDOS geometry sector and sets the disk's tracks, sectors per track and sides from
 * it, noting each byte that disagrees with its complement. The layout is chosen first, because it
 * fixes where the geometry sector is read. A sectors-per-track byte other than the layout's value
 * is noted and leaves the image read-only.
 */
#include "disk/dragondos/dragondos_geometry.h"

#include <string>

#include "core/ui_text.h"
#include "disk/dragondos/dragondos_layout.h"

namespace brindle::dragondos {

constexpr int kMaxSectorsPerTrack = 36;  // two sides of 18

int LayoutSectorsPerTrack(std::string_view image) {
  // LSN 720 is tried first. Only a valid 36-sector geometry there gives 36; anything else gives
  // 18, and the geometry is then read at LSN 360 even when that sector does not check out.
  return HasGeometry(image, GeometryLsn(kDoubleSidedSectorsPerTrack), kDoubleSidedSectorsPerTrack)
             ? kDoubleSidedSectorsPerTrack
             : kSectorsPerTrack;
}

void ReadGeometry(Session& s, ReadReport& report) {
  const Bytes& d = s.Disk.DiskData;
  const int layout = LayoutSectorsPerTrack(d);
  const std::size_t at = SectorOffset(GeometryLsn(layout));
  const int tracks = ByteAt(d, at + kTracksByte);
  const int sptByte = ByteAt(d, at + kSectorsPerTrackByte);
  int spt = sptByte;

  // A byte above 36 is clamped, so Sides and the complement check below use 36 rather than the
  // stored value. A byte of 40, for example, is compared as 36 against its complement byte.
  if (spt > kMaxSectorsPerTrack) {
    spt = kMaxSectorsPerTrack;
    report.note(ReadDamage::kDragonFormat, {}, 33);
  }
  // There are two sides only when the clamped value is exactly 36, so a byte of 20 gives one side.
  s.Disk.Sides = spt == kMaxSectorsPerTrack ? 2 : 1;
  if (255 - tracks != ByteAt(d, at + kTracksCheckByte))
    report.note(ReadDamage::kDragonFormat, {}, 33);
  if (255 - spt != ByteAt(d, at + kSectorsPerTrackCheckByte))
    report.note(ReadDamage::kDragonFormat, {}, 34);

  s.Disk.Tracks = tracks;
  // The bitmap and the directory are read where the geometry sector was
  // found: track 20 of an 18- or a 36-sector track.
  s.Disk.SectorsPerTrack = layout;
  // This compares the raw byte, not the clamped value. On the 18-sector layout, a byte of 36 at
  // LSN 360 is noted here too and refuses writes.
  if (sptByte != layout) {
    const std::string n = std::to_string(sptByte);
    report.note(ReadDamage::kDragonSectorsPerTrack, {}, sptByte);
    report.refuseWrites({WriteRefusalKind::kDragonSectorsPerTrack, sptByte});
  }
}

}  // namespace brindle::dragondos
