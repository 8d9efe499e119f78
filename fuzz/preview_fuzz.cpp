// Previews arbitrary bytes the way the main window does, with the options
// taken from the first bytes: caption, bit-7 text, the BASIC conversion,
// row cutting, scroll ranges and drawing the visible rows at the last
// scroll positions; then the viewer window over the same bytes.
#include <algorithm>
#include <cstdint>
#include <string>

#include "convert/basic/convert_basic.h"
#include "convert/high_bit_text.h"
#include "core/prompter.h"
#include "view/file_view_model.h"
#include "view/preview_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindle;
  if (size < 4) return 0;
  const int fileType = data[0] % 6 - 1;
  const auto view = static_cast<BasicView>(data[1] % 3);
  const auto mode = static_cast<RowMode>(data[2] % 4);
  const int widthIndex = data[3] % 8 - 1;
  static const char* const kWidths[] = {"Auto", "0.4", "40", "x", "-3", "99999", "1"};
  static const char* const kZooms[] = {"100%", "5%", "2600%", "  50%", "abc", "1e9"};
  const std::string widthText = kWidths[data[3] % 7];
  const std::string zoomText = kZooms[data[2] % 6];
  const Bytes file(reinterpret_cast<const char*>(data) + 4, size - 4);

  (void)PreviewCaption(file);
  const int type = PreviewFileType(fileType);
  Bytes text = file;
  HighBitTextToCr(text);
  if (ShowsConvertedBasic(type, view, text)) {
    FirstChoicePrompter prompter;
    text = ConvertBasicAuto(text, BasicDialect::Coco, prompter);
  }
  const PreviewPlan plan =
      PlanPreview(type, view, widthIndex, widthText, mode, zoomText, file.size(), 13);
  const std::string_view shown = plan.Picture ? std::string_view(file).substr(5) : text;
  const PreviewRows rows(shown, plan.Cutting);
  PixelCanvas area(97, 61);
  const PreviewGeometry g = ComputePreviewGeometry(rows.count(), rows.width(), area.width(),
                                                   area.height(), plan.CellWidth, plan.CellHeight);
  if (g.VerticalMax < 0 || g.HorizontalMax < 0 || g.VisibleRows < 1) __builtin_trap();
  DrawPreviewRows(area, rows, g.VerticalMax, g.VisibleRows,
                  RowView{mode, plan.Zoom, g.HorizontalMax});

  // The viewer window over the same bytes and choices.
  FileView viewer(file);
  if (viewer.empty()) return 0;
  viewer.reload(view, [](const Bytes& t) {
    Bytes copy = t;
    FirstChoicePrompter prompter;
    return ConvertBasicAuto(copy, BasicDialect::Coco, prompter);
  });
  const FileViewChoices choices{view, widthIndex, widthText, mode, zoomText};
  const FileViewLayout layout = viewer.layout(choices, area.width(), area.height(), 13);
  const PreviewGeometry& vg = layout.Geometry;
  if (vg.VerticalMax < 0 || vg.HorizontalMax < 0 || vg.VisibleRows < 1) __builtin_trap();
  viewer.draw(area, choices, layout, vg.VerticalMax, vg.HorizontalMax);
  return 0;
}
