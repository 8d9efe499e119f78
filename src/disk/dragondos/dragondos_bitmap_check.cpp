#include "disk/dragondos/dragondos_bitmap_check.h"

#include <string>

#include "disk/bitmap_op.h"
#include "disk/dragondos/dragondos_layout.h"

namespace brindle::dragondos {

Bytes ReadBitmap(const Bytes& image, int firstLsn) {
  Bytes map(kBitmapBytes, '\0');
  for (int k = 0; k < kBitmapBytes; ++k) {
    const std::size_t at = SectorOffset(firstLsn + k / kBitmapBytesPerSector) +
                           static_cast<std::size_t>(k % kBitmapBytesPerSector);
    map[static_cast<std::size_t>(k)] = static_cast<char>(ByteAt(image, at));
  }
  return map;
}

void CompareBackupTrack(const Session& s, ReadReport& report) {
  const Bytes& d = s.Disk.DiskData;
  const int spt = s.Disk.SectorsPerTrack;
  if (ReadBitmap(d, BackupBitmapLsn(spt)) != s.Disk.AllocMap)
    report.note(ReadDamage::kDragonBackupBitmap);
  const std::size_t systemBytes = static_cast<std::size_t>(kSystemSectors) * kSectorSize;
  if (SliceBytes(d, SectorOffset(kDirectoryTrack * spt), systemBytes) !=
      SliceBytes(d, SectorOffset(kBackupTrack * spt), systemBytes))
    report.note(ReadDamage::kDragonBackupDirectory);
}

Bytes FreshBitmapWithSystemTracks(int spt) {
  Bytes map(kBitmapBytes, '\xFF');
  for (int track : {kBackupTrack, kDirectoryTrack}) {
    std::int64_t first = static_cast<std::int64_t>(track) * spt + 1;
    std::int64_t last = 0;
    std::string op = "R";
    BitmapOp(map, first, last, op, kSystemSectors);
  }
  return map;
}

void CheckBitmap(Session& s, ReadReport& report) {
  const Bytes& onDisk = s.Disk.AllocMap;
  Bytes& rebuilt = s.Disk.ComputedAllocMap;
  const int spt = s.Disk.SectorsPerTrack;
  for (int lsn = MediumSectors(s.Disk.Tracks, spt); lsn < kBitmapSectors; ++lsn) {
    const std::size_t k = static_cast<std::size_t>(lsn / 8);
    const auto bit = static_cast<std::uint8_t>(1u << (lsn % 8));
    rebuilt[k] = static_cast<char>((static_cast<std::uint8_t>(rebuilt[k]) & ~bit) |
                                   (ByteAt(onDisk, k) & bit));
  }
  if (rebuilt == onDisk) return;
  for (int k = 0; k < kBitmapBytes; ++k) {
    const std::uint8_t a = ByteAt(onDisk, static_cast<std::size_t>(k));
    const std::uint8_t b = ByteAt(rebuilt, static_cast<std::size_t>(k));
    if (a != b) report.note({ReadDamage::kDragonBitmapDifference, {}, k, {}, a, b});
  }
}

}  // namespace brindle::dragondos
