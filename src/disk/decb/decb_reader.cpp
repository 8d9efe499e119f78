// The DECB reader: geometry from the image length, the granule table, the
// disk name and the directory with every live file's chain and bytes; then
// the granule table rebuilt from the directory is checked against the one on
// the disk. Damage is recorded in the read report and reading goes on;
// nothing is repaired.
#include <algorithm>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/text.h"
#include "core/ui_text.h"
#include "disk/decb/decb_layout.h"
#include "disk/decb/decb_sides.h"
#include "disk/decb/granule_chain.h"
#include "disk/read_budget.h"
#include "disk/read_report.h"
#include "disk/readers.h"

namespace brindle {

namespace {

using namespace decb;

void RefuseTooShort(ReadReport& report) {
  report.refuseWrites({WriteRefusalKind::kDecbTooSmall});
}

void RefuseDamaged(ReadReport& report) {
  report.refuseWrites({WriteRefusalKind::kDamagedDirectory});
}

void RefuseTwoSided(ReadReport& report) {
  report.refuseWrites({WriteRefusalKind::kDecbTwoSided});
}

// The text of LSN 322 up to its first NUL; empty when the sector holds
// none. Bytes past the image's end read as NUL.
std::string ReadDiskName(std::string_view image) {
  Bytes sector = SliceBytes(image, kDiskNameOffset, kSectorSize);
  std::size_t end = sector.find('\0');
  if (end != Bytes::npos) return sector.substr(0, end);
  return sector.size() < std::size_t{kSectorSize} ? sector : std::string();
}

void FillRecordFromEntry(std::string_view raw, DirEntry& e) {
  e.Name = UpperAscii(raw.substr(kEntryName, kEntryNameLength));
  e.Ext = UpperAscii(raw.substr(kEntryExt, kEntryExtLength));
  e.FullName = TrimRight(e.Name) + "." + TrimRight(e.Ext);
  e.FileType = ByteAt(raw, kEntryType);
  e.Format = ByteAt(raw, kEntryAscii) == 0 ? 'B' : 'A';
  e.Start = ByteAt(raw, kEntryStart);
  e.LastSectorBytes = static_cast<std::int16_t>(BigEndian16(raw, kEntryLastSectorBytes));
}

ReadDamage ChainDamageKind(ChainEnd end) {
  switch (end) {
    case ChainEnd::Loop:
      return ReadDamage::kDecbChainLoop;
    case ChainEnd::BadLink:
      return ReadDamage::kDecbChainOutsideTable;
    default:
      return ReadDamage::kDecbChainOutsideImage;
  }
}

// Writes the chain of e into the rebuilt table: each granule points to the
// next, the last one holds 0xC0 plus the sectors used in it, at most nine
// (0xC0 when the chain was cut off).
void RebuildChain(const DirEntry& e, Bytes& rebuilt) {
  const std::size_t n = e.Chain.size();
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t g = ByteAt(e.Chain, k);
    rebuilt[g] = k + 1 < n ? e.Chain[k + 1] : ToChar(LastGranuleByte(e.LastGranuleSectors));
  }
}

// The first earlier live record that starts at the same granule, or -1.
int EarlierRecordWithStart(const Session& s, int index) {
  const DirEntry& e = s.DirEntries[index];
  for (int j = 0; j < index; ++j) {
    const DirEntry& other = s.DirEntries[j];
    if (!other.deleted() && other.Start == e.Start) return j;
  }
  return -1;
}

// Which file's chain reached each granule first. Two chains that meet share
// every granule from there on, and a commit, which writes each file's bytes
// back into its granules, would write one file over the other. Files that
// start at the same granule hold the same chain; the first-granule check
// reports those.
class GranuleOwners {
 public:
  explicit GranuleOwners(std::size_t granules) : owner_(granules, -1) {}

  // Takes the granules of record index's chain; notes the first granule it
  // shares with each earlier file, and marks both files.
  bool take(Session& s, int index, ReadReport& report) {
    DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
    std::vector<int> met;
    for (const char c : e.Chain) {
      const std::size_t g = static_cast<std::uint8_t>(c);
      if (g >= owner_.size()) continue;
      const int first = owner_[g];
      if (first < 0) {
        owner_[g] = index;
        continue;
      }
      DirEntry& other = s.DirEntries[static_cast<std::size_t>(first)];
      if (other.Start == e.Start) continue;
      if (std::find(met.begin(), met.end(), first) != met.end()) continue;
      met.push_back(first);
      report.note({ReadDamage::kDecbSharedGranule, e.FullName, static_cast<std::int64_t>(g),
                   other.FullName, 0, 0});
      e.ErrorMark = kSectorErrorMark;
      other.ErrorMark = kSectorErrorMark;
    }
    return !met.empty();
  }

 private:
  std::vector<int> owner_;
};

// Notes each granule of the standard table whose byte on the disk differs
// from the rebuilt one. Granules past the 68th are left out: a 35-track DOS
// leaves their bytes as it pleases (double-sided images of it are sized like
// 80 tracks), and our writers never touch them.
void NoteFatDifferences(std::string_view actual, std::string_view rebuilt, ReadReport& report) {
  for (int g = 0; g < kFatGranules; ++g) {
    const std::uint8_t a = ByteAt(actual, g);
    const std::uint8_t c = ByteAt(rebuilt, g);
    if (a != c) report.note({ReadDamage::kDecbFatDifference, {}, g, {}, a, c});
  }
}

}  // namespace

ReadResult ReadDecb(Session& s) {
  ReadResult result;
  ReadReport& report = result.Report;
  DiskInfo& d = s.Disk;
  // A two-sided image is read from its first side; the geometry below stays
  // the image's own, so the sector view and the map show its tracks as
  // they lie.
  const bool twoSided = HoldsTwoSides(s);
  const Bytes firstSide = twoSided ? FirstSideOfTwoSided(d.DiskData) : Bytes();
  const std::string_view image = twoSided ? std::string_view(firstSide)
                                          : std::string_view(d.DiskData);
  if (twoSided) RefuseTwoSided(report);

  s.SectorEditor = {kDirectoryTrack, 3, true};
  d.FileSystemType = kDecb;
  d.Tracks = TracksForImageLength(d.DiskData.size());
  d.SectorsPerTrack = kSectorsPerTrack;
  d.MaxEntries = kMaxEntries;
  d.TotalSectors = std::int64_t{d.Tracks} * kSectorsPerTrack;
  // What a put can fill: the standard table's granules, on every track
  // count (granules past them are read but never taken).
  d.DataSectors = std::int64_t{kFatGranules} * kGranuleSectors;

  if (image.size() <= kFatOffset) {
    report.note(ReadDamage::kDecbTooSmall);
    // No table of this image exists; a stale one from the image opened
    // before must not be taken for it.
    d.AllocMap.clear();
    RefuseTooShort(report);
    s.CurrentEntryIndex = 0;
    return result;
  }

  // Chains are followed through every granule of the geometry; the table
  // kept for the writers is the standard 68 granules.
  const Bytes fat =
      ReadGranuleTable(image, GranuleCountForTracks(TracksForImageLength(image.size())));
  d.AllocMap = fat.substr(0, kFatGranules);
  Bytes rebuilt(fat.size(), ToChar(kFreeGranule));

  d.DiskName = ReadDiskName(image);

  bool clashReported = false;
  bool directoryCut = false;
  bool dataCut = false;
  std::size_t allowance = ReadAllowance(image.size());
  bool chainDamage = false;
  bool countDamage = false;
  bool sharedGranules = false;
  GranuleOwners owners(fat.size());

  int index = 0;
  for (; index < kMaxEntries; ++index) {
    const std::size_t at = EntryOffset(index);
    // An entry the image cuts short is not read: the directory ends there,
    // and the entries it may have held count as damage (unless it is the
    // end mark itself).
    if (!HasBytes(image, at, 1)) {
      directoryCut = true;
      break;
    }
    const std::uint8_t first = ByteAt(image, at);
    if (first == kEndOfDirectory) break;
    if (!HasBytes(image, at, kEntryBytes)) {
      directoryCut = true;
      break;
    }

    s.CurrentEntryIndex = index;
    DirEntry& e = s.DirEntries[index];
    const bool live = first != kDeletedEntry;
    if (!live) {
      ++d.DeletedCount;
      e.Flags |= kDeletedFlag;
    }
    FillRecordFromEntry(image.substr(at, kEntryBytes), e);

    if (e.LastSectorBytes > kSectorSize) {
      report.note(ReadDamage::kDecbLastSectorBytes, e.FullName, e.LastSectorBytes);
      // A live file whose length field cannot be: the entry, or the image
      // around it, is not what it seems (a shifted image reads so).
      countDamage = countDamage || live;
    }

    if (live) {
      const ChainResult chain = FollowGranuleChain(image, fat, e, &allowance);
      if (!chain.complete()) {
        chainDamage = true;
        report.note(ChainDamageKind(chain.End), e.FullName, chain.At);
      }
      dataCut = dataCut || chain.DataCut;
      // A chain that reaches a granule marked free, or whose last granule
      // counts more sectors than a granule has: what the file really holds
      // is not known, and a save would change its length.
      if (chain.complete()) {
        const std::uint8_t last = ByteAt(fat, ByteAt(e.Chain, e.Chain.size() - 1));
        if (last == kFreeGranule) {
          chainDamage = true;
          report.note(ReadDamage::kDecbChainReachesFree, e.FullName,
                      ByteAt(e.Chain, e.Chain.size() - 1));
        } else if (LastGranuleSectors(last) > kGranuleSectors) {
          countDamage = true;
          report.note({ReadDamage::kDecbLastGranuleSectors, e.FullName,
                       ByteAt(e.Chain, e.Chain.size() - 1), {}, last, 0});
        }
      }

      if (!clashReported) {
        const int other = EarlierRecordWithStart(s, index);
        if (other >= 0) {
          clashReported = true;
          sharedGranules = true;  // a delete of either would free the other's granules
          report.note({ReadDamage::kDecbStartInUse, e.FullName, e.Start,
                       s.DirEntries[other].FullName, 0, 0});
        }
      }

      if (owners.take(s, index, report)) sharedGranules = true;
      RebuildChain(e, rebuilt);
    }

    e.Sectors = e.AllocUnits * kGranuleSectors;
    d.UsedSectors += e.Sectors;
  }
  s.CurrentEntryIndex = index;

  if (directoryCut) report.note(ReadDamage::kDecbDirectoryCut, {}, index);
  if (dataCut) report.note(ReadDamage::kDecbDataCut);
  // A commit writes each file's bytes back into its granules, so a file not
  // read whole must not be committed.
  if (directoryCut || chainDamage || countDamage || dataCut || sharedGranules)
    RefuseDamaged(report);

  NoteFatDifferences(d.AllocMap, rebuilt, report);
  result.EntryCount = index;
  return result;
}

}  // namespace brindle
