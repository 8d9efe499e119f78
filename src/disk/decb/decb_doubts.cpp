#include "disk/decb/decb_doubts.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/ui_text.h"
#include "disk/containers/jvc_container.h"
#include "disk/containers/vdk_container.h"
#include "disk/decb/decb_layout.h"
#include "disk/decb/granule_allocator.h"
#include "disk/detect.h"
#include "disk/geometry.h"

namespace brindle {

namespace {

// A plain image that ends inside a sector and in which no file system was
// recognised is no DECB disk as it stands (a track image with a header the
// analysis could not trust, say): it is read as DECB, but writing DECB sectors
// into it would overwrite whatever it really holds.
void RefusePartSector(const Session& s, ReadReport& report) {
  report.note(ReadDamage::kDecbPartSector, {},
              static_cast<std::int64_t>(s.Disk.DiskData.size() % kSectorSize));
  report.refuseWrites({WriteRefusalKind::kDecbPartSector});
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
void RefuseDoubtfulHeader(const Session& s, ReadReport& report) {
  ReadFinding finding;
  finding.Kind = ReadDamage::kDecbDoubtfulHeader;
  if (s.Container == ImageContainer::Jvc) {
    const JvcHeader jvc = JvcHeader::Parse(s.Disk.ImageHeader);
    if (jvc.SectorsPerTrack == decb::kSectorsPerTrack) return;
    finding.Where = "JVC";
    finding.Number = jvc.SectorsPerTrack;
    finding.Other = std::to_string(s.Disk.ImageHeader.size());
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
  report.refuseWrites(DoubtfulHeaderRefusal(finding));
}

// An image read as DECB only because no other file system was recognised,
// which shows signs of a damaged OS-9 or DragonDOS disk: DECB writes would
// land on that disk's files.
void RefuseForeignDisk(ForeignDiskSign sign, ReadReport& report) {
  report.note(ReadDamage::kDecbForeignDisk, {}, static_cast<std::int64_t>(sign));
  report.refuseWrites(ForeignDiskRefusal(static_cast<std::int64_t>(sign)));
}

}  // namespace

ReadReport DecbReadingDoubts(const Session& s, const ReadReport& reading) {
  // A header that does not fit explains the rest best, so it is looked at
  // first; then the signs of another file system; then a part sector left
  // over.
  ReadReport doubts;
  RefuseDoubtfulHeader(s, doubts);
  if (!doubts.empty()) return doubts;
  // The signs are looked for in the file as read, a JVC header included (a
  // damaged disk with stray bytes after it is split like a JVC image), but
  // not in the granules of the files the DECB reading found: a DECB disk may
  // hold an OS-9 or DragonDOS image as a file. A DECB reading that found
  // live files and nothing wrong is a DECB disk, whatever its free granules
  // held before (a deleted file's bytes stay).
  const bool soundDecb = reading.findings().empty() && HasLiveRecord(s);
  if (!soundDecb) {
    const Bytes outsideFiles = WithoutDecbFiles(s);
    const ForeignDiskSign foreign = SignOfDamagedDisk(
        s.Container == ImageContainer::Jvc ? s.Disk.ImageHeader + outsideFiles : outsideFiles);
    if (foreign != ForeignDiskSign::kNone) {
      RefuseForeignDisk(foreign, doubts);
      return doubts;
    }
  }
  // DECB is only ever the default: a DECB image that ends inside a sector,
  // behind whatever header, is not what it seems.
  if (s.Disk.DiskData.size() % kSectorSize != 0) RefusePartSector(s, doubts);
  return doubts;
}

}  // namespace brindle
