/*
 * Stores the DragonDOS free-sector bitmap and plans and performs sector allocation for files. A
 * Session's AllocMap is loaded from the directory track, changed by MarkDragonSector and written
 * back by LoadOrSaveDragonBitmap with save true. A sector counts as free only when three tests
 * agree: it is usable, its bitmap bit reads free, and LiveDragonSectors finds it in no other live
 * file's extents. PlanDragonSectors runs SectorSearch on a copy of the bitmap. DragonExtentsFor
 * turns the chosen sectors into extent triples, and AllocateDragonSectors applies both to the
 * session.
 */
#include "disk/dragondos/dragon_allocator.h"

#include <algorithm>
#include <string>

#include "disk/bitmap_op.h"
#include "disk/extents.h"

namespace brindle {

namespace {

// Sector size in bytes.
constexpr std::size_t kSector = kSectorSize;

// Writes bytes at the start of sector lsn, cut at the image's end so the image never grows; a
// sector starting at or past the end is left alone.
void PutSectorBytes(Bytes& image, std::size_t lsn, std::string_view bytes) {
  const std::size_t at = lsn * kSector;
  if (at >= image.size()) return;
  const std::size_t n = std::min(bytes.size(), image.size() - at);
  image.replace(at, n, bytes.substr(0, n));
}

// The search position walks as the allocation of this file system has always
// walked; where that walk would end early or circle, the first free usable
// sector from the start position upwards (then from LSN 0) is taken instead.
class SectorSearch {
 public:
  // Planning works on its own copy of the bitmap, so the caller's copy is unchanged. start_ is the
  // first sector of track 18, and seen_ has one slot per LSN below the limit, where -1 means not
  // yet probed.
  SectorSearch(const Session& s, Bytes bitmap, std::vector<bool> claimed)
      : s_(s),
        bitmap_(std::move(bitmap)),
        claimed_(std::move(claimed)),
        spt_(s.Disk.SectorsPerTrack),
        medium_(s.Disk.Tracks * s.Disk.SectorsPerTrack),
        limit_(DragonSectorLimit(s)),
        start_(18 * spt_),
        pos_(start_),
        seen_(static_cast<std::size_t>(std::max(limit_, 0)), -1) {}

  // Finds sector k (counting from 1) of the file by the walk, falling back to the scan. The sector
  // found is marked used in the private bitmap so later calls skip it, and the walk resumes just
  // past it.
  std::optional<int> take(std::int64_t k) {
    std::optional<int> found = followOrder(k);
    if (!found) found = firstFree();
    if (found) {
      MarkDragonSector(bitmap_, *found, false);
      pos_ = *found + 1;
    }
    return found;
  }

 private:
  bool available(int lsn) const {
    return DragonSectorUsable(s_, lsn) && DragonSectorFree(bitmap_, lsn) &&
           !claimed_[static_cast<std::size_t>(lsn)];
  }

  std::optional<int> followOrder(std::int64_t k) {
    // Every 36th sector (k = 1, 37, 73, ...) steps in large strides while the position is
    // unavailable. Below the directory track it moves 36 sectors down, wrapping back under the
    // directory track. From there up it moves 18 sectors up and, once past the medium, restarts
    // one sector further along track 18 each time. Other sectors step by one.
    const bool jump = (k - 1) % 36 == 0;
    while (pos_ >= 0 && pos_ < limit_) {
      int& seen = seen_[static_cast<std::size_t>(pos_)];
      // An LSN already probed for this same k means the steps are looping; returning nullopt hands
      // over to firstFree.
      if (seen == k) return std::nullopt;  // the walk is circling
      seen = static_cast<int>(k);
      if (available(pos_)) return pos_;
      if (!jump) {
        ++pos_;
      } else if (pos_ < dragondos::kDirectoryTrack * spt_) {
        pos_ -= 36;
        if (pos_ < 0) pos_ += dragondos::kDirectoryTrack * spt_;
      } else {
        pos_ += 18;
        // Example with 18 sectors per track and 80 tracks (medium 1440): pos 1430 + 18 = 1448 is
        // past the medium, so the walk resumes at 324 + 1 = 325, and at 326 on the next wrap.
        if (pos_ >= medium_) pos_ = start_ + ++wraps_;
      }
    }
    return std::nullopt;
  }

  // Scans from track 18 up to the limit, then from LSN 0 up to track 18, so every sector below the
  // limit is tried once.
  std::optional<int> firstFree() const {
    for (int lsn = std::max(start_, 0); lsn < limit_; ++lsn)
      if (available(lsn)) return lsn;
    for (int lsn = 0; lsn < std::min(start_, limit_); ++lsn)
      if (available(lsn)) return lsn;
    return std::nullopt;
  }

  const Session& s_;
  Bytes bitmap_;
  std::vector<bool> claimed_;  // as LiveDragonSectors gives it
  int spt_;
  int medium_;
  int limit_;
  int start_;
  // Where the walk resumes; a value out of range ends followOrder's loop at once.
  int pos_;
  int wraps_ = 0;
  std::vector<int> seen_;  // the sector number k whose search last probed each LSN
};

}  // namespace

void LoadOrSaveDragonBitmap(Session& s, bool save) {
  if (s.Disk.FileSystemType != kDragonDos) return;
  // A negative sectors-per-track value is treated as 0, which places both bitmap sectors at LSN 0
  // and 1.
  const std::size_t spt = static_cast<std::size_t>(std::max(s.Disk.SectorsPerTrack, 0));
  const std::size_t first = dragondos::kDirectoryTrack * spt;
  if (!save) {
    const Bytes& d = s.Disk.DiskData;
    // The loaded map joins the leading kBitmapBytesPerSector bytes of the directory track's first
    // two sectors; only that copy is read.
    s.Disk.AllocMap = SliceBytes(d, first * kSector, dragondos::kBitmapBytesPerSector) +
                      SliceBytes(d, (first + 1) * kSector, dragondos::kBitmapBytesPerSector);
    return;
  }
  const std::string_view map = s.Disk.AllocMap;
  const std::string_view low =
      map.substr(0, std::min<std::size_t>(map.size(), dragondos::kBitmapBytesPerSector));
  // A map no longer than one sector's share leaves high empty, so the second sector of each copy
  // keeps its bytes.
  const std::string_view high =
      map.size() > dragondos::kBitmapBytesPerSector
          ? map.substr(dragondos::kBitmapBytesPerSector, dragondos::kBitmapBytesPerSector)
          : "";
  for (std::size_t track :
       {std::size_t{dragondos::kDirectoryTrack}, std::size_t{dragondos::kBackupTrack}}) {
    // Only the leading map bytes of each sector are replaced; the rest of the sector stays as it
    // was.
    PutSectorBytes(s.Disk.DiskData.edit(), track * spt, low);
    PutSectorBytes(s.Disk.DiskData.edit(), track * spt + 1, high);
  }
}

int DragonSectorLimit(const Session& s) {
  return dragondos::SectorsOnImage(s.Disk.Tracks, s.Disk.SectorsPerTrack, s.Disk.DiskData.size());
}

bool DragonSectorUsable(const Session& s, int lsn) {
  if (lsn < 0 || lsn >= DragonSectorLimit(s)) return false;
  const int spt = s.Disk.SectorsPerTrack;
  if (spt <= 0) return false;
  return !dragondos::IsSystemSector(lsn, spt);
}

std::vector<bool> LiveDragonSectors(const Session& s, int except) {
  const int limit = std::max(DragonSectorLimit(s), 0);
  std::vector<bool> claimed(static_cast<std::size_t>(limit), false);
  // Capped by the table's size, so a larger EntryCount never reads past it.
  const int records = std::min<int>(s.Disk.EntryCount, static_cast<int>(s.DirEntries.size()));
  for (int j = 0; j < records; ++j) {
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(j)];
    // Continuation records are skipped because the main record's Chain already lists their
    // extents; deleted records hold nothing.
    if (j == except || e.deleted() || (e.Flags & dragondos::kFlagContinuation)) continue;
    ForEachExtentSector(DragonChainExtents(e.Chain), [&](std::int64_t lsn) {
      if (lsn >= 0 && lsn < limit) claimed[static_cast<std::size_t>(lsn)] = true;
    });
  }
  return claimed;
}

void FreeDragonSectorsOf(const Session& s, int index, Bytes& bitmap) {
  // Record index is left out of claimed, so only sectors that another live record lists stay used.
  // The usable test keeps the claimed lookup in range and leaves system sectors untouched.
  const std::vector<bool> claimed = LiveDragonSectors(s, index);
  ForEachExtentSector(DragonChainExtents(s.DirEntries[static_cast<std::size_t>(index)].Chain),
                      [&](std::int64_t at) {
                        const int lsn = static_cast<int>(at);
                        if (DragonSectorUsable(s, lsn) && !claimed[static_cast<std::size_t>(lsn)])
                          MarkDragonSector(bitmap, lsn, true);
                      });
}

std::vector<int> DragonContinuationRecords(const Session& s, int index) {
  std::vector<int> found;
  std::vector<bool> visited(dragondos::kMaxEntries, false);
  int j = index;
  // Each record is visited once, so a link loop ends the walk. The walk also stops at a link out
  // of the table, or to a record that is not a live continuation, and returns what it found so
  // far.
  while (j >= 0 && j < dragondos::kMaxEntries && !visited[static_cast<std::size_t>(j)]) {
    visited[static_cast<std::size_t>(j)] = true;
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(j)];
    if (!(e.Flags & dragondos::kFlagContinued)) break;
    const int next = e.NextEntry;
    if (next >= s.Disk.EntryCount || next >= dragondos::kMaxEntries) break;
    const DirEntry& c = s.DirEntries[static_cast<std::size_t>(next)];
    if (!(c.Flags & dragondos::kFlagContinuation) || c.deleted()) break;
    found.push_back(next);
    j = next;
  }
  return found;
}

int CountFreeDragonSectors(const Session& s, std::string_view bitmap, int except) {
  int n = 0;
  const int limit = DragonSectorLimit(s);
  const std::vector<bool> claimed = LiveDragonSectors(s, except);
  for (int lsn = 0; lsn < limit; ++lsn)
    n += (DragonSectorUsable(s, lsn) && DragonSectorFree(bitmap, lsn) &&
          !claimed[static_cast<std::size_t>(lsn)])
             ? 1
             : 0;
  return n;
}

bool DragonSectorFree(std::string_view bitmap, int lsn) {
  if (lsn < 0) return false;
  // Bit lsn % 8 of byte lsn / 8: LSN 10 is bit 2 of byte 1.
  return (ByteAt(bitmap, static_cast<std::size_t>(lsn) / 8) >> (lsn % 8)) & 1;
}

void MarkDragonSector(Bytes& bitmap, int lsn, bool free) {
  if (lsn < 0) return;
  // BitmapOp takes bit numbers from 1, hence lsn + 1; S is passed when freeing and R when marking
  // used.
  std::int64_t bit = std::int64_t{lsn} + 1;
  std::int64_t last = 0;
  std::string op = free ? "S" : "R";
  BitmapOp(bitmap, bit, last, op);
}

std::optional<std::vector<int>> PlanDragonSectors(const Session& s, std::string_view bitmap,
                                                  std::int64_t count, int except) {
  // A negative count, or one above the usable free sectors, fails before any search.
  if (count < 0 || count > CountFreeDragonSectors(s, bitmap, except)) return std::nullopt;
  SectorSearch search(s, Bytes(bitmap), LiveDragonSectors(s, except));
  std::vector<int> sectors;
  sectors.reserve(static_cast<std::size_t>(count));
  // k starts at 1 so the first sector may take the large-stride step.
  for (std::int64_t k = 1; k <= count; ++k) {
    std::optional<int> lsn = search.take(k);
    if (!lsn) return std::nullopt;
    sectors.push_back(*lsn);
  }
  return sectors;
}

Bytes DragonExtentsFor(const std::vector<int>& sectors) {
  Bytes chain;
  // -2 makes the first sector always open an extent.
  int previous = -2;
  for (int lsn : sectors) {
    const std::size_t n = chain.size();
    // Example: sectors 400, 401, 402 and 500 give 0x01 0x90 0x03 0x01 0xF4 0x01. A run whose count
    // reaches kMaxExtentSectors starts a new extent.
    if (lsn == previous + 1 && n >= 3 && ByteAt(chain, n - 1) < dragondos::kMaxExtentSectors) {
      chain[n - 1] = ToChar(ByteAt(chain, n - 1) + 1u);
    } else {
      chain += ToChar(static_cast<unsigned>(lsn) >> 8);
      chain += ToChar(static_cast<unsigned>(lsn));
      chain += ToChar(1);
    }
    previous = lsn;
  }
  return chain;
}

bool AllocateDragonSectors(Session& s, int index, std::int64_t count) {
  if (s.Disk.FileSystemType != kDragonDos || index < 0 || index >= kMaxDirEntries) return false;
  // Planned with no record excepted, so record index's own existing extents stay taken.
  std::optional<std::vector<int>> sectors = PlanDragonSectors(s, s.Disk.AllocMap, count);
  if (!sectors) return false;

  DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  e.Chain += DragonExtentsFor(*sectors);
  const std::string_view data = e.Data;
  for (std::size_t k = 0; k < sectors->size(); ++k) {
    const int lsn = (*sectors)[k];
    MarkDragonSector(s.Disk.AllocMap, lsn, false);
    // Sector k of the plan receives the Data bytes from k * 256 on. A short final slice writes
    // only its bytes, and planned sectors past the Data stay unwritten.
    if (k * kSector < data.size())
      PutSectorBytes(s.Disk.DiskData.edit(), static_cast<std::size_t>(lsn),
                     data.substr(k * kSector, kSector));
  }
  // Stores the updated map in both copies, which relies on AllocMap having been loaded.
  LoadOrSaveDragonBitmap(s, true);
  return true;
}

}  // namespace brindle
