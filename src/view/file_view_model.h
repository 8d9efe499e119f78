// The decisions behind the file-viewer window, apart from any window. The
// viewer shows one file in a window of its own with the same four lists as
// the main window's preview (preview_model.h) and draws its rows with
// DrawFileViewRow; it differs from the preview in these points:
//
//   - it keeps its own copy of the file it was opened on, so it goes on
//     showing that file whatever the main window selects afterwards;
//   - it names no file type and leaves bit-7 text as it is;
//   - every file counts as BASIC, so the BASIC display always takes input
//     and "Auto" cutting follows it; only a first byte 0xFF counts as a
//     tokenised program (a Dragon program is shown raw unless "Compressed"
//     lists it);
//   - its zoom list is shorter and a typed zoom is not held to the main
//     window's 2600 (only to the painters' own bound, kMaxZoom);
//   - a picture is drawn one pixel per pixel in FileViewPalette;
//   - an empty file draws nothing and leaves the area as it was.
//
// It opens with the main window's choices of the BASIC display, width and
// character set (CopyComboFromMain); its own choices never flow back and are
// never stored.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "view/pixel_canvas.h"
#include "view/preview_model.h"
#include "view/row_painter.h"

namespace brindle {

// The viewer's zoom list and the text it starts with.
inline constexpr std::array<std::string_view, 5> kFileViewZoomItems = {"  50%", "  75%", "100%",
                                                                      "150%", "200%"};
inline constexpr std::string_view kFileViewInitialZoom = "100%";

// The file type the viewer works with, whatever the file.
inline constexpr int kFileViewFileType = kBasicFile;

// True when the viewer takes the bytes for a tokenised program: first byte
// 0xFF.
bool FileViewTokenised(std::string_view data);

// At load the BASIC display follows the file unless it is on "Auto":
// "Compressed" for a first byte 0xFF, "ASC CoCo" for anything else. nullopt
// leaves it as it is.
std::optional<BasicView> FileViewBasicViewAtLoad(BasicView current, std::string_view data);

// Whether the viewer shows the bytes through the BASIC conversion: as the
// preview does for a BASIC file, with FileViewTokenised for the test.
bool FileViewShowsConvertedBasic(BasicView view, std::string_view data);

// A choice list as far as the viewer takes it over: its item texts and the
// position selected (-1 for none, such as a typed text that is no item).
struct ListChoice {
  std::vector<std::string> Items;
  int Selected = -1;
  bool operator==(const ListChoice&) const = default;
};

// The viewer's list after taking over the main window's: the main list's
// selected position, and each of the viewer's own items replaced by the
// main item at the same position (the viewer keeps its own count; an item
// the main list lacks stays). A typed text of the main list is not taken.
ListChoice CopyComboFromMain(const ListChoice& own, const ListChoice& main);

// The viewer's choices as its lists show them.
struct FileViewChoices {
  BasicView Basic = BasicView::Auto;
  int WidthIndex = kWidthAuto;  // kWidthTyped for a text that is no item
  std::string WidthText = "Auto";
  RowMode Mode = RowMode::Windows;
  std::string ZoomText = std::string(kFileViewInitialZoom);
};

// Turns a program into its listing or a listing into tokens, as the BASIC
// conversion command does.
using BasicConverter = std::function<Bytes(const Bytes&)>;

// What one redraw derives: how the rows are cut and sized, the scroll
// ranges, and the font size of the text mode.
struct FileViewLayout {
  PreviewPlan Plan;
  PreviewGeometry Geometry;
  double FontSize = PreviewFontSize(100);
};

// The viewer's state between redraws: the file it was opened on and what is
// shown of it (FileViewText: the file, converted when the BASIC display asks
// for it), cut into rows as the last redraw asked.
class FileView {
 public:
  FileView() = default;
  explicit FileView(Bytes file) : file_(std::move(file)) {}

  const Bytes& file() const { return file_; }
  // Nothing to show: a redraw stops at once.
  bool empty() const { return file_.empty(); }

  // Takes FileViewText afresh from the file, through `convert` when the
  // BASIC display asks for the conversion.
  void reload(BasicView view, const BasicConverter& convert);
  const Bytes& text() const { return text_; }

  // The layout for an area of this size; textLineHeight as for PlanPreview.
  FileViewLayout layout(const FileViewChoices& choices, int areaWidth, int areaHeight,
                        int textLineHeight = 0);

  // Clears the area and draws rows first .. first + visible rows with
  // DrawFileViewRow, skipping `horizontal` bytes (picture pixels) of each.
  // The layout is the one layout() gave for these choices and this area.
  void draw(PixelCanvas& area, const FileViewChoices& choices, const FileViewLayout& layout,
            long long first, int horizontal);

 private:
  const PreviewRows& rowsFor(const PreviewPlan& plan);

  Bytes file_;
  Bytes text_;
  std::optional<PreviewRows> rows_;  // text_ (or the picture bytes) cut
  bool rowsArePicture_ = false;
};

}  // namespace brindle
