#include "disk/dragondos/dragondos_directory.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/text.h"
#include "disk/bitmap_op.h"
#include "disk/dragondos/dragon_refusals.h"
#include "disk/dragondos/dragondos_layout.h"
#include "disk/read_budget.h"

namespace brindle::dragondos {
namespace {

std::uint8_t EntryByte(const Bytes& d, int spt, int entry, int field) {
  return ByteAt(d, EntryOffset(entry, spt) + static_cast<std::size_t>(field));
}

// Marks `count` sectors from `lsn` used (bit clear) in the rebuilt bitmap;
// sectors beyond the bitmap are left out.
void MarkUsed(Bytes& map, std::int64_t lsn, int count) {
  std::int64_t first = lsn + 1;
  std::int64_t last = 0;
  std::string op = "R";
  BitmapOp(map, first, last, op, count);
}

// Reads a file's bytes without letting damaged directories (many files
// listing the same sectors) hold more than a small multiple of the image.
class DataBudget {
 public:
  explicit DataBudget(std::size_t imageSize) : left_(ReadAllowance(imageSize)) {}
  // Appends the len bytes at pos; false when fewer were appended (the image
  // ends first, or the allowance ran out).
  bool append(Bytes& data, const Bytes& image, std::size_t pos, std::size_t len) {
    Bytes piece = SliceBytes(image, pos, len);
    if (piece.size() > left_) {
      piece.resize(left_);
      exhausted_ = true;
    }
    left_ -= piece.size();
    data += piece;
    return piece.size() == len;
  }
  bool exhausted() const { return exhausted_; }

 private:
  std::size_t left_;
  bool exhausted_ = false;
};

// Why the continuation link of a file cannot be followed, or nothing when
// entry `next` is the file's next continuation entry.
std::optional<DragonRefusal> LinkFault(const Bytes& d, int spt, int next, int end,
                                       std::uint8_t mainFlags,
                                       const std::array<bool, kMaxEntries>& claimed) {
  if (next >= end) return DragonRefusal::kLinkOutsideDirectory;
  const std::uint8_t f = EntryByte(d, spt, next, kFlagsByte);
  if (claimed[static_cast<std::size_t>(next)]) return DragonRefusal::kLinkEntryUsed;
  if (!(f & kFlagContinuation)) return DragonRefusal::kLinkNotContinuation;
  if ((f & kFlagDeleted) != (mainFlags & kFlagDeleted))
    return DragonRefusal::kLinkDeletedDifferently;
  return std::nullopt;
}

// The name, extension and display fields of a main entry.
void ReadName(const Bytes& d, int spt, int i, DirEntry& rec) {
  std::string n;
  for (int k = 0; k < kNameLength + kExtLength; ++k) {
    char c = static_cast<char>(EntryByte(d, spt, i, kNameByte + k));
    n += c == '\0' ? ' ' : c;
  }
  n = UpperAscii(n);
  rec.Name = n.substr(0, kNameLength);
  rec.Ext = n.substr(kNameLength);
  rec.FullName = TrimRight(rec.Name) + "." + TrimRight(rec.Ext);
  DeriveUnstoredFields(rec);
}

}  // namespace

void DeriveUnstoredFields(DirEntry& e) {
  e.FileType = e.Ext == "BAS" ? 0 : 2;
  e.Format = 'B';
  e.LastGranuleSectors = 0;
}

DirectoryWalk ReadDirectory(Session& s, Bytes& usedMap) {
  const Bytes& d = s.Disk.DiskData;
  const int spt = s.Disk.SectorsPerTrack;
  DirectoryWalk walk;

  // The directory ends at the first entry with the end flag, or where the
  // image ends.
  int end = 0;
  while (end < kMaxEntries && HasBytes(d, EntryOffset(end, spt), kEntrySize) &&
         !(EntryByte(d, spt, end, kFlagsByte) & kFlagEndOfDirectory))
    ++end;
  walk.Truncated = end < kMaxEntries && !HasBytes(d, EntryOffset(end, spt), kEntrySize);
  walk.EntryCount = end;
  if (end < kMaxEntries && !walk.Truncated)
    s.DirEntries[static_cast<std::size_t>(end)].Flags = EntryByte(d, spt, end, kFlagsByte);

  std::array<bool, kMaxEntries> claimed{};
  DataBudget budget(d.size());
  // Files lie in the sectors that both the medium and the image hold.
  const auto onDisk = static_cast<std::uint32_t>(SectorsOnImage(s.Disk.Tracks, spt, d.size()));

  for (int i = 0; i < end; ++i) {
    s.CurrentEntryIndex = i;
    DirEntry& rec = s.DirEntries[static_cast<std::size_t>(i)];
    const std::uint8_t f = EntryByte(d, spt, i, kFlagsByte);
    rec.Flags = f;
    const bool deleted = (f & kFlagDeleted) != 0;
    if (deleted) ++s.Disk.DeletedCount;

    if (f & kFlagContinuation) {
      if (!deleted) ++s.Disk.ContinuationCount;
    } else {
      ReadName(d, spt, i, rec);
      std::vector<Extent> extents;
      for (int k = 0; k < kMainExtents; ++k)
        extents.push_back(ExtentAt(d, EntryOffset(i, spt) + kMainExtentsByte + kExtentSize * k));

      // Follow the continuation entries. Each entry can belong to one file
      // only, so the walk ends after at most 160 steps.
      int current = i;
      bool broken = false;
      while (EntryByte(d, spt, current, kFlagsByte) & kFlagContinued) {
        const int next = EntryByte(d, spt, current, kLinkOrLastBytesByte);
        if (const std::optional<DragonRefusal> fault = LinkFault(d, spt, next, end, f, claimed)) {
          if (!deleted)
            walk.BrokenChains.push_back({rec.FullName + "  [" + std::to_string(current) + " -> " +
                                             std::to_string(next) + "] " +
                                             DragonRefusalText(*fault, s.Language),
                                         current});
          // Kept as found, so that rewriting the entry keeps its link byte.
          s.DirEntries[static_cast<std::size_t>(current)].NextEntry =
              static_cast<std::uint8_t>(next);
          broken = true;
          break;
        }
        claimed[static_cast<std::size_t>(next)] = true;
        s.DirEntries[static_cast<std::size_t>(current)].NextEntry = static_cast<std::uint8_t>(next);
        current = next;
        DirEntry& cont = s.DirEntries[static_cast<std::size_t>(next)];
        cont.Flags = EntryByte(d, spt, next, kFlagsByte);
        cont.Name = rec.Name;
        cont.Ext = rec.Ext;
        cont.FullName = rec.FullName;
        cont.FileType = rec.FileType;
        cont.Format = rec.Format;
        cont.Data.clear();
        cont.Chain.clear();
        cont.Size = 0;
        for (int k = 0; k < kContinuationExtents; ++k)
          extents.push_back(
              ExtentAt(d, EntryOffset(next, spt) + kContinuationExtentsByte + kExtentSize * k));
      }

      // A broken chain has no trustworthy last-sector count: its last link
      // byte is a link. Keep the whole last sector.
      const int lastByte = broken ? 0 : EntryByte(d, spt, current, kLinkOrLastBytesByte);
      const int lastBytes = lastByte == 0 ? kSectorSize : lastByte;
      rec.LastSectorBytes = lastBytes;

      // The bytes are read up to the first sector the image does not hold,
      // so that they stay in step with the extents: byte k of the file is
      // always byte k of the sectors the extents list. An extent past the
      // image or the medium is kept in the chain as found, and is damage.
      bool whole = true;
      bool outside = false;
      for (const Extent& e : extents) {
        if (e.Count == 0) break;
        if (e.Lsn >= kInvalidExtentLsn) {
          if (deleted) continue;
          // A sector number no disk has: kept in the chain as found, read no
          // further, and damage like an extent past the image.
          rec.Chain += ToChar(e.Lsn >> 8);
          rec.Chain += ToChar(e.Lsn);
          rec.Chain += ToChar(static_cast<unsigned>(e.Count));
          if (!outside) {
            outside = true;
            walk.OutsideExtents.push_back({rec.FullName, static_cast<std::int64_t>(e.Lsn), i});
          }
          whole = false;
          continue;
        }
        if (!deleted) MarkUsed(usedMap, e.Lsn, e.Count);
        rec.Chain += ToChar(e.Lsn >> 8);
        rec.Chain += ToChar(e.Lsn);
        rec.Chain += ToChar(static_cast<unsigned>(e.Count));
        if (!deleted && !outside && e.Lsn + static_cast<std::uint32_t>(e.Count) > onDisk) {
          outside = true;
          walk.OutsideExtents.push_back({rec.FullName, std::max<std::int64_t>(e.Lsn, onDisk), i});
        }
        if (whole)
          whole = budget.append(rec.Data, d, SectorOffset(e.Lsn),
                                static_cast<std::size_t>(e.Count) * kSectorSize);
      }
      // A file cut short keeps every byte read: its last-sector count
      // belongs to a sector that was not.
      if (whole) {
        const std::int64_t cut =
            static_cast<std::int64_t>(rec.Data.size()) - kSectorSize + lastBytes;
        rec.Data.resize(static_cast<std::size_t>(cut < 0 ? 0 : cut));
      }
      rec.Size = static_cast<std::int64_t>(rec.Data.size());
    }

    rec.Sectors = (rec.Size + kSectorSize - 1) / kSectorSize;
    rec.AllocUnits = (rec.Sectors + 8) / 9;
    if (!deleted) s.Disk.UsedSectors += rec.Sectors;
  }
  walk.DataCut = budget.exhausted();
  s.CurrentEntryIndex = end;
  return walk;
}

}  // namespace brindle::dragondos
