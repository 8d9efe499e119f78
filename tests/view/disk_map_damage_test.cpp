// The damage a reading finds is drawn on the disk map in its own colour,
// over whatever else holds the sector, and nowhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "disk/analysis.h"
#include "disk/damage_places.h"
#include "disk/dragondos/dragon_image.h"
#include "disk/recording_prompter.h"
#include "support/decb_builder.h"
#include "support/os9_builder.h"
#include "view/disk_map.h"

namespace brindle {
namespace {

// Opens the image as the program does and draws its map; returns the
// sectors painted in the damage colour.
std::set<std::int64_t> DamagePixels(Bytes image) {
  test::RecordingPrompter prompter;
  Session s(prompter);
  s.Disk.DiskData = std::move(image);
  AnalyseImage(s);
  PixelCanvas c;
  EXPECT_TRUE(DrawDiskMap(c, s, -1));
  const int spt = s.Disk.SectorsPerTrack;
  std::set<std::int64_t> out;
  for (std::int64_t lsn = 0; lsn < static_cast<std::int64_t>(s.Disk.Tracks) * spt; ++lsn) {
    const std::int64_t t = lsn / spt;
    const int x = static_cast<int>(t % 10) * (spt + 1) + static_cast<int>(lsn % spt) + 1;
    const int y = static_cast<int>(t / 10) * 12 + 1;
    if (c.pixel(x, y) == kMapDamage) {
      out.insert(lsn);
      EXPECT_EQ(c.pixel(x, y + 10), kMapDamage) << lsn;  // the whole column
      EXPECT_EQ(MapLegendAt(c, x, y), MapLegend::Damaged);
    }
  }
  return out;
}

std::set<std::int64_t> Sectors(std::int64_t first, std::int64_t count) {
  std::set<std::int64_t> out;
  for (std::int64_t k = 0; k < count; ++k) out.insert(first + k);
  return out;
}

test::DecbImageBuilder DecbWithTwoFiles() {
  test::DecbImageBuilder b(35);
  b.addFile({"A", "BIN", Bytes(3000, 'a'), 2, false, {4, 5}});
  b.addFile({"B", "BIN", Bytes(100, 'b'), 2, false, {8}});
  return b;
}

TEST(DiskMapDamage, ASoundImageHasNoDamageColour) {
  EXPECT_TRUE(DamagePixels(DecbWithTwoFiles().image()).empty());
}

TEST(DiskMapDamage, DecbGranulesNamedByTheReportAreMarked) {
  {  // a granule marked used in the table that no file holds
    test::DecbImageBuilder b = DecbWithTwoFiles();
    b.setFat(20, 0xC1);
    EXPECT_EQ(DamagePixels(b.image()), Sectors(180, 9));
  }
  {  // A's chain comes back to its first granule
    test::DecbImageBuilder b = DecbWithTwoFiles();
    b.setFat(5, 4);
    std::set<std::int64_t> want = Sectors(36, 9);  // granule 4, read twice
    for (std::int64_t lsn : Sectors(45, 9)) want.insert(lsn);  // granule 5's byte differs
    EXPECT_EQ(DamagePixels(b.image()), want);
  }
  {  // past the directory track, granules lie one track further on
    test::DecbImageBuilder b = DecbWithTwoFiles();
    b.setFat(34, 0xC1);
    EXPECT_EQ(DamagePixels(b.image()), Sectors(18 * 18, 9));
  }
}

TEST(DiskMapDamage, DragonBitmapByteMarksItsEightSectors) {
  test::DragonImage img;
  img.setFree(100, false);  // no file holds it
  const std::set<std::int64_t> damaged = DamagePixels(img.bytes());
  EXPECT_EQ(damaged.count(95), 0u);
  EXPECT_EQ(damaged.count(104), 0u);
  for (std::int64_t lsn = 96; lsn < 104; ++lsn) EXPECT_EQ(damaged.count(lsn), 1u) << lsn;
}

// The marks of the bitmap's differences from the directory follow the
// bitmap as it is edited (and the files as they are put and deleted); the
// reading's other findings stay marked.
TEST(DiskMapDamage, BitmapMarksFollowTheBitmapAsItIsEdited) {
  test::DragonImage img;
  img.mainEntry(0, "FILE    BIN", {{100, 2}, {500, 1}}, 0);
  img.mainEntry(1, "FAR     BIN", {{2000, 1}}, 0);  // past the disk: a lasting finding
  img.setFree(500, true);                            // used by FILE, yet free
  img.setFree(400, false);                           // used by none
  img.syncBackup();
  test::RecordingPrompter prompter;
  Session s(prompter);
  s.Disk.DiskData = img.bytes();
  AnalyseImage(s);
  const std::vector<std::int64_t> read = s.Disk.DamagedSectors;
  auto has = [&s](std::int64_t lsn) {
    return std::count(s.Disk.DamagedSectors.begin(), s.Disk.DamagedSectors.end(), lsn) == 1;
  };
  const std::int64_t farEntry = 20 * 18 + 2;  // the directory sector of FAR's entry
  for (std::int64_t lsn : {std::int64_t{400}, std::int64_t{500}, farEntry})
    EXPECT_TRUE(has(lsn)) << lsn;

  // Compared again without a change: the same marks.
  RefreshAllocationDamage(s);
  EXPECT_EQ(s.Disk.DamagedSectors, read);

  // The bitmap mended ("Correct" copied over it): only the lasting mark.
  s.Disk.AllocMap = s.Disk.ComputedAllocMap;
  RefreshAllocationDamage(s);
  EXPECT_EQ(s.Disk.DamagedSectors, std::vector<std::int64_t>{farEntry});

  // Sector 600 marked used by hand: its byte's sectors are marked.
  s.Disk.AllocMap[600 / 8] = static_cast<char>(s.Disk.AllocMap[600 / 8] & ~(1 << (600 % 8)));
  RefreshAllocationDamage(s);
  EXPECT_TRUE(has(600));
  EXPECT_TRUE(has(farEntry));
  EXPECT_FALSE(has(400));
}

TEST(DiskMapDamage, Os9SegmentsOverlappingOrOutsideMarkTheDescriptorAndTheSegment) {
  test::Os9ImageBuilder b(630);
  const int x = b.addFile(test::Os9ImageBuilder::kRoot, "X", Bytes(1200, 'x'), 2);
  const int y = b.addFile(test::Os9ImageBuilder::kRoot, "Y", Bytes(300, 'y'));
  Bytes image = b.build();
  const std::size_t fd = b.descriptorLsn(x) * 256;
  {  // the second segment repeats the first
    Bytes bad = image;
    bad.replace(fd + 16 + 5, 5, bad.substr(fd + 16, 5));
    const std::int64_t first = b.firstDataLsn(x);
    const auto count = static_cast<std::uint8_t>(bad[fd + 16 + 4]);
    std::set<std::int64_t> want = Sectors(first, count);
    want.insert(b.descriptorLsn(x));
    const std::set<std::int64_t> damaged = DamagePixels(bad);
    EXPECT_EQ(damaged, want);
    EXPECT_EQ(damaged.count(b.firstDataLsn(y)), 0u);
  }
  {  // a segment that runs past the volume: the part on the disk
    Bytes bad = image;
    bad[fd + 16 + 5 + 0] = 0;
    bad[fd + 16 + 5 + 1] = 0x02;  // LSN 620
    bad[fd + 16 + 5 + 2] = 0x6C;
    bad[fd + 16 + 5 + 3] = 0;
    bad[fd + 16 + 5 + 4] = 20;
    std::set<std::int64_t> want = Sectors(620, 10);
    want.insert(b.descriptorLsn(x));
    EXPECT_EQ(DamagePixels(bad), want);
  }
}

TEST(DiskMapDamage, PlacesOfTheFindings) {
  ReadReport r;
  r.note({ReadDamage::kDecbFatDifference, {}, 0, {}, 1, 2});
  r.note(ReadDamage::kDecbChainOutsideTable, "F.BIN", 200);  // no place on the disk
  r.note(ReadDamage::kDecbDirectoryCut, {}, 3);
  r.note({ReadDamage::kDecbSharedGranule, "B.BIN", 1, "A.BIN", 0, 0});
  std::vector<std::int64_t> granules01(18);
  for (std::size_t k = 0; k < granules01.size(); ++k) granules01[k] = static_cast<std::int64_t>(k);
  EXPECT_EQ(DamagedSectors(r, kDecb, 18), granules01);
  EXPECT_TRUE(DamagedSectors(r, kDecb, 36).empty());  // granules lie otherwise there

  // A DragonDOS broken chain carries the directory sector of its entry (12),
  // as the reader fills it.
  ReadReport d;
  ReadFinding chain{ReadDamage::kDragonBrokenChain, "FILE.BIN  [12 -> 200] link past the directory"};
  chain.Lsn = 20 * 18 + 2 + 1;
  d.note(chain);
  EXPECT_EQ(DamagedSectors(d, kDragonDos, 18), std::vector<std::int64_t>({20 * 18 + 2 + 1}));
}

TEST(DiskMapDamage, LegendNamesTheDamageInBothLanguages) {
  test::RecordingPrompter prompter;
  Session s(prompter);
  EXPECT_EQ(MapLegendText(s, MapLegend::Damaged),
            "Damaged sectors, as reported when the image was read");
  s.Language.Section = "Spanish";
  EXPECT_EQ(MapLegendText(s, MapLegend::Damaged),
            "Sectores da\xF1" "ados, seg\xFA" "n el informe de la lectura");
}

}  // namespace
}  // namespace brindle
