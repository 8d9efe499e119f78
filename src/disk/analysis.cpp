#include "disk/analysis.h"

#include <algorithm>
#include <utility>

#include "core/ui_text.h"
#include "disk/damage_places.h"
#include "disk/decb/decb_layout.h"
#include "disk/decb/granule_allocator.h"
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

// A plain image that ends inside a sector and in which no file system was
// recognised is no DECB disk as it stands (a track image with a header the
// analysis could not trust, say): it is read as DECB, but writing DECB sectors
// into it would overwrite whatever it really holds.
void RefusePartSector(const Session& s, ReadReport& report) {
  report.note(ReadDamage::kDecbPartSector, {},
              static_cast<std::int64_t>(s.Disk.DiskData.size() % kSectorSize));
  report.refuseWrites(s.Language,
                      "This image is not a whole number of 256-byte sectors and no file system "
                      "was recognised in it; it can be viewed but not changed.",
                      "Esta imagen no tiene un n\xFAmero entero de sectores de 256 bytes y no se "
                      "reconoci\xF3 en ella ning\xFAn sistema de archivos; se puede ver pero no "
                      "modificar.");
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

// Whether the reading found a record that is not deleted.
bool HasLiveRecord(const Session& s) {
  const auto records = std::min<std::size_t>(std::max(s.Disk.EntryCount, 0), s.DirEntries.size());
  return std::any_of(s.DirEntries.begin(),
                     s.DirEntries.begin() + static_cast<std::ptrdiff_t>(records),
                     [](const DirEntry& e) { return !e.deleted(); });
}

// The DECB image with the granules of its live files cleared.
Bytes WithoutDecbFiles(const Session& s) {
  Bytes out = s.Disk.DiskData.bytes();
  const std::vector<bool> claimed = LiveDecbGranules(s);
  for (std::size_t g = 0; g < claimed.size(); ++g) {
    const std::size_t at = decb::GranuleOffset(static_cast<int>(g));
    if (!claimed[g] || at >= out.size()) continue;
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at),
                std::min(decb::kGranuleBytes, out.size() - at), '\0');
  }
  return out;
}

// A header in front of what only the DECB default reads, which does not fit
// a DECB disk: a JVC header giving other than 18 sectors per track, or a VDK
// header longer or shorter than its own fields make it. Such a "header" is
// more likely damage, or the first bytes of a disk, than a header: the
// sectors behind it may be read from the wrong place, and DECB writes would
// land on the wrong bytes.
void RefuseDoubtfulHeader(const Session& s, const JvcSplit* jvc, ReadReport& report) {
  ReadFinding finding;
  finding.Kind = ReadDamage::kDecbDoubtfulHeader;
  if (jvc != nullptr) {
    if (jvc->SectorsPerTrack == decb::kSectorsPerTrack) return;
    finding.Where = "JVC";
    finding.Number = jvc->SectorsPerTrack;
    finding.Other = std::to_string(jvc->Header.size());
  } else if (s.Container == ImageContainer::Vdk) {
    const std::string_view header = s.Disk.ImageHeader;
    const std::size_t fields =
        VdkHeader::kMinLength + (ByteAt(header, VdkHeader::kCompressionAndNameLength) >> 3);
    if (header.size() == fields) return;
    finding.Where = "VDK";
    // The length as stored: the split took it as 12 when it was below that.
    finding.Number = LittleEndian16(header, VdkHeader::kLength);
    finding.Expected = static_cast<std::uint8_t>(fields);
  } else {
    return;
  }
  report.note(finding);
  auto [english, spanish] = DoubtfulHeaderTexts(finding);
  report.refuseWrites(s.Language, std::move(english), std::move(spanish));
}

// An image read as DECB only because no other file system was recognised,
// which shows signs of a damaged OS-9 or DragonDOS disk: DECB writes would
// land on that disk's files.
void RefuseForeignDisk(const Session& s, ForeignDiskSign sign, ReadReport& report) {
  report.note(ReadDamage::kDecbForeignDisk, {}, static_cast<std::int64_t>(sign));
  auto [english, spanish] = ForeignDiskTexts(sign);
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

  // A header that does not fit explains the rest best, so it is looked at
  // first; then the signs of another file system; then a part sector left
  // over.
  ReadReport doubtfulHeader;
  if (fileSystem == kDecb) RefuseDoubtfulHeader(s, jvcHeader ? &jvc : nullptr, doubtfulHeader);
  const bool doubt = !doubtfulHeader.findings().empty();
  // The signs are looked for in the file as read, a JVC header included (a
  // damaged disk with stray bytes after it is split like a JVC image), but
  // not in the granules of the files the DECB reading found: a DECB disk may
  // hold an OS-9 or DragonDOS image as a file. A DECB reading that found
  // live files and nothing wrong is a DECB disk, whatever its free granules
  // held before (a deleted file's bytes stay).
  const bool soundDecb = read.Report.findings().empty() && HasLiveRecord(s);
  ForeignDiskSign foreign = ForeignDiskSign::kNone;
  if (fileSystem == kDecb && !doubt && !soundDecb) {
    const Bytes outsideFiles = WithoutDecbFiles(s);
    foreign = SignOfDamagedDisk(jvcHeader ? s.Disk.ImageHeader + outsideFiles : outsideFiles);
  }
  // DECB is only ever the default: a DECB image that ends inside a sector,
  // behind whatever header, is not what it seems.
  const bool partSector = !doubt && foreign == ForeignDiskSign::kNone && fileSystem == kDecb &&
                          s.Disk.DiskData.size() % kSectorSize != 0;
  if (partSector || strayBytes || foreign != ForeignDiskSign::kNone || doubt) {
    // Its refusal is the one kept, before any damage the reader found.
    ReadReport report = std::move(doubtfulHeader);
    if (partSector) RefusePartSector(s, report);
    if (strayBytes) RefuseStrayBytes(s, report);
    if (foreign != ForeignDiskSign::kNone) RefuseForeignDisk(s, foreign, report);
    for (const ReadFinding& f : read.Report.findings()) report.note(f);
    read.Report = std::move(report);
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
