#include "disk/blank_image.h"

#include <cstddef>
#include <cstdint>

namespace brindle {
namespace {

constexpr std::size_t kSectorBytes = 256;
constexpr char kBlank = '\xFF';

// DragonDOS system sector layout.
constexpr int kDirectoryTrack = 20;
constexpr int kBackupTrack = 16;
constexpr std::size_t kBitmapBytesInSector = 180;
constexpr std::size_t kTracksByte = 252;

Bytes DragonSystemSector(int tracks, int sectorsPerTrack) {
  Bytes sector(kSectorBytes, kBlank);
  const auto markUsed = [&](int track) {
    const int first = track * sectorsPerTrack;
    for (int lsn = first; lsn < first + sectorsPerTrack; ++lsn) {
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
  Bytes h(12, '\0');
  h[0] = 'd';
  h[1] = 'k';
  h[2] = 12;    // header length, low byte
  h[4] = 0x10;  // version 1.0
  h[5] = 0x10;  // readable by version 1.0 on
  h[8] = ToChar(tracks);
  h[9] = ToChar(sides);
  return h;
}

BlankImage BuildBlankImage(const NewDiskChoices& c) {
  BlankImage out;
  out.Refusal = NewDiskRefusal(c);
  if (!out.Refusal.empty()) return out;

  Bytes sectors(static_cast<std::size_t>(c.Tracks) * c.Sectors * kSectorBytes, kBlank);
  if (c.Formatted && c.FileSystem == NewDiskFileSystem::DragonDos) {
    const Bytes system = DragonSystemSector(c.Tracks, c.Sectors);
    for (int track : {kDirectoryTrack, kBackupTrack})
      sectors.replace(static_cast<std::size_t>(track) * c.Sectors * kSectorBytes, kSectorBytes,
                      system);
  }

  if (c.Format == ImageFormat::Vdk && c.Header)
    out.Image = MakeVdkHeader(c.Tracks, c.Sectors / 18) + sectors;
  else
    out.Image = std::move(sectors);
  return out;
}

}  // namespace brindle
