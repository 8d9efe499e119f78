#include "disk/blank_image.h"

#include <cstddef>
#include <cstdint>

#include "disk/dragondos/dragondos_layout.h"
#include "disk/geometry.h"
#include "disk/containers/jvc_container.h"
#include "disk/containers/vdk_container.h"

namespace brindle {
namespace {

constexpr char kBlank = '\xFF';

constexpr int kSectorsPerSide = 18;

Bytes DragonSystemSector(int tracks, int sectorsPerTrack) {
  Bytes sector(kSectorSize, kBlank);
  const auto markUsed = [&](int track) {
    const int first = track * sectorsPerTrack;
    for (int lsn = first; lsn < first + dragondos::kSystemSectors; ++lsn) {
      const std::size_t byte = static_cast<std::size_t>(lsn) / 8;
      if (byte < static_cast<std::size_t>(dragondos::kBitmapBytesPerSector))
        sector[byte] =
            static_cast<char>(static_cast<std::uint8_t>(sector[byte]) & ~(1u << (lsn % 8)));
    }
  };
  markUsed(dragondos::kDirectoryTrack);
  markUsed(dragondos::kBackupTrack);
  sector[dragondos::kTracksByte] = ToChar(tracks);
  sector[dragondos::kSectorsPerTrackByte] = ToChar(sectorsPerTrack);
  sector[dragondos::kTracksCheckByte] = ToChar(255 - tracks);
  sector[dragondos::kSectorsPerTrackCheckByte] = ToChar(255 - sectorsPerTrack);
  return sector;
}

}  // namespace

Bytes MakeVdkHeader(int tracks, int sides) {
  VdkHeader h;
  h.Tracks = tracks;
  h.Sides = sides;
  return h.Build();
}

// The JVC geometry bytes a DSK-JVC image of these choices starts with: none
// for 18 sectors per track (the length then tells the tracks), sectors per
// side and sides otherwise.
Bytes JvcGeometry(const NewDiskChoices& c) {
  JvcHeader h;
  if (c.Sectors == 2 * kSectorsPerSide) {
    h.SectorsPerTrack = kSectorsPerSide;
    h.Sides = 2;
  } else {
    h.SectorsPerTrack = c.Sectors;
  }
  return h.Build();
}

BlankImage BuildBlankImage(const NewDiskChoices& c, const LanguageState& language) {
  BlankImage out;
  out.Refusal = NewDiskRefusal(c, language);
  if (!out.Refusal.empty()) return out;

  Bytes sectors(static_cast<std::size_t>(c.Tracks) * c.Sectors * kSectorSize, kBlank);
  if (c.Formatted && c.FileSystem == kDragonDos) {
    const Bytes system = DragonSystemSector(c.Tracks, c.Sectors);
    for (int track : {dragondos::kDirectoryTrack, dragondos::kBackupTrack})
      sectors.replace(static_cast<std::size_t>(track) * c.Sectors * kSectorSize, kSectorSize,
                      system);
  }

  if (c.Format == ImageFormat::Vdk)
    out.Image = MakeVdkHeader(c.Tracks, c.Sectors / kSectorsPerSide) + sectors;
  else
    out.Image = JvcGeometry(c) + sectors;
  return out;
}

}  // namespace brindle
