/*
 * Deletes a directory record in two layers: DeleteEntry asks DeleteRefusal and shows any reason in
 * a message box, then DeleteRecord clears the record and passes a copy of it to the file system's
 * own Delete step. Refusals come first from the image as a whole, then from the record's range and
 * state, then from the file system.
 */
#include "disk/delete_entry.h"

#include "disk/file_system_table.h"
#include "disk/writer_messages.h"

namespace brindle {

bool SelectEntryByName(Session& s, std::string_view name) {
  for (int i = 0; i < s.Disk.EntryCount && i < kMaxDirEntries; ++i) {
    if (s.DirEntries[static_cast<std::size_t>(i)].FullName == name) {
      s.CurrentEntryIndex = i;
      break;
    }
  }
  // The result is false whether or not a record matched.
  return false;
}

std::string DeleteRefusal(const Session& s, int index) {
  std::string reason = WriteRefusalReason(s);
  if (!reason.empty()) return reason;
  if (index < 0 || index >= s.Disk.EntryCount || index >= kMaxDirEntries)
    return WriterTextOf(WriterText::kNoFileSelected, s.Language);
  const DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  if (e.deleted()) return WriterTextOf(WriterText::kAlreadyDeleted, s.Language, e.FullName);
  const FileSystemOps& fs = FileSystemOf(s);
  return fs.RecordRefusal ? fs.RecordRefusal(s, index) : std::string();
}

bool DeleteEntry(Session& s, int index, bool keepChain) {
  // An index outside the table returns here, before DeleteRefusal could report it.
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
  const FileSystemOps& fs = FileSystemOf(s);
  DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  // This copy keeps the fields that the sector count and fs.Delete need after they are cleared.
  const DirEntry before = e;

  s.Disk.DeletedCount += 1;
  // Counted back as the reader and the put counted the file.
  s.Disk.UsedSectors -= fs.CountedSectors(before);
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

  if (fs.Delete) fs.Delete(s, index, before);
  s.CurrentEntryIndex = index;
  // Chain is emptied only after fs.Delete has seen the record.
  if (!keepChain) s.DirEntries[static_cast<std::size_t>(index)].Chain.clear();
}

}  // namespace brindle
