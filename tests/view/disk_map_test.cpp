#include "view/disk_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/disk_record.h"
#include "disk/analysis.h"
#include "support/os9_builder.h"
#include "support/same_pixels.h"
#include "support/scripted_prompter.h"

namespace brindle {
namespace {

Rgb At(const PixelCanvas& c, int track, int sector, int spt = 18) {
  return c.pixel((track % 10) * (spt + 1) + sector, (track / 10) * 12 + 1);
}

DirEntry Record(const Bytes& chain, std::uint8_t attributes = 0, const std::string& name = "F") {
  DirEntry e;
  e.Name = name;
  e.Chain = chain;
  e.Attributes = attributes;
  return e;
}

TEST(DiskMap, RulerNamesTheTracksOfEachRow) {
  LanguageState language;
  EXPECT_EQ(MapRuler(35, language), "Track 0-9\n10-19\n20-29\n30-34\n");
  const std::string ruler39 = MapRuler(39, language);
  EXPECT_EQ(ruler39.substr(ruler39.rfind('\n', ruler39.size() - 2) + 1), "30-38\n");
  EXPECT_EQ(MapRuler(80, language).substr(MapRuler(80, language).size() - 6), "70-79\n");
  language.Section = "Spanish";
  EXPECT_EQ(MapRuler(35, language), "Pista 0-9\n10-19\n20-29\n30-34\n");
  EXPECT_EQ(MapRows(80), 8);
  EXPECT_EQ(MapRows(0), 1);
}

class DecbMap : public ::testing::Test {
 protected:
  DecbMap() : s(prompter) {
    s.Disk.FileSystemType = kDecb;
    s.Disk.Tracks = 35;
    s.Disk.SectorsPerTrack = 18;
    s.Disk.DiskData = Bytes(35 * 18 * 256, '\0');
    for (int g = 0; g < 68; ++g) s.Disk.DiskData.edit()[78592 + g] = static_cast<char>(g);
    s.Disk.DiskData.edit()[78592 + 3] = '\xFF';  // used by C but marked free
    s.Disk.DiskData.edit()[78592 + 5] = '\xFF';  // free
    s.DirEntries[0] = Record(Bytes("\x00\x01", 2));  // A
    s.DirEntries[1] = Record(Bytes("\x01\x02", 2));  // B shares granule 1
    s.DirEntries[2] = Record(Bytes("\x03", 1));      // C
    s.DirEntries[3] = Record(Bytes("\x04", 1));      // deleted
    s.DirEntries[3].Flags = kDeletedFlag;
    s.Disk.EntryCount = 4;
  }
  test::ScriptedPrompter prompter;
  Session s;
  PixelCanvas c;
};

TEST_F(DecbMap, FilesOverlapsFreeGranulesAndTrack17) {
  const auto table = DrawDiskMap(c, s, -1);
  ASSERT_TRUE(table);
  EXPECT_EQ(c.width(), 191);
  EXPECT_EQ(c.height(), 49);
  EXPECT_EQ(c.pixel(0, 0), kBlack);
  EXPECT_EQ(At(c, 0, 1), kMapFile);
  EXPECT_EQ(At(c, 0, 9), kMapFile);
  EXPECT_EQ(At(c, 0, 10), kMapOverlap);
  EXPECT_EQ(At(c, 1, 1), kMapFile);
  EXPECT_EQ(At(c, 1, 10), kMapWronglyFree);
  EXPECT_EQ(At(c, 2, 1), kWhite);  // the deleted record's granule
  EXPECT_EQ(At(c, 2, 10), kMapFree);
  EXPECT_EQ(At(c, 17, 1), kMapAllocationTable);
  EXPECT_EQ(At(c, 17, 3), kMapAllocationTable);
  EXPECT_EQ(At(c, 17, 4), kMapDirectory);
  EXPECT_EQ(At(c, 17, 18), kMapDirectory);
  EXPECT_EQ(table->rfind("0 1 2 255 4 255 6 ", 0), 0u);
  EXPECT_EQ(std::count(table->begin(), table->end(), ' '), 68);
}

TEST_F(DecbMap, TheSelectedFileAndItsFreeGranule) {
  DrawDiskMap(c, s, 2);
  EXPECT_EQ(At(c, 1, 10), kMapFree);  // the check looks for other files only
  DrawDiskMap(c, s, 1);
  EXPECT_EQ(At(c, 0, 10), kMapOverlap);  // the second file to reach it, whichever is selected
  EXPECT_EQ(At(c, 1, 1), kMapSelectedFile);
}

// Following the current file, or a changed image, repaints only what
// changes; the result must be the map drawn afresh. C's granule marked free
// shows as wrongly free only while C is not the current file.
TEST_F(DecbMap, FollowingTheCurrentFileOrAChangeGivesTheFreshMap) {
  DiskMap map;
  ASSERT_TRUE(map.draw(c, s, -1));
  PixelCanvas fresh;
  for (const int selected : {2, 1, 0, 2, -1, 3, 7, 1}) {
    map.select(c, selected);
    DrawDiskMap(fresh, s, selected);
    EXPECT_TRUE(test::SamePixels(c, fresh)) << "record " << selected;
  }
  s.Disk.DiskData.edit()[78592 + 6] = '\xFF';  // granule 6 free
  s.DirEntries[0].Flags = kDeletedFlag;        // A deleted: B alone holds granule 1
  s.DirEntries[3] = Record(Bytes("\x03", 1));  // a live record over C's granule
  ASSERT_TRUE(map.update(c, s, 2));
  DrawDiskMap(fresh, s, 2);
  EXPECT_TRUE(test::SamePixels(c, fresh));
  // A new size is drawn whole.
  s.Disk.Tracks = 40;
  s.Disk.DiskData.edit().resize(40 * 18 * 256);
  ASSERT_TRUE(map.update(c, s, 1));
  DrawDiskMap(fresh, s, 1);
  EXPECT_TRUE(test::SamePixels(c, fresh));
}

TEST(DiskMap, FollowingTheCurrentFileOnOs9GivesTheFreshMap) {
  test::Os9ImageBuilder b(1440, 18);
  const int dir = b.addDir(test::Os9ImageBuilder::kRoot, "CMDS");
  for (int f = 0; f < 6; ++f)
    b.addFile(f % 2 ? dir : test::Os9ImageBuilder::kRoot, "file" + std::to_string(f),
              Bytes(1500 * (f + 1), 'x'), 1 + f % 3);
  test::ScriptedPrompter prompter;
  Session s(prompter);
  s.Disk.DiskData = b.build();
  AnalyseImage(s);
  ASSERT_GT(s.Disk.EntryCount, 6);
  // A file over another's sectors and one over free ones.
  s.DirEntries[3].Chain = s.DirEntries[4].Chain;
  s.DirEntries[5].Chain = Bytes("\x00\x04\x00\x00\x10", 5);
  PixelCanvas c, fresh;
  DiskMap map;
  ASSERT_TRUE(map.draw(c, s, 0));
  for (int selected = -1; selected <= s.Disk.EntryCount; ++selected) {
    map.select(c, selected);
    DrawDiskMap(fresh, s, selected);
    EXPECT_TRUE(test::SamePixels(c, fresh)) << "record " << selected;
  }
  s.DirEntries[2].Flags = kDeletedFlag;
  ASSERT_TRUE(map.update(c, s, 4));
  DrawDiskMap(fresh, s, 4);
  EXPECT_TRUE(test::SamePixels(c, fresh));
}

TEST_F(DecbMap, AShortTableIsNotShown) {
  s.Disk.DiskData.edit().resize(78600);
  const auto table = DrawDiskMap(c, s, -1);
  ASSERT_TRUE(table);
  EXPECT_EQ(*table, "");
  EXPECT_EQ(At(c, 17, 1), kWhite);
  EXPECT_EQ(At(c, 2, 10), kWhite);
  EXPECT_EQ(At(c, 0, 1), kMapFile);

  s.Disk.DiskData.edit().clear();
  EXPECT_FALSE(DrawDiskMap(c, s, -1));
}

TEST(DiskMap, DragonBitmapIsLeastSignificantFirstAndSetMeansFree) {
  test::ScriptedPrompter prompter;
  Session s(prompter);
  s.Disk.FileSystemType = kDragonDos;
  s.Disk.Tracks = 40;
  s.Disk.SectorsPerTrack = 18;
  s.Disk.DiskData = Bytes(40 * 18 * 256, '\0');
  s.Disk.AllocMap = Bytes(90, '\0');
  s.Disk.AllocMap[0] = '\x03';  // sectors 0 and 1 free
  s.Disk.AllocMap[1] = '\x80';  // sector 15 free
  s.DirEntries[0] = Record(Bytes("\x00\x01\x02\x00\x00\x00", 6));  // sectors 1 and 2
  s.Disk.EntryCount = 1;
  PixelCanvas c;
  const auto table = DrawDiskMap(c, s, -1);
  EXPECT_EQ(table->rfind("3 128 0 ", 0), 0u);
  EXPECT_EQ(At(c, 0, 1), kMapFree);
  EXPECT_EQ(At(c, 0, 2), kMapWronglyFree);
  EXPECT_EQ(At(c, 0, 3), kMapFile);
  EXPECT_EQ(At(c, 0, 4), kWhite);
  EXPECT_EQ(At(c, 0, 16), kMapFree);
  EXPECT_EQ(At(c, 20, 2), kMapAllocationTable);
  EXPECT_EQ(At(c, 20, 3), kMapDirectory);
  EXPECT_EQ(At(c, 16, 1), kMapAllocationTable);
  EXPECT_EQ(At(c, 16, 18), kMapDirectory);
}

TEST(DiskMap, DoubleSidedDragonCellsLieInTheirTrackBoxes) {
  test::ScriptedPrompter prompter;
  Session s(prompter);
  s.Disk.FileSystemType = kDragonDos;
  s.Disk.Tracks = 40;
  s.Disk.SectorsPerTrack = 36;
  s.Disk.DiskData = Bytes(40 * 36 * 256, '\0');
  s.Disk.AllocMap = Bytes(180, '\0');
  s.DirEntries[0] = Record(Bytes("\x00\x5B\x01\x00\x00\x00", 6));  // LSN 91: track 2 sector 20
  s.Disk.EntryCount = 1;
  PixelCanvas c;
  DrawDiskMap(c, s, 0);
  EXPECT_EQ(At(c, 2, 20, 36), kMapSelectedFile);
  EXPECT_EQ(At(c, 20, 1, 36), kMapAllocationTable);
  EXPECT_EQ(At(c, 20, 18, 36), kMapDirectory);
  EXPECT_EQ(At(c, 20, 19, 36), kWhite);
}

TEST(DiskMap, Os9BitmapIsMostSignificantFirstAndClearMeansFree) {
  test::ScriptedPrompter prompter;
  Session s(prompter);
  s.Disk.FileSystemType = kOs9;
  s.Disk.Tracks = 35;
  s.Disk.SectorsPerTrack = 18;
  s.Disk.SectorsPerCluster = 1;
  s.Disk.DiskData = Bytes(35 * 18 * 256, '\0');
  s.Disk.AllocMap = Bytes(79, '\xFF');
  s.Disk.AllocMap[0] = '\x7E';  // sectors 0 and 7 free
  s.DirEntries[0] = Record(Bytes("\x00\x00\x02\x00\x02", 5));           // sectors 2 and 3
  s.DirEntries[1] = Record(Bytes("\x00\x00\x04\x00\x01", 5), 0x80, "D");  // a directory at 4
  s.DirEntries[2] = Record(Bytes("\x00\x00\x07\x00\x01", 5), 0, "..");  // a link: skipped
  s.DirEntries[3] = Record(Bytes("\x00\x00\x03\x00\x02", 5));           // 3 and 4 again
  s.Disk.EntryCount = 4;
  PixelCanvas c;
  DrawDiskMap(c, s, 1);
  EXPECT_EQ(At(c, 0, 1), kMapFree);
  EXPECT_EQ(At(c, 0, 2), kWhite);
  EXPECT_EQ(At(c, 0, 3), kMapFile);
  EXPECT_EQ(At(c, 0, 4), kMapOverlap);
  EXPECT_EQ(At(c, 0, 5), kMapOverlap);
  EXPECT_EQ(At(c, 0, 6), kWhite);  // a segment of n sectors paints n cells
  EXPECT_EQ(At(c, 0, 8), kMapFree);
  DrawDiskMap(c, s, -1);
  EXPECT_EQ(At(c, 0, 5), kMapOverlap);
  s.Disk.EntryCount = 2;
  DrawDiskMap(c, s, 1);
  EXPECT_EQ(At(c, 0, 5), kMapSelectedDirectory);
  DrawDiskMap(c, s, -1);
  EXPECT_EQ(At(c, 0, 5), kMapDirectory);

  // Clusters of two sectors: one clear bit frees both.
  s.Disk.SectorsPerCluster = 2;
  s.Disk.AllocMap[0] = '\x7F';
  DrawDiskMap(c, s, -1);
  EXPECT_EQ(At(c, 0, 1), kMapFree);
  EXPECT_EQ(At(c, 0, 2), kMapFree);
  EXPECT_EQ(At(c, 0, 3), kMapFile);
}

TEST(DiskMap, AClaimOfMoreTracksThanTheImageHoldsDrawsWhatItHolds) {
  test::ScriptedPrompter prompter;
  Session s(prompter);
  s.Disk.FileSystemType = kOs9;
  s.Disk.Tracks = 16'000'000;  // a damaged DD.TOT with one sector per track
  s.Disk.SectorsPerTrack = 1;
  s.Disk.SectorsPerCluster = 1;
  s.Disk.DiskData = Bytes(400 * 256, '\0');
  s.Disk.AllocMap = Bytes(2'000'000, '\0');
  PixelCanvas c;
  ASSERT_TRUE(DrawDiskMap(c, s, -1));
  EXPECT_EQ(c.height(), 40 * 12 + 1);
  EXPECT_EQ(At(c, 399, 1, 1), kMapFree);

  // A short floppy still shows all its tracks.
  s.Disk.Tracks = 35;
  s.Disk.SectorsPerTrack = 18;
  s.Disk.DiskData = Bytes(256, '\0');
  DrawDiskMap(c, s, -1);
  EXPECT_EQ(c.height(), 4 * 12 + 1);
}

// A volume cut short in its last track (1,339 of its 1,440 sectors, the
// first figure taken): the map takes in the partial track, where a module
// lives, as far as the image holds it.
TEST(DiskMap, ACutVolumesPartialLastTrackIsDrawn) {
  test::Os9ImageBuilder b(1440, 18);
  b.addFile(test::Os9ImageBuilder::kRoot, "FILLER", Bytes(1327 * 256, 'f'));
  const int module = b.addFile(test::Os9ImageBuilder::kRoot, "MODULE", Bytes(1000, 'm'));
  Bytes image = b.build();
  ASSERT_EQ(b.descriptorLsn(module), 1332u);  // track 74, sector 1
  image.resize(1339 * 256);
  test::ScriptedPrompter prompter;
  prompter.expectYesNo("By the virtual file: 1,339 sectors", true);
  Session s(prompter);
  s.Disk.DiskData = image;
  AnalyseImage(s);
  PixelCanvas c;
  ASSERT_TRUE(DrawDiskMap(c, s, -1));
  for (int sector = 1; sector <= 5; ++sector) EXPECT_EQ(At(c, 74, sector), kMapFile) << sector;
  // The map's free sectors end with the image: past it nothing is free.
  EXPECT_EQ(At(c, 74, 7), kMapFree);
  for (int sector = 8; sector <= 18; ++sector) EXPECT_EQ(At(c, 74, sector), kWhite) << sector;
  EXPECT_TRUE(prompter.done());
}

TEST(DiskMap, FlexShowsOnlyTheBoxes) {
  test::ScriptedPrompter prompter;
  Session s(prompter);
  s.Disk.FileSystemType = kFlex;
  s.Disk.Tracks = 35;
  s.Disk.SectorsPerTrack = 18;
  s.Disk.DiskData = Bytes(35 * 18 * 256, '\0');
  s.DirEntries[0] = Record(Bytes("\x00\x01\x02", 3));
  s.Disk.EntryCount = 1;
  PixelCanvas c;
  EXPECT_EQ(*DrawDiskMap(c, s, 0), "");
  EXPECT_EQ(At(c, 0, 1), kWhite);
  EXPECT_EQ(c.pixel(19, 5), kBlack);
}

TEST(DiskMap, HitTestTable) {
  struct Case {
    int x, y;
    std::optional<SectorPosition> at;
  };
  const Case cases[] = {
      {43, 15, SectorPosition{12, 5}},
      {38, 15, SectorPosition{12, 1}},  // the outline left of track 12's box
      {0, 15, std::nullopt},            // the picture's left edge
      {190, 5, std::nullopt},           // past the last column of a row
      {189, 5, SectorPosition{9, 18}},
      {43, 100, SectorPosition{34, 18}},  // below the last row
  };
  for (const Case& c : cases) EXPECT_EQ(MapHitTest(c.x, c.y, 35, 18), c.at) << c.x << "," << c.y;
  EXPECT_EQ(MapHitTest(43, 15, 0, 0), std::nullopt);
}

TEST(DiskMap, KeyTable) {
  struct Case {
    MapKey key;
    double track, sector;
    SectorPosition to;
  };
  const Case cases[] = {
      {MapKey::Right, 3, 18, {4, 1}},   {MapKey::Left, 0, 1, {0, 1}},
      {MapKey::Up, 3, 5, {3, 5}},       {MapKey::Up, 13, 5, {3, 5}},
      {MapKey::Down, 30, 5, {30, 5}},   {MapKey::Down, 20, 5, {30, 5}},
      {MapKey::Right, 34, 18, {34, 18}}, {MapKey::Left, 4, 1, {3, 18}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapKeyMove(c.key, c.track, c.sector, 35, 18), c.to) << c.track << "/" << c.sector;
  EXPECT_EQ(MapKeyMove(MapKey::Right, 0, 1, 0, 0), std::nullopt);
}

TEST_F(DecbMap, LegendNamesTheColourUnderThePointer) {
  DrawDiskMap(c, s, 0);
  EXPECT_EQ(MapLegendAt(c, 1, 5), MapLegend::CurrentFile);
  EXPECT_EQ(MapLegendAt(c, 10, 5), MapLegend::Overlap);
  EXPECT_EQ(MapLegendAt(c, 20, 5), MapLegend::Used);
  EXPECT_EQ(MapLegendAt(c, 29, 5), MapLegend::WronglyFree);
  EXPECT_EQ(MapLegendAt(c, 48, 5), MapLegend::Free);
  EXPECT_EQ(MapLegendAt(c, 0, 5), MapLegend::Keep);    // an outline
  EXPECT_EQ(MapLegendAt(c, 40, 5), MapLegend::Keep);   // an empty cell
  EXPECT_EQ(MapLegendAt(c, 1, 12), MapLegend::Empty);  // a row boundary
  EXPECT_EQ(MapLegendText(s, MapLegend::Keep), "");
  EXPECT_FALSE(MapLegendText(s, MapLegend::Free).empty());
}

TEST_F(DecbMap, TheMarkMovesAndRestoresItsCell) {
  DrawDiskMap(c, s, -1);
  MapMark mark;
  mark.move(c, 0, 1, 18);
  EXPECT_EQ(At(c, 0, 1), kWhite);  // white on a painted cell
  mark.move(c, 2, 1, 18);
  EXPECT_EQ(At(c, 0, 1), kMapFile);
  EXPECT_EQ(At(c, 2, 1), kBlack);  // black on an empty one
  EXPECT_EQ(c.pixel(2 * 19 + 1, 11), kBlack);
  EXPECT_EQ(c.pixel(2 * 19 + 1, 12), kBlack);  // the row line stays
  mark.forget();
  mark.move(c, 0, 2, 18);
  EXPECT_EQ(At(c, 2, 1), kBlack);  // forgotten, not removed
}

}  // namespace
}  // namespace brindle
