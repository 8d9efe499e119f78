// The DragonDOS branch of the image analysis: geometry, bitmap and its copy
// on track 16, the directory with its continuation entries, every file's
// extents and bytes, and the bitmap rebuilt from the directory.
#include <string>

#include "core/ui_text.h"
#include "disk/dragondos/dragondos_bitmap_check.h"
#include "disk/dragondos/dragondos_directory.h"
#include "disk/dragondos/dragondos_geometry.h"
#include "disk/dragondos/dragondos_layout.h"
#include "disk/readers.h"

namespace brindle {
namespace {

using namespace dragondos;

// Damage found by the directory walk.
void NoteWalk(const DirectoryWalk& walk, int spt, ReadReport& report) {
  auto refuse = [&] { report.refuseWrites({WriteRefusalKind::kDamagedDirectory}); };
  if (walk.Truncated) {
    report.note(ReadDamage::kDragonDirectoryCut);
    refuse();
  }
  for (const DirectoryWalk::BrokenChain& chain : walk.BrokenChains) {
    ReadFinding f{ReadDamage::kDragonBrokenChain, chain.Text};
    // The directory sector holding the entry the broken link leaves from.
    f.Lsn = DirectoryLsn(spt) + chain.Entry / kEntriesPerSector;
    report.note(std::move(f));
  }
  if (!walk.BrokenChains.empty()) refuse();
  // A commit writes each file's bytes back into its extents, so a file not
  // read whole must not be committed.
  for (const DirectoryWalk::OutsideExtent& outside : walk.OutsideExtents) {
    ReadFinding f{ReadDamage::kDragonExtentOutside, outside.Name, outside.Lsn};
    f.Lsn = DirectoryLsn(spt) + outside.Entry / kEntriesPerSector;
    report.note(std::move(f));
  }
  if (!walk.OutsideExtents.empty()) refuse();
  if (walk.DataCut) report.note(ReadDamage::kDragonDataCut);
}

// Track 16 is the copy DragonDOS falls back on, and every write updates
// both tracks. A copy that merely lags behind track 20 is common (imgtool
// leaves track 16 one change behind) and track 20 is then sound: its bitmap
// is the one its directory gives. When the copies differ and track 20's
// bitmap does not match its own directory as well, track 20 is damaged and
// track 16 may be the only sound copy: a write would overwrite it.
void RefuseWhenTrack20IsInDoubt(ReadReport& report) {
  const bool copiesDiffer = report.count(ReadDamage::kDragonBackupBitmap) > 0 ||
                            report.count(ReadDamage::kDragonBackupDirectory) > 0;
  if (!copiesDiffer || report.count(ReadDamage::kDragonBitmapDifference) == 0) return;
  report.refuseWrites({WriteRefusalKind::kDragonCopiesDiffer});
}

}  // namespace

ReadResult ReadDragonDos(Session& s) {
  ReadResult result;
  ReadReport& report = result.Report;
  s.Disk.FileSystemType = kDragonDos;
  ReadGeometry(s, report);

  s.Disk.AllocMap = ReadBitmap(s.Disk.DiskData, BitmapLsn(s.Disk.SectorsPerTrack));
  CompareBackupTrack(s, report);

  s.Disk.ComputedAllocMap = FreshBitmapWithSystemTracks(s.Disk.SectorsPerTrack);
  const DirectoryWalk walk = ReadDirectory(s, s.Disk.ComputedAllocMap);
  NoteWalk(walk, s.Disk.SectorsPerTrack, report);

  s.Disk.EntryCount = walk.EntryCount;
  s.CurrentEntryIndex = walk.EntryCount;
  // Every sector of the medium but the system sectors of tracks 16 and 20
  // (on a double-sided disk the other side of those tracks holds files).
  const std::int64_t data = std::int64_t{MediumSectors(s.Disk.Tracks, s.Disk.SectorsPerTrack)} -
                            2 * std::int64_t{kSystemSectors};
  s.Disk.DataSectors = data > 0 ? data : 0;
  s.Disk.MaxEntries = kMaxEntries;
  s.SectorEditor = {kDirectoryTrack, 3, false};

  CheckBitmap(s, report);
  RefuseWhenTrack20IsInDoubt(report);
  result.EntryCount = walk.EntryCount;
  return result;
}

}  // namespace brindle
