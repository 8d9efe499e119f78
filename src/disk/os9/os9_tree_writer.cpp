#include "disk/os9/os9_tree_writer.h"

#include <algorithm>

#include "disk/os9/os9_names.h"

namespace brindle {

namespace {

constexpr std::size_t kSector = 256;
constexpr std::uint8_t kDirectoryAttribute = 0x80;
constexpr std::size_t kEntryBytes = 32;
constexpr std::size_t kSegmentBytes = 5;

// File descriptor fields.
constexpr std::size_t kFdAttributes = 0;
constexpr std::size_t kFdOwner = 1;
constexpr std::size_t kFdModified = 3;  // 5 bytes
constexpr std::size_t kFdLinks = 8;
constexpr std::size_t kFdSize = 9;
constexpr std::size_t kFdCreated = 13;  // 3 bytes

bool IsDirectory(const DirEntry& e) { return (e.Attributes & kDirectoryAttribute) != 0; }
// The "." and ".." entries, and directories whose name begins with "." (the
// reader lists their entries but does not descend into them, so they have no
// records to rebuild them from): their own bytes stay as they are.
bool KeptAsItIs(const DirEntry& e) {
  return e.Name == "." || e.Name == ".." || (IsDirectory(e) && !e.Name.empty() && e.Name[0] == '.');
}

// Entries of a directory's content (as read) that name a file.
int UsedEntries(std::string_view content) {
  int n = 0;
  for (std::size_t at = 0; at + kEntryBytes <= content.size(); at += kEntryBytes)
    n += content[at] != '\0' ? 1 : 0;
  return n;
}

template <typename Visit>
void ForEachChild(const Session& s, int index, Visit visit) {
  const int depth = s.DirEntries[static_cast<std::size_t>(index)].Depth;
  for (int j = index + 1; j < s.Disk.EntryCount && j < kMaxDirEntries; ++j) {
    const int d = s.DirEntries[static_cast<std::size_t>(j)].Depth;
    if (d <= depth) break;
    if (d == depth + 1) visit(j);
  }
}

// Why the records cannot be written back as a tree, or "".
std::string TreeDamage(const Session& s, int root) {
  const auto& r = s.DirEntries;
  if (s.Disk.EntryCount >= kMaxDirEntries) return "the tree has more files than the table holds";
  if (root >= s.Disk.EntryCount) return "the root directory was not read";
  const DirEntry& top = r[static_cast<std::size_t>(root)];
  if (top.Descriptor.empty() || !IsDirectory(top) || top.Depth != 0)
    return "the root directory was not read";
  for (int j = root + 1; j < s.Disk.EntryCount; ++j) {
    const DirEntry& e = r[static_cast<std::size_t>(j)];
    const DirEntry& before = r[static_cast<std::size_t>(j - 1)];
    if (e.Depth < 1 || e.Depth > before.Depth + 1)
      return "the record of " + e.FullName + " is out of place";
    if (e.Depth == before.Depth + 1 && (!IsDirectory(before) || KeptAsItIs(before)))
      return "the record of " + e.FullName + " is out of place";
  }
  for (int i = root; i < s.Disk.EntryCount; ++i) {
    const DirEntry& e = r[static_cast<std::size_t>(i)];
    if (!IsDirectory(e) || e.deleted() || e.Descriptor.empty() || KeptAsItIs(e)) continue;
    int children = 0;
    ForEachChild(s, i, [&](int) { ++children; });
    if (children != UsedEntries(e.Data))
      return "the directory " + e.FullName + " was not read whole";
  }
  return {};
}

void PutBytes(Bytes& image, std::size_t at, std::string_view bytes) {
  if (at >= image.size()) return;
  const std::size_t n = std::min(bytes.size(), image.size() - at);
  image.replace(at, n, bytes.substr(0, n));
}

// Writes data into the record's segments, sector by sector, only inside the
// bounds; bytes for sectors outside them are passed over.
void WriteSegments(Bytes& image, const Os9WriteBounds& b, std::string_view chain,
                   std::string_view data) {
  std::size_t from = 0;
  for (std::size_t k = 0; k + kSegmentBytes <= chain.size() && from < data.size();
       k += kSegmentBytes) {
    const std::int64_t lsn = BigEndian24(chain, k);
    const std::int64_t count = BigEndian16(chain, k + 3);
    if (lsn >= b.EndLsn) return;
    const std::int64_t usable = std::min(count, b.EndLsn - lsn);
    for (std::int64_t n = 0; n < usable && from < data.size(); ++n, from += kSector) {
      if (lsn + n < b.FirstLsn) continue;
      PutBytes(image, static_cast<std::size_t>(lsn + n) * kSector, data.substr(from, kSector));
    }
    if (usable < count) return;
  }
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
  Bytes fd = e.Descriptor.substr(0, std::min(e.Descriptor.size(), kSector));
  fd.resize(kSector, '\0');
  fd[kFdAttributes] = ToChar(e.Attributes);
  PutBigEndian(fd, kFdOwner, static_cast<std::uint32_t>(e.Owner), 2);
  fd[kFdLinks] = ToChar(static_cast<unsigned>(e.Links));
  PutBigEndian(fd, kFdSize, static_cast<std::uint32_t>(e.Size), 4);
  PatchDate(fd, kFdModified, 5, e.Modified);
  PatchDate(fd, kFdCreated, 3, e.Created);
  return fd;
}

}  // namespace

Os9WriteBounds Os9CommitBounds(const Session& s) {
  const std::string_view image = s.Disk.DiskData;
  const std::int64_t mapBytes = std::max<std::int64_t>(
      BigEndian16(image, 4), static_cast<std::int64_t>(s.Disk.AllocMap.size()));
  Os9WriteBounds b;
  b.FirstLsn = 1 + (mapBytes + 255) / 256;
  b.EndLsn = std::min<std::int64_t>(BigEndian24(image, 0),
                                    static_cast<std::int64_t>(image.size() / kSector));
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
  Bytes content;
  ForEachChild(s, index, [&](int j) {
    content += Os9DirectoryEntry(s.DirEntries[static_cast<std::size_t>(j)]);
  });
  return content;
}

void WriteOS9Tree(Session& s, const Os9WriteBounds& b, int index) {
  DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  if (e.deleted() || e.Descriptor.empty() || KeptAsItIs(e)) return;
  if (e.Start < b.FirstLsn || e.Start >= b.EndLsn) return;

  if (IsDirectory(e)) {
    Bytes content = Os9DirectoryContent(s, index);
    // Entries beyond the rebuilt ones (deleted on the disk) read as unused.
    if (content.size() < e.Data.size()) content.resize(e.Data.size(), '\0');
    ForEachChild(s, index, [&](int j) { WriteOS9Tree(s, b, j); });
    e.Data = std::move(content);
  }
  WriteSegments(s.Disk.DiskData, b, e.Chain, e.Data);
  PutBytes(s.Disk.DiskData, static_cast<std::size_t>(e.Start) * kSector, PatchedDescriptor(e));
}

CommitOutcome CommitOs9(Session& s) {
  const Os9WriteBounds bounds = Os9CommitBounds(s);
  // The identification record comes first, then the boot track's record
  // when the disk has one, then the root.
  const int root = s.Disk.EntryCount > 1 && s.DirEntries[1].Name == "BOOTDECB" ? 2 : 1;
  const std::string damage = TreeDamage(s, root);
  if (!damage.empty()) return {false, "The OS-9 directory tree was not rewritten: " + damage + "."};
  if (bounds.EndLsn <= bounds.FirstLsn)
    return {false, "The OS-9 directory tree was not rewritten: the volume holds no sector for it."};
  WriteOS9Tree(s, bounds, root);
  return {true, {}};
}

}  // namespace brindle
