// image-inspect map IMAGE --out PICTURE.ppm|.png [--select N] [--answers a,b,...]
//
// Opens the image as the program does and draws its disk map as the window
// draws it (record N as the current file; none without --select), written
// as a binary PPM picture of the map's own size. Prints the picture's size,
// the ruler's lines, the allocation table's text and the damaged sectors
// (logical sector numbers, those the reading found damage in) as JSON.
#include <cstdio>
#include <string>
#include <vector>

#include "core/atomic_file.h"
#include "core/session.h"
#include "core/text.h"
#include "tools/inspect/cli_prompter.h"
#include "tools/inspect/command.h"
#include "tools/inspect/image_edit.h"
#include "tools/inspect/json.h"
#include "view/canvas_file.h"
#include "view/disk_map.h"

namespace brindle::inspect {

namespace {

int RunMap(const std::vector<std::string>& args) {
  std::vector<std::string> rest = args;
  bool ok = true;
  const auto out = TakeValueOption(rest, "--out", ok);
  const auto select = TakeValueOption(rest, "--select", ok);
  CommonOptions options;
  if (!ok || !out || !ParseCommonOptions(rest, {}, options) || options.Positional.size() != 1) {
    std::fprintf(stderr,
                 "usage: image-inspect map IMAGE --out PICTURE.ppm|.png [--select N] "
                 "[--answers a,b,...]\n");
    return 2;
  }
  CliPrompter prompter(options.Answers);
  Session s(prompter);
  if (!OpenImageInProgramLanguage(s, options.Positional[0])) return 1;

  PixelCanvas canvas;
  const int selected = select ? static_cast<int>(LeadingNumber(*select)) : -1;
  const auto table = DrawDiskMap(canvas, s, selected);
  if (!table) {
    std::fprintf(stderr, "image-inspect: the image holds no data to draw\n");
    return 1;
  }
  if (FileResult written = WriteFileAtomically(*out, CanvasToPictureFile(canvas, *out)); !written) {
    std::fprintf(stderr, "image-inspect: cannot write %s: %s\n", out->c_str(), written.Error.c_str());
    return 1;
  }
  JsonWriter j;
  j.beginObject();
  j.key("width").value(canvas.width());
  j.key("height").value(canvas.height());
  j.key("ruler").beginArray();
  const std::string ruler = MapRuler(s.Disk.Tracks, s.Language);
  for (std::size_t at = 0, nl; (nl = ruler.find('\n', at)) != std::string::npos; at = nl + 1)
    j.value(ruler.substr(at, nl - at));
  j.endArray();
  j.key("fat").value(*table);
  j.key("damaged").beginArray();
  for (const std::int64_t lsn : s.Disk.DamagedSectors) j.value(lsn);
  j.endArray();
  j.endObject();
  std::printf("%s\n", j.str().c_str());
  return 0;
}

const InspectCommandRegistrar kRegistrar{
    {"map", "IMAGE --out PICTURE.ppm|.png [--select N] [--answers a,b,...]", RunMap}};

}  // namespace

}  // namespace brindle::inspect
