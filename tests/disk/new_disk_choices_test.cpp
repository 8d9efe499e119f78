// The New disk dialog's rules, as plain functions.
#include "disk/new_disk_choices.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

// An empty refusal means the default choices are accepted as they stand, with nothing to change.
TEST(NewDiskChoices, DesignValues) {
  const NewDiskChoices c;
  EXPECT_EQ(c.Format, ImageFormat::DskJvc);
  EXPECT_EQ(c.FileSystem, kDecb);
  EXPECT_EQ(c.Sides, 1);
  EXPECT_EQ(c.Tracks, 35);
  EXPECT_EQ(c.Sectors, 18);
  EXPECT_EQ(c.SectorBytes, 256);
  EXPECT_EQ(c.Interleave, 6);
  EXPECT_EQ(c.FirstSector, 1);
  EXPECT_FALSE(c.Header);
  EXPECT_TRUE(c.Formatted);
  EXPECT_EQ(NewDiskRefusal(c), "");
}

// Each case gives the typed text, the box it is typed into, and the text the box shows after the
// check. A number outside the box's range, or text that is not a number, puts the box's default
// back: "4" or "256" in the tracks box show "35", while "40" and "255" stay. "80x" is kept as
// typed.
TEST(NewDiskChoices, BoxesPutBackTheirDefaultOutsideTheirRange) {
  struct Case {
    const char* Text;
    const RangedBox& Box;
    const char* Shown;
  };
  const Case cases[] = {
      {"4", kTracksBox, "35"},        {"40", kTracksBox, "40"},     {"255", kTracksBox, "255"},
      {"256", kTracksBox, "35"},      {"99999", kTracksBox, "35"},  {"abc", kTracksBox, "35"},
      {"80x", kTracksBox, "80x"},     {"300", kSectorsBox, "18"},   {"1", kSectorsBox, "1"},
      {"0", kSectorsBox, "18"},       {"", kSectorsBox, "18"},      {"3", kSidesBox, "1"},
      {"2", kSidesBox, "2"},          {"17", kInterleaveBox, "17"}, {"18", kInterleaveBox, "6"},
      {"99999", kInterleaveBox, "6"}, {"0", kFirstSectorBox, "0"},  {"2", kFirstSectorBox, "1"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(CheckedBoxText(k.Text, k.Box), k.Shown) << "'" << k.Text << "'";
    // The value must be what std::stoi reads from the shown text, so the number used and the text
    // displayed agree. "80x" gives 80 from its leading digits, and "abc" in the tracks box gives
    // 35.
    EXPECT_EQ(CheckedBoxValue(k.Text, k.Box), std::stoi(CheckedBoxText(k.Text, k.Box)));
  }
}

TEST(NewDiskChoices, FormatAndFileSystemSetTheHeaderAndEachOther) {
  NewDiskChoices c;
  // VDK brings a header, DragonDOS and 40 tracks with it. Going back to DSK-JVC restores DECB, 35
  // tracks and no header.
  ChooseImageFormat(c, ImageFormat::Vdk);
  EXPECT_TRUE(c.Header);
  EXPECT_EQ(c.FileSystem, kDragonDos);
  EXPECT_EQ(c.Tracks, 40);
  ChooseImageFormat(c, ImageFormat::DskJvc);
  EXPECT_FALSE(c.Header);
  EXPECT_EQ(c.FileSystem, kDecb);
  EXPECT_EQ(c.Tracks, 35);

  c.Tracks = 80;
  ChooseImageFormat(c, ImageFormat::Mdk);  // changes nothing else
  EXPECT_EQ(c.Format, ImageFormat::Mdk);
  EXPECT_EQ(c.Tracks, 80);
  EXPECT_FALSE(c.Header);

  // The header follows the format alone: a VDK image always has one, a
  // DSK-JVC image never, whatever file system is chosen.
  ChooseImageFormat(c, ImageFormat::DskJvc);
  // Choosing a file system afterwards leaves the header where the format put it.
  ChooseFileSystem(c, kDragonDos);
  EXPECT_FALSE(c.Header);
  ChooseImageFormat(c, ImageFormat::Vdk);
  ChooseFileSystem(c, kDecb);
  EXPECT_TRUE(c.Header);
  ChooseFileSystem(c, kOs9);
  EXPECT_TRUE(c.Header);
}

TEST(NewDiskChoices, SidesSetTheSectorsPerTrack) {
  NewDiskChoices c;
  // Two sides double the sectors per track, 18 to 36, and one side halves them back.
  ChooseSides(c, 2);
  EXPECT_EQ(c.Sectors, 36);
  ChooseSides(c, 1);
  EXPECT_EQ(c.Sectors, 18);
  // Like "3" in the sides box, 7 is refused, so sides and sectors keep their earlier values.
  ChooseSides(c, 7);
  EXPECT_EQ(c.Sides, 1);
  EXPECT_EQ(c.Sectors, 18);
}

TEST(NewDiskChoices, FileSystemOptionsFollowTheFormatBox) {
  NewDiskChoices c;
  EXPECT_TRUE(FileSystemOptionsEnabled(c));
  c.Formatted = false;
  // The file system options depend on Formatted alone.
  EXPECT_FALSE(FileSystemOptionsEnabled(c));
}

TEST(NewDiskChoices, DecbDiskHasNoMoreTracksThanItsTableCanLink) {
  NewDiskChoices c;
  c.Tracks = 97;  // granules 0 to 191: every one a chain byte can name
  EXPECT_EQ(NewDiskRefusal(c), "");
  LanguageState spanish;
  spanish.Section = "Spanish";
  // Every count past 97 is refused. The refusal is worded in the language that LanguageState's
  // Section selects.
  for (int tracks : {98, 128, 255}) {
    c.Tracks = tracks;
    EXPECT_NE(NewDiskRefusal(c).find("at most 97 tracks"), std::string::npos) << tracks;
    EXPECT_NE(NewDiskRefusal(c, spanish).find("como m\xE1ximo 97 tracks"), std::string::npos)
        << tracks;
  }
  // The box's own range stands for an unformatted disk and for DragonDOS.
  c.Formatted = false;
  EXPECT_EQ(NewDiskRefusal(c), "");
  ChooseImageFormat(c, ImageFormat::Vdk);
  c.Formatted = true;
  c.Tracks = 98;
  EXPECT_EQ(NewDiskRefusal(c), "");
}

TEST(NewDiskChoices, DefaultExtensionIsTheFormatsCaption) {
  EXPECT_EQ(DefaultExtension(ImageFormat::DskJvc), "DSK");
  EXPECT_EQ(DefaultExtension(ImageFormat::Vdk), "VDK");
  EXPECT_EQ(DefaultExtension(ImageFormat::Mdk), "MDK");
  EXPECT_EQ(DefaultExtension(ImageFormat::VhdHardDisk), "VHD");
}

}  // namespace
}  // namespace brindle
