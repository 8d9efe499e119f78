/*
 * Fills the session's records for an OS-9 image. It reads the identification sector, lets the user
 * settle the volume size when LSN0 and the image disagree, and copies LSN0's fields into Disk. It
 * then lays down the leading records (LSN0 with its map, and the DECB boot track when one is
 * found) before the root, and hands the tree to ReadOs9Record through an Os9TreeWalk, whose report
 * is returned with the record count. ChooseTotalSectors must run before the track count is worked
 * out, and ReadLsn0 before it too, since the count reads what both of them set.
 */
#include "disk/os9/os9_volume.h"

#include <string>
#include <utility>

#include "core/bytes.h"
#include "core/text.h"
#include "disk/geometry.h"
#include "disk/os9/os9_layout.h"
#include "disk/os9/os9_names.h"
#include "disk/os9/os9_tree_walk.h"
#include "disk/readers.h"
#include "core/codecs.h"
#include "core/ui_text.h"

namespace brindle {

namespace {

// The boot record's Data is this many sectors long, though its Chain and AllocUnits count fewer.
constexpr std::int64_t kBootTrackSectors = 18;

// A number with thousands grouped and no leading padding; 0 gives "".
std::string Grouped(std::int64_t v) {
  // FormatRight returns the number right-aligned in the mask's width; the leading blanks are cut
  // off below, and a result of blanks alone becomes empty.
  std::string s = FormatRight(static_cast<double>(v), "######,###");
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

// Asks which size to use when LSN0 and the image disagree.
std::int64_t ChooseTotalSectors(Session& s, std::int64_t ddTot) {
  const std::int64_t imageBytes = static_cast<std::int64_t>(s.Disk.DiskData.size());
  // Only whole sectors count and a trailing part sector is dropped, so an image one byte longer
  // than ddTot sectors still matches and asks nothing.
  const std::int64_t n = imageBytes / kSectorSize;
  if (n == ddTot) return ddTot;
  auto t = [&s](std::string_view english, std::string_view spanish) {
    return std::string(Tr(s.Language, english, spanish));
  };
  const std::string text = t("By the virtual file: ", "Seg\xFAn Archivo Virtual  : ") + Grouped(n) +
                           t(" sectors = ", " sectores = ") + Grouped(imageBytes) + " Bytes\r\n" +
                           t("By the disk header: ", "Seg\xFAn Cabecera Disco: ") + Grouped(ddTot) +
                           t(" sectors = ", " sectores = ") + Grouped(ddTot * kSectorSize) +
                           " Bytes\r\n" + t("Use the first figure?", "Desea usar la 1ra cifra");
  // Yes takes the image's count and No keeps the header's.
  return s.prompter().yesNo(text, t("Wrong size", "Tama\xF1o incorrecto"), PromptIcon::Question)
             ? n
             : ddTot;
}

// Copies LSN0's fields into Disk. TotalSectors is not among them, since it has already been
// chosen. The map slice starts at os9::kMapLsn and is as long as LSN0 says, so its size follows
// the header and not the chosen volume size.
void ReadLsn0(Session& s, const os9::IdSector& id) {
  DiskInfo& d = s.Disk;
  d.SectorsPerTrack = id.trackSectors();
  d.AllocMap =
      SliceBytes(d.DiskData, os9::kMapLsn * kSectorSize, static_cast<std::size_t>(id.mapBytes()));
  d.SectorsPerCluster = id.sectorsPerBit();
  d.OS9RootLsn = id.rootLsn();
  d.OS9Owner = id.owner();
  d.OS9Attributes = id.attributes();
  d.OS9DiskId = id.diskId();
  d.OS9Format = id.format();
  d.OS9Spt = id.sectorsPerTrack();
  d.OS9Reserved = id.reserved();
  d.OS9BootLsn = id.bootLsn();
  d.OS9BootSize = id.bootSize();
  OS9DateDecode(id.date(), d.DiskDate);
  d.DiskName = OS9NameOfField(id.name());
  d.OS9Lsn0Rest = id.rest();
}

// Record 0 is one sector plus the map's bytes, rounded up to whole sectors for AllocUnits and for
// its single Chain segment from LSN 0. A map that fills one sector and a little more gives 3.
void FillIdentRecord(Session& s, const os9::IdSector& id) {
  const DiskInfo& d = s.Disk;
  const std::int64_t length = kSectorSize + id.mapBytes();
  DirEntry& e = s.DirEntries[0];
  e = DirEntry{};
  e.Name = kOs9IdentRecordName;
  e.FullName = kOs9IdentRecordName;
  e.Data = SliceBytes(d.DiskData, 0, static_cast<std::size_t>(length));
  e.Size = length;
  e.AllocUnits = (length + kSectorSize - 1) / kSectorSize;
  e.Chain = os9::Segment(0, e.AllocUnits);
}

// LSN of a DECB boot track ("OS" at its start), or 0 when there is none.
std::int64_t FindBootTrack(const Bytes& image) {
  // Both candidate LSNs are tested, and a later match overwrites p. HasBytes is checked before
  // compare, so an LSN past the end of a short image is simply skipped.
  std::int64_t p = 0;
  for (std::int64_t lsn : {612, 1224})
    if (HasBytes(image, static_cast<std::size_t>(lsn * kSectorSize), 2) &&
        image.compare(static_cast<std::size_t>(lsn * kSectorSize), 2, "OS") == 0)
      p = lsn;
  return p;
}

// Data starts at sector p, while Start and Chain start one sector later, so the record's bytes
// include a sector that its Chain leaves out.
void FillBootRecord(Session& s, int index, std::int64_t p) {
  DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  e = DirEntry{};
  e.Name = kOs9BootRecordName;
  e.FullName = kOs9BootRecordName;
  e.Start = p + 1;
  e.Data = SliceBytes(s.Disk.DiskData, static_cast<std::size_t>(p * kSectorSize),
                      kBootTrackSectors * kSectorSize);
  e.Size = kBootTrackSectors * kSectorSize;
  e.AllocUnits = 2;
  e.Sectors = kBootTrackSectors;
  e.Chain = os9::Segment(p + 1, 16);
}

}  // namespace

// Writes s.DirEntries from index 0 upward, overwriting what was there. The root lands at index 1
// or 2, depending on whether a boot track was found.
ReadResult AnalyseOs9Volume(Session& s) {
  DiskInfo& d = s.Disk;
  d.FileSystemType = kOs9;
  const os9::IdSector id(d.DiskData);
  d.TotalSectors = ChooseTotalSectors(s, id.totalSectors());
  ReadLsn0(s, id);

  Os9TreeWalk walk(s);
  const int tks = d.SectorsPerTrack;
  if (tks > 0) {
    // A partial last track counts: a volume cut short, or one whose size is
    // not a whole number of tracks, keeps its last sectors on the map.
    d.Tracks = static_cast<int>((d.TotalSectors + tks - 1) / tks);
    const TrackSector root = LsnToTrackSector(d.OS9RootLsn, tks);
    // The sector editor opens on the root's descriptor.
    s.SectorEditor = {root.Track, root.Sector, false};
  } else {
    walk.note(ReadDamage::kOs9NoSectorsPerTrack, {});
    d.Tracks = 0;
    // Without a track length no LSN can be turned into track and sector, so the editor starts at
    // track 0, sector 1.
    s.SectorEditor = {0, 1, false};
  }

  s.CurrentEntryIndex = 0;
  FillIdentRecord(s, id);
  // Index 1 belongs to the boot record when one is found, and to the root otherwise.
  s.CurrentEntryIndex = 1;
  if (const std::int64_t p = FindBootTrack(d.DiskData); p > 0) {
    FillBootRecord(s, s.CurrentEntryIndex, p);
    ++s.CurrentEntryIndex;
  }

  DirEntry& root = s.DirEntries[static_cast<std::size_t>(s.CurrentEntryIndex)];
  root = DirEntry{};
  root.Name = kOs9RootRecordName;
  root.Ext = "DIR";
  root.FullName = "ROOT.DIR";
  root.Attributes = os9::kDirectoryAttribute;
  root.Start = d.OS9RootLsn;
  // Reads the root descriptor and everything below it into the records that follow. walk.report
  // gathers any damage met on the way.
  ReadOs9Record(walk, root.Name, d.OS9RootLsn * kSectorSize + 1, s.CurrentEntryIndex, 0);

  // Both counts come from the chosen size: 1,440 sectors give MaxEntries 720 and DataSectors
  // 1,438.
  d.MaxEntries = d.TotalSectors / 2;
  d.DataSectors = d.TotalSectors - 2;
  d.EntryCount = s.CurrentEntryIndex + 1;
  return {d.EntryCount, std::move(walk.report)};
}

}  // namespace brindle
