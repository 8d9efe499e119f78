// The decisions behind the main window's file preview, apart from any
// window: the caption naming the file's type, whether BASIC is shown
// converted, how the bytes are cut into rows, the scroll ranges and which
// rows are drawn. The preview panel reads its controls, asks these
// functions, and draws what they say.
//
// Four lists steer the preview:
//   BASIC display  0 "Auto", 1 "Compressed", 2 "ASC CoCo"
//   width          0 "Auto", 1 lines (13), 2 lines (13 + 10), 3 lines (0),
//                  4 "All", 5 "32", 6 "256", or a typed number
//   zoom           a percentage, typed or chosen
//   character set  the row modes of the row painter
// Only the positions of the BASIC display and width items count (the
// language may translate their texts), and for items 5 and 6 or a typed
// width the number the text starts with.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view/pixel_canvas.h"
#include "view/row_painter.h"

namespace brindle {

// File type codes of a directory entry.
inline constexpr int kBasicFile = 0;
inline constexpr int kDataFile = 1;
inline constexpr int kMachineLanguageFile = 2;
inline constexpr int kTextFile = 3;

// The type the preview works with: codes other than 0 to 3 count as machine
// language.
int PreviewFileType(int code);

// The caption that names a file's type from its first bytes: tokenised CoCo
// BASIC, an ASCII BASIC listing, the Dragon file header (tokenised BASIC or
// a binary), a CoCo binary; empty for anything else, bit-7 text included.
std::string PreviewCaption(std::string_view data);

// True for a tokenised CoCo (0xFF) or Dragon (0x55) BASIC program.
bool IsTokenisedBasic(std::string_view data);

// The BASIC display list, and its items as the window starts with them.
enum class BasicView : int { Auto = 0, Tokens = 1, Listing = 2 };
inline constexpr std::array<std::string_view, 3> kBasicViewItems = {"Auto", "Comprimido",
                                                                    "ASC CoCo"};

// When a new BASIC file is shown and the list is not on "Auto", it follows
// the file: "Compressed" for a tokenised program, "ASC CoCo" for a listing.
// nullopt leaves the list as it is.
std::optional<BasicView> BasicViewForNewFile(BasicView current, int fileType,
                                             std::string_view data);

// Whether a BASIC file is shown through the BASIC conversion (which lists a
// tokenised program and tokenises a listing): "Auto" and "ASC CoCo" show a
// tokenised program as its listing and a listing unchanged; "Compressed"
// shows the raw tokens of a tokenised program and a listing in tokenised
// form. Files of other types are never converted.
bool ShowsConvertedBasic(int fileType, BasicView view, std::string_view data);

// The character set a directory entry is shown in, from its extension
// (compared whole, case by case): BIN CoCo, BAS CoCo Bas, MAX the picture.
// nullopt keeps the current choice.
std::optional<RowMode> RowModeForExtension(std::string_view extension);

// Positions of the width list.
inline constexpr int kWidthTyped = -1;  // a typed text that is no item
inline constexpr int kWidthAuto = 0;
inline constexpr int kWidthLinesCr = 1;
inline constexpr int kWidthLinesCrLf = 2;
inline constexpr int kWidthLinesNul = 3;
inline constexpr int kWidthAll = 4;
// The width list's items as the window starts with them.
inline constexpr std::array<std::string_view, 7> kWidthItems = {
    "Auto", "Lineas (13)", "Lineas (13+10)", "Lineas (0)", "Todo", "32", "256"};

// The largest row count and row width the scroll bars range over: longer
// files can be scrolled through their first kMaxPreviewRows rows, wider rows
// through their first kMaxPreviewWidth bytes.
inline constexpr long long kMaxPreviewRows = 32767;
inline constexpr long long kMaxPreviewWidth = 32767;
inline constexpr long long kDefaultRowWidth = 32;
inline constexpr long long kAllRowWidth = 32000;

// How bytes are cut into rows: at every occurrence of a separator, or, when
// there is none, into rows of Width bytes.
struct RowCutting {
  std::string Separator;
  long long Width = kDefaultRowWidth;
  bool operator==(const RowCutting&) const = default;
};

// The row width a width text names: the number it starts with, rounded to a
// whole number (halves to even). nullopt when that is no usable width
// ("x", "0", "-5", and also "0.4", which would round to 0).
std::optional<long long> TypedRowWidth(std::string_view text);

// How the width list's choice cuts a file of this type shown with this
// BASIC display. "Auto" cuts data files, and BASIC files not shown as raw
// tokens, at CR; everything else in rows of 32. A text that names no usable
// width cuts rows of 32.
RowCutting ChooseRowCutting(int widthIndex, std::string_view widthText, int fileType,
                            BasicView view);

// The preview's zoom list and the text it starts with.
inline constexpr std::array<std::string_view, 9> kPreviewZoomItems = {
    " 10%", "  50%", "  75%", "100%", "150%", "200%", "500%", "1000%", "2600%"};
inline constexpr std::string_view kPreviewInitialZoom = "100%";

// The highest zoom a typed text may ask for; a zoom text above it becomes
// kZoomCapText.
inline constexpr double kMaxTypedZoom = 2600;
inline constexpr std::string_view kZoomCapText = "2600%";
// The text the zoom list must take instead of `text`, or nullopt when the
// text stands.
std::optional<std::string> CappedZoomText(std::string_view text);

// The preview's font size in points at zoom z.
inline constexpr double PreviewFontSize(double zoom) { return 8.25 * zoom / 100.0; }

// The preview shows a picture when the character set asks for one and the
// file has bytes beyond the preamble; a shorter file keeps the width list's
// cutting and the zoomed cells.
bool ShowsPicture(RowMode mode, std::size_t fileSize);

// Everything a redraw needs from the options besides the bytes.
struct PreviewPlan {
  RowCutting Cutting;
  bool Picture = false;  // rows come from the picture bytes
  double Zoom = 100;
  double CellWidth = 8;    // pixels a byte takes across
  double CellHeight = 12;  // pixels a row takes down
};

// textLineHeight: in the text mode rows stack by the font's line height,
// which then sets how many rows fit (0 when unknown).
PreviewPlan PlanPreview(int fileType, BasicView view, int widthIndex, std::string_view widthText,
                        RowMode mode, std::string_view zoomText, std::size_t fileSize,
                        int textLineHeight = 0);

// A byte range of a text.
struct ByteRange {
  std::size_t Offset = 0;
  std::size_t Length = 0;
};

// The rows of a text under a cutting. The text is not copied: it must stay
// alive and unchanged while the rows are used.
//
// With a separator the rows are the pieces between its occurrences (a text
// that starts with the separator starts with an empty row; an empty piece
// after a final separator is no row), and the width is that of the longest
// piece. With a width the rows are consecutive runs of that many bytes:
// length div width + 1 of them, the last shorter or empty. Either way at
// most kMaxPreviewRows rows and kMaxPreviewWidth bytes of width count; a
// wider fixed width cuts rows of kMaxPreviewWidth, so that every byte stays
// within reach of the scroll bars. Only the rows that can be reached are
// kept, so memory stays small whatever the text.
class PreviewRows {
 public:
  PreviewRows() = default;
  PreviewRows(std::string_view text, const RowCutting& cutting);

  // R: the rows the vertical scroll bar ranges over.
  long long count() const { return count_; }
  // W: the bytes of width the horizontal scroll bar ranges over.
  long long width() const { return width_; }
  // Row i; empty for a row past the end.
  std::string_view row(long long i) const;

  const RowCutting& cutting() const { return cutting_; }

 private:
  std::string_view text_;
  RowCutting cutting_;
  std::vector<ByteRange> lines_;  // with a separator
  long long count_ = 0;
  long long width_ = 0;
};

// Scroll ranges and visible extent for an area of areaWidth x areaHeight
// pixels and cells of cellWidth x cellHeight (both rounded to whole pixels,
// halves to even, and at least 1, before they divide). The maxima never go
// below 0.
struct PreviewGeometry {
  int VisibleRows = 1;     // whole rows that fit, 1 to R (at least 1)
  int VisibleColumns = 1;  // whole cells that fit, 1 to W (at least 1)
  int VerticalMax = 0;     // R - VisibleRows
  int HorizontalMax = 0;   // W - VisibleColumns
};
PreviewGeometry ComputePreviewGeometry(long long rowCount, long long rowWidth, int areaWidth,
                                       int areaHeight, double cellWidth, double cellHeight);

// Draws rows first .. first + visibleRows of `rows` with the preview's row
// painter: one more row than fits whole, the last perhaps cut by the lower
// edge. The caller clears the area and sets its font size first. Returns
// how far down from the top the rows drew: below that the area holds only
// what it held before (a text row counts a line more, for ink that reaches
// out of its line).
int DrawPreviewRows(PixelCanvas& area, const PreviewRows& rows, long long first, int visibleRows,
                    const RowView& view);

}  // namespace brindle
