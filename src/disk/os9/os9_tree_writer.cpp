#include "disk/os9/os9_tree_writer.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "disk/extents.h"
#include "disk/geometry.h"
#include "disk/os9/os9_layout.h"
#include "disk/os9/os9_names.h"
#include "disk/os9/os9_refusals.h"
#include "disk/os9/os9_tree.h"

namespace brindle {

namespace {

using namespace os9;

constexpr std::size_t kEntryBytes = kDirectoryEntryBytes;

bool IsDirectory(const DirEntry& e) { return (e.Attributes & kDirectoryAttribute) != 0; }
// The "." and ".." entries: records holding a copy of the directory they
// name, which is written through its own record; their bytes stay as they are.
bool KeptAsItIs(const DirEntry& e) { return e.Name == "." || e.Name == ".."; }

bool UsedEntry(std::string_view content, std::size_t at) { return content[at] != '\0'; }

// Entries of a directory's content (as read) that name a file.
int UsedEntries(std::string_view content) {
  int n = 0;
  for (std::size_t at = 0; at + kEntryBytes <= content.size(); at += kEntryBytes)
    n += UsedEntry(content, at) ? 1 : 0;
  return n;
}

// Calls visit(offset, record) for each used entry of a directory's content
// as read and the record read from it: the k-th used entry belongs to the
// k-th record one level below the directory.
template <typename Visit>
void ForEachSlot(const Session& s, int index, Visit visit) {
  const Bytes& content = s.DirEntries[static_cast<std::size_t>(index)].Data;
  std::size_t at = 0;
  ForEachChild(s, index, [&](int j) {
    while (at + kEntryBytes <= content.size() && !UsedEntry(content, at)) at += kEntryBytes;
    if (at + kEntryBytes > content.size()) return;
    visit(at, j);
    at += kEntryBytes;
  });
}

// A fault of the tree as read: its kind and the record it concerns.
struct TreeFault {
  Os9Refusal Kind;
  std::string Name;
};

// Why the records cannot be written back as a tree, or nothing. A directory's
// content as read holds one used entry for each record one level below it,
// deleted ones included (a delete keeps the record), in the same order.
std::optional<TreeFault> TreeDamage(const Session& s, int root) {
  const auto& r = s.DirEntries;
  if (s.Disk.EntryCount >= kMaxDirEntries) return TreeFault{Os9Refusal::kTreeTooManyFiles, {}};
  const TreeFault rootUnread{Os9Refusal::kTreeRootUnread, {}};
  if (root >= s.Disk.EntryCount) return rootUnread;
  const DirEntry& top = r[static_cast<std::size_t>(root)];
  if (top.Descriptor.empty() || !IsDirectory(top) || top.Depth != 0) return rootUnread;
  for (int j = root + 1; j < s.Disk.EntryCount; ++j) {
    const DirEntry& e = r[static_cast<std::size_t>(j)];
    const DirEntry& before = r[static_cast<std::size_t>(j - 1)];
    if (e.Depth < 1 || e.Depth > before.Depth + 1 ||
        (e.Depth == before.Depth + 1 && (!IsDirectory(before) || KeptAsItIs(before))))
      return TreeFault{Os9Refusal::kTreeRecordOutOfPlace, e.FullName};
  }
  for (int i = root; i < s.Disk.EntryCount; ++i) {
    const DirEntry& e = r[static_cast<std::size_t>(i)];
    if (!IsDirectory(e) || e.deleted() || e.Descriptor.empty() || KeptAsItIs(e)) continue;
    int children = 0;
    ForEachChild(s, i, [&](int) { ++children; });
    if (children != UsedEntries(e.Data))
      return TreeFault{Os9Refusal::kTreeDirectoryNotWhole, e.FullName};
  }
  return std::nullopt;
}

void PutBytes(Bytes& image, std::size_t at, std::string_view bytes) {
  if (at >= image.size()) return;
  const std::size_t n = std::min(bytes.size(), image.size() - at);
  image.replace(at, n, bytes.substr(0, n));
}

// Where byte `offset` of a file whose segments are `chain` lies in the
// image; nothing when it lies past the segments or outside the bounds.
std::optional<std::size_t> ImageOffset(const Os9WriteBounds& b, std::string_view chain,
                                       std::size_t offset) {
  auto sector = static_cast<std::int64_t>(offset / kSectorSize);
  for (const Extent& x : Os9ChainExtents(chain)) {
    if (sector < x.Count) {
      const std::int64_t lsn = x.FirstLsn + sector;
      if (lsn < b.FirstLsn || lsn >= b.EndLsn) return std::nullopt;
      return static_cast<std::size_t>(lsn) * kSectorSize + offset % kSectorSize;
    }
    sector -= x.Count;
  }
  return std::nullopt;
}

// A date field keeps its bytes while the record holds what they decode to
// (re-encoding is not exact for every stored form); a changed date is
// written anew.
void PatchDate(Bytes& fd, std::size_t at, int length, DateTime value) {
  DateTime stored = 0;
  OS9DateDecode(std::string_view(fd).substr(at, static_cast<std::size_t>(length)), stored);
  if (stored != value)
    fd.replace(at, static_cast<std::size_t>(length), OS9DateEncode(value, length));
}

Bytes PatchedDescriptor(const DirEntry& e) {
  Bytes fd = e.Descriptor.substr(0, std::min<std::size_t>(e.Descriptor.size(), kSectorSize));
  fd.resize(kSectorSize, '\0');
  fd[kFdAtt] = ToChar(e.Attributes);
  PutBigEndian(fd, kFdOwn, static_cast<std::uint32_t>(e.Owner), 2);
  fd[kFdLnk] = ToChar(static_cast<unsigned>(e.Links));
  PutBigEndian(fd, kFdSiz, static_cast<std::uint32_t>(e.Size), 4);
  PatchDate(fd, kFdDat, kFdDatBytes, e.Modified);
  PatchDate(fd, kFdDcr, kFdDcrBytes, e.Created);
  return fd;
}

// The entry a child record asks for in the slot that held it when read: the
// slot itself while the record still says what the slot says; the slot with
// its first byte cleared (as OS-9 deletes) for a deleted record; else the
// record's own entry.
Bytes EntryFor(const DirEntry& child, std::string_view slot) {
  Bytes entry(slot);
  if (KeptAsItIs(child)) return entry;
  if (child.deleted()) {
    entry[0] = '\0';
    return entry;
  }
  if (OS9NameOfField(slot.substr(0, kOs9EntryNameWidth)) == child.Name &&
      BigEndian24(slot, kOs9EntryNameWidth) == static_cast<std::uint32_t>(child.Start))
    return entry;
  return Os9DirectoryEntry(child);
}

}  // namespace

Os9WriteBounds Os9CommitBounds(const Session& s) {
  const std::string_view image = s.Disk.DiskData;
  const IdSector id(image);
  const std::int64_t mapBytes =
      std::max<std::int64_t>(id.mapBytes(), static_cast<std::int64_t>(s.Disk.AllocMap.size()));
  Os9WriteBounds b;
  b.FirstLsn = kMapLsn + (mapBytes + kSectorSize - 1) / kSectorSize;
  b.EndLsn = std::min<std::int64_t>(id.totalSectors(),
                                    static_cast<std::int64_t>(image.size() / kSectorSize));
  return b;
}

Bytes Os9DirectoryEntry(const DirEntry& e) {
  Bytes entry = OS9NameField(e.Name, kOs9EntryNameWidth);
  entry.resize(kOs9EntryNameWidth, '\0');
  if (e.deleted()) entry[0] = '\0';
  entry += ToChar(static_cast<unsigned>(e.Start) >> 16);
  entry += ToChar(static_cast<unsigned>(e.Start) >> 8);
  entry += ToChar(static_cast<unsigned>(e.Start));
  return entry;
}

Bytes Os9DirectoryContent(const Session& s, int index) {
  const DirEntry& dir = s.DirEntries[static_cast<std::size_t>(index)];
  Bytes content = dir.Data;
  ForEachSlot(s, index, [&](std::size_t at, int j) {
    const std::string_view slot = std::string_view(dir.Data).substr(at, kEntryBytes);
    content.replace(at, kEntryBytes, EntryFor(s.DirEntries[static_cast<std::size_t>(j)], slot));
  });
  return content;
}

bool PlanOs9Writes(const Session& s, const Os9WriteBounds& b, int index,
                   std::vector<Os9Write>& writes, std::string& blocked) {
  const DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  if (e.deleted() || e.Descriptor.empty() || KeptAsItIs(e)) return true;
  const bool descriptorInside = e.Start >= b.FirstLsn && e.Start < b.EndLsn;

  if (IsDirectory(e) && descriptorInside) {
    // Only the entries whose record changed are written; Data stays the
    // content as read, so that its used entries keep matching the records
    // at every later commit.
    const Bytes content = Os9DirectoryContent(s, index);
    bool placed = true;
    ForEachSlot(s, index, [&](std::size_t at, int j) {
      if (!placed || content.compare(at, kEntryBytes, e.Data, at, kEntryBytes) == 0) return;
      const std::optional<std::size_t> to = ImageOffset(b, e.Chain, at);
      if (to) {
        writes.push_back({*to, content.substr(at, kEntryBytes), -1});
      } else {
        blocked = s.DirEntries[static_cast<std::size_t>(j)].Name;
        placed = false;
      }
    });
    if (!placed) return false;
    ForEachChild(s, index, [&](int j) {
      if (placed) placed = PlanOs9Writes(s, b, j, writes, blocked);
    });
    if (!placed) return false;
  }
  // The descriptor is written only when the record's fields changed it.
  const Bytes fd = PatchedDescriptor(e);
  if (fd.compare(0, e.Descriptor.size(), e.Descriptor) != 0) {
    if (!descriptorInside) {
      blocked = e.Name;
      return false;
    }
    writes.push_back({static_cast<std::size_t>(e.Start) * kSectorSize, fd, index});
  }
  return true;
}

CommitOutcome CommitOs9(Session& s) {
  const Os9WriteBounds bounds = Os9CommitBounds(s);
  // The identification record comes first, then the boot track's record
  // when the disk has one, then the root.
  const int root = s.Disk.EntryCount > 1 && s.DirEntries[1].Name == "BOOTDECB" ? 2 : 1;
  const LanguageState& l = s.Language;
  if (const std::optional<TreeFault> damage = TreeDamage(s, root))
    return {false, Os9RefusalText(damage->Kind, l, damage->Name), true};
  // Every change is placed before anything is written: all or nothing.
  std::vector<Os9Write> writes;
  std::string blocked;
  if (!PlanOs9Writes(s, bounds, root, writes, blocked))
    return {false, Os9RefusalText(Os9Refusal::kTreeChangeOutside, l, blocked), true};
  for (const Os9Write& w : writes) {
    PutBytes(s.Disk.DiskData.edit(), w.At, w.Data);
    if (w.Descriptor >= 0) {
      DirEntry& e = s.DirEntries[static_cast<std::size_t>(w.Descriptor)];
      e.Descriptor = w.Data.substr(0, e.Descriptor.size());
    }
  }
  return {true, {}, false};
}

}  // namespace brindle
