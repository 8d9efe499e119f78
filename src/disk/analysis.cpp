#include "disk/analysis.h"

#include <algorithm>
#include <utility>

#include "core/ui_text.h"
#include "disk/damage_places.h"
#include "disk/detect.h"
#include "disk/containers/dmk_container.h"
#include "disk/file_system_table.h"
#include "disk/geometry.h"
#include "disk/containers/jvc_container.h"
#include "disk/containers/vdk_container.h"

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
  s.WriteRefusalTexts = {};
  s.SectorEditor = SectorEditorRequest{};
}

void TakeVdkApart(Session& s) {
  VdkSplit vdk = SplitVdk(s.Disk.DiskData);
  s.Disk.ImageHeader = std::move(vdk.Header);
  s.Disk.DiskData = std::move(vdk.Data);
  s.Disk.Sides = vdk.Sides;
  s.Disk.DiskName = std::move(vdk.DiskName);
  s.Container = ImageContainer::Vdk;
  if (vdk.Compression != 0) {
    s.WriteRefusalTexts = {"The VDK image is compressed; it can be viewed but not changed.",
                           "La imagen VDK est\xE1 comprimida; se puede ver pero no modificar."};
    s.WriteRefusal = Tr(s.Language, s.WriteRefusalTexts.first, s.WriteRefusalTexts.second);
  }
}

// Takes a JVC header off. Returns false, after saying why, when the sectors
// behind it cannot be read: the image then stays open without a directory
// and refuses every change.
bool TakeJvcApart(Session& s, JvcSplit& jvc) {
  jvc = SplitJvc(s.Disk.DiskData);
  s.Disk.ImageHeader = jvc.Header;
  s.Disk.DiskData = jvc.Data;
  s.Disk.Sides = (jvc.Sides == 1 || jvc.Sides == 2) ? jvc.Sides : 1;
  s.Container = ImageContainer::Jvc;
  const std::string refusal = JvcRefusal(jvc, s.Language);
  if (refusal.empty()) return true;
  s.prompter().ok(refusal, s.AppTitle, PromptIcon::Exclamation);
  s.WriteRefusal = refusal;
  LanguageState english, spanish;
  spanish.Section = "Spanish";
  s.WriteRefusalTexts = {JvcRefusal(jvc, english), JvcRefusal(jvc, spanish)};
  return false;
}

// DECB keeps no geometry of its own on the disk: a JVC header's sectors per
// track and sides give it.
void ApplyJvcGeometry(Session& s, const JvcSplit& jvc) {
  if (!FileSystemOf(s).GeometryFromContainer || jvc.SectorsPerTrack <= 0) return;
  const int perTrack = jvc.SectorsPerTrack * s.Disk.Sides;
  s.Disk.SectorsPerTrack = perTrack;
  s.Disk.Tracks =
      static_cast<int>(s.Disk.DiskData.size() / kSectorSize / static_cast<std::size_t>(perTrack));
  s.Disk.TotalSectors = std::int64_t{s.Disk.Tracks} * perTrack;
}

void ConvertDmkTracks(Session& s) {
  DmkConversion dmk = ConvertDmk(s.Disk.DiskData);
  s.Disk.ImageHeader = std::move(dmk.Header);
  s.Disk.DiskData = std::move(dmk.Data);
  s.Disk.Sides = dmk.Sides;
  s.Container = ImageContainer::Dmk;
  std::string report = DmkReport(dmk, s.Language);
  if (!report.empty()) s.prompter().ok(report, s.AppTitle, PromptIcon::Exclamation);
}

// A file whose length leaves a JVC header's remainder, yet whose sectors
// behind that header hold no file system other than the DECB default, while
// the file read from its first byte holds an OS-9 or DragonDOS disk that
// checks out: a disk with stray bytes after it, not a JVC image. Splitting it
// would shift every sector and let a DECB write overwrite its files.
bool StrayBytesAfterDisk(std::string_view file) {
  return DetectFileSystem(SplitJvc(file).Data) == kDecb && FileSystemCheckingOut(file) >= 0;
}

void RefuseStrayBytes(const Session& s, ReadReport& report) {
  const std::int64_t extra = static_cast<std::int64_t>(s.Disk.DiskData.size() % kSectorSize);
  report.note(ReadDamage::kBytesAfterDisk, {}, extra);
  auto [english, spanish] = BytesAfterDiskTexts(extra, FileSystemOf(s).Name);
  report.refuseWrites(s.Language, std::move(english), std::move(spanish));
}

}  // namespace

ReadReport AnalyseImage(Session& s) {
  ClearImageState(s);
  if (s.Disk.DiskData.empty()) return {};

  bool jvcHeader = false;
  bool strayBytes = false;
  JvcSplit jvc;
  if (IsVdk(s.Disk.DiskData)) {
    TakeVdkApart(s);
  } else if (!IsDmk(s.Disk.DiskData) && HasJvcHeader(s.Disk.DiskData)) {
    strayBytes = StrayBytesAfterDisk(s.Disk.DiskData);
    jvcHeader = !strayBytes;
    if (jvcHeader && !TakeJvcApart(s, jvc)) return {};
  }
  if (!jvcHeader && !strayBytes && IsDmk(s.Disk.DiskData)) ConvertDmkTracks(s);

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
  if (strayBytes) RefuseStrayBytes(s, doubts);
  if (!doubts.empty()) {
    for (const ReadFinding& f : read.Report.findings()) doubts.note(f);
    read.Report = std::move(doubts);
  }
  ShowReadReport(s, read.Report);
  // The readers leave the running index one past their last record; the
  // OS-9 tree reader stops on its last record.
  s.CurrentEntryIndex = fs.ReaderEndsOnLastRecord ? count - 1 : count;
  if (jvcHeader) ApplyJvcGeometry(s, jvc);
  s.Disk.DamagedSectors = DamagedSectors(read.Report, s.Disk.FileSystemType, s.Disk.SectorsPerTrack);
  s.Disk.LastingDamagedSectors =
      DamagedSectors(read.Report, s.Disk.FileSystemType, s.Disk.SectorsPerTrack, false);
  return std::move(read.Report);
}

}  // namespace brindle
