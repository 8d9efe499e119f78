/*
 * Builds and compares DragonDOS allocation bitmaps, noting each mismatch in a ReadReport.
 * ReadBitmap gathers the two 180-byte halves into one 360-byte map. CompareBackupTrack checks the
 * track-16 copy against the loaded map and the system sectors. CheckBitmap and
 * CheckBitmapAgainstRecords both end in CompareBitmaps: the first uses the map the reader rebuilt,
 * and the second uses a map rebuilt here from the live records' chains on top of
 * FreshBitmapWithSystemTracks.
 */
#include "disk/dragondos/dragondos_bitmap_check.h"

#include <string>

#include "disk/bitmap_op.h"
#include "disk/dragondos/dragondos_layout.h"
#include "disk/extents.h"

namespace brindle::dragondos {

// Byte k comes from sector firstLsn + k/180 at offset k%180, so byte 200 is byte 20 of the second
// sector.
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
  // The main map is the one already loaded into AllocMap, so only the backup is read here.
  if (ReadBitmap(d, BackupBitmapLsn(spt)) != s.Disk.AllocMap)
    report.note(ReadDamage::kDragonBackupBitmap);
  const std::size_t systemBytes = static_cast<std::size_t>(kSystemSectors) * kSectorSize;
  // These sectors include both bitmap sectors, so a bitmap difference is noted under both kinds.
  if (SliceBytes(d, SectorOffset(kDirectoryTrack * spt), systemBytes) !=
      SliceBytes(d, SectorOffset(kBackupTrack * spt), systemBytes))
    report.note(ReadDamage::kDragonBackupDirectory);
}

Bytes FreshBitmapWithSystemTracks(int spt) {
  Bytes map(kBitmapBytes, '\xFF');
  for (int track : {kBackupTrack, kDirectoryTrack}) {
    // BitmapOp counts sectors from 1, hence the +1, and "R" clears their bits, marking them used.
    std::int64_t first = static_cast<std::int64_t>(track) * spt + 1;
    std::int64_t last = 0;
    std::string op = "R";
    BitmapOp(map, first, last, op, kSystemSectors);
  }
  return map;
}

namespace {

// Gives the bits of sectors beyond the medium the disk's values, then notes
// each byte of the two bitmaps that differs.
void CompareBitmaps(const Bytes& onDisk, Bytes& rebuilt, int tracks, int spt, ReadReport& report) {
  // Only sectors past the medium are copied, and rebuilt is changed in place.
  for (int lsn = MediumSectors(tracks, spt); lsn < kBitmapSectors; ++lsn) {
    const std::size_t k = static_cast<std::size_t>(lsn / 8);
    const auto bit = static_cast<std::uint8_t>(1u << (lsn % 8));
    rebuilt[k] = static_cast<char>((static_cast<std::uint8_t>(rebuilt[k]) & ~bit) |
                                   (ByteAt(onDisk, k) & bit));
  }
  if (rebuilt == onDisk) return;
  for (int k = 0; k < kBitmapBytes; ++k) {
    const std::uint8_t a = ByteAt(onDisk, static_cast<std::size_t>(k));
    const std::uint8_t b = ByteAt(rebuilt, static_cast<std::size_t>(k));
    // Each note carries the byte index, the disk's byte and the rebuilt one.
    if (a != b) report.note({ReadDamage::kDragonBitmapDifference, {}, k, {}, a, b});
  }
}

}  // namespace

void CheckBitmap(Session& s, ReadReport& report) {
  // The reader's ComputedAllocMap is itself adjusted, which is why the session is not const.
  CompareBitmaps(s.Disk.AllocMap, s.Disk.ComputedAllocMap, s.Disk.Tracks,
                 s.Disk.SectorsPerTrack, report);
}

void CheckBitmapAgainstRecords(const Session& s, ReadReport& report) {
  const int spt = s.Disk.SectorsPerTrack;
  // A bitmap of the wrong size or a disk without geometry gives no notes at all.
  if (s.Disk.AllocMap.size() != static_cast<std::size_t>(kBitmapBytes) || spt <= 0) return;
  Bytes rebuilt = FreshBitmapWithSystemTracks(spt);
  for (int i = 0; i < s.Disk.EntryCount && i < kMaxDirEntries; ++i) {
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    if (e.deleted()) continue;
    // Continuation records have empty chains, so each file's sectors are marked once, from its
    // main record.
    for (const brindle::Extent& x : DragonChainExtents(e.Chain)) {
      std::int64_t first = x.FirstLsn + 1;
      std::int64_t last = 0;
      std::string op = "R";
      BitmapOp(rebuilt, first, last, op, x.Count);
    }
  }
  CompareBitmaps(s.Disk.AllocMap, rebuilt, s.Disk.Tracks, spt, report);
}

}  // namespace brindle::dragondos
