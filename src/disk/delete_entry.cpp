#include "disk/delete_entry.h"

#include "disk/writer_messages.h"

namespace brindle {

namespace {

constexpr std::uint8_t kOs9DirectoryAttribute = 0x80;
constexpr std::uint8_t kDragonContinuationFlag = 0x01;
constexpr std::size_t kOs9EntryBytes = 32;

bool IsDotName(std::string_view name) { return name == "." || name == ".."; }

// True when an OS-9 directory record is followed by a live record of its
// subtree other than its "." and ".." entries, or when its content as read
// holds more used entries than it has records (entries never read, which
// may name files).
bool Os9DirectoryHoldsFiles(const Session& s, int index) {
  const DirEntry& dir = s.DirEntries[static_cast<std::size_t>(index)];
  int records = 0;
  for (int j = index + 1; j < s.Disk.EntryCount && j < kMaxDirEntries; ++j) {
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(j)];
    if (e.Depth <= dir.Depth) break;
    if (e.Depth != dir.Depth + 1) continue;
    ++records;
    if (!e.deleted() && !IsDotName(e.Name)) return true;
  }
  int used = 0;
  for (std::size_t at = 0; at + kOs9EntryBytes <= dir.Data.size(); at += kOs9EntryBytes)
    used += dir.Data[at] != '\0' ? 1 : 0;
  return used > records;
}

std::string Os9Refusal(const Session& s, int index) {
  const DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  if (e.Descriptor.empty() || e.Depth == 0 || e.Name == "BOOTDECB")
    return "\"" + e.FullName +
           "\" is part of the structure of this OS-9 disk and cannot be deleted.";
  if (IsDotName(e.Name))
    return "\"" + e.Name + "\" is an entry of its directory and cannot be deleted.";
  if ((e.Attributes & kOs9DirectoryAttribute) && Os9DirectoryHoldsFiles(s, index))
    return "The directory \"" + e.Name + "\" still holds files: delete them first.";
  return {};
}

}  // namespace

bool SelectEntryByName(Session& s, std::string_view name) {
  for (int i = 0; i < s.Disk.EntryCount && i < kMaxDirEntries; ++i) {
    if (s.DirEntries[static_cast<std::size_t>(i)].FullName == name) {
      s.CurrentEntryIndex = i;
      break;
    }
  }
  return false;
}

std::string DeleteRefusal(const Session& s, int index) {
  std::string reason = WriteRefusalReason(s);
  if (!reason.empty()) return reason;
  if (index < 0 || index >= s.Disk.EntryCount || index >= kMaxDirEntries)
    return "No file is selected.";
  const DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  if (e.deleted()) return "\"" + e.FullName + "\" is already deleted.";
  switch (s.Disk.FileSystemType) {
    case kDragonDos:
      if (e.Flags & kDragonContinuationFlag)
        return "This is a continuation entry of \"" + e.FullName +
               "\": delete the file it belongs to.";
      return {};
    case kOs9:
      return Os9Refusal(s, index);
    default:
      return {};
  }
}

bool DeleteEntry(Session& s, std::optional<std::string_view> name, bool keepChain) {
  if (name) return SelectEntryByName(s, *name);
  const int index = s.CurrentEntryIndex;
  if (index < 0 || index >= s.Disk.EntryCount || index >= kMaxDirEntries) return false;
  const std::string reason = DeleteRefusal(s, index);
  if (!reason.empty()) {
    ShowWriterMessage(s, reason);
    return false;
  }
  DeleteRecord(s, index, keepChain);
  return true;
}

void DeleteRecord(Session& s, int index, bool keepChain) {
  DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  const std::uint8_t flagsBefore = e.Flags;
  const std::int64_t startBefore = e.Start;

  s.Disk.DeletedCount += 1;
  // Counted back as the reader and the put counted the file.
  s.Disk.UsedSectors -= s.Disk.FileSystemType == kOs9 ? (e.Size + 255) / 256 : e.Sectors;
  e.Data.clear();
  e.ErrorMark.clear();
  e.Size = 0;
  e.LastSectorBytes = 0;
  e.AllocUnits = 0;
  e.Start = 0;
  e.LastGranuleSectors = 0;
  e.FileType = 0;
  e.Format = ' ';
  e.Flags |= kDeletedFlag;

  switch (s.Disk.FileSystemType) {
    case kDecb:
      DeleteDecbFile(s, index);
      break;
    case kDragonDos:
      DeleteDragonFile(s, index, flagsBefore);
      break;
    case kOs9:
      DeleteOs9File(s, index, startBefore);
      break;
    default:
      break;
  }
  s.CurrentEntryIndex = index;
  if (!keepChain) s.DirEntries[static_cast<std::size_t>(index)].Chain.clear();
}

}  // namespace brindle
