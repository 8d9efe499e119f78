/*
 * Makes the preview's decisions as plain functions, together with PreviewRows, which cuts a text
 * into rows. A redraw runs PlanPreview to turn the list choices into a cutting, a cell size and a
 * picture flag. It then builds PreviewRows from the text under that cutting and gives its count
 * and width to ComputePreviewGeometry for the scroll ranges. Last, DrawPreviewRows draws from a
 * first row. PreviewRows holds only a view and byte ranges of the caller's text, and counts and
 * widths are held to kMaxPreviewRows and kMaxPreviewWidth at each step.
 */
#include "view/preview_model.h"

#include <algorithm>
#include <cstring>

#include "core/bytes.h"
#include "core/text.h"

namespace brindle {

int PreviewFileType(int code) { return code >= 0 && code <= 3 ? code : kMachineLanguageFile; }

std::string PreviewCaption(std::string_view data) {
  switch (ByteAt(data, 0)) {
    case 0xFF:
      return "COCO BAS (Compress-Tokenized)";
    case 0x0D:
      return "COCO-DRAGON BAS (ASCII)";
    case 0x55:
      // The Dragon file header: 0x55, the file type, ..., 0xAA at offset 8.
      if (data.size() > 9 && ByteAt(data, 8) == 0xAA) {
        const std::uint8_t kind = ByteAt(data, 1);
        // Kinds other than 0, 1 and 2 fall through to an empty caption.
        if (kind == 0 || kind == 1) return "DRAGON BAS (Compress-Tokenized)";
        if (kind == 2) return "DRAGON BIN";
      }
      return "";
    case 0x00:  // also what an empty file reads as
      return data.empty() ? "" : "COCO BIN";
    default:
      return "";
  }
}

bool IsTokenisedBasic(std::string_view data) {
  // Only the first byte is tested; a 0x55 counts here without the 0xAA check that PreviewCaption
  // makes.
  return !data.empty() && (ByteAt(data, 0) == 0xFF || ByteAt(data, 0) == 0x55);
}

std::optional<BasicView> BasicViewForNewFile(BasicView current, int fileType,
                                             std::string_view data) {
  // Files of other types never move the list.
  if (current == BasicView::Auto || fileType != kBasicFile) return std::nullopt;
  return IsTokenisedBasic(data) ? BasicView::Tokens : BasicView::Listing;
}

bool ShowsConvertedBasic(int fileType, BasicView view, std::string_view data) {
  if (fileType != kBasicFile) return false;
  const bool tokenised = IsTokenisedBasic(data);
  // The same table as the viewer's, but a Dragon 0x55 also counts as tokenised here.
  return (tokenised && view == BasicView::Auto) || (tokenised != (view == BasicView::Tokens));
}

std::optional<RowMode> RowModeForExtension(std::string_view extension) {
  if (extension == "BIN") return RowMode::Coco;
  if (extension == "BAS") return RowMode::CocoBas;
  if (extension == "MAX") return RowMode::CocoMax;
  return std::nullopt;
}

std::optional<long long> TypedRowWidth(std::string_view text) {
  const double v = LeadingNumber(text);
  // !(v > 0) also refuses a NaN.
  if (!(v > 0)) return std::nullopt;
  // Capping at 1e15 keeps the rounded value inside long long. Worked: "40.5" rounds to 40, and
  // "1e9" ends as 32767.
  const long long width = RoundHalfEven(std::min(v, 1e15));
  if (width < 1) return std::nullopt;
  return std::min(width, kMaxPreviewWidth);
}

RowCutting ChooseRowCutting(int widthIndex, std::string_view widthText, int fileType,
                            BasicView view) {
  switch (widthIndex) {
    case kWidthAuto:
      if (fileType == kDataFile || (fileType == kBasicFile && view != BasicView::Tokens))
        return {"\r", 0};
      return {"", kDefaultRowWidth};
    case kWidthLinesCr:
      return {"\r", 0};
    case kWidthLinesCrLf:
      return {"\r\n", 0};
    case kWidthLinesNul:
      return {std::string(1, '\0'), 0};
    case kWidthAll:
      return {"", kAllRowWidth};
    default:
      // Items 5 and 6 ("32", "256") and a typed text: the number it starts
      // with.
      return {"", TypedRowWidth(widthText).value_or(kDefaultRowWidth)};
  }
}

std::optional<std::string> CappedZoomText(std::string_view text) {
  // "3000%" becomes "2600%"; "2600%" itself stands, since only a value above the cap is replaced.
  if (LeadingNumber(text) > kMaxTypedZoom) return std::string(kZoomCapText);
  return std::nullopt;
}

bool ShowsPicture(RowMode mode, std::size_t fileSize) {
  return mode == RowMode::CocoMax && fileSize > kPicturePreambleSize;
}

PreviewPlan PlanPreview(int fileType, BasicView view, int widthIndex, std::string_view widthText,
                        RowMode mode, std::string_view zoomText, std::size_t fileSize,
                        int textLineHeight) {
  PreviewPlan plan;
  plan.Zoom = ParseZoom(zoomText);
  plan.CellWidth = CellWidth(plan.Zoom);
  plan.CellHeight = CellHeight(plan.Zoom);
  // In the text mode the font's line height, when known, replaces the zoomed cell height.
  if (mode == RowMode::Windows && textLineHeight > 0) plan.CellHeight = textLineHeight;
  plan.Cutting = ChooseRowCutting(widthIndex, widthText, fileType, view);
  if (ShowsPicture(mode, fileSize)) {
    plan.Picture = true;
    // A picture overrides the width list and the zoomed cells with fixed rows of kPictureRowBytes,
    // one pixel per byte; the zoom is still parsed and kept.
    plan.Cutting = {"", static_cast<long long>(kPictureRowBytes)};
    plan.CellWidth = plan.CellHeight = 1;
  }
  return plan;
}

PreviewRows::PreviewRows(std::string_view text, const RowCutting& cutting)
    : text_(text), cutting_(cutting) {
  if (cutting.Separator.empty()) {
    // Width 0 or below cuts rows of 1, and a width above 32767 cuts rows of 32767.
    width_ = std::clamp(cutting.Width, 1LL, kMaxPreviewWidth);
    const auto w = static_cast<std::size_t>(width_);
    // Worked: 100 bytes in rows of 32 give 100 / 32 + 1 = 4 rows, the last of 4 bytes; 64 bytes
    // give 3 rows, the last empty.
    count_ = std::min(static_cast<long long>(text.size() / w) + 1, kMaxPreviewRows);
    return;
  }
  // One pass over the whole text for the longest piece; only the pieces
  // that the vertical scroll bar can reach are kept (a row past the last
  // one counted is drawn too, so one more than that).
  const std::string_view sep = cutting.Separator;
  const std::size_t kept = static_cast<std::size_t>(kMaxPreviewRows) + 2;
  std::size_t longest = 0;
  std::size_t pieces = 0;
  std::size_t start = 0;
  ByteRange last;
  for (;;) {
    std::size_t at;
    // A single-byte separator is found with memchr. The start < size test covers start reaching
    // the end after a final separator, where there is nothing left to search.
    if (sep.size() == 1) {
      const void* hit = start < text.size()
                            ? std::memchr(text.data() + start, sep[0], text.size() - start)
                            : nullptr;
      at = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data())
               : std::string_view::npos;
    } else {
      at = text.find(sep, start);
    }
    const std::size_t end = at == std::string_view::npos ? text.size() : at;
    // Every piece counts toward the longest, even those not kept, so the width covers the whole
    // text.
    last = {start, end - start};
    longest = std::max(longest, last.Length);
    if (pieces < kept) lines_.push_back(last);
    ++pieces;
    if (at == std::string_view::npos) break;
    start = at + sep.size();
  }
  // An empty piece after the final separator (a text whose last line is
  // ended) is no row of its own.
  const std::size_t rows = last.Length == 0 ? pieces - 1 : pieces;
  count_ = std::min(static_cast<long long>(rows), kMaxPreviewRows);
  width_ = std::min(static_cast<long long>(longest), kMaxPreviewWidth);
}

std::string_view PreviewRows::row(long long i) const {
  if (i < 0) return {};
  if (!cutting_.Separator.empty()) {
    // A row past the kept ranges is empty.
    if (static_cast<std::size_t>(i) >= lines_.size()) return {};
    const ByteRange& r = lines_[static_cast<std::size_t>(i)];
    return text_.substr(r.Offset, r.Length);
  }
  const auto w = static_cast<std::size_t>(width_);
  const auto index = static_cast<std::size_t>(i);
  // Indexes up to size / w are rows, the last perhaps shorter or empty; substr cuts a short last
  // row to the bytes left.
  if (index > text_.size() / w) return {};
  return text_.substr(index * w, w);
}

PreviewGeometry ComputePreviewGeometry(long long rowCount, long long rowWidth, int areaWidth,
                                       int areaHeight, double cellWidth, double cellHeight) {
  // Rounding can give 0 (0.3 rounds to 0), so the max keeps the divisor at least 1.
  const long long cw = std::max(1LL, RoundHalfEven(cellWidth));
  const long long ch = std::max(1LL, RoundHalfEven(cellHeight));
  const long long rows = std::clamp(rowCount, 0LL, kMaxPreviewRows);
  const long long width = std::clamp(rowWidth, 0LL, kMaxPreviewWidth);
  PreviewGeometry g;
  // Worked: an area 100 pixels high with cells of 12 fits 8 rows. With only 5 rows VisibleRows is
  // 5, with 0 rows it is still 1, and with 40 rows VerticalMax is 32.
  g.VisibleRows = static_cast<int>(std::max(1LL, std::min(std::max(0, areaHeight) / ch, rows)));
  g.VisibleColumns = static_cast<int>(std::max(1LL, std::min(std::max(0, areaWidth) / cw, width)));
  g.VerticalMax = static_cast<int>(std::max(0LL, rows - g.VisibleRows));
  g.HorizontalMax = static_cast<int>(std::max(0LL, width - g.VisibleColumns));
  return g;
}

int DrawPreviewRows(PixelCanvas& area, const PreviewRows& rows, long long first, int visibleRows,
                    const RowView& view) {
  int drawn = 0;  // rows drawn with something in them, from the top
  int textBottom = 0;
  for (int i = 0; i <= visibleRows; ++i) {
    const std::string_view line = rows.row(first + i);
    // The text position before the row, for measuring the line the painter moved over.
    const int textTop = area.textY();
    DrawPreviewRow(area, i, line, view);
    // Empty rows do not push the bottom down; trailing empty rows leave drawn at the last row with
    // content.
    if (line.empty()) continue;
    drawn = i + 1;
    // The line and one more under it.
    textBottom = area.textY() + (area.textY() - textTop);
  }
  if (drawn == 0) return 0;
  long long bottom = 0;
  switch (view.Mode) {
    case RowMode::Windows:
      bottom = textBottom;
      break;
    case RowMode::Coco:
    case RowMode::CocoBas: {
      // The zoom is held to the painters' range. The bottom is the end of the last drawn row's
      // span: with cells of 12 and three rows drawn, StretchedSpan(24, 12) ends at 36.
      const double ch = CellHeight(std::clamp(view.Zoom, kMinZoom, kMaxZoom));
      bottom = StretchedSpan(static_cast<double>(drawn - 1) * ch, ch).End;
      break;
    }
    case RowMode::CocoMax:
      bottom = drawn;  // a row of pixels each
      break;
  }
  // A bottom past the area is cut to its height.
  return static_cast<int>(std::clamp<long long>(bottom, 0, area.height()));
}

}  // namespace brindle
