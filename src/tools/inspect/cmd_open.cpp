// image-inspect PATH [--drive N|os9]
//
// Opens a file exactly as the program does when the user clicks it in the
// PC file list: reads it (a hard-disk file asks for its drive: drive 0, or
// the one given with --drive; "os9" picks the OS-9 part), analyses it, and
// prints one JSON object: the file system, geometry, disk name, container
// header, the text of every message box and question in order, and every
// directory record with a SHA-256 of its data. Every other question is
// answered with its first choice.
#include <cstdio>
#include <string>
#include <vector>

#include "core/session.h"
#include "tools/inspect/command.h"
#include "tools/inspect/image_edit.h"
#include "tools/inspect/image_json.h"
#include "tools/inspect/json.h"
#include "tools/inspect/sha256.h"

namespace brindle::inspect {

namespace {

// First choices everywhere, but the drive question gets the chosen drive.
class OpenPrompter : public FirstChoicePrompter {
 public:
  explicit OpenPrompter(std::string drive) : drive_(std::move(drive)) {}
  std::optional<std::string> inputText(std::string_view prompt, std::string_view title,
                                       std::string_view defaultAnswer) override {
    FirstChoicePrompter::inputText(prompt, title, defaultAnswer);
    return drive_;
  }

 private:
  std::string drive_;
};

void WriteOpenEntry(JsonWriter& j, int index, const DirEntry& e) {
  j.beginObject();
  j.key("index").value(index);
  j.key("name").value(e.Name);
  j.key("ext").value(e.Ext);
  j.key("full_name").value(e.FullName);
  j.key("type").value(static_cast<int>(e.FileType));
  j.key("format");
  if (e.Format == '\0')
    j.null();
  else
    j.value(std::string_view(&e.Format, 1));
  j.key("flags").value(static_cast<int>(e.Flags));
  j.key("deleted").value(e.deleted());
  j.key("size").value(e.Size);
  j.key("sectors").value(e.Sectors);
  j.key("depth").value(e.Depth);
  j.key("sha256").value(Sha256Hex(e.Data));
  j.endObject();
}

}  // namespace

int RunOpen(const std::vector<std::string>& args) {
  std::string path;
  std::string drive = "0";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--drive" && i + 1 < args.size()) {
      drive = args[++i] == "os9" ? "" : args[i];
    } else if (path.empty() && args[i].rfind("--", 0) != 0) {
      path = args[i];
    } else {
      std::fprintf(stderr, "usage: image-inspect PATH [--drive N|os9]\n");
      return 2;
    }
  }
  if (path.empty()) {
    std::fprintf(stderr, "usage: image-inspect PATH [--drive N|os9]\n");
    return 2;
  }

  OpenPrompter prompter(drive);
  Session s(prompter);
  const bool read = OpenImageInProgramLanguage(s, path);

  const DiskInfo& d = s.Disk;
  JsonWriter j;
  j.beginObject();
  j.key("fs").value(FileSystemName(d.FileSystemType));
  j.key("tracks").value(d.Tracks);
  j.key("sectors_per_track").value(d.SectorsPerTrack);
  j.key("sides").value(d.Sides);
  j.key("disk_name").value(d.DiskName);
  j.key("header_hex").hex(d.ImageHeader);
  j.key("used_sectors").value(d.UsedSectors);
  j.key("total_sectors").value(d.TotalSectors);
  j.key("messages").beginArray();
  for (const std::string& text : prompter.shown()) j.value(text);
  j.endArray();
  j.key("entries").beginArray();
  for (int i = 0; i < d.EntryCount && i < kMaxDirEntries; ++i) WriteOpenEntry(j, i, s.DirEntries[static_cast<std::size_t>(i)]);
  j.endArray();
  j.endObject();
  std::printf("%s\n", j.str().c_str());
  return read ? 0 : 1;
}

}  // namespace brindle::inspect
