#include "workflow/grid_rows.h"

#include <gtest/gtest.h>

#include "disk/analysis.h"
#include "disk/put_file.h"
#include "disk/writers/blank_images.h"
#include "support/decb_builder.h"
#include "support/kind_texts.h"
#include "support/scripted_prompter.h"
#include "workflow/grid_texts.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

using test::DecbFile;
using test::DecbImageBuilder;
using test::ScriptedPrompter;

// Column n of a row.
const GridCell& Cell(const GridRow& row, int n) {
  return row.Cells[static_cast<std::size_t>(n - 1)];
}

class GridRowsTest : public ::testing::Test {
 protected:
  GridRowsTest() : s(prompter) {
    s.Messages[12] = "Files:";
    s.Messages[14] = "Free:";
    s.Messages[15] = " FREE BYTES";
  }

  // Records made by hand for the file systems whose readers are elsewhere.
  DirEntry& add(const std::string& name) {
    DirEntry& e = s.DirEntries[static_cast<std::size_t>(s.Disk.EntryCount++)];
    e.Name = name;
    return e;
  }

  ScriptedPrompter prompter;
  Session s;
  GridOptions options;
};

TEST_F(GridRowsTest, DecbImageWithADeletedEntry) {
  DecbImageBuilder b;
  b.addFile({"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}});
  b.addFile({"BIG", "BIN", Bytes(5000, 'y'), 2, false, {}});
  b.addFile({"OLD", "TXT", Bytes(100, 'z'), 3, true, {}});
  b.deleteEntry(2);
  s.Disk.DiskData = b.image();
  AnalyseImage(s);
  ASSERT_EQ(s.Disk.EntryCount, 3);

  GridContents g = BuildGridContents(s, options);
  ASSERT_EQ(g.Rows.size(), 3u);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(g.Rows[static_cast<std::size_t>(r)].Record, r);

  const GridRow& hello = g.Rows[0];
  EXPECT_TRUE(hello.Visible);
  EXPECT_EQ(Cell(hello, 1).Text, "HELLO   ");  // trailing spaces kept
  EXPECT_EQ(Cell(hello, 2).Text, "BAS");
  EXPECT_EQ(Cell(hello, 3).Text, "0");
  EXPECT_EQ(Cell(hello, 4).Text, "B");
  EXPECT_EQ(Cell(hello, 6).Number, 1);
  EXPECT_EQ(Cell(hello, 7).Number, 300);
  EXPECT_EQ(Cell(hello, 8).Number, 2304);
  EXPECT_EQ(Cell(hello, 9).Number, 2004);
  EXPECT_NEAR(Cell(hello, 10).Real, 13.0208, 1e-3);
  EXPECT_EQ(Cell(hello, 14).Number, 0);
  EXPECT_EQ(Cell(hello, 16).Number, 44);
  EXPECT_EQ(Cell(hello, 17).Text, "");
  EXPECT_EQ(Cell(hello, 18).Text, "0 ");
  EXPECT_FALSE(Cell(hello, 1).Back.has_value());
  EXPECT_EQ(Cell(g.Rows[1], 18).Text, "1 2 3 ");
  EXPECT_EQ(Cell(g.Rows[1], 7).Align, CellAlign::Right);

  const GridRow& old = g.Rows[2];
  EXPECT_FALSE(old.Visible);
  EXPECT_EQ(Cell(old, 1).Text.substr(0, 3), "?LD");
  EXPECT_EQ(Cell(old, 1).Back, kDeletedNameColor);

  EXPECT_EQ(g.TotalsLines[0], "Files:|2|||36|4|5,300|9,216|3,916|57.51%");
  EXPECT_EQ(g.TotalsLines[1], "Max:|72|||612|68|156,672|156,672|      ");
  EXPECT_EQ(g.TotalsLines[2], "Free:|70|||576|64|151,372|147,456| FREE BYTES");
  EXPECT_EQ(g.TotalBytes, 5300);

  options.ShowDeleted = true;
  g = BuildGridContents(s, options);
  EXPECT_TRUE(g.Rows[2].Visible);
  EXPECT_EQ(g.TotalsLines[0].substr(0, 9), "Files:|3|");
}

TEST_F(GridRowsTest, DragonDosExtentsProtectionAndContinuations) {
  s.Disk.FileSystemType = kDragonDos;
  DirEntry& big = add("BIG     ");
  big.Ext = "BIN";
  big.Flags = 0x02;  // protected
  big.Size = 300;
  big.NextEntry = 5;
  for (int k = 0; k < 11; ++k)
    big.Chain += std::string{'\xFF', static_cast<char>(0xF0 + k), '\x02'};
  DirEntry& cont = add("CONT    ");
  cont.Flags = 0x01;
  cont.Size = 1000;
  DirEntry& both = add("GONE    ");
  both.Flags = 0x81;

  options.ContinueEntryColor = 4242;
  GridContents g = BuildGridContents(s, options);
  const GridRow& r = g.Rows[0];
  EXPECT_EQ(Cell(r, 8).Number, 512);
  EXPECT_EQ(Cell(r, 11).Text, "P ");
  EXPECT_EQ(Cell(r, 11).Back, PackRgb(0, 0, 0));
  EXPECT_EQ(Cell(r, 11).Fore, PackRgb(255, 255, 255));
  EXPECT_EQ(Cell(r, 1).Fore, kGreyNameColor);
  EXPECT_EQ(Cell(r, 17).Text, "6");
  EXPECT_EQ(Cell(r, 18).Text,
            "-16(2) -15(2) -14(2) -13(2) | -12(2) -11(2) -10(2) -9(2) -8(2) -7(2) | -6(2) ");

  EXPECT_FALSE(g.Rows[1].Visible);
  EXPECT_EQ(Cell(g.Rows[1], 2).Back, 4242u);
  EXPECT_EQ(g.SizeTotal, 300);  // continuations stay out of the size total

  // Continued and deleted: the deleted check box decides.
  options.ShowContinues = true;
  EXPECT_FALSE(BuildGridContents(s, options).Rows[2].Visible);
  options = {};
  options.ShowDeleted = true;
  EXPECT_TRUE(BuildGridContents(s, options).Rows[2].Visible);
  EXPECT_FALSE(BuildGridContents(s, options).Rows[1].Visible);
}

TEST_F(GridRowsTest, Os9AttributesSegmentsDotEntriesAndDirectories) {
  s.Disk.FileSystemType = kOs9;
  DirEntry& dot = add(".");
  dot.AllocUnits = 1;
  dot.Size = 64;
  dot.Attributes = 0xBF;
  DirEntry& dir = add("CMDS");
  dir.Attributes = 0x83;
  dir.Depth = 2;
  dir.Flags = kDeletedFlag;
  dir.AllocUnits = 4;
  dir.Chain = std::string("\x00\x00\x64\x00\x03\x00\x00\xC8\x00\x04", 10);
  dir.Created = 86400 + 3600 + 60;
  DirEntry& file = add("startup");
  file.AllocUnits = 2;
  file.Size = 300;
  file.Chain = std::string("\x00\x01\x2C\x00\x02", 5);

  GridContents g = BuildGridContents(s, options);
  EXPECT_FALSE(g.Rows[0].Visible);
  EXPECT_EQ(Cell(g.Rows[1], 11).Text, "rw     D");
  EXPECT_EQ(Cell(g.Rows[1], 18).Text, "100(1+3) 200(4) ");
  EXPECT_TRUE(Cell(g.Rows[1], 1).Bold);
  EXPECT_EQ(Cell(g.Rows[1], 1).Indent, 26);
  EXPECT_FALSE(Cell(g.Rows[1], 1).Back.has_value());  // a deleted directory keeps its colour
  EXPECT_EQ(Cell(g.Rows[1], 12).Date, 90060);
  EXPECT_EQ(Cell(g.Rows[2], 8).Number, 512);
  EXPECT_EQ(g.SizeTotal, 300);     // "." left out of the size total
  EXPECT_EQ(g.AllocUnitTotal, 7);  // but counted in the units
  options.ShowContinues = true;
  EXPECT_TRUE(BuildGridContents(s, options).Rows[0].Visible);
}

// An OS-9 row counts what the file takes from the volume: its descriptor
// (when it has one) and the sectors its segments list, so that DIFER and
// EFFIC% compare the size with them as on the other file systems.
TEST_F(GridRowsTest, Os9RowsCountTheDescriptorAndTheSegments) {
  s.Disk.FileSystemType = kOs9;
  struct Case {
    const char* Name;
    std::int64_t Size;
    bool Descriptor;
    std::string Chain;
    std::int64_t Used, Difference;
    double Efficiency;
  };
  const Case cases[] = {
      // 3,167 bytes in 13 sectors and a descriptor: imgtool's free space
      // drops by 3,584 bytes for it.
      {"F3167", 3167, true, std::string("\x00\x00\x20\x00\x0D", 5), 3584, 417, 3167.0 / 35.84},
      // Two segments.
      {"BIG", 90000, true, std::string("\x00\x00\x30\x01\x00\x00\x01\x40\x00\x60", 10),
       90368, 368, 90000.0 / 903.68},
      // An empty file still has its descriptor.
      {"EMPTY", 0, true, "", 256, 256, 0.0},
      // The identification record has no descriptor: LSN 0 and the map.
      {"Ident", 335, false, std::string("\x00\x00\x00\x00\x02", 5), 512, 177, 335.0 / 5.12},
  };
  for (const Case& c : cases) {
    DirEntry& e = add(c.Name);
    e.Size = c.Size;
    e.Chain = c.Chain;
    e.Start = 700;
    if (c.Descriptor) e.Descriptor = Bytes(256, '\0');
  }
  const GridContents g = BuildGridContents(s, options);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Name);
    EXPECT_EQ(Cell(g.Rows[i], 8).Number, cases[i].Used);
    EXPECT_EQ(Cell(g.Rows[i], 9).Number, cases[i].Difference);
    EXPECT_NEAR(Cell(g.Rows[i], 10).Real, cases[i].Efficiency, 1e-9);
  }
}

// A file just put shows its name as it shows once the image is read again:
// DragonDOS pads names with NUL bytes, which a reading shows as spaces.
TEST_F(GridRowsTest, APutFileShowsItsNameAsAReadingOfTheImageDoes) {
  for (void (*open)(Session&, int) : {&test::OpenBlankDecb, &test::OpenBlankDragon}) {
    Session fresh(prompter);
    open(fresh, 40);
    const Bytes data(300, 'r');
    ASSERT_EQ(PutFileIntoImage(fresh, "README.TX", false, data), PutResult::Stored);
    const GridRow put = RecordRow(fresh, 0, options);
    EXPECT_EQ(Cell(put, 1).Text, "README  ");
    EXPECT_EQ(Cell(put, 2).Text, "TX ");
    ASSERT_TRUE(CommitBeforeSaving(fresh).Written);
    AnalyseImage(fresh);
    const GridRow read = RecordRow(fresh, 0, options);
    EXPECT_EQ(Cell(put, 1).Text, Cell(read, 1).Text);
    EXPECT_EQ(Cell(put, 2).Text, Cell(read, 2).Text);
  }
}

TEST_F(GridRowsTest, FlexAttributesAndWriteProtectIsNotADirectory) {
  s.Disk.FileSystemType = kFlex;
  DirEntry& e = add("ASMB");
  e.Attributes = 0xF8;
  e.Sectors = 3;  // as its directory entry counts them
  e.Size = 700;
  e.ErrorMark = "x";
  e.Flags = kDeletedFlag;
  options.SectorErrorColor = 777;
  const GridRow r = BuildGridContents(s, options).Rows[0];
  EXPECT_EQ(Cell(r, 11).Text, "MCRDW");
  EXPECT_EQ(Cell(r, 8).Number, 768);
  EXPECT_FALSE(Cell(r, 1).Bold);
  EXPECT_EQ(Cell(r, 1).Back, 777u);  // the sector-error colour wins
  e.Attributes = 0x28;
  EXPECT_EQ(Cell(BuildGridContents(s, options).Rows[0], 11).Text, "MR");
}

TEST_F(GridRowsTest, EmptyImageAndOddNames) {
  GridContents g = BuildGridContents(s, options);
  EXPECT_TRUE(g.Rows.empty());
  EXPECT_EQ(g.TotalsLines[0], "Files:|0|||0|0||||0.00%");

  add("");
  add(std::string("\0BC", 3));
  g = BuildGridContents(s, options);
  EXPECT_EQ(Cell(g.Rows[0], 1).Text, "?");
  EXPECT_EQ(Cell(g.Rows[1], 1).Text, "?BC");
  EXPECT_DOUBLE_EQ(Cell(g.Rows[0], 10).Real, 100.0);
}

TEST(GridTextsTest, NumberAndDateFormats) {
  struct Case {
    std::int64_t v;
    const char* text;
  } cases[] = {{0, ""},
               {7, "7"},
               {999, "999"},
               {1000, "1,000"},
               {-1234567, "-1,234,567"},
               {156672, "156,672"}};
  for (const Case& c : cases) EXPECT_EQ(FormatThousands(c.v, NumberMarks{}), c.text) << c.v;
  EXPECT_EQ(FormatThousands(1234, NumberMarks{'.', ','}), "1.234");
  EXPECT_EQ(FormatTwoDecimals(0, NumberMarks{}), "0.00");
  EXPECT_EQ(FormatDateTime(0), "01/01/1970 00:00");
  EXPECT_EQ(FormatDateTime(951782400 + 13 * 3600 + 5 * 60), "29/02/2000 13:05");
}

TEST(GridTextsTest, Captions) {
  EXPECT_EQ(CountCaption("View # Deleted", 3), "View 3 Deleted");
  DiskInfo d;
  d.Tracks = 35;
  d.SectorsPerTrack = 18;
  LanguageState language;
  EXPECT_EQ(InfoCaption(d, NumberMarks{}, language),
            "35 Tracks X 18 SecXTracks = 630 Sectors = 161,280 Bytes");
  language.Section = "Spanish";
  EXPECT_EQ(InfoCaption(d, NumberMarks{}, language),
            "35 Pistas X 18 SecXPista = 630 Sectores = 161,280 Bytes");
  d.FileSystemType = kOs9;
  d.DiskName = "SYSTEM";
  EXPECT_EQ(DirectoryTitle("Directorio CoCo:", d), "Directorio OS9/NitrOS9:  SYSTEM");
  d.DiskDate = 86400;
  EXPECT_EQ(DirectoryTitle("CoCo Directory:", d),
            "OS9/NitrOS9 Directory:  SYSTEM (02/01/1970 00:00)");
  d.FileSystemType = kFlex;
  EXPECT_EQ(DirectoryTitle("coco CoCo", d).substr(0, 17), "coco FLEX/UniFlex");
}

TEST(GridTextsTest, TotalsLinesFitUnderTheColumnsByNumber) {
  std::array<int, kGridColumns> widths{};
  std::array<bool, kGridColumns> visible{};
  widths.fill(35);  // 5 characters each
  visible.fill(true);
  EXPECT_EQ(LayoutTotalsLine("Files:|12|x", 0, widths, visible, 0), "Files   12    x");
  visible[1] = false;
  EXPECT_EQ(LayoutTotalsLine("Files:|12|x", 0, widths, visible, 0), "Files    x");
  visible[1] = true;
  // Scrolled 14 pixels to the right: two characters drop off.
  EXPECT_EQ(LayoutTotalsLine("Ab|12", 0, widths, visible, -14), "     12");
  // Only the last field of line 2 is not cut.
  EXPECT_EQ(LayoutTotalsLine("Free:|1| FREE BYTES", 2, widths, visible, 0),
            "Free:    1 FREE BYTES");
  EXPECT_EQ(LayoutTotalsLine("Free:|1| FREE BYTES", 1, widths, visible, 0), "Free:    1 FREE");
}

// A field as wide as its column, or wider, shows whole and a space apart
// from the one before it; the fields after it are back under their columns
// as soon as their room allows.
TEST(GridTextsTest, TotalsFieldsShowWholeAndApart) {
  std::array<int, kGridColumns> widths{};
  std::array<bool, kGridColumns> visible{};
  widths.fill(35);  // 5 characters each
  visible.fill(true);
  EXPECT_EQ(LayoutTotalsLine("Max:|72000|612", 1, widths, visible, 0), "Max: 72000 612");
  EXPECT_EQ(LayoutTotalsLine("Max:|720|1438|68", 1, widths, visible, 0), "Max:  720 1438   68");
  // A number wider than its column is not cut; a caption is.
  EXPECT_EQ(LayoutTotalsLine("Files:|1234567|8", 0, widths, visible, 0), "Files 1234567 8");
  EXPECT_EQ(LayoutTotalsLine("Free:|1|2|3,456,789|", 2, widths, visible, 0),
            "Free:    1    2 3,456,789");
}

TEST(GridTextOf, EveryKindHasItsTextInBothLanguages) {
  test::ExpectTextsInBothLanguages(GridText::kTracksTimes, GridTextOf);
  EXPECT_EQ(GridTextOf(GridText::kSectorsPerTrackMakes, test::Section("Spanish")), " SecXPista = ");
}

}  // namespace
}  // namespace brindle
