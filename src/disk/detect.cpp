#include "disk/detect.h"

#include <vector>

#include "core/bytes.h"
#include "core/disk_record.h"
#include "disk/decb/decb_layout.h"
#include "disk/dragondos/dragondos_layout.h"
#include "disk/flex/flex_layout.h"
#include "disk/geometry.h"
#include "disk/os9/os9_layout.h"
#include "disk/os9/os9_names.h"

namespace brindle {

namespace {

constexpr std::size_t kFlexFirstDirectoryLink = 4 * kSectorSize;
constexpr std::uint32_t kFlexSecondDirectorySector = 6;

bool LooksDecb(std::size_t sectors) { return sectors <= 630 || sectors == 720; }

bool LooksDragonDos(std::string_view d) {
  using namespace dragondos;
  std::size_t at = SectorOffset(GeometryLsn(kSectorsPerTrack));
  if (!HasBytes(d, at, kSectorSize)) return false;
  return ByteAt(d, at + kTracksCheckByte) == 255 - ByteAt(d, at + kTracksByte) &&
         ByteAt(d, at + kSectorsPerTrackCheckByte) == 255 - ByteAt(d, at + kSectorsPerTrackByte);
}

bool LooksDoubleSidedDragonDos(std::string_view d) {
  using namespace dragondos;
  return HasGeometry(d, GeometryLsn(kDoubleSidedSectorsPerTrack), kDoubleSidedSectorsPerTrack);
}

bool LooksOs9(std::string_view d) {
  if (!HasBytes(d, 0, 19)) return false;
  std::uint32_t tracksSectors = ByteAt(d, 3);
  return tracksSectors > 0 && tracksSectors == BigEndian16(d, 17);
}

// An LSN0 that describes this image: a volume the image holds whole, sectors
// per track within it and the root directory's descriptor inside it.
bool Os9IdentificationChecksOut(std::string_view d) {
  using namespace os9;
  if (!LooksOs9(d)) return false;
  const std::size_t held = d.size() / kSectorSize;
  const std::size_t total = BigEndian24(d, kDdTot);
  const std::size_t perTrack = BigEndian16(d, kDdSpt);
  const std::size_t root = BigEndian24(d, kDdDir);
  return total > 0 && total <= held && perTrack <= total && root > 0 && root < total;
}

// A track/sector link of the system information record: 0, 0 or a sector of
// the disk.
bool FlexLinkInRange(std::string_view sir, std::size_t at, int lastTrack, int perTrack) {
  const int track = ByteAt(sir, at);
  const int sector = ByteAt(sir, at + 1);
  return (track == 0 && sector == 0) || (track <= lastTrack && sector >= 1 && sector <= perTrack);
}

// The link of the first directory sector to the second, and a system
// information record that describes this image: its two first bytes 0 (or
// "OS", the signature a Dragon's DOS looks for when it boots the disk),
// enough sectors per track for the directory's first sectors on track 0, an
// image no shorter than its last two tracks (track 0 of some disks is
// shorter; a disk may lie in a larger image), and free-chain links naming
// sectors of the disk. The free count is not checked: it is only a number
// FLEX keeps, and a wrong one damages nothing.
bool LooksFlex(std::string_view d) {
  using namespace flex;
  if (!HasBytes(d, kFlexFirstDirectoryLink, 2) ||
      BigEndian16(d, kFlexFirstDirectoryLink) != kFlexSecondDirectorySector)
    return false;
  const std::string_view sir =
      d.substr(static_cast<std::size_t>(kSirLsn) * kSectorSize, kSectorSize);
  if (BigEndian16(sir, 0) != 0 && sir.substr(0, 2) != flex::kDragonBootSignature) return false;
  const int lastTrack = ByteAt(sir, kSirLastTrackByte);
  const int perTrack = ByteAt(sir, kSirSectorsPerTrackByte);
  if (perTrack < static_cast<int>(kFlexSecondDirectorySector)) return false;
  const std::size_t total =
      static_cast<std::size_t>(lastTrack + 1) * static_cast<std::size_t>(perTrack);
  const std::size_t held = d.size() / kSectorSize;
  if (held + 2 * static_cast<std::size_t>(perTrack) <= total) return false;
  return FlexLinkInRange(sir, kSirFreeFirstByte, lastTrack, perTrack) &&
         FlexLinkInRange(sir, kSirFreeLastByte, lastTrack, perTrack);
}

// ---- LSN 0 in a file of a sound DECB or DragonDOS reading -----------------
//
// A full disk's last file takes its last free sectors, and on DECB and
// DragonDOS those can include LSN 0: file data that may look like an OS-9
// identification sector. Where the disk's own tables give LSN 0 to a live
// file, the bytes there are that file's, not an OS-9 volume's.

// A DECB granule table and directory without damage, in which a live file's
// chain holds granule 0 (LSN 0 to 8): every table byte of the geometry free,
// a link to a granule of the table or a last-granule mark of at most nine
// sectors; every live entry of a known type and ASCII flag, its chain
// starting in the table, ending on a last-granule mark, inside the image,
// and sharing no granule with another.
bool DecbFileHoldsLsn0(std::string_view d) {
  using namespace decb;
  if (!HasBytes(d, kDirectoryOffset, kMaxEntries * kEntryBytes)) return false;
  const int granules = GranuleCountForTracks(TracksForImageLength(d.size()));
  const Bytes fat = ReadGranuleTable(d, granules);
  for (int g = 0; g < granules; ++g) {
    const std::uint8_t v = ByteAt(fat, static_cast<std::size_t>(g));
    const bool sound = v == kFreeGranule || v < granules ||
                       (IsLastGranule(v) && LastGranuleSectors(v) <= kGranuleSectors);
    if (!sound) return false;
  }
  std::vector<bool> taken(static_cast<std::size_t>(granules), false);
  for (int k = 0; k < kMaxEntries; ++k) {
    const std::size_t at = EntryOffset(k);
    const std::uint8_t first = ByteAt(d, at);
    if (first == kEndOfDirectory) break;
    if (first == kDeletedEntry) continue;
    const std::uint8_t ascii = ByteAt(d, at + kEntryAscii);
    if (ByteAt(d, at + kEntryType) > 3 || (ascii != 0 && ascii != 0xFF)) return false;
    int g = ByteAt(d, at + kEntryStart);
    for (;;) {
      if (g >= granules || taken[static_cast<std::size_t>(g)] ||
          !HasBytes(d, GranuleOffset(g), kSectorSize))
        return false;
      taken[static_cast<std::size_t>(g)] = true;
      const std::uint8_t next = ByteAt(fat, static_cast<std::size_t>(g));
      if (next == kFreeGranule) return false;
      if (IsLastGranule(next)) break;
      g = next;
    }
  }
  return !taken.empty() && taken[0];
}

// A DragonDOS disk whose geometry checks out, whose bitmap marks LSN 0 used
// and whose directory lists LSN 0 in an extent of a live entry (a file's
// main entry or one of its continuations).
bool DragonFileHoldsLsn0(std::string_view d) {
  using namespace dragondos;
  const int spt = LooksDoubleSidedDragonDos(d) ? kDoubleSidedSectorsPerTrack
                  : LooksDragonDos(d)          ? kSectorsPerTrack
                                               : 0;
  if (spt == 0 || (ByteAt(d, SectorOffset(BitmapLsn(spt))) & 1) != 0) return false;
  for (int i = 0; i < kMaxEntries; ++i) {
    const std::size_t at = EntryOffset(i, spt);
    if (!HasBytes(d, at, kEntrySize)) return false;
    const std::uint8_t flags = ByteAt(d, at + kFlagsByte);
    if ((flags & kFlagEndOfDirectory) != 0) break;
    if ((flags & kFlagDeleted) != 0) continue;
    const bool continuation = (flags & kFlagContinuation) != 0;
    const int first = continuation ? kContinuationExtentsByte : kMainExtentsByte;
    const int extents = continuation ? kContinuationExtents : kMainExtents;
    for (int k = 0; k < extents; ++k) {
      const Extent x = ExtentAt(d, at + static_cast<std::size_t>(first + k * kExtentSize));
      if (x.Count == 0) break;
      if (x.Lsn == 0) return true;
    }
  }
  return false;
}

}  // namespace

namespace {

// The file system the tests find, or -1 when none of them succeeds.
int FileSystemFound(std::string_view sectors) {
  int found = -1;
  if (LooksDecb(sectors.size() / kSectorSize)) found = kDecb;
  if (LooksDragonDos(sectors)) found = kDragonDos;
  if (LooksDoubleSidedDragonDos(sectors)) found = kDragonDos;
  // What looks like an OS-9 identification sector may be a DECB or
  // DragonDOS file's data on a full disk: the OS-9 test does not override
  // a sound reading of either that gives LSN 0 to a file.
  if (LooksOs9(sectors) && !DecbFileHoldsLsn0(sectors) && !DragonFileHoldsLsn0(sectors))
    found = kOs9;
  // An OS-9 volume whose LSN0 describes the image stays OS-9: its allocation
  // map or its files may hold the FLEX link by chance.
  if (LooksFlex(sectors) && !(found == kOs9 && Os9IdentificationChecksOut(sectors))) found = kFlex;
  return found;
}

}  // namespace

int DetectFileSystem(std::string_view sectors) {
  const int found = FileSystemFound(sectors);
  return found < 0 ? kDecb : found;
}

namespace {

// ---- Signs of a damaged disk of another file system --------------------------

bool Os9IdentificationSign(std::string_view d) {
  using namespace os9;
  if (!HasBytes(d, 0, kDdSpt + 2)) return false;
  const std::size_t held = d.size() / kSectorSize;
  const std::size_t total = BigEndian24(d, kDdTot);
  const std::size_t root = BigEndian24(d, kDdDir);
  const bool rootInside = root > 0 && root < total;
  if (total == held && rootInside) return true;
  // One of DD.TKS and the two bytes of DD.SPT changed.
  const int tracks = ByteAt(d, kDdTks);
  const int sptHigh = ByteAt(d, kDdSpt);
  const int sptLow = ByteAt(d, kDdSpt + 1);
  const bool nearlyAgree = (sptHigh == 0 && sptLow != 0) || (tracks != 0 && tracks == sptLow);
  const std::size_t perBit = BigEndian16(d, kDdBit);
  if (!nearlyAgree || !rootInside || perBit == 0) return false;
  return BigEndian16(d, kDdMap) == (total + 8 * perBit - 1) / (8 * perBit);
}

// The four geometry bytes of a DragonDOS record, or empty when the image
// lacks its sector.
std::string_view DragonGeometryBytes(std::string_view d, int lsn) {
  using namespace dragondos;
  const std::size_t at = SectorOffset(lsn);
  if (!HasBytes(d, at, kSectorSize)) return {};
  return d.substr(at + kTracksByte, 4);
}

// A record that names spt sectors per track (the byte itself or its
// complement, either of which may be the damaged one).
bool NamesSectorsPerTrack(std::string_view g, int spt) {
  return ByteAt(g, 1) == spt || ByteAt(g, 3) == 255 - spt;
}

bool DragonRecordSign(std::string_view g, int spt) {
  if (g.empty() || !NamesSectorsPerTrack(g, spt)) return false;
  return ByteAt(g, 2) == 255 - ByteAt(g, 0) || ByteAt(g, 3) == 255 - ByteAt(g, 1);
}

bool DragonGeometrySign(std::string_view d) {
  using namespace dragondos;
  for (int spt : {kSectorsPerTrack, kDoubleSidedSectorsPerTrack}) {
    const std::string_view main = DragonGeometryBytes(d, GeometryLsn(spt));
    const std::string_view copy = DragonGeometryBytes(d, BackupBitmapLsn(spt));
    if (DragonRecordSign(main, spt) || DragonRecordSign(copy, spt)) return true;
    if (!main.empty() && main == copy && NamesSectorsPerTrack(main, spt)) return true;
  }
  return false;
}

// A character of a name as DragonDOS stores it: an upper-case letter, a
// digit or one of a few marks.
bool DragonNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("-_!#$%&'()@^{}~").find(c) != std::string_view::npos;
}

// A name or extension field: such characters, then padding (NUL or space)
// to its end.
bool DragonNameField(std::string_view field) {
  const std::string_view padding("\0 ", 2);
  const std::size_t end = field.find_first_of(padding);
  for (char c : field.substr(0, end))
    if (!DragonNameChar(c)) return false;
  return end == std::string_view::npos ||
         field.substr(end).find_first_not_of(padding) == std::string_view::npos;
}

// A live main entry: flags DragonDOS gives such an entry, a name that begins
// with a letter or digit, an extension, and extents of 1 to 255 sectors on a
// disk the bitmap can describe, the slots after the last one 0.
bool LiveDragonEntry(std::string_view e) {
  using namespace dragondos;
  const std::uint8_t flags = ByteAt(e, kFlagsByte);
  if ((flags & ~(kFlagContinued | kFlagProtected)) != 0) return false;
  const auto alphanumeric = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  if (!alphanumeric(e[kNameByte]) || !DragonNameChar(e[kExtByte])) return false;
  if (!DragonNameField(e.substr(kNameByte, kNameLength)) ||
      !DragonNameField(e.substr(kExtByte, kExtLength)))
    return false;
  bool ended = false;
  for (int k = 0; k < kMainExtents; ++k) {
    const std::size_t at = static_cast<std::size_t>(kMainExtentsByte + k * kExtentSize);
    const Extent extent = ExtentAt(e, at);
    if (ended || extent.Count == 0) {
      if (k == 0 || e.substr(at, kExtentSize).find_first_not_of('\0') != std::string_view::npos)
        return false;
      ended = true;
    } else if (extent.Lsn == 0 || extent.Lsn >= static_cast<std::uint32_t>(kBitmapSectors)) {
      return false;
    }
  }
  return true;
}

// An end-of-directory entry as DragonDOS leaves it: its flag set and the
// rest of the entry 0.
bool EndDragonEntry(std::string_view e) {
  using namespace dragondos;
  if ((ByteAt(e, kFlagsByte) & kFlagEndOfDirectory) == 0) return false;
  return e.substr(1).find_first_not_of('\0') == std::string_view::npos;
}

// The directory's first entry a live main entry, two such entries anywhere
// in it, or a sector of ten end-of-directory entries.
bool DragonDirectorySign(std::string_view d) {
  using namespace dragondos;
  for (int spt : {kSectorsPerTrack, kDoubleSidedSectorsPerTrack}) {
    int live = 0;
    for (int sector = 0; sector < kDirectorySectors; ++sector) {
      const std::size_t at = SectorOffset(DirectoryLsn(spt) + sector);
      if (!HasBytes(d, at, kSectorSize)) break;
      int ends = 0;
      for (int k = 0; k < kEntriesPerSector; ++k) {
        const std::string_view e =
            d.substr(at + static_cast<std::size_t>(k * kEntrySize), kEntrySize);
        if (LiveDragonEntry(e) && (++live == 2 || (sector == 0 && k == 0))) return true;
        if (EndDragonEntry(e)) ++ends;
      }
      if (ends == kEntriesPerSector) return true;
    }
  }
  return false;
}

// An OS-9 directory's first sector: its first entry "..", its second ".",
// each naming a descriptor sector inside the image. What is left of a volume
// whose identification sector was lost.
bool Os9DirectorySign(std::string_view d) {
  constexpr std::size_t kEntry = os9::kDirectoryEntryBytes;
  constexpr std::size_t kDescriptorByte = kOs9EntryNameWidth;
  const std::size_t held = d.size() / kSectorSize;
  for (std::size_t lsn = 1; lsn < held; ++lsn) {
    const std::string_view sector = d.substr(lsn * kSectorSize, kSectorSize);
    if (ByteAt(sector, 0) != 0x2E || ByteAt(sector, 1) != 0xAE || ByteAt(sector, kEntry) != 0xAE)
      continue;
    const std::size_t parent = BigEndian24(sector, kDescriptorByte);
    const std::size_t self = BigEndian24(sector, kEntry + kDescriptorByte);
    if (parent > 0 && parent < held && self > 0 && self < held) return true;
  }
  return false;
}

// A DECB directory where a two-sided disk keeps it (track 17 of the first
// side, whose tracks alternate with the second side's) holding a live entry
// whose first granule the table there marks used: a two-sided image without
// a header, which a one-sided reading would take for an empty disk.
bool TwoSidedDecbSign(std::string_view d) {
  using namespace decb;
  constexpr auto placed = [](std::size_t offset) {
    return static_cast<std::size_t>(ImageLsnOfFirstSide(offset / kSectorSize)) * kSectorSize;
  };
  constexpr std::size_t kTable = placed(kFatOffset);
  constexpr std::size_t kDirectory = placed(kDirectoryOffset);
  if (d.size() % (2 * kTrackBytes) != 0 || !HasBytes(d, kDirectory, kMaxEntries * kEntryBytes))
    return false;
  for (int k = 0; k < kMaxEntries; ++k) {
    const std::size_t at = kDirectory + static_cast<std::size_t>(k) * kEntryBytes;
    const std::uint8_t first = ByteAt(d, at);
    if (first == kEndOfDirectory) break;
    if (first == kDeletedEntry) continue;
    const std::uint8_t start = ByteAt(d, at + kEntryStart);
    if (start < kFatGranules && ByteAt(d, kTable + start) != kFreeGranule) return true;
  }
  return false;
}

ForeignDiskSign SignIn(std::string_view sectors) {
  if (Os9IdentificationSign(sectors)) return ForeignDiskSign::kOs9Identification;
  if (Os9DirectorySign(sectors)) return ForeignDiskSign::kOs9Directory;
  if (DragonGeometrySign(sectors)) return ForeignDiskSign::kDragonGeometry;
  if (DragonDirectorySign(sectors)) return ForeignDiskSign::kDragonDirectory;
  if (TwoSidedDecbSign(sectors)) return ForeignDiskSign::kTwoSidedDecb;
  return ForeignDiskSign::kNone;
}

}  // namespace

ForeignDiskSign SignOfDamagedDisk(std::string_view file) {
  const ForeignDiskSign sign = SignIn(file);
  const std::size_t part = file.size() % kSectorSize;
  if (sign != ForeignDiskSign::kNone || part == 0) return sign;
  return SignIn(file.substr(part));
}

int FileSystemCheckingOut(std::string_view file) {
  if (Os9IdentificationChecksOut(file)) return kOs9;
  if (LooksDragonDos(file) || LooksDoubleSidedDragonDos(file)) return kDragonDos;
  return -1;
}

bool DiskWithStrayBytes(std::string_view file) {
  const std::string_view behindHeader = file.substr(file.size() % kSectorSize);
  return DetectFileSystem(behindHeader) == kDecb && FileSystemCheckingOut(file) >= 0;
}

}  // namespace brindle
