/*
 * Checks the helpers behind the sector dump view. These convert DECB track and sector positions to
 * granule labels and back, and clamp typed Track and Sector values to the image. They also slice
 * one sector's bytes out of a disk image and cut a sector into eight 32-byte dump lines with
 * line-break bytes blanked. LeadingNumber turns box text into the value that the clamp helpers
 * take.
 */
#include "view/sector_dump.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text.h"
#include "disk/decb/decb_ops.h"

namespace brindle {
namespace {

TEST(SectorDump, DecbGranulesBothWays) {
  struct Case {
    int track, sector;
    const char* text;
  };
  // Two granules per track, sectors 1 to 9 and 10 to 18. Track 17 holds the FAT at sector 2 and
  // the directory from sector 3 on, with sector 1 unlabelled, and granule numbers skip it, so
  // track 18 starts at 18 x 2 - 2 = 34.
  const Case cases[] = {
      {0, 1, "0"},   {0, 9, "0"},     {0, 10, "1"},    {16, 10, "33"}, {17, 1, ""},
      {17, 2, "FAT"}, {17, 3, "DIR"}, {17, 18, "DIR"}, {18, 1, "34"},  {34, 10, "67"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecbGranuleText(c.track, c.sector), c.text) << c.track << "/" << c.sector;

  struct Back {
    double typed;
    SectorPosition at;
  };
  // GranuleFirstSector maps a granule back to its first sector. 33.4 gives {17, 10} rather than
  // 33's {16, 10}, so the fraction is not rounded away before the directory-track step.
  const Back back[] = {
      {0, {0, 1}}, {33, {16, 10}}, {34, {18, 1}}, {67, {34, 10}},
      // The step past the directory track reads the value as typed.
      {33.4, {17, 10}},
  };
  for (const Back& b : back) EXPECT_EQ(GranuleFirstSector(b.typed), b.at) << b.typed;
}

TEST(SectorDump, BoxesAreClampedToTheImage) {
  struct Case {
    const char* text;
    long long track, sector;  // the corrected Track and Sector boxes (35 x 18)
  };
  // Tracks are held to 0 to 34 and sectors to 1 to 18. "12abc" reads as 12, and empty text reads
  // as 0, which becomes track 0, sector 1.
  const Case cases[] = {
      {"99", 34, 18}, {"-5", 0, 1}, {"20", 20, 18}, {"0", 0, 1}, {"12abc", 12, 12}, {"", 0, 1},
  };
  for (const Case& c : cases) {
    const double v = LeadingNumber(c.text);
    EXPECT_EQ(ClampTrackBox(v, 35), c.track) << c.text;
    EXPECT_EQ(ClampSectorBox(v, 18), c.sector) << c.text;
  }
  EXPECT_EQ(ClampSectorPosition(99, 20, 35, 18), (SectorPosition{34, 18}));
  EXPECT_EQ(ClampSectorPosition(-1, 0, 35, 18), (SectorPosition{0, 1}));
  // No image: nothing to clamp to, and nothing breaks.
  EXPECT_EQ(ClampTrackBox(5, 0), 0);
  EXPECT_EQ(ClampSectorPosition(5, 5, 0, 0), (SectorPosition{0, 1}));
}

TEST(SectorDump, BytesComeFromTheSectorsOffset) {
  Bytes disk(40 * 36 * 256, '\0');
  // Sector 20 of track 2 with 36 sectors a track starts at (2 x 36 + 20 - 1) x 256.
  const std::size_t at = (2 * 36 + 19) * 256;
  disk[at] = 'A';
  disk[at + 255] = 'Z';
  const Bytes s = SectorBytes(disk, 2, 20, 36);
  ASSERT_EQ(s.size(), 256u);
  EXPECT_EQ(s.front(), 'A');
  EXPECT_EQ(s.back(), 'Z');

  // A short last sector gives what there is, a sector past the end nothing.
  Bytes shortDisk(2 * 256 + 40, 'x');
  // Track 0 sector 3 starts at 512 with only 40 bytes left, and sector 4 starts past the end.
  EXPECT_EQ(SectorBytes(shortDisk, 0, 3, 18).size(), 40u);
  EXPECT_TRUE(SectorBytes(shortDisk, 0, 4, 18).empty());
  EXPECT_TRUE(SectorBytes(shortDisk, 34, 18, 18).empty());
}

// Bytes 9, 10 and 13 become '\0' in the dump, while other bytes such as 0xFF are kept.
TEST(SectorDump, LinesHoldThirtyTwoBytesWithBreaksBlanked) {
  Bytes sector(256, 'a');
  sector[0] = 9;
  sector[31] = 10;
  sector[32] = 13;
  sector[255] = '\xFF';
  const auto lines = SectorDumpLines(sector);
  ASSERT_EQ(lines.size(), 8u);
  for (const auto& l : lines) EXPECT_EQ(l.size(), 32u);
  EXPECT_EQ(lines[0][0], '\0');
  EXPECT_EQ(lines[0][31], '\0');
  EXPECT_EQ(lines[1][0], '\0');
  EXPECT_EQ(lines[7][31], '\xFF');

  // 40 bytes fill one line and 8 bytes of the next, and the remaining lines stay empty. There are
  // always eight lines, even for an empty sector.
  const auto partial = SectorDumpLines(Bytes(40, 'b'));
  EXPECT_EQ(partial[0].size(), 32u);
  EXPECT_EQ(partial[1], std::string(8, 'b'));
  EXPECT_TRUE(partial[2].empty());

  const auto none = SectorDumpLines({});
  ASSERT_EQ(none.size(), 8u);
  for (const auto& l : none) EXPECT_TRUE(l.empty());
}

}  // namespace
}  // namespace brindle
