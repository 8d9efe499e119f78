#include "disk/detect.h"

#include "core/bytes.h"
#include "core/disk_record.h"
#include "disk/dragondos/dragondos_layout.h"
#include "disk/geometry.h"

namespace brindle {

namespace {

constexpr std::size_t kFlexFirstDirectoryLink = 4 * kSectorSize;

bool LooksDecb(std::size_t sectors) { return sectors <= 630 || sectors == 720; }

bool LooksDragonDos(std::string_view d) {
  using namespace dragondos;
  std::size_t at = SectorOffset(GeometryLsn(kSectorsPerTrack));
  if (!HasBytes(d, at, kSectorSize)) return false;
  return ByteAt(d, at + kTracksCheckByte) == 255 - ByteAt(d, at + kTracksByte) &&
         ByteAt(d, at + kSectorsPerTrackCheckByte) == 255 - ByteAt(d, at + kSectorsPerTrackByte);
}

bool LooksDoubleSidedDragonDos(std::string_view d) {
  using namespace dragondos;
  return HasGeometry(d, GeometryLsn(kDoubleSidedSectorsPerTrack), kDoubleSidedSectorsPerTrack);
}

bool LooksOs9(std::string_view d) {
  if (!HasBytes(d, 0, 19)) return false;
  std::uint32_t tracksSectors = ByteAt(d, 3);
  return tracksSectors > 0 && tracksSectors == BigEndian16(d, 17);
}

bool LooksFlex(std::string_view d) {
  return HasBytes(d, kFlexFirstDirectoryLink, 2) && BigEndian16(d, kFlexFirstDirectoryLink) == 6;
}

}  // namespace

int DetectFileSystem(std::string_view sectors) {
  int found = -1;
  if (LooksDecb(sectors.size() / kSectorSize)) found = kDecb;
  if (LooksDragonDos(sectors)) found = kDragonDos;
  if (LooksDoubleSidedDragonDos(sectors)) found = kDragonDos;
  if (LooksOs9(sectors)) found = kOs9;
  if (LooksFlex(sectors)) found = kFlex;
  return found < 0 ? kDecb : found;
}

}  // namespace brindle
