#include "disk/analysis.h"

#include <algorithm>
#include <utility>

#include "disk/containers/container_table.h"
#include "disk/damage_places.h"
#include "disk/detect.h"
#include "disk/file_system_table.h"
#include "disk/geometry.h"

namespace brindle {

namespace {

// Forgets everything the previous image left behind. Only the bytes to be
// analysed, the saved copy, the PC folder and the values that are no part of
// an image (the side count shown for plain images, the grid's byte total)
// survive: a table or count that a later write could rely on must never come
// from another image.
void ClearImageState(Session& s) {
  DiskInfo fresh;
  fresh.DiskData = std::move(s.Disk.DiskData);
  fresh.PcFolder = std::move(s.Disk.PcFolder);
  fresh.Sides = s.Disk.Sides;
  fresh.TotalBytes = s.Disk.TotalBytes;
  s.Disk = std::move(fresh);
  for (DirEntry& e : s.DirEntries) e = DirEntry{};
  s.DirEntries.resize(kMaxDirEntries);
  s.CurrentEntryIndex = 0;
  s.Container = ImageContainer::Plain;
  s.WriteRefusal.clear();
  s.SectorEditor = SectorEditorRequest{};
}

// The image becomes the container's sectors, its header kept apart.
void PlaceSectors(Session& s, ContainerReading& c) {
  s.Container = c.Container;
  s.Disk.ImageHeader = std::move(c.Header);
  if (!c.WholeFile) s.Disk.DiskData = std::move(c.Data);
  if (c.Sides != 0) s.Disk.Sides = c.Sides;
  s.Disk.DiskName = std::move(c.DiskName);
}

// A file system that keeps no geometry of its own on the disk (DECB) takes
// the sectors per track and sides a header gives.
void ApplyContainerGeometry(Session& s, int sectorsPerTrack) {
  if (!FileSystemOf(s).GeometryFromContainer || sectorsPerTrack <= 0) return;
  const int perTrack = sectorsPerTrack * s.Disk.Sides;
  s.Disk.SectorsPerTrack = perTrack;
  s.Disk.Tracks =
      static_cast<int>(s.Disk.DiskData.size() / kSectorSize / static_cast<std::size_t>(perTrack));
  s.Disk.TotalSectors = std::int64_t{s.Disk.Tracks} * perTrack;
}

void RefuseStrayBytes(const Session& s, std::int64_t extra, ReadReport& report) {
  report.note(ReadDamage::kBytesAfterDisk, {}, extra);
  report.refuseWrites(BytesAfterDiskRefusal(extra, FileSystemOf(s).Name));
}

}  // namespace

ReadReport AnalyseImage(Session& s) {
  ClearImageState(s);
  if (s.Disk.DiskData.empty()) return {};

  ContainerReading container = ReadContainer(s.Disk.DiskData);
  const int headerSectorsPerTrack = container.SectorsPerTrack;
  const std::int64_t bytesAfterDisk = container.BytesAfterDisk;
  ReadReport report = ContainerReport(container);
  const bool readable = container.sectorsReadable();
  PlaceSectors(s, container);
  // The container's problems are shown before the file system is read: the
  // reading may ask a question that they explain (an OS-9 volume longer than
  // what a DMK file cut short holds).
  ShowReadReport(s, report);
  // Sectors that cannot be read leave the image without a directory.
  if (!readable) return report;

  s.Disk.FileSystemType = -1;
  int fileSystem = DetectFileSystem(s.Disk.DiskData);
  s.Disk.FileSystemType = fileSystem;
  s.SectorEditor.GranuleBoxEnabled = false;  // the DECB reader enables it

  const FileSystemOps& fs = FileSystemOpsFor(fileSystem);
  ReadResult read = fs.Read(s);
  const int count = std::clamp(read.EntryCount, 0, kMaxDirEntries);
  s.Disk.EntryCount = count;

  // What speaks against the reading (a disk with stray bytes after it; for
  // DECB, signs that the image is something else) explains the rest best:
  // its finding and refusal come before the reader's own.
  ReadReport doubts = fs.ReadingDoubts ? fs.ReadingDoubts(s, read.Report) : ReadReport{};
  if (bytesAfterDisk > 0) RefuseStrayBytes(s, bytesAfterDisk, doubts);
  if (!doubts.empty()) {
    doubts.append(read.Report);
    read.Report = std::move(doubts);
  }
  ShowReadReport(s, read.Report);
  // The readers leave the running index one past their last record; the
  // OS-9 tree reader stops on its last record.
  s.CurrentEntryIndex = fs.ReaderEndsOnLastRecord ? count - 1 : count;
  ApplyContainerGeometry(s, headerSectorsPerTrack);
  s.Disk.DamagedSectors =
      DamagedSectors(read.Report, s.Disk.FileSystemType, s.Disk.SectorsPerTrack);
  s.Disk.LastingDamagedSectors =
      DamagedSectors(read.Report, s.Disk.FileSystemType, s.Disk.SectorsPerTrack, false);
  report.append(read.Report);
  return report;
}

}  // namespace brindle
