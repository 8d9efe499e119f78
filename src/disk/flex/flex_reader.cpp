// The FLEX branch of the image analysis: the system information record, the
// linked directory sectors and every file's sector chain. FLEX images are
// read only.
#include <algorithm>
#include <string>
#include <vector>

#include "core/text.h"
#include "core/ui_text.h"
#include "disk/flex/flex_chain.h"
#include "disk/flex/flex_date.h"
#include "disk/flex/flex_layout.h"
#include "disk/read_budget.h"
#include "disk/readers.h"

namespace brindle {
namespace {

using namespace flex;

// Drops every NUL, not only trailing ones, so NULs inside a name vanish too.
std::string WithoutNuls(std::string_view b) {
  std::string out;
  for (char c : b)
    if (c != '\0') out += c;
  return out;
}

// Reads the system information record into Disk; false when its sectors per
// track is 0, so that no sector can be addressed.
bool ReadSystemInformation(Session& s, ReadReport& report) {
  const Bytes& d = s.Disk.DiskData;
  const std::size_t sir = static_cast<std::size_t>(kSirLsn) * kSectorSize;
  // Byte 39 of the record at LSN 2, which is image byte 551.
  const int spt = ByteAt(d, sir + kSirSectorsPerTrackByte);
  // A disk a Dragon boots begins the record with the DOS's boot signature:
  // told, but no damage.
  const bool bootable = SliceBytes(d, sir, 2) == kDragonBootSignature;
  // Any first two bytes other than the signature or two zeros mark the record as malformed.
  const bool malformed = !bootable && (ByteAt(d, sir) != 0 || ByteAt(d, sir + 1) != 0);
  if (bootable) report.note(ReadDamage::kFlexBootSignature);
  // The damage note carries spt, so a zero sectors-per-track is reported with its value.
  if (malformed || spt == 0) report.note(ReadDamage::kFlexSystemInformation, {}, spt);
  // The label without NULs, followed by the volume number in parentheses, as in "WORK (3)".
  s.Disk.DiskName = WithoutNuls(SliceBytes(d, sir + kSirLabelByte, kSirLabelLength)) + " (" +
                    std::to_string(BigEndian16(d, sir + kSirVolumeByte)) + ")";
  // The current DiskDate is passed as previous, so fields that form no date leave it unchanged.
  s.Disk.DiskDate = FlexDate(ByteAt(d, sir + kSirYearByte), ByteAt(d, sir + kSirMonthByte),
                             ByteAt(d, sir + kSirDayByte), s.Disk.DiskDate);
  // Stored even when 0; ReadFlex guards its track count and sector editor position against that.
  s.Disk.SectorsPerTrack = spt;
  return spt != 0;
}

// Fills the record of the directory entry at `at` of Disk.FlexDirData.
void ReadEntry(Session& s, std::size_t at, DirEntry& rec, ChainVisits& visits,
               std::size_t& allowance, ReadReport& report) {
  const Bytes& e = s.Disk.FlexDirData;
  const int spt = s.Disk.SectorsPerTrack;
  rec.Name = WithoutNuls(SliceBytes(e, at, kNameLength));
  // ReadFlex stops at a zero first byte, so Name[0] here is always the raw first byte of the
  // entry.
  if (!rec.Name.empty() && (static_cast<std::uint8_t>(rec.Name[0]) & kDeletedNameBit)) {
    rec.Flags = kDeletedFlag;
    ++s.Disk.DeletedCount;
  }
  rec.Ext = WithoutNuls(SliceBytes(e, at + kExtByte, kExtLength));
  // Name and extension are joined with an apostrophe, as in "DATA'TXT".
  rec.FullName = rec.Name + "'" + rec.Ext;
  rec.Attributes = ByteAt(e, at + kAttributesByte);
  const int track = ByteAt(e, at + kStartTrackByte);
  const int sector = ByteAt(e, at + kStartTrackByte + 1);
  // The linear number: with spt 18, track 2 sector 1 gives 37.
  rec.Start = static_cast<std::int64_t>(track) * spt + sector;
  if (rec.Start != 0) {
    ChainResult r;
    // An entry whose start names no sector is noted as BadLink without walking.
    if (LinkNamesSector(track, sector, spt))
      r = WalkChain(s.Disk.DiskData, spt, rec.Start, false, rec.Data, visits, &allowance);
    else
      r.End = ChainEnd::BadLink;
    if (r.End == ChainEnd::DataLimit) {
      // A data cut is noted once for the whole image, however many files it stops.
      if (report.count(ReadDamage::kFlexDataCut) == 0) report.note(ReadDamage::kFlexDataCut);
    } else if (r.End != ChainEnd::Complete) {
      report.note(ReadDamage::kFlexFileChain, rec.FullName, static_cast<int>(r.End));
    }
    // The size ends at the last nonzero byte, so zero padding in the last sector is not counted;
    // all-zero data gives 0.
    const auto last = rec.Data.find_last_not_of('\0');
    rec.Size = last == Bytes::npos ? 0 : static_cast<std::int64_t>(last) + 1;
  }
  // The count comes from the entry, not from the walk.
  rec.Sectors = BigEndian16(e, at + kSectorCountByte);
  if (ByteAt(e, at + kRandomByte) != 0) rec.Attributes |= kRandomAttribute;
  rec.Created = FlexDate(ByteAt(e, at + kYearByte), ByteAt(e, at + kMonthByte),
                         ByteAt(e, at + kDayByte), rec.Created);
  // Summed for every listed entry, deleted ones included.
  s.Disk.UsedSectors += rec.Sectors;
}

}  // namespace

ReadResult ReadFlex(Session& s) {
  ReadResult result;
  ReadReport& report = result.Report;
  s.Disk.FileSystemType = kFlex;
  report.refuseWrites({WriteRefusalKind::kFlexReadOnly});
  const Bytes& d = s.Disk.DiskData;
  s.Disk.TotalSectors = static_cast<std::int64_t>(d.size() / kSectorSize);

  // Cleared first so that an unreadable record leaves no entries.
  s.Disk.FlexDirData.clear();
  if (ReadSystemInformation(s, report)) {
    ChainVisits directoryVisits(d.size() / kSectorSize + 1);
    // The directory chain always starts at linear 5, and it uses its own visit record.
    const ChainResult r = WalkChain(d, s.Disk.SectorsPerTrack, kDirectoryFirstLinear, true,
                                    s.Disk.FlexDirData, directoryVisits);
    if (r.End != ChainEnd::Complete)
      report.note(ReadDamage::kFlexDirectoryChain, {}, static_cast<int>(r.End));
  }

  // Integer division drops any partial trailing entry.
  const std::size_t entries = s.Disk.FlexDirData.size() / kEntrySize;
  const std::size_t listable = std::min<std::size_t>(entries, kMaxDirEntries);
  ChainVisits visits(d.size() / kSectorSize + 1);
  std::size_t allowance = ReadAllowance(d.size());
  std::size_t i = 0;
  for (; i < listable; ++i) {
    s.CurrentEntryIndex = static_cast<int>(i);
    const std::size_t at = i * kEntrySize;
    // A zero first byte ends the directory, so i becomes the entry count.
    if (ByteAt(s.Disk.FlexDirData, at) == 0) break;
    ReadEntry(s, at, s.DirEntries[i], visits, allowance, report);
  }
  // The table counts as full only when the limit stopped the loop and another live entry follows.
  if (i == kMaxDirEntries && entries > i && ByteAt(s.Disk.FlexDirData, i * kEntrySize) != 0)
    report.note(ReadDamage::kFlexTableFull);

  const int spt = s.Disk.SectorsPerTrack;
  s.Disk.Tracks =
      spt > 0 ? static_cast<int>(RoundHalfEven(static_cast<double>(s.Disk.TotalSectors) / spt)) : 0;
  s.Disk.MaxEntries = static_cast<std::int64_t>(entries);
  // Two sectors fewer than the total, never below 0.
  s.Disk.DataSectors = std::max<std::int64_t>(s.Disk.TotalSectors - 2, 0);
  s.Disk.EntryCount = static_cast<int>(i);
  s.CurrentEntryIndex = static_cast<int>(i);
  // The first directory sector (track 0 sector 5, LSN 4).
  const TrackSector first = LsnToTrackSector(kDirectoryFirstLinear - 1, spt);
  // When spt is 0, LsnToTrackSector would give track 0 sector 1, so track 0 sector 5 is set
  // directly.
  s.SectorEditor = spt > 0 ? SectorEditorRequest{first.Track, first.Sector, false}
                           : SectorEditorRequest{0, kDirectoryFirstLinear, false};
  result.EntryCount = static_cast<int>(i);
  return result;
}

}  // namespace brindle
