// image-inspect sector IMAGE TRACK SECTOR [--answers a,b,...]
//
// Opens the image as the program does and prints the sector view for the
// given track and sector (clamped to the image as the Track and Sector boxes
// clamp them) as JSON: the position shown, the DECB granule text, the byte
// offset, how many bytes the image holds there, and the dump's eight lines.
#include <cstdio>
#include <string>
#include <vector>

#include "core/disk_record.h"
#include "core/session.h"
#include "core/text.h"
#include "disk/file_system_table.h"
#include "tools/inspect/cli_prompter.h"
#include "tools/inspect/command.h"
#include "tools/inspect/image_edit.h"
#include "tools/inspect/json.h"
#include "view/sector_dump.h"

namespace brindle::inspect {

namespace {

int RunSector(const std::vector<std::string>& args) {
  CommonOptions options;
  if (!ParseCommonOptions(args, {}, options)) return 2;
  if (options.Positional.size() != 3) {
    std::fprintf(stderr, "usage: image-inspect sector IMAGE TRACK SECTOR [--answers a,b,...]\n");
    return 2;
  }
  CliPrompter prompter(options.Answers);
  Session s(prompter);
  if (!OpenImageInProgramLanguage(s, options.Positional[0])) return 1;

  const DiskInfo& d = s.Disk;
  const SectorPosition at =
      ClampSectorPosition(LeadingNumber(options.Positional[1]),
                          LeadingNumber(options.Positional[2]), d.Tracks, d.SectorsPerTrack);
  const Bytes bytes = d.Tracks == 0 ? Bytes{}
                                    : SectorBytes(d.DiskData, at.Track, at.Sector,
                                                  d.SectorsPerTrack);
  JsonWriter j;
  j.beginObject();
  j.key("track").value(at.Track);
  j.key("sector").value(at.Sector);
  j.key("granule");
  if (const auto caption = FileSystemOf(s).UnitCaption)
    j.value(caption(at.Track, at.Sector));
  else
    j.null();
  j.key("offset").value((static_cast<std::int64_t>(at.Track) * d.SectorsPerTrack + at.Sector -
                         1) * 256);
  j.key("bytes").value(static_cast<std::int64_t>(bytes.size()));
  j.key("lines").beginArray();
  for (const std::string& line : SectorDumpLines(bytes)) j.value(line);
  j.endArray();
  j.endObject();
  std::printf("%s\n", j.str().c_str());
  return 0;
}

const InspectCommandRegistrar kRegistrar{
    {"sector", "IMAGE TRACK SECTOR [--answers a,b,...]", RunSector}};

}  // namespace

}  // namespace brindle::inspect
