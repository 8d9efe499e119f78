#include "disk/dragondos/dragondos_bitmap_check.h"

#include <string>

#include "disk/bitmap_op.h"
#include "disk/dragondos/dragondos_layout.h"
#include "core/codecs.h"

namespace brindle::dragondos {
namespace {

constexpr std::size_t kReportLimit = 925;  // characters of difference lines shown

// One line of the difference report for bitmap byte k, its tracks and
// sectors counted in the disk's own sectors per track.
std::string DifferenceLine(int k, int spt, std::uint8_t onDisk, std::uint8_t rebuilt) {
  const int l = 8 * k;
  return "\r\n" + FormatRight(l / spt, "00") + ":" + FormatRight(l % spt + 1, "00") + " - " +
         FormatRight((l + 7) / spt, "00") + "/" + FormatRight((l + 7) % spt + 1, "00") + " [" +
         FormatRight(l, "000") + "-" + FormatRight(l + 7, "000") + "] -> " + ByteToBits(onDisk) +
         "<>" + ByteToBits(rebuilt);
}

}  // namespace

Bytes ReadBitmap(const Bytes& image, int firstLsn) {
  Bytes map(kBitmapBytes, '\0');
  for (int k = 0; k < kBitmapBytes; ++k) {
    const std::size_t at = SectorOffset(firstLsn + k / kBitmapBytesPerSector) +
                           static_cast<std::size_t>(k % kBitmapBytesPerSector);
    map[static_cast<std::size_t>(k)] = static_cast<char>(ByteAt(image, at));
  }
  return map;
}

void CompareBackupTrack(Session& s) {
  const Bytes& d = s.Disk.DiskData;
  const int spt = s.Disk.SectorsPerTrack;
  if (ReadBitmap(d, BackupBitmapLsn(spt)) != s.Disk.AllocMap)
    s.prompter().ok("ERROR en los FATs, Diferencias entre el TRACK 16 y el 20", s.AppTitle);
  const std::size_t systemBytes = static_cast<std::size_t>(kSystemSectors) * kSectorSize;
  if (SliceBytes(d, SectorOffset(kDirectoryTrack * spt), systemBytes) !=
      SliceBytes(d, SectorOffset(kBackupTrack * spt), systemBytes))
    s.prompter().ok("ERROR, Diferencias entre el TRACK 16 y el 20", s.AppTitle);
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

void CheckBitmap(Session& s) {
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

  std::string lines;
  for (int k = 0; k < kBitmapBytes; ++k) {
    const std::uint8_t a = ByteAt(onDisk, static_cast<std::size_t>(k));
    const std::uint8_t b = ByteAt(rebuilt, static_cast<std::size_t>(k));
    if (a != b) lines += DifferenceLine(k, spt, a, b);
  }
  const std::string text =
      "Bit=0->(Used) Bit=1->(Free)\r\n\r\n"
      "Tr/Se - Tr/Sec  [Sectors]        Actual    <>   Correct" +
      lines.substr(0, kReportLimit) + "\r\n\r\nEDITAR?";
  // Yes asks for the bitmap editor, which is not part of the reading; the
  // reader itself never changes the disk's bitmap.
  s.prompter().yesNo(text, "Error!!!... En FAT en los sectores siguientes:");
}

}  // namespace brindle::dragondos
