// The viewer window's decisions: where it parts from the main preview, the
// lists it takes over from the main window, its zoom, and files it must
// survive (empty, all separators, a picture cut short).
#include "view/file_view_model.h"
#include "support/byte_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brindle {
namespace {

constexpr auto& B = test::ByteList;

// Stands in for the BASIC conversion: marks what went through it.
Bytes Converted(const Bytes& text) { return "converted:" + text; }

// A Dragon program with its header (0x55 ... 0xAA), one line.
const Bytes kDragonProgram =
    B({0x55, 0x01, 0x1E, 0x01, 0x00, 0x0D, 0x8B, 0x8D, 0xAA, 0x1E, 0x08, 0x00, 0x0A, 0x87, 0x00,
       0x00, 0x00, 0x0D, 0x41});
const Bytes kCocoProgram = B({0xFF, 0x00, 0x08, 0x26, 0x07, 0x00, 0x0A, 0x87, 0x00, 0x00, 0x00});
const Bytes kMachineCode = B({0x00, 0x00, 0x04, 0x0E, 0x00, 0x86, 0x0D, 0x39, 0x0D});
const Bytes kBitSevenText = B({0xEF, 'A', 'B', 0xC3, 'D'});

const RowCutting kAtCr{"\r", 0};
const RowCutting kRowsOf32{"", 32};

TEST(FileView, DiffersFromTheMainPreview) {
  struct Case {
    const char* what;
    Bytes data;
    int previewType;  // the type the preview is given for the file
    BasicView view;
    bool viewerConverts;
    RowCutting viewerCutting;
    bool previewConverts;
    RowCutting previewCutting;
  };
  const std::vector<Case> cases = {
      // Only 0xFF is tokenised for the viewer: a Dragon program is shown raw,
      // cut at CR, where the preview lists it.
      {"Dragon, Auto", kDragonProgram, kBasicFile, BasicView::Auto, false, kAtCr, true, kAtCr},
      // "Compressed" lists it in the viewer, in rows of 32; the preview shows
      // its raw tokens.
      {"Dragon, Compressed", kDragonProgram, kBasicFile, BasicView::Tokens, true, kRowsOf32, false,
       kRowsOf32},
      {"Dragon, ASC CoCo", kDragonProgram, kBasicFile, BasicView::Listing, false, kAtCr, true,
       kAtCr},
      // A CoCo program: the same in both.
      {"CoCo, Auto", kCocoProgram, kBasicFile, BasicView::Auto, true, kAtCr, true, kAtCr},
      {"CoCo, Compressed", kCocoProgram, kBasicFile, BasicView::Tokens, false, kRowsOf32, false,
       kRowsOf32},
      // Every file is BASIC to the viewer: machine code in "Auto" is cut at
      // CR, and in "Compressed" it goes through the conversion (tokenised as
      // a listing would be), where the preview cuts rows of 32 and converts
      // nothing.
      {"machine code, Auto", kMachineCode, kMachineLanguageFile, BasicView::Auto, false, kAtCr,
       false, kRowsOf32},
      {"machine code, Compressed", kMachineCode, kMachineLanguageFile, BasicView::Tokens, true,
       kRowsOf32, false, kRowsOf32},
      {"text file, Auto", Bytes("HELLO\r"), kTextFile, BasicView::Auto, false, kAtCr, false,
       kRowsOf32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileView view(c.data);
    view.reload(c.view, Converted);
    EXPECT_EQ(view.text(), c.viewerConverts ? Converted(c.data) : c.data);
    FileViewChoices choices;
    choices.Basic = c.view;
    EXPECT_EQ(view.layout(choices, 256, 120).Plan.Cutting, c.viewerCutting);

    EXPECT_EQ(ShowsConvertedBasic(c.previewType, c.view, c.data), c.previewConverts);
    EXPECT_EQ(ChooseRowCutting(kWidthAuto, "Auto", c.previewType, c.view), c.previewCutting);
  }
}

TEST(FileView, LeavesBitSevenTextAsItIs) {
  FileView view(kBitSevenText);
  view.reload(BasicView::Auto, Converted);
  EXPECT_EQ(view.text(), kBitSevenText);
}

TEST(FileView, LoadMovesTheBasicDisplayByTheFirstByteOnly) {
  struct Case {
    BasicView current;
    Bytes data;
    std::optional<BasicView> viewer, preview;
  };
  const std::vector<Case> cases = {
      {BasicView::Auto, kCocoProgram, std::nullopt, std::nullopt},
      {BasicView::Listing, kCocoProgram, BasicView::Tokens, BasicView::Tokens},
      {BasicView::Tokens, kDragonProgram, BasicView::Listing, BasicView::Tokens},
      {BasicView::Tokens, kMachineCode, BasicView::Listing, BasicView::Listing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileViewBasicViewAtLoad(c.current, c.data), c.viewer) << ByteAt(c.data, 0);
    EXPECT_EQ(BasicViewForNewFile(c.current, kBasicFile, c.data), c.preview) << ByteAt(c.data, 0);
  }
}

TEST(CopyComboFromMain, TakesTheSelectionAndTheItemsButNoTypedText) {
  const ListChoice own{{"Auto", "Lineas (13)", "Lineas (13+10)", "Lineas (0)", "Todo", "32", "256"},
                       0};
  const ListChoice english{
      {"Auto", "lines (13)", "lines (13 + 10)", "lines (0)", "All", "32", "256"}, 4};
  EXPECT_EQ(CopyComboFromMain(own, english), english);

  // A typed width selects nothing, and nothing of it comes over.
  ListChoice typed = english;
  typed.Selected = kWidthTyped;
  EXPECT_EQ(CopyComboFromMain(own, typed).Selected, -1);

  // The viewer keeps its own count: a longer main list gives only as many
  // items, a shorter one leaves the rest of the viewer's own.
  const ListChoice longer{{"a", "b", "c", "d", "e", "f", "g", "h", "i"}, 8};
  const ListChoice tookLonger = CopyComboFromMain(own, longer);
  EXPECT_EQ(tookLonger.Items.size(), own.Items.size());
  EXPECT_EQ(tookLonger.Items.back(), "g");
  EXPECT_EQ(tookLonger.Selected, -1);  // no such item in the viewer
  const ListChoice shorter{{"x", "y"}, 1};
  const ListChoice tookShorter = CopyComboFromMain(own, shorter);
  EXPECT_EQ(tookShorter.Items[1], "y");
  EXPECT_EQ(tookShorter.Items[2], "Lineas (13+10)");
  EXPECT_EQ(tookShorter.Selected, 1);
}

TEST(FileView, ZoomGoesPastTheMainWindowsCapButStaysBounded) {
  // 52 lines of 64 bytes, cut at CR.
  Bytes text;
  for (int i = 0; i < 52; ++i) text += std::string(64, 'A' + i % 26) + "\r";
  FileView view(text);
  view.reload(BasicView::Auto, Converted);
  FileViewChoices c;
  c.Mode = RowMode::Coco;
  struct Case {
    const char* zoom;
    double used;
    int visibleRows, visibleColumns;
  };
  const std::vector<Case> cases = {
      {"5000%", 5000, 1, 1},
      {"  500", 500, 3, 8},
      {"5%", kMinZoom, 52, 64},
      {"abc", kMinZoom, 52, 64},
      // Far past any screen: held at the painters' bound.
      {"99999999999999999999999999999999999999999999999999999999999999999%", kMaxZoom, 1, 1},
      {"1e9999", kMinZoom, 52, 64},  // the number ends at the "e"
  };
  PixelCanvas area(320, 200);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.zoom);
    c.ZoomText = k.zoom;
    const FileViewLayout layout = view.layout(c, area.width(), area.height());
    EXPECT_EQ(layout.Plan.Zoom, k.used);
    EXPECT_EQ(layout.FontSize, PreviewFontSize(k.used));
    EXPECT_EQ(layout.Geometry.VisibleRows, k.visibleRows);
    EXPECT_EQ(layout.Geometry.VisibleColumns, k.visibleColumns);
    // Drawn scrolled to the last row and column: every coordinate stays in
    // range (the sanitizers watch), and the cell at the top left is drawn.
    view.draw(area, c, layout, layout.Geometry.VerticalMax, layout.Geometry.HorizontalMax);
    EXPECT_NE(area.pixel(0, 0), kWhite);
  }
}

// A row of picture bytes 0xE4: pixels of value 3, 2, 1, 0 repeating.
TEST(FileView, DrawsAPictureOnePixelWideInItsOwnPalette) {
  const Bytes file = Bytes(5, '\0') + Bytes(32, '\xE4') + Bytes(32, '\x1B');
  FileView view(file);
  view.reload(BasicView::Auto, Converted);
  FileViewChoices c;
  c.Mode = RowMode::CocoMax;
  PixelCanvas area(200, 10);
  const FileViewLayout layout = view.layout(c, area.width(), area.height());
  EXPECT_TRUE(layout.Plan.Picture);
  EXPECT_EQ(layout.Geometry.VerticalMax, 0);  // 64 bytes: two rows and the empty third
  EXPECT_EQ(layout.Geometry.HorizontalMax, 0);
  const std::array<Rgb, 4> silverBlueRedBlack = {FileViewPalette[3], FileViewPalette[2],
                                                 FileViewPalette[1], FileViewPalette[0]};
  view.draw(area, c, layout, 0, 0);
  for (int x = 0; x < 128; ++x) {
    ASSERT_EQ(area.pixel(x, 0), silverBlueRedBlack[x % 4]) << x;
    ASSERT_EQ(area.pixel(x, 1), silverBlueRedBlack[3 - x % 4]) << x;  // 0x1B: 0, 1, 2, 3
  }
  EXPECT_EQ(area.pixel(128, 0), kWhite);
  EXPECT_EQ(area.pixel(0, 2), kWhite);
  // Scrolled by 5 pixels: the row starts with the sixth pixel (value 2).
  view.draw(area, c, layout, 0, 5);
  EXPECT_EQ(area.pixel(0, 0), FileViewPalette[2]);
  EXPECT_EQ(area.pixel(122, 0), FileViewPalette[0]);
  EXPECT_EQ(area.pixel(123, 0), kWhite);
}

TEST(FileView, SurvivesFilesWithLittleOrNothingToShow) {
  EXPECT_TRUE(FileView(Bytes()).empty());

  struct Case {
    const char* what;
    Bytes data;
    RowMode mode;
  };
  const std::vector<Case> cases = {
      {"separators only", Bytes("\r\r\r\r"), RowMode::CocoBas},
      {"one byte", Bytes("\x01"), RowMode::Coco},
      // A picture no longer than its preamble keeps the width list's
      // cutting and draws its bytes as picture rows.
      {"picture of 3 bytes", Bytes("\xE4\xE4\xE4"), RowMode::CocoMax},
      {"picture of 6 bytes", Bytes(5, '\0') + "\xFF", RowMode::CocoMax},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    FileView view(k.data);
    view.reload(BasicView::Auto, Converted);
    FileViewChoices c;
    c.Mode = k.mode;
    PixelCanvas area(64, 48);
    const FileViewLayout layout = view.layout(c, area.width(), area.height());
    EXPECT_GE(layout.Geometry.VerticalMax, 0);
    EXPECT_GE(layout.Geometry.HorizontalMax, 0);
    EXPECT_GE(layout.Geometry.VisibleRows, 1);
    view.draw(area, c, layout, 5, 5);  // positions past the ranges draw nothing amiss
    view.draw(area, c, layout, 0, 0);
  }
}

// The conversion may ask a question, during which the window redraws: the
// rows drawn then are cut from the text as it stood, and the next layout
// after the conversion must not draw from them.
TEST(FileView, ARedrawDuringTheConversionLeavesNothingStale) {
  FileView view(kCocoProgram + Bytes(200, 'x'));
  FileViewChoices c;
  c.Mode = RowMode::CocoBas;
  PixelCanvas area(64, 48);
  view.reload(BasicView::Auto, Converted);
  const auto redrawMeanwhile = [&](const Bytes& text) {
    const FileViewLayout during = view.layout(c, area.width(), area.height());
    view.draw(area, c, during, 0, 0);
    return "converted again:" + text;
  };
  view.reload(BasicView::Auto, redrawMeanwhile);
  const FileViewLayout after = view.layout(c, area.width(), area.height());
  view.draw(area, c, after, 0, 0);
  EXPECT_EQ(view.text().substr(0, 16), "converted again:");
}

}  // namespace
}  // namespace brindle
