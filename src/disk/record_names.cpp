/*
 * Finds the live directory records of the open image by name, and turns the way a lookup ended
 * into a message for the user. The file system's own LookUpRecord and RecordPath hooks are used
 * when set; otherwise the directory table is scanned flat by full name. The session form of
 * RecordLookupText gathers paths only when the name was found in several folders, then hands them
 * to the language form, which builds the text.
 */
#include "disk/record_names.h"

#include <algorithm>

#include "core/ui_text.h"
#include "disk/file_system_table.h"

namespace brindle {

// Without a file-system hook, every non-deleted entry whose full name equals the name exactly is
// collected, in table order. This fallback can end only as kFound or kNoSuchRecord, never
// kInSeveralFolders.
RecordLookup LookUpLiveRecord(const Session& s, std::string_view name) {
  const FileSystemOps& fs = FileSystemOf(s);
  if (fs.LookUpRecord) return fs.LookUpRecord(s, name);
  RecordLookup found;
  // The clamp keeps the scan inside the table: a negative EntryCount scans nothing, and a count
  // above kMaxDirEntries stops at the table's end.
  const int count = std::clamp(s.Disk.EntryCount, 0, kMaxDirEntries);
  for (int i = 0; i < count; ++i) {
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    if (!e.deleted() && e.FullName == name) found.Records.push_back(i);
  }
  found.End = found.Records.empty() ? RecordLookupEnd::kNoSuchRecord : RecordLookupEnd::kFound;
  return found;
}

std::string RecordPath(const Session& s, int index) {
  // An index out of range gives "" before the hook is consulted, so the hook and the table read
  // below only ever see valid indexes.
  if (index < 0 || index >= s.Disk.EntryCount || index >= kMaxDirEntries) return {};
  const FileSystemOps& fs = FileSystemOf(s);
  if (fs.RecordPath) return fs.RecordPath(s, index);
  return s.DirEntries[static_cast<std::size_t>(index)].FullName;
}

std::string RecordLookupText(RecordLookupEnd end, const LanguageState& language,
                             std::string_view name, const std::vector<std::string>& paths) {
  const auto text = [&language](std::string_view english, std::string_view spanish) {
    return std::string(Tr(language, english, spanish));
  };
  const std::string quoted = "\"" + std::string(name) + "\"";
  switch (end) {
    case RecordLookupEnd::kFound:
      return {};
    case RecordLookupEnd::kNoSuchRecord:
      return text("Nothing in this image is called ", "Nada en esta imagen se llama ") + quoted +
             ".";
    case RecordLookupEnd::kInSeveralFolders: {
      std::string listed;
      // Paths are joined with ", ": {"CMDS/attr", "SYS/attr"} becomes "CMDS/attr, SYS/attr".
      for (const std::string& p : paths) listed += (listed.empty() ? "" : ", ") + p;
      return quoted + text(" stands in several folders: ", " est\xE1 en varias carpetas: ") +
             listed +
             text(". Name the one meant by its path.", ". Nombre el que busca por su ruta.");
    }
    // Count is not an end; like kFound, it yields "".
    case RecordLookupEnd::Count:
      break;
  }
  return {};
}

std::string RecordLookupText(const Session& s, const RecordLookup& lookup, std::string_view name) {
  std::vector<std::string> paths;
  // Paths are only needed for the several-folders text, so the other ends skip the RecordPath
  // calls.
  if (lookup.End == RecordLookupEnd::kInSeveralFolders)
    for (int i : lookup.Records) paths.push_back(RecordPath(s, i));
  return RecordLookupText(lookup.End, s.Language, name, paths);
}

}  // namespace brindle
