// Writing the DragonDOS records back before a save: every live file's bytes
// into its extents, its entries (the main entry with four extents, each
// continuation entry with seven more) and every other record's entry, then
// unused entries up to 160, all in both directory copies. The bitmap is kept
// up to date by the put and the delete and is not written here.
//
// Nothing is written when a live file's continuation chain is broken or too
// short for its extents. Deleted records write no data, since their old
// sectors may now belong to a live file; file bytes never go to the directory
// tracks or to sectors that another live file also claims.
#include <algorithm>
#include <vector>

#include "core/text.h"
#include "disk/commit.h"
#include "disk/dragondos/dragon_allocator.h"
#include "disk/dragondos/dragon_directory_writer.h"
#include "disk/dragondos/dragon_refusals.h"
#include "disk/extents.h"
#include "disk/geometry.h"

namespace brindle {

namespace {

constexpr std::size_t kEntryArea = 250;

bool IsLiveMain(const DirEntry& e) {
  return !e.deleted() && !(e.Flags & dragondos::kFlagContinuation);
}

template <typename Visit>
void ForEachExtent(std::string_view chain, Visit visit) {
  for (const Extent& x : DragonChainExtents(chain))
    visit(static_cast<int>(x.FirstLsn), static_cast<int>(x.Count));
}

// Byte k of the file goes to byte k of the sectors its extents list, and
// only up to the first sector past the image or the medium: the reader never
// gets bytes from there, so what the record holds after it cannot be known
// to belong to the later sectors. A sector of the system tracks or one that
// another live file claims is passed over, its bytes left as they are.
void WriteFileBytes(Session& s, const DirEntry& e, const std::vector<int>& claims) {
  const int limit = DragonSectorLimit(s);
  std::size_t from = 0;
  bool stopped = false;
  ForEachExtent(e.Chain, [&](int first, int count) {
    for (int n = 0; n < count && !stopped; ++n, from += kSectorSize) {
      const int lsn = first + n;
      if (from >= e.Data.size() || lsn < 0 || lsn >= limit) {
        stopped = true;
        return;
      }
      if (!DragonSectorUsable(s, lsn) || claims[static_cast<std::size_t>(lsn)] != 1) continue;
      const std::size_t len = std::min<std::size_t>(kSectorSize, e.Data.size() - from);
      s.Disk.DiskData.edit().replace(static_cast<std::size_t>(lsn) * kSectorSize, len, e.Data, from, len);
    }
  });
}

// The name and extension bytes (1-11) of entry index on track 20.
Bytes StoredName(const Session& s, int index) {
  return SliceBytes(s.Disk.DiskData,
                    dragondos::EntryOffset(index, s.Disk.SectorsPerTrack) + dragondos::kNameByte,
                    dragondos::kNameLength + dragondos::kExtLength);
}

// The reader upper-cases names and reads NUL padding as spaces, so a record
// read as "HELLO" may stand for the bytes "hello" on the disk: where the
// name and extension just written differ from the stored ones only in the
// case of a-z or in NUL against space padding, the stored bytes are put
// back in both copies, and a save renames nothing.
void KeepStoredName(Session& s, int index, const Bytes& stored) {
  auto plain = [](Bytes name) {
    std::replace(name.begin(), name.end(), '\0', ' ');
    return UpperAscii(name);
  };
  const Bytes written = StoredName(s, index);
  if (stored.size() != written.size() || stored == written || plain(stored) != plain(written))
    return;
  Bytes entry = SliceBytes(s.Disk.DiskData, dragondos::EntryOffset(index, s.Disk.SectorsPerTrack),
                           dragondos::kEntrySize);
  if (entry.size() != std::size_t{dragondos::kEntrySize}) return;
  entry.replace(dragondos::kNameByte, stored.size(), stored);
  WriteDragonEntry(s, index, entry);
}

Bytes BuildOwnEntry(const DirEntry& e) {
  const std::uint8_t last =
      (e.Flags & dragondos::kFlagContinued)
          ? e.NextEntry
          : static_cast<std::uint8_t>(e.LastSectorBytes == 256 ? 0 : e.LastSectorBytes & 0xFF);
  if (e.Flags & dragondos::kFlagContinuation)
    return BuildDragonContinuationEntry(e.Flags, e.Chain, last);
  return BuildDragonMainEntry(e, SliceBytes(e.Chain, 0, kDragonMainExtentBytes), last);
}

}  // namespace

CommitOutcome CommitDragonDos(Session& s) {
  const int records = std::min(s.Disk.EntryCount, dragondos::kMaxEntries);

  std::vector<bool> linked(dragondos::kMaxEntries, false);
  for (int i = 0; i < records; ++i) {
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    if (!IsLiveMain(e)) continue;
    std::optional<std::vector<int>> chain = DragonContinuations(s, i);
    if (!chain || DragonContinuationsNeeded(e.Chain.size()) > static_cast<int>(chain->size()))
      return {false, DragonRefusalText(DragonRefusal::kDamagedEntries, s.Language, e.FullName)};
    for (int j : *chain) {
      if (linked[static_cast<std::size_t>(j)])
        return {false, DragonRefusalText(DragonRefusal::kSharedContinuation, s.Language)};
      linked[static_cast<std::size_t>(j)] = true;
    }
  }

  const int limit = DragonSectorLimit(s);
  std::vector<int> claims(static_cast<std::size_t>(limit), 0);
  for (int i = 0; i < records; ++i) {
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    if (!IsLiveMain(e)) continue;
    ForEachExtent(e.Chain, [&](int first, int count) {
      for (int lsn = first; lsn < first + count; ++lsn)
        if (lsn >= 0 && lsn < limit) ++claims[static_cast<std::size_t>(lsn)];
    });
  }

  for (int i = 0; i < records; ++i) {
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    if (!IsLiveMain(e)) continue;
    WriteFileBytes(s, e, claims);
    const Bytes stored = StoredName(s, i);
    WriteDragonFileEntries(s, i);
    KeepStoredName(s, i, stored);
  }
  for (int i = 0; i < records; ++i) {
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    if (IsLiveMain(e) || linked[static_cast<std::size_t>(i)]) continue;
    const Bytes stored = StoredName(s, i);
    WriteDragonEntry(s, i, BuildOwnEntry(e));
    if (!(e.Flags & dragondos::kFlagContinuation)) KeepStoredName(s, i, stored);
  }
  Bytes unused(std::size_t{dragondos::kEntrySize}, '\0');
  unused[0] = ToChar(kDragonUnusedEntry);
  for (int i = records; i < dragondos::kMaxEntries; ++i) WriteDragonEntry(s, i, unused);

  // The last six bytes of each directory sector are not used.
  const int spt = s.Disk.SectorsPerTrack;
  for (std::size_t first : {dragondos::EntryOffset(0, spt), dragondos::BackupEntryOffset(0, spt)})
    for (std::size_t k = 0; k < dragondos::kDirectorySectors; ++k)
      s.Disk.DiskData.edit().replace(first + k * kSectorSize + kEntryArea, kSectorSize - kEntryArea,
                              kSectorSize - kEntryArea, '\0');
  return {true, {}};
}

}  // namespace brindle
