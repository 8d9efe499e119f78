// The DragonDOS branch of the image analysis: geometry, bitmap and its copy
// on track 16, the directory with its continuation entries, every file's
// extents and bytes, and the bitmap rebuilt from the directory.
#include <string>

#include "disk/dragondos/dragondos_bitmap_check.h"
#include "disk/dragondos/dragondos_directory.h"
#include "disk/dragondos/dragondos_geometry.h"
#include "disk/dragondos/dragondos_layout.h"
#include "disk/readers.h"

namespace brindle {
namespace {

using namespace dragondos;

constexpr std::size_t kMaxListedChains = 20;
constexpr const char* kDamagedRefusal =
    "The directory of this image is damaged; it can be viewed but not changed.";

void RefuseWrites(Session& s, const char* why) {
  if (s.WriteRefusal.empty()) s.WriteRefusal = why;
}

// Damage found by the directory walk, each kind reported once.
void ReportWalk(Session& s, const DirectoryWalk& walk) {
  if (walk.Truncated) {
    s.prompter().ok("ERROR, la imagen termina antes del final del directorio (TRACK 20).",
                    s.AppTitle);
    RefuseWrites(s, kDamagedRefusal);
  }
  if (!walk.BrokenChains.empty()) {
    std::string text =
        "ERROR en el directorio, cadenas de entradas de continuaci\xF3"
        "n rotas:";
    for (std::size_t k = 0; k < walk.BrokenChains.size() && k < kMaxListedChains; ++k)
      text += "\r\n" + walk.BrokenChains[k];
    if (walk.BrokenChains.size() > kMaxListedChains)
      text += "\r\n(" + std::to_string(walk.BrokenChains.size() - kMaxListedChains) + " m\xE1s)";
    s.prompter().ok(text, s.AppTitle);
    RefuseWrites(s, kDamagedRefusal);
  }
  if (walk.DataCut)
    s.prompter().ok(
        "ERROR, demasiados archivos comparten los mismos sectores: no se leyeron todos sus datos.",
        s.AppTitle);
}

}  // namespace

int ReadDragonDos(Session& s) {
  s.Disk.FileSystemType = kDragonDos;
  ReadGeometry(s);

  s.Disk.AllocMap = ReadBitmap(s.Disk.DiskData, BitmapLsn(s.Disk.SectorsPerTrack));
  CompareBackupTrack(s);

  s.Disk.ComputedAllocMap = FreshBitmapWithSystemTracks(s.Disk.SectorsPerTrack);
  const DirectoryWalk walk = ReadDirectory(s, s.Disk.ComputedAllocMap);
  ReportWalk(s, walk);

  s.Disk.EntryCount = walk.EntryCount;
  s.CurrentEntryIndex = walk.EntryCount;
  // Every sector of the medium but the system sectors of tracks 16 and 20
  // (on a double-sided disk the other side of those tracks holds files).
  const std::int64_t data = std::int64_t{MediumSectors(s.Disk.Tracks, s.Disk.SectorsPerTrack)} -
                            2 * std::int64_t{kSystemSectors};
  s.Disk.DataSectors = data > 0 ? data : 0;
  s.Disk.MaxEntries = kMaxEntries;
  s.SectorEditor = {kDirectoryTrack, 3, false};

  CheckBitmap(s);
  return walk.EntryCount;
}

}  // namespace brindle
