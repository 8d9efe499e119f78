/*
 * Decides how the file viewer shows its own copy of a file: when its bytes count as a tokenised
 * program, when the BASIC conversion applies, and how its lists take over the main window's
 * choices. FileView holds the file and the text made from it by reload. layout and draw both go
 * through rowsFor, which cuts that text, or the picture bytes, into rows and keeps them while the
 * plan's cutting and picture choice stay the same. reload has to run before rows are cut, since
 * the rows are views into text_.
 */
#include "view/file_view_model.h"

#include <algorithm>
#include <utility>

namespace brindle {

bool FileViewTokenised(std::string_view data) { return !data.empty() && ByteAt(data, 0) == 0xFF; }

std::optional<BasicView> FileViewBasicViewAtLoad(BasicView current, std::string_view data) {
  // On "Auto" the list is left alone; otherwise the file decides it, so a file starting 0xFF sets
  // Tokens even when the list held Listing.
  if (current == BasicView::Auto) return std::nullopt;
  return FileViewTokenised(data) ? BasicView::Tokens : BasicView::Listing;
}

bool FileViewShowsConvertedBasic(BasicView view, std::string_view data) {
  const bool tokenised = FileViewTokenised(data);
  // Traced: tokenised on Auto or Listing gives true (listed); tokenised on Tokens gives false
  // (raw); a listing on Tokens gives true (tokenised); a listing on Auto or Listing gives false.
  return (tokenised && view == BasicView::Auto) || (tokenised != (view == BasicView::Tokens));
}

ListChoice CopyComboFromMain(const ListChoice& own, const ListChoice& main) {
  ListChoice out = own;
  // Stops at the shorter list: with 5 own items and 9 main ones, the first 5 are replaced and the
  // count stays 5.
  for (std::size_t i = 0; i < out.Items.size() && i < main.Items.size(); ++i)
    out.Items[i] = main.Items[i];
  // The main selection is kept only if it names one of the viewer's items: main 7 with 5 own items
  // gives -1, and so does a main -1.
  out.Selected = main.Selected >= 0 && static_cast<std::size_t>(main.Selected) < out.Items.size()
                     ? main.Selected
                     : -1;
  return out;
}

void FileView::reload(BasicView view, const BasicConverter& convert) {
  // The converter may ask a question, and the window may redraw meanwhile
  // from the text as it stands: the new text is made apart, and the rows
  // cut from the old one go only when it replaces it.
  Bytes text = file_;
  // An empty converter leaves the text as a plain copy of the file.
  if (convert && FileViewShowsConvertedBasic(view, text)) text = convert(text);
  text_ = std::move(text);
  // The old rows pointed into the text just replaced, so they are dropped and the next rowsFor
  // cuts them afresh.
  rows_.reset();
}

const PreviewRows& FileView::rowsFor(const PreviewPlan& plan) {
  // Cuts again when there are no rows yet, when the picture choice changed, or when the cutting
  // differs from the one the rows were made with.
  if (!rows_ || rowsArePicture_ != plan.Picture || !(rows_->cutting() == plan.Cutting)) {
    // A picture is read from the file itself, past its preamble.
    const std::string_view source =
        plan.Picture ? std::string_view(file_).substr(std::min(file_.size(), kPicturePreambleSize))
                     : std::string_view(text_);
    rows_.emplace(source, plan.Cutting);
    rowsArePicture_ = plan.Picture;
  }
  return *rows_;
}

FileViewLayout FileView::layout(const FileViewChoices& choices, int areaWidth, int areaHeight,
                                int textLineHeight) {
  FileViewLayout out;
  // The raw file size is passed, so the picture choice goes by the file and not by its converted
  // text.
  out.Plan = PlanPreview(kFileViewFileType, choices.Basic, choices.WidthIndex, choices.WidthText,
                         choices.Mode, choices.ZoomText, file_.size(), textLineHeight);
  out.FontSize = PreviewFontSize(out.Plan.Zoom);
  const PreviewRows& rows = rowsFor(out.Plan);
  out.Geometry = ComputePreviewGeometry(rows.count(), rows.width(), areaWidth, areaHeight,
                                        out.Plan.CellWidth, out.Plan.CellHeight);
  return out;
}

void FileView::draw(PixelCanvas& area, const FileViewChoices& choices,
                    const FileViewLayout& layout, long long first, int horizontal) {
  area.clear();
  area.setFontSize(layout.FontSize);
  const PreviewRows& rows = rowsFor(layout.Plan);
  const RowView view{choices.Mode, layout.Plan.Zoom, std::max(0, horizontal)};
  // A negative first row is drawn from row 0.
  const long long top = std::max(0LL, first);
  // The loop runs to VisibleRows inclusive, so one more row than fits whole is drawn; rows past
  // the end come back empty.
  for (int i = 0; i <= layout.Geometry.VisibleRows; ++i)
    DrawFileViewRow(area, i, rows.row(top + i), view);
}

}  // namespace brindle
