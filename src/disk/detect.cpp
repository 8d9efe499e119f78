#include "disk/detect.h"

#include "core/bytes.h"
#include "core/disk_record.h"
#include "disk/dragondos/dragondos_layout.h"
#include "disk/flex/flex_layout.h"
#include "disk/geometry.h"
#include "disk/os9/os9_layout.h"

namespace brindle {

namespace {

constexpr std::size_t kFlexFirstDirectoryLink = 4 * kSectorSize;
constexpr std::uint32_t kFlexSecondDirectorySector = 6;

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

// An LSN0 that describes this image: a volume the image holds whole, sectors
// per track within it and the root directory's descriptor inside it.
bool Os9IdentificationChecksOut(std::string_view d) {
  using namespace os9;
  if (!LooksOs9(d)) return false;
  const std::size_t held = d.size() / kSectorSize;
  const std::size_t total = BigEndian24(d, kDdTot);
  const std::size_t perTrack = BigEndian16(d, kDdSpt);
  const std::size_t root = BigEndian24(d, kDdDir);
  return total > 0 && total <= held && perTrack <= total && root > 0 && root < total;
}

// A track/sector link of the system information record: 0, 0 or a sector of
// the disk.
bool FlexLinkInRange(std::string_view sir, std::size_t at, int lastTrack, int perTrack) {
  const int track = ByteAt(sir, at);
  const int sector = ByteAt(sir, at + 1);
  return (track == 0 && sector == 0) || (track <= lastTrack && sector >= 1 && sector <= perTrack);
}

// The link of the first directory sector to the second, and a system
// information record that describes this image: its two first bytes 0,
// enough sectors per track for the directory's first sectors on track 0, an
// image no shorter than its last two tracks (track 0 of some disks is
// shorter; a disk may lie in a larger image), and free-chain links naming
// sectors of the disk. The free count is not checked: it is only a number
// FLEX keeps, and a wrong one damages nothing.
bool LooksFlex(std::string_view d) {
  using namespace flex;
  if (!HasBytes(d, kFlexFirstDirectoryLink, 2) ||
      BigEndian16(d, kFlexFirstDirectoryLink) != kFlexSecondDirectorySector)
    return false;
  const std::string_view sir =
      d.substr(static_cast<std::size_t>(kSirLsn) * kSectorSize, kSectorSize);
  if (BigEndian16(sir, 0) != 0) return false;
  const int lastTrack = ByteAt(sir, kSirLastTrackByte);
  const int perTrack = ByteAt(sir, kSirSectorsPerTrackByte);
  if (perTrack < static_cast<int>(kFlexSecondDirectorySector)) return false;
  const std::size_t total =
      static_cast<std::size_t>(lastTrack + 1) * static_cast<std::size_t>(perTrack);
  const std::size_t held = d.size() / kSectorSize;
  if (held + 2 * static_cast<std::size_t>(perTrack) <= total) return false;
  return FlexLinkInRange(sir, kSirFreeFirstByte, lastTrack, perTrack) &&
         FlexLinkInRange(sir, kSirFreeLastByte, lastTrack, perTrack);
}

}  // namespace

namespace {

// The file system the tests find, or -1 when none of them succeeds.
int FileSystemFound(std::string_view sectors) {
  int found = -1;
  if (LooksDecb(sectors.size() / kSectorSize)) found = kDecb;
  if (LooksDragonDos(sectors)) found = kDragonDos;
  if (LooksDoubleSidedDragonDos(sectors)) found = kDragonDos;
  if (LooksOs9(sectors)) found = kOs9;
  // An OS-9 volume whose LSN0 describes the image stays OS-9: its allocation
  // map or its files may hold the FLEX link by chance.
  if (LooksFlex(sectors) && !(found == kOs9 && Os9IdentificationChecksOut(sectors))) found = kFlex;
  return found;
}

}  // namespace

int DetectFileSystem(std::string_view sectors) {
  const int found = FileSystemFound(sectors);
  return found < 0 ? kDecb : found;
}

bool RecognisesFileSystem(std::string_view sectors) { return FileSystemFound(sectors) >= 0; }

}  // namespace brindle
