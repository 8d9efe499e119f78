// Granule and sector allocation: the search orders, their ends, and the
// bounds a damaged table must not push them past.
#include <gtest/gtest.h>

#include <vector>

#include "disk/decb/granule_allocator.h"
#include "disk/dragondos/dragon_allocator.h"
#include "disk/writers/blank_images.h"
#include "support/scripted_prompter.h"

namespace brindle {
namespace {

using test::Noise;
using test::OpenBlankDecb;
using test::OpenBlankDragon;
using test::ScriptedPrompter;
using test::SetDragonBit;

// The granules a search tests, in order, until it ends (on an all-used FAT).
std::vector<int> SearchOrder(int start, bool first) {
  std::vector<int> order;
  int g = start;
  for (int steps = 0; steps < 500; ++steps) {
    if (g >= 0 && g <= 67) order.push_back(g);
    g = StepGranuleSearch(g, first);
    if (g < -6 || g > 70) break;
  }
  return order;
}

// Starting at 32, the first-granule order tests granules in pairs moving outwards on both sides:
// 32,33 and 34,35 above, then 30,31 below, then 36,37 above, and so on. It ends at 66,67 after all
// 68 granules have been tested once.
TEST(GranuleSearch, FirstGranuleOrderVisitsEveryGranuleInPairsAroundTheDirectory) {
  const std::vector<int> expected = {
      32, 33, 34, 35, 30, 31, 36, 37, 28, 29, 38, 39, 26, 27, 40, 41, 24, 25, 42, 43, 22, 23, 44,
      45, 20, 21, 46, 47, 18, 19, 48, 49, 16, 17, 50, 51, 14, 15, 52, 53, 12, 13, 54, 55, 10, 11,
      56, 57, 8,  9,  58, 59, 6,  7,  60, 61, 4,  5,  62, 63, 2,  3,  64, 65, 0,  1,  66, 67};
  EXPECT_EQ(SearchOrder(32, true), expected);
}

TEST(GranuleSearch, NextGranuleOrders) {
  std::vector<int> from40;
  for (int g = 40; g <= 67; ++g) from40.push_back(g);
  // From 40 the next-granule order runs up to 67 and then takes pairs downwards from 30,31 to 0,1.
  for (int g = 30; g >= 0; g -= 2) {
    from40.push_back(g);
    from40.push_back(g + 1);
  }
  EXPECT_EQ(SearchOrder(40, false), from40);
  // From 40 there are 28 entries (40 to 67), so index 29 is 31. From 31 the order is therefore 31,
  // then 28,29, then 26,27, down to 0,1.
  EXPECT_EQ(SearchOrder(31, false), (std::vector<int>(from40.begin() + 29, from40.end())));
  EXPECT_EQ(SearchOrder(1, false), std::vector<int>{1});
}

TEST(GranuleSearch, FallsBackToAnyFreeGranuleWhenTheOrderEnds) {
  // Each byte is 0x01, a link, so every granule reads as used except 0, 1 and 66, which are set to
  // 0xFF (free).
  Bytes fat(68, '\x01');
  fat[0] = fat[1] = fat[66] = static_cast<char>(0xFF);
  EXPECT_EQ(FindFreeGranule(fat, 0, true), 0);
  fat[0] = 0x01;
  fat[1] = 0x01;
  // From granule 1 the next-granule order tests only 1; 66 is still free.
  EXPECT_EQ(FindFreeGranule(fat, 1, false), 66);
  fat[66] = 0x01;
  // With every byte a link, both the order and the fallback find nothing, and -1 is returned.
  EXPECT_EQ(FindFreeGranule(fat, 32, true), -1);
  // From 32 the first-granule order reaches granules below 10 in the pairs 8,9 before 0,1. So 8 is
  // the first granule inside the 10-byte table.
  EXPECT_EQ(FindFreeGranule(Bytes(10, '\xFF'), 32, true), 8)
      << "a short table holds granules 0 to 9 only";
}

TEST(AllocateGranule, LinksTheChainMarksTheLastAndFillsTheGranule) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDecb(s);
  s.CurrentEntryIndex = 5;  // the record is named, not taken from here
  s.DirEntries[0].LastGranuleSectors = 2;
  Bytes fat = s.Disk.DiskData.substr(test::kDecbFat, 68);
  Bytes data = Noise(5000);
  const Bytes original = data;

  int g = 32;
  // The previous granule is -1, so this call sets the entry's Start. g is passed by reference, and
  // the later calls continue the search from it.
  ASSERT_EQ(AllocateGranule(s, 0, g, -1, fat, data), 32);
  EXPECT_EQ(s.DirEntries[0].Start, 32);
  // The new granule is marked last at once with 0xC2, which is 0xC0 plus the 2 sectors set in
  // LastGranuleSectors. Each later call turns this byte into a link.
  EXPECT_EQ(static_cast<unsigned char>(fat[32]), 0xC2);
  for (int expected : {33, 34}) {
    ASSERT_EQ(AllocateGranule(s, 0, g, 0, fat, data), expected);
  }
  // Each call takes up to 2304 bytes from the front of data. 5000 bytes needs three granules: 2304
  // + 2304 + 392.
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(s.DirEntries[0].Chain, Bytes("\x20\x21\x22"));
  EXPECT_EQ(fat[32], 33);
  EXPECT_EQ(fat[33], 34);
  EXPECT_EQ(static_cast<unsigned char>(fat[34]), 0xC2);
  const Bytes& d = s.Disk.DiskData;
  EXPECT_EQ(d.substr(73728, 2304), original.substr(0, 2304));
  EXPECT_EQ(d.substr(76032, 2304), original.substr(2304, 2304));
  // Granule 34 lies at 36 × 2304 = 82944, because granules from 34 upwards skip track 17's 4608
  // bytes. The 392 bytes left over are the last part of the data.
  EXPECT_EQ(d.substr(82944, 392), original.substr(4608));
  EXPECT_EQ(d.substr(82944 + 392, 2304 - 392), Bytes(2304 - 392, '\xFF'));
  // Granule 67 lies at (67 + 2) × 2304 = 158976 and ends at 161280, which is 35 × 4608.
  EXPECT_EQ(d.size(), 161280u) << "granule 67 ends with the image, which never grows here";
}

TEST(AllocateGranule, NoFreeGranuleChangesNothing) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDecb(s);
  Bytes fat(68, '\x05');
  Bytes data = "abc";
  const Bytes image = s.Disk.DiskData;
  int g = 32;
  EXPECT_EQ(AllocateGranule(s, 0, g, -1, fat, data), -1);
  // On failure, g is set to -1, and data, the FAT, the image and the chain are all left as they
  // were.
  EXPECT_EQ(g, -1);
  EXPECT_EQ(data, "abc");
  EXPECT_EQ(fat, Bytes(68, '\x05'));
  EXPECT_TRUE(s.Disk.DiskData == image);
  EXPECT_TRUE(s.DirEntries[0].Chain.empty());
}

// An extent is three bytes: the LSN, high byte first, followed by a one-byte sector count. This is
// why a count is limited to 255.
Bytes Extent(int lsn, int count) {
  return Bytes{static_cast<char>(lsn >> 8), static_cast<char>(lsn & 0xFF),
               static_cast<char>(count)};
}

TEST(DragonBitmap, LoadsTrack20AndStoresBothCopiesLeavingTheGeometryBytes) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s);
  const Bytes before = s.Disk.DiskData;
  s.Disk.AllocMap.clear();
  LoadOrSaveDragonBitmap(s, false);
  EXPECT_EQ(s.Disk.AllocMap, test::DragonBitmapAt(before, 20));

  s.Disk.AllocMap = Bytes(360, '\x5A');
  LoadOrSaveDragonBitmap(s, true);
  EXPECT_EQ(test::DragonBitmapAt(s.Disk.DiskData, 20), Bytes(360, '\x5A'));
  EXPECT_EQ(test::DragonBitmapAt(s.Disk.DiskData, 16), Bytes(360, '\x5A'));
  // Only the first 180 bytes of each bitmap sector are written. Bytes 180 to 255 of LSN 360 (track
  // 20) and LSN 288 (track 16) must keep their contents, geometry bytes included.
  for (std::size_t lsn : {360u, 288u})
    EXPECT_EQ(s.Disk.DiskData.substr(lsn * 256 + 180, 76), before.substr(lsn * 256 + 180, 76));

  // For a Flex disk, a load leaves AllocMap untouched.
  s.Disk.FileSystemType = kFlex;
  s.Disk.AllocMap = "kept";
  LoadOrSaveDragonBitmap(s, false);
  EXPECT_EQ(s.Disk.AllocMap, "kept");
}

TEST(DragonAllocation, NewFileStartsOnTrack18) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s);
  s.DirEntries[0].Data = Noise(600);
  ASSERT_TRUE(AllocateDragonSectors(s, 0, 3));
  // LSN 324 is track 18, sector 0. 600 bytes fill 3 sectors, 324 to 326.
  EXPECT_EQ(s.DirEntries[0].Chain, Extent(324, 3));
  for (int track : {20, 16}) {
    const Bytes map = test::DragonBitmapAt(s.Disk.DiskData, track);
    for (int lsn = 323; lsn <= 327; ++lsn)
      EXPECT_EQ(DragonSectorFree(map, lsn), lsn < 324 || lsn > 326) << lsn;
  }
  EXPECT_EQ(s.Disk.DiskData.substr(324 * 256, 600), s.DirEntries[0].Data);
  // Three sectors hold 768 bytes, so 168 bytes are left after the data. The blank image holds
  // zeros there.
  EXPECT_EQ(s.Disk.DiskData.substr(324 * 256 + 600, 168), Bytes(168, '\0'))
      << "the rest of the last sector keeps its bytes";
}

TEST(DragonAllocation, FirstSectorProbesDownwardsInStepsOf36) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s);
  // These three sectors are marked used, so the probes 324, 288 and 252 all fail. The next step
  // down, 216, is free, and 217 follows it.
  for (int lsn : {324, 288, 252}) SetDragonBit(s.Disk.AllocMap, lsn, false);
  const std::optional<std::vector<int>> plan = PlanDragonSectors(s, s.Disk.AllocMap, 2);
  ASSERT_TRUE(plan);
  EXPECT_EQ(*plan, (std::vector<int>{216, 217}));
}

TEST(DragonAllocation, EndsWhereTheProbesCircleAndTakesAnyFreeSector) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s);
  // Everything used but two sectors on track 30: the first-sector probes
  // (324, 288, ..., 0, 324, ...) would circle for ever.
  s.Disk.AllocMap.assign(360, '\0');
  // The free sectors are track 30, sectors 5 and 7. A plan can take sectors that are not next to
  // each other.
  SetDragonBit(s.Disk.AllocMap, 545, true);
  SetDragonBit(s.Disk.AllocMap, 547, true);
  std::optional<std::vector<int>> plan = PlanDragonSectors(s, s.Disk.AllocMap, 2);
  ASSERT_TRUE(plan);
  EXPECT_EQ(*plan, (std::vector<int>{545, 547}));
  EXPECT_FALSE(PlanDragonSectors(s, s.Disk.AllocMap, 3));
}

TEST(DragonAllocation, NeverTakesDirectoryTracksOrSectorsPastTheMediumOrImage) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s, 40);
  // A damaged bitmap: every bit free, the directory tracks and the sectors
  // beyond the 40 tracks included; the image itself is cut after track 35.
  s.Disk.AllocMap.assign(360, '\xFF');
  s.Disk.DiskData.edit().resize(35 * 18 * 256);
  // The image cut to 35 tracks sets the limit to 630 sectors, even though Tracks is 40.
  EXPECT_EQ(DragonSectorLimit(s), 35 * 18);
  // 35 tracks less tracks 16 and 20 leaves 33 × 18 = 594 sectors, even with every bit set.
  EXPECT_EQ(CountFreeDragonSectors(s, s.Disk.AllocMap), 33 * 18);
  std::optional<std::vector<int>> plan = PlanDragonSectors(s, s.Disk.AllocMap, 33 * 18);
  ASSERT_TRUE(plan);
  for (int lsn : *plan) {
    EXPECT_LT(lsn, 35 * 18);
    EXPECT_NE(lsn / 18, 16);
    EXPECT_NE(lsn / 18, 20);
  }
  EXPECT_FALSE(PlanDragonSectors(s, s.Disk.AllocMap, 33 * 18 + 1));
}

TEST(DragonAllocation, SplitsRunsAt255SectorsAndStepsOverTrack20) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s, 80);
  s.DirEntries[0].Data = Noise(300 * 256);
  ASSERT_TRUE(AllocateDragonSectors(s, 0, 300));
  // Sectors 324 to 359 give 36 (tracks 18 and 19). The run skips track 20 (360 to 377), takes 255
  // sectors from 378 because one extent can hold no more, and ends with 9 sectors from 633. 36 +
  // 255 + 9 = 300.
  EXPECT_EQ(s.DirEntries[0].Chain, Extent(324, 36) + Extent(378, 255) + Extent(633, 9));
  EXPECT_EQ(s.Disk.DiskData.substr(378 * 256, 256), s.DirEntries[0].Data.substr(36 * 256, 256));
}

TEST(DragonAllocation, TooFewSectorsChangesNothing) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s);
  const DiskInfo before = s.Disk;
  // A 40-track disk holds 38 data tracks × 18 = 684 free sectors. Asking for 685 fails before
  // anything is written.
  EXPECT_FALSE(AllocateDragonSectors(s, 0, 38 * 18 + 1));
  EXPECT_TRUE(s.Disk.DiskData == before.DiskData);
  EXPECT_EQ(s.Disk.AllocMap, before.AllocMap);
  EXPECT_TRUE(s.DirEntries[0].Chain.empty());
  EXPECT_FALSE(AllocateDragonSectors(s, -1, 1));
  EXPECT_FALSE(AllocateDragonSectors(s, kMaxDirEntries, 1));
}

TEST(DragonAllocation, ShortOrOddGeometryNeverReadsOrWritesOutsideTheImage) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s);
  s.Disk.DiskData.edit().resize(1000);
  s.Disk.AllocMap.assign(360, '\xFF');
  s.DirEntries[0].Data = Noise(1000);
  // The bitmap claims every sector is free but the image holds only 1000 bytes. Allocation still
  // succeeds and the image keeps its size.
  EXPECT_TRUE(AllocateDragonSectors(s, 0, 3));
  EXPECT_EQ(s.Disk.DiskData.size(), 1000u);
  s.Disk.SectorsPerTrack = 0;
  // With zero sectors per track, no sector counts as free, so any allocation fails.
  EXPECT_EQ(CountFreeDragonSectors(s, s.Disk.AllocMap), 0);
  EXPECT_FALSE(AllocateDragonSectors(s, 1, 1));
}

}  // namespace
}  // namespace brindle
