#include "disk/os9/os9_tree.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/bytes.h"
#include "disk/geometry.h"
#include "disk/os9/os9_layout.h"
#include "disk/os9/os9_names.h"
#include "disk/os9/os9_tree_walk.h"
#include "disk/read_budget.h"

namespace brindle {

namespace {

using os9::kDirectoryAttribute;
using os9::kSegmentBytes;

std::string Where(std::string_view name, std::int64_t lsn) {
  std::string where = "\"";
  where.append(name).append("\" at LSN ").append(std::to_string(lsn));
  return where;
}

// The used segments of FD.SEG: those before the first segment whose sector
// count is 0, where OS-9 itself ends the list. What follows is not looked
// at: tools leave unused bytes there (imgtool leaves 0xFF in the last ones).
Bytes UsedSegments(std::string_view list) {
  std::size_t end = 0;
  while (end + kSegmentBytes <= list.size() && os9::SegmentSectors(list, end) != 0)
    end += kSegmentBytes;
  return Bytes(list.substr(0, end));
}

// The text after the last "." of a name; empty when it has none.
std::string ExtensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

// Appends the bytes of the record's segments to its Data, stopping at its
// size, and counts the sectors. A segment outside the volume, inside the
// system area or over an earlier one ends the list: reading on would shift
// the rest of the file.
void ReadSegments(Os9TreeWalk& w, DirEntry& e, std::string_view name, std::int64_t lsnOfFd) {
  const Bytes& image = w.s.Disk.DiskData;
  const std::int64_t size = e.Size;
  std::vector<std::pair<std::int64_t, std::int64_t>> seen;
  for (std::size_t at = 0; at + kSegmentBytes <= e.Chain.size(); at += kSegmentBytes) {
    const std::int64_t lsn = os9::SegmentLsn(e.Chain, at);
    std::int64_t count = os9::SegmentSectors(e.Chain, at);
    if (lsn >= w.boundSectors) {
      w.note(ReadDamage::kOs9SegmentOutside, Where(name, lsnOfFd), lsnOfFd, lsn, count);
      return;
    }
    if (lsn < w.systemSectors) {
      w.note(ReadDamage::kOs9SystemArea, Where(name, lsnOfFd), lsnOfFd, lsn, count);
      return;
    }
    bool cut = false;
    if (lsn + count > w.boundSectors) {
      count = w.boundSectors - lsn;
      cut = true;
      w.note(ReadDamage::kOs9SegmentOutside, Where(name, lsnOfFd), lsnOfFd, lsn, count);
    }
    for (const auto& [first, end] : seen) {
      if (lsn < end && first < lsn + count) {
        w.note(ReadDamage::kOs9SegmentOverlap, Where(name, lsnOfFd), lsnOfFd, lsn, count);
        return;
      }
    }
    seen.emplace_back(lsn, lsn + count);
    e.Sectors += count;

    const std::int64_t have = static_cast<std::int64_t>(e.Data.size());
    std::int64_t want = std::min(count * kSectorSize, size - have);
    if (want > 0) {
      if (want > w.dataBudget) {
        want = w.dataBudget;
        w.note(ReadDamage::kOs9TooMuchData, Where(name, lsnOfFd), lsnOfFd);
        cut = true;
      }
      const std::int64_t from = lsn * kSectorSize;
      const std::int64_t there =
          from < static_cast<std::int64_t>(image.size())
              ? std::min<std::int64_t>(want, static_cast<std::int64_t>(image.size()) - from)
              : 0;
      if (there > 0)
        e.Data.append(image, static_cast<std::size_t>(from), static_cast<std::size_t>(there));
      w.dataBudget -= there;
      if (there < want) {
        if (!cut) w.note(ReadDamage::kOs9DataBeyondImage, Where(name, lsnOfFd), lsnOfFd);
        return;
      }
    }
    if (cut) return;
  }
  if (static_cast<std::int64_t>(e.Data.size()) < size)
    w.note(ReadDamage::kOs9FileShorterThanSize, Where(name, lsnOfFd), lsnOfFd);
}

void ReadDirectory(Os9TreeWalk& w, int dirIndex, std::string_view dirName, int& index, int level) {
  Session& s = w.s;
  // The table never changes size, so this reference stays valid while the
  // entries are read into later records.
  const Bytes& content = s.DirEntries[static_cast<std::size_t>(dirIndex)].Data;
  for (std::size_t at = 0; at + os9::kDirectoryEntryBytes <= content.size();
       at += os9::kDirectoryEntryBytes) {
    if (w.tableFull) return;
    if (ByteAt(content, at) == 0) continue;  // deleted or unused
    if (index + 1 >= kMaxDirEntries) {
      w.tableFull = true;
      w.note(ReadDamage::kOs9TableFull, "in \"" + std::string(dirName) + "\"");
      return;
    }
    const std::string childName = OS9NameOfField(std::string_view(content).substr(at, kOs9EntryNameWidth));
    ++index;
    DirEntry& child = s.DirEntries[static_cast<std::size_t>(index)];
    child = DirEntry{};
    child.Name = childName;
    child.Ext = ExtensionOf(childName);
    child.FullName = child.Name + "." + child.Ext;
    child.Start = BigEndian24(content, at + kOs9EntryNameWidth);
    ReadOs9Record(w, childName, child.Start * kSectorSize + 1, index, level + 1);
    if (!childName.empty() && childName[0] == '.') ++s.Disk.ContinuationCount;
  }
}

}  // namespace

Os9TreeWalk::Os9TreeWalk(Session& session) : s(session) {
  const Bytes& image = s.Disk.DiskData;
  const std::int64_t imageBytes = static_cast<std::int64_t>(image.size());
  const std::int64_t imageSectors = (imageBytes + kSectorSize - 1) / kSectorSize;
  boundSectors = std::min<std::int64_t>(s.Disk.TotalSectors, imageSectors);
  systemSectors = os9::IdSector(image).systemSectors();
  dataBudget = static_cast<std::int64_t>(ReadAllowance(image.size()));
}

void ReadOs9Record(Os9TreeWalk& w, std::string_view name, std::int64_t descriptorPosition,
                   int& index, int level) {
  Session& s = w.s;
  if (index < 0 || index >= kMaxDirEntries) return;
  const int self = index;
  DirEntry& e = s.DirEntries[static_cast<std::size_t>(self)];
  e.Depth = level;

  const Bytes& image = s.Disk.DiskData;
  const std::int64_t offset = descriptorPosition - 1;
  const std::int64_t lsn = offset >= 0 ? offset / kSectorSize : -1;
  if (offset < 0 || offset >= static_cast<std::int64_t>(image.size())) {
    w.note(ReadDamage::kOs9DescriptorOutside, Where(name, lsn), lsn);
    return;
  }
  if (lsn < w.systemSectors) {
    w.note(ReadDamage::kOs9SystemArea, Where(name, lsn), lsn);
    return;
  }
  e.Descriptor = SliceBytes(image, static_cast<std::size_t>(offset), kSectorSize);
  if (e.Descriptor.size() < static_cast<std::size_t>(kSectorSize))
    w.note(ReadDamage::kOs9DescriptorCut, Where(name, lsn), lsn);
  const os9::Descriptor fd(e.Descriptor);

  e.Attributes = fd.attributes();
  e.Owner = fd.owner();
  OS9DateDecodeValue(fd.modified(), e.Modified);
  e.Links = fd.links();
  e.Size = fd.size();
  if (e.Size < 0) {
    // Nothing sound can be read from it; it adds no sectors to the total.
    w.note(ReadDamage::kOs9NegativeSize, Where(name, lsn), lsn);
    return;
  }
  e.Sectors = (e.Size + kSectorSize - 1) / kSectorSize;
  s.Disk.UsedSectors += e.Sectors;

  OS9DateDecodeValue(fd.created(), e.Created);
  e.Sectors = 1;
  e.Chain = UsedSegments(fd.segments());
  ReadSegments(w, e, name, lsn);

  if ((e.Attributes & kDirectoryAttribute) == 0) return;
  e.Ext = "DIR";
  // "." and ".." name this directory and its parent, read elsewhere. Every
  // other directory is entered, whatever its name: its files must be seen.
  if (name == "." || name == "..") return;
  if (!w.entered.insert(lsn).second) {
    w.note(ReadDamage::kOs9DirectoryLoop, Where(name, lsn), lsn);
    return;
  }
  ReadDirectory(w, self, name, index, level);
}

void ReadOS9Tree(Session& s, std::string_view name, std::int64_t descriptorPosition, int& index,
                 int level) {
  Os9TreeWalk w(s);
  ReadOs9Record(w, name, descriptorPosition, index, level);
  ShowReadReport(s, w.report);
}

}  // namespace brindle
