#include "disk/blank_image.h"

#include <cstddef>
#include <cstdint>

#include "disk/geometry.h"
#include "disk/jvc_container.h"
#include "disk/vdk_container.h"

namespace brindle {
namespace {

constexpr char kBlank = '\xFF';

// DragonDOS system sector layout.
constexpr int kDirectoryTrack = 20;
constexpr int kBackupTrack = 16;
constexpr int kSystemSectors = 18;  // bitmap and directory sectors of tracks 16 and 20
constexpr std::size_t kBitmapBytesInSector = 180;
constexpr std::size_t kTracksByte = 252;

constexpr int kSectorsPerSide = 18;

Bytes DragonSystemSector(int tracks, int sectorsPerTrack) {
  Bytes sector(kSectorSize, kBlank);
  const auto markUsed = [&](int track) {
    const int first = track * sectorsPerTrack;
    for (int lsn = first; lsn < first + kSystemSectors; ++lsn) {
      const std::size_t byte = static_cast<std::size_t>(lsn) / 8;
      if (byte < kBitmapBytesInSector)
        sector[byte] =
            static_cast<char>(static_cast<std::uint8_t>(sector[byte]) & ~(1u << (lsn % 8)));
    }
  };
  markUsed(kDirectoryTrack);
  markUsed(kBackupTrack);
  sector[kTracksByte] = ToChar(tracks);
  sector[kTracksByte + 1] = ToChar(sectorsPerTrack);
  sector[kTracksByte + 2] = ToChar(255 - tracks);
  sector[kTracksByte + 3] = ToChar(255 - sectorsPerTrack);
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
    for (int track : {kDirectoryTrack, kBackupTrack})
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
