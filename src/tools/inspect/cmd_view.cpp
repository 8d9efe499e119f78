// image-inspect view IMAGE NAME --out PICTURE.png|.ppm [--chars 0-3] [--width TEXT]
//                   [--basic 0-2] [--zoom TEXT] [--size WxH] [--row N] [--column N]
//                   [--answers a,b,...]
//
// Opens the image as the program does and shows the live entry NAME names
// (its full name as `list` prints it; on OS-9 its path, such as CMDS/attr)
// as the View command's viewer window does, with the choices given as the window's lists would hold them
// (--chars the character set, --width the width list's text, --basic the
// BASIC display, --zoom the zoom text; by default "Windows", "Auto", "Auto",
// "100%"), in an area of WxH pixels (560x300 by default) scrolled to row N
// and column N. The area is written as a picture (PNG for a name ending in
// .png, binary PPM otherwise; the text mode's characters are not drawn, only
// their rows counted). Prints the choices in force, the scroll ranges and
// the shown text's length as JSON.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "convert/basic/convert_basic.h"
#include "core/atomic_file.h"
#include "core/session.h"
#include "core/text.h"
#include "disk/file_system_table.h"
#include "tools/inspect/cli_prompter.h"
#include "tools/inspect/command.h"
#include "tools/inspect/image_edit.h"
#include "tools/inspect/json.h"
#include "view/canvas_file.h"
#include "view/file_view_model.h"

namespace brindle::inspect {

namespace {

constexpr const char* kUsage =
    "usage: image-inspect view IMAGE NAME --out PICTURE.png|.ppm [--chars 0-3] [--width TEXT] "
    "[--basic 0-2] [--zoom TEXT] [--size WxH] [--row N] [--column N] [--answers a,b,...]\n";

// A whole number from first to last, or nullopt.
std::optional<int> Choice(const std::optional<std::string>& text, int first, int last) {
  if (!text) return first;
  const double v = LeadingNumber(*text);
  if (v < first || v > last || v != static_cast<int>(v)) return std::nullopt;
  return static_cast<int>(v);
}

int RunView(const std::vector<std::string>& args) {
  std::vector<std::string> rest = args;
  bool ok = true;
  const auto out = TakeValueOption(rest, "--out", ok);
  const auto chars = TakeValueOption(rest, "--chars", ok);
  const auto width = TakeValueOption(rest, "--width", ok);
  const auto basic = TakeValueOption(rest, "--basic", ok);
  const auto zoom = TakeValueOption(rest, "--zoom", ok);
  const auto size = TakeValueOption(rest, "--size", ok);
  const auto row = TakeValueOption(rest, "--row", ok);
  const auto column = TakeValueOption(rest, "--column", ok);
  CommonOptions options;
  const std::optional<int> mode = Choice(chars, 0, 3);
  const std::optional<int> display = Choice(basic, 0, 2);
  int areaWidth = 560, areaHeight = 300;
  if (size) {
    const std::size_t x = size->find_first_of("xX");
    areaWidth = x == std::string::npos ? 0 : static_cast<int>(LeadingNumber(size->substr(0, x)));
    areaHeight = x == std::string::npos ? 0 : static_cast<int>(LeadingNumber(size->substr(x + 1)));
  }
  const bool sizeOk = areaWidth >= 2 && areaHeight >= 3 && areaWidth <= 8192 && areaHeight <= 8192;
  if (!ok || !out || !mode || !display || !sizeOk || !ParseCommonOptions(rest, {}, options) ||
      options.Positional.size() != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  CliPrompter prompter(options.Answers);
  Session s(prompter);
  if (!OpenImageInProgramLanguage(s, options.Positional[0])) return 1;
  RecordLookupEnd end{};
  const std::vector<int> named = NamedRecords(s, options.Positional[1], end);
  if (named.empty()) return 1;  // said on stderr
  s.CurrentEntryIndex = named.front();
  const DirEntry* entry = s.entry(named.front());
  s.CurrentFileData = entry->Data;

  FileViewChoices c;
  c.Mode = static_cast<RowMode>(*mode);
  c.Basic = static_cast<BasicView>(*display);
  if (width) {
    // The width list's items by position, else a typed width.
    c.WidthText = *width;
    c.WidthIndex = kWidthTyped;
    for (std::size_t i = 0; i < kWidthItems.size(); ++i)
      if (kWidthItems[i] == *width) c.WidthIndex = static_cast<int>(i);
  }
  if (zoom) c.ZoomText = *zoom;

  FileView view(s.CurrentFileData);
  if (std::optional<BasicView> v = FileViewBasicViewAtLoad(c.Basic, view.file())) c.Basic = *v;
  const BasicDialect dialect = FileSystemOf(s).CocoBasic ? BasicDialect::Coco : BasicDialect::Dragon;
  view.reload(c.Basic, [&](const Bytes& text) {
    Bytes copy = text;
    return ConvertBasicAuto(copy, dialect, s.prompter(), BasicMessagesOf(s));
  });
  PixelCanvas canvas(areaWidth, areaHeight);
  const FileViewLayout layout = view.layout(c, areaWidth, areaHeight);
  const long long first =
      std::clamp<long long>(row ? static_cast<long long>(LeadingNumber(*row)) : 0, 0,
                            layout.Geometry.VerticalMax);
  const int horizontal = static_cast<int>(std::clamp<long long>(
      column ? static_cast<long long>(LeadingNumber(*column)) : 0, 0, layout.Geometry.HorizontalMax));
  if (!view.empty()) view.draw(canvas, c, layout, first, horizontal);
  if (FileResult w = WriteFileAtomically(*out, CanvasToPictureFile(canvas, *out)); !w) {
    std::fprintf(stderr, "image-inspect: %s\n", w.Error.c_str());
    return 1;
  }

  JsonWriter j;
  j.beginObject();
  j.key("chars").value(static_cast<int>(c.Mode));
  j.key("basic").value(static_cast<int>(c.Basic));
  j.key("zoom").value(static_cast<std::int64_t>(RoundHalfEven(layout.Plan.Zoom)));
  j.key("picture").value(layout.Plan.Picture);
  j.key("separator").value(layout.Plan.Cutting.Separator);
  j.key("rowWidth").value(static_cast<std::int64_t>(layout.Plan.Cutting.Width));
  j.key("textLength").value(static_cast<std::int64_t>(view.text().size()));
  j.key("visibleRows").value(layout.Geometry.VisibleRows);
  j.key("visibleColumns").value(layout.Geometry.VisibleColumns);
  j.key("verticalMax").value(layout.Geometry.VerticalMax);
  j.key("horizontalMax").value(layout.Geometry.HorizontalMax);
  j.endObject();
  std::printf("%s\n", j.str().c_str());
  return 0;
}

const InspectCommandRegistrar kRegistrar{
    {"view",
     "IMAGE NAME --out PICTURE.png|.ppm [--chars 0-3] [--width TEXT] [--basic 0-2] "
     "[--zoom TEXT] [--size WxH] [--row N] [--column N] [--answers a,b,...]  (the viewer window)",
     RunView}};

}  // namespace

}  // namespace brindle::inspect
