// image-inspect list IMAGE [--answers a,b,...] [--data]
//
// Reads an image file as the program opens it (a hard-disk file asks for its
// drive; give the answer with --answers), analyses it and prints the disk's
// geometry, counts and every directory record as JSON. Each record carries
// the name commands know it by (path: on OS-9 its path from the root, else
// its full name) and a CRC-32 of its data; --data adds the data itself as
// hex.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "core/session.h"
#include "disk/containers/container_table.h"
#include "disk/file_system_table.h"
#include "disk/record_names.h"
#include "disk/writer_messages.h"
#include "tools/inspect/cli_prompter.h"
#include "tools/inspect/command.h"
#include "tools/inspect/image_edit.h"
#include "tools/inspect/image_json.h"
#include "tools/inspect/json.h"

namespace brindle::inspect {

namespace {

std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char ch : bytes) crc = table[(crc ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string Hex32(std::uint32_t v) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", v);
  return buf;
}

}  // namespace

const char* FileSystemName(int code) { return FileSystemOpsFor(code).Name; }

// One directory record. Every field a reader fills is printed here, so that
// readers can be checked against other tools from the command line.
void WriteEntry(JsonWriter& j, const Session& s, int index, bool withData) {
  const DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  j.beginObject();
  j.key("index").value(index);
  j.key("name").value(e.Name);
  j.key("ext").value(e.Ext);
  j.key("fullName").value(e.FullName);
  j.key("path").value(RecordPath(s, index));
  j.key("fileType").value(static_cast<int>(e.FileType));
  j.key("format").value(e.Format == '\0' ? std::string_view{} : std::string_view(&e.Format, 1));
  j.key("flags").value(static_cast<int>(e.Flags));
  j.key("deleted").value(e.deleted());
  j.key("size").value(e.Size);
  j.key("sectors").value(e.Sectors);
  j.key("allocUnits").value(e.AllocUnits);
  j.key("start").value(e.Start);
  j.key("lastSectorBytes").value(e.LastSectorBytes);
  j.key("lastGranuleSectors").value(static_cast<int>(e.LastGranuleSectors));
  j.key("nextEntry").value(static_cast<int>(e.NextEntry));
  j.key("chain").hex(e.Chain);
  j.key("extents").beginArray();
  for (const Extent& x : RecordExtents(s, index))
    j.beginArray().value(x.FirstLsn).value(x.Count).endArray();
  j.endArray();
  j.key("errorMark").value(e.ErrorMark);
  j.key("attributes").value(static_cast<int>(e.Attributes));
  j.key("owner").value(e.Owner);
  j.key("links").value(e.Links);
  j.key("depth").value(e.Depth);
  j.key("created").value(e.Created);
  j.key("modified").value(e.Modified);
  j.key("dataLength").value(static_cast<std::int64_t>(e.Data.size()));
  j.key("crc32").value(Hex32(Crc32(e.Data)));
  if (withData) j.key("data").hex(e.Data);
  j.endObject();
}

void WriteImage(JsonWriter& j, const Session& s, const std::string& path, bool withData) {
  const DiskInfo& d = s.Disk;
  j.beginObject();
  j.key("file").utf8(path);
  j.key("source").beginObject();
  j.key("offset").value(static_cast<std::int64_t>(s.Source.Offset));
  j.key("length").value(static_cast<std::int64_t>(s.Source.Length));
  j.key("partOfHardDisk").value(s.Source.IsPartOfHardDisk);
  j.endObject();
  j.key("container").value(ContainerOf(s).Name);
  j.key("headerLength").value(static_cast<std::int64_t>(d.ImageHeader.size()));
  j.key("dataLength").value(static_cast<std::int64_t>(d.DiskData.size()));
  j.key("fileSystem").value(d.FileSystemType);
  j.key("fileSystemName").value(FileSystemName(d.FileSystemType));
  j.key("tracks").value(d.Tracks);
  j.key("sectorsPerTrack").value(d.SectorsPerTrack);
  j.key("sides").value(d.Sides);
  j.key("sectorsPerCluster").value(d.SectorsPerCluster);
  j.key("totalSectors").value(d.TotalSectors);
  j.key("dataSectors").value(d.DataSectors);
  j.key("usedSectors").value(d.UsedSectors);
  // As the grid's totals show it: OS-9 counts its allocation map.
  j.key("freeSectors").value(FreeSectors(s));
  j.key("maxEntries").value(d.MaxEntries);
  j.key("entryCount").value(d.EntryCount);
  j.key("deletedCount").value(d.DeletedCount);
  j.key("continuationCount").value(d.ContinuationCount);
  j.key("currentEntryIndex").value(s.CurrentEntryIndex);
  j.key("diskName").value(d.DiskName);
  j.key("diskDate").value(d.DiskDate);
  j.key("writeRefusal").value(WriteRefusalText(s.WriteRefusal, s.Language));
  j.key("entries").beginArray();
  for (int i = 0; i < d.EntryCount && i < kMaxDirEntries; ++i) WriteEntry(j, s, i, withData);
  j.endArray();
  j.endObject();
}

namespace {

int RunList(const std::vector<std::string>& args) {
  CommonOptions options;
  if (!ParseCommonOptions(args, {"--data"}, options)) return 2;
  if (options.Positional.size() != 1) {
    std::fprintf(stderr, "usage: image-inspect list IMAGE [--answers a,b,...] [--data]\n");
    return 2;
  }
  CliPrompter prompter(options.Answers);
  Session s(prompter);
  std::string path = options.Positional[0];
  if (!OpenImageInProgramLanguage(s, path)) return 1;

  JsonWriter j;
  WriteImage(j, s, path, options.has("--data"));
  std::printf("%s\n", j.str().c_str());
  return 0;
}

InspectCommandRegistrar registrar({"list", "IMAGE [--answers a,b,...] [--data]", RunList});

}  // namespace

}  // namespace brindle::inspect
