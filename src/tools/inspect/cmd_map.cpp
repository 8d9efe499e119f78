// image-inspect map IMAGE --out PICTURE.ppm [--select N] [--answers a,b,...]
//
// Opens the image as the program does and draws its disk map as the window
// draws it (record N as the current file; none without --select), written
// as a binary PPM picture of the map's own size. Prints the picture's size,
// the ruler's lines, the allocation table's text and the damaged sectors
// (logical sector numbers, those the reading found damage in) as JSON.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/text.h"
#include "tools/inspect/cli_prompter.h"
#include "tools/inspect/command.h"
#include "tools/inspect/image_edit.h"
#include "tools/inspect/json.h"
#include "view/disk_map.h"

namespace brindle::inspect {

namespace {

bool WritePpm(const PixelCanvas& c, const std::string& path) {
  std::string out = "P6\n" + std::to_string(c.width()) + " " + std::to_string(c.height()) +
                    "\n255\n";
  out.reserve(out.size() + static_cast<std::size_t>(c.width()) * c.height() * 3);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      const Rgb p = c.pixel(x, y);
      out += static_cast<char>(p.R);
      out += static_cast<char>(p.G);
      out += static_cast<char>(p.B);
    }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(f.flush());
}

int RunMap(const std::vector<std::string>& args) {
  std::vector<std::string> rest = args;
  bool ok = true;
  const auto out = TakeValueOption(rest, "--out", ok);
  const auto select = TakeValueOption(rest, "--select", ok);
  CommonOptions options;
  if (!ok || !out || !ParseCommonOptions(rest, {}, options) || options.Positional.size() != 1) {
    std::fprintf(stderr,
                 "usage: image-inspect map IMAGE --out PICTURE.ppm [--select N] "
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
  if (!WritePpm(canvas, *out)) {
    std::fprintf(stderr, "image-inspect: cannot write %s\n", out->c_str());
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
    {"map", "IMAGE --out PICTURE.ppm [--select N] [--answers a,b,...]", RunMap}};

}  // namespace

}  // namespace brindle::inspect
