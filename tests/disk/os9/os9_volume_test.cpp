/*
 * Builds OS-9 images with Os9ImageBuilder, patches bytes of LSN0 or of chosen sectors, runs each
 * image through Os9Run, and checks the disk record, the record list and the sector editor position
 * that the analysis leaves in the session. SmallVolume gives the common case: a 630-sector volume
 * with one file in the root. Several tests patch the image after build() and use the builder's
 * descriptorLsn or firstDataLsn to find where to patch. Prompter expectations are set before
 * analyse, because the questions come while the image is read.
 */
#include <gtest/gtest.h>

#include "disk/os9/os9_names.h"
#include "os9_test_support.h"
#include "support/os9_builder.h"

namespace brindle::test {
namespace {

// The default 630 sectors give the 35 tracks of 18 sectors that the first test expects.
Bytes SmallVolume(std::uint32_t sectors = 630) {
  Os9ImageBuilder b(sectors);
  b.addFile(Os9ImageBuilder::kRoot, "HELLO", "hello\n");
  return b.build();
}

TEST(Os9Volume, ReadsLsn0IntoTheDiskRecord) {
  Bytes image = SmallVolume();
  // Each value shows whether the field is read as signed or unsigned: 0x0102 reads as owner 258,
  // 0xFFFE as disk id -2 and 0xFF00 as boot size -256, while 0x8012 is compared as an int16.
  PutBigEndian(image, 0x0B, 0x0102, 2);   // DD.OWN
  PutBigEndian(image, 0x0E, 0xFFFE, 2);   // DD.DSK, signed
  PutBigEndian(image, 0x11, 0x8012, 2);   // DD.SPT, signed
  image[0x13] = 'R';
  image[0x14] = '\xE9';
  // A three-byte boot LSN, which must come back whole as 0x012345.
  PutBigEndian(image, 0x15, 0x012345, 3);  // DD.BT
  PutBigEndian(image, 0x18, 0xFF00, 2);    // DD.BSZ, signed
  // These mark the first byte (63) and the last byte (254) of the 192-byte rest of LSN0, so a
  // slice that is off by one at either end fails the OS9Lsn0Rest check.
  image[0x3F] = '\x5A';
  image[0xFE] = '\xA5';
  Os9Run r;
  r.analyse(image);
  const DiskInfo& d = r.s.Disk;
  EXPECT_EQ(d.FileSystemType, kOs9);
  EXPECT_EQ(d.TotalSectors, 630);
  // This stays 18 although DD.SPT now holds 0x8012, whose raw value lands in OS9Spt instead.
  EXPECT_EQ(d.SectorsPerTrack, 18);
  EXPECT_EQ(d.Tracks, 35);
  EXPECT_EQ(d.SectorsPerCluster, 1);
  // The map starts at LSN1 (byte 256) and holds one bit per sector: (630 + 7) / 8 = 79 bytes.
  EXPECT_EQ(d.AllocMap, image.substr(256, (630 + 7) / 8));
  EXPECT_EQ(d.OS9Owner, 258);
  EXPECT_EQ(d.OS9Attributes, 0xFF);
  EXPECT_EQ(d.OS9DiskId, -2);
  EXPECT_EQ(d.OS9Format, 3);
  EXPECT_EQ(d.OS9Spt, static_cast<std::int16_t>(0x8012));
  EXPECT_EQ(d.OS9Reserved, "R\xE9");
  EXPECT_EQ(d.OS9BootLsn, 0x012345);
  EXPECT_EQ(d.OS9BootSize, -256);
  EXPECT_EQ(d.OS9Lsn0Rest, image.substr(63, 192));
  EXPECT_EQ(d.DiskDate, MakeDateTime(2024, 5, 6, 7, 8));
  EXPECT_EQ(d.DiskName, "TESTDISK");
  EXPECT_EQ(d.MaxEntries, 315);
  EXPECT_EQ(d.DataSectors, 628);
  EXPECT_TRUE(r.s.WriteRefusal.empty());
}

TEST(Os9Volume, OwnerAndRootLsnKeepTheirFullWidth) {
  // A hard-disk sized volume: DD.DIR above 32,767 and an owner above 32,767.
  Os9ImageBuilder b(70000, 32);
  for (int i = 0; i < 3; ++i) b.addFile(Os9ImageBuilder::kRoot, "F" + std::to_string(i), Pattern(3'000'000, i));
  Bytes image = b.build();
  // Move the root descriptor high up, out of the way of the files.
  const std::uint32_t oldRoot = b.descriptorLsn(Os9ImageBuilder::kRoot);
  const std::uint32_t newRoot = 40000;
  image.replace(newRoot * 256, 256, image.substr(oldRoot * 256, 256));
  PutBigEndian(image, 8, newRoot, 3);
  // The owner 0xFFFF must read as 65,535, not as -1.
  PutBigEndian(image, 0x0B, 0xFFFF, 2);
  Os9Run r;
  r.analyse(image);
  EXPECT_EQ(r.s.Disk.OS9RootLsn, 40000);
  EXPECT_EQ(r.s.Disk.OS9Owner, 65535);
  EXPECT_EQ(r.s.Disk.Tracks, 2188);  // 70,000 / 32 = 2,187.5, the half to the even neighbour
  // 40,000 / 32 gives track 1,250 with remainder 0, which is shown as sector 1 because sectors
  // count from 1.
  EXPECT_EQ(r.s.SectorEditor.Track, 1250);
  EXPECT_EQ(r.s.SectorEditor.Sector, 1);
  ASSERT_NE(r.find("F2"), nullptr);
  EXPECT_EQ(r.find("F2")->Data, Pattern(3'000'000, 2));
  EXPECT_TRUE(r.s.WriteRefusal.empty());
}

TEST(Os9Volume, IdentificationAndRootRecords) {
  Bytes image = SmallVolume();
  // A DD.MAP of 0x9000 must be read unsigned, as 36,864 bytes; the map then spans LSN 1 to 144 and
  // covers the root descriptor at LSN 2, hence the OK box.
  PutBigEndian(image, 4, 0x9000, 2);  // DD.MAP: unsigned, 36,864 bytes
  Os9Run r;
  r.prompter.expectOk("identification sector or the allocation map");  // the root lies in the map now
  r.analyse(image);
  const DirEntry& id = r.s.DirEntries[0];
  EXPECT_EQ(id.Name, "Ident+alloc. map [LSN0+1]");
  EXPECT_EQ(id.FullName, "Ident+alloc. map [LSN0+1]");
  EXPECT_EQ(id.Ext, "");
  // 256 + 36,864 = 37,120 bytes, or 145 sectors.
  EXPECT_EQ(id.Size, 256 + 36864);
  EXPECT_EQ(id.Data, image.substr(0, 256 + 36864));
  EXPECT_EQ(id.AllocUnits, 145);
  EXPECT_EQ(id.Sectors, 0);
  // One segment: a three-byte start LSN of 0, then a two-byte count of 0x0091 = 145.
  EXPECT_EQ(id.Chain, Bytes("\0\0\0\0\x91", 5));
  EXPECT_TRUE(id.Descriptor.empty());
  EXPECT_EQ(r.s.Disk.AllocMap.size(), 36864u);
}

TEST(Os9Volume, RootIsRecordOneAndTheCountIsOneMoreThanTheLastIndex) {
  Os9ImageBuilder b(630);
  b.addFile(Os9ImageBuilder::kRoot, "A", "a");
  const Bytes image = b.build();
  Os9Run r;
  r.analyse(image);
  const DirEntry& root = r.s.DirEntries[1];
  EXPECT_EQ(root.Name, "ROOT");
  EXPECT_EQ(root.Ext, "DIR");
  EXPECT_EQ(root.FullName, "ROOT.DIR");
  EXPECT_EQ(root.Attributes, 0xBF);
  EXPECT_EQ(root.Start, b.descriptorLsn(Os9ImageBuilder::kRoot));
  // ROOT, "..", ".", A
  EXPECT_EQ(r.filled, 5);
  EXPECT_EQ(r.s.Disk.EntryCount, 5);
  EXPECT_EQ(r.s.CurrentEntryIndex, 4);
  // The sector editor shows the root descriptor: LSN 2 on 18-sector tracks.
  EXPECT_EQ(r.s.SectorEditor.Track, 0);
  // 2 / 18 gives track 0 with remainder 2, which is shown as sector 3.
  EXPECT_EQ(r.s.SectorEditor.Sector, 3);
  EXPECT_FALSE(r.s.SectorEditor.GranuleBoxEnabled);
}

TEST(Os9Volume, EmptyRootGivesTwoOrThreeRecords) {
  for (bool boot : {false, true}) {
    Os9ImageBuilder b(1440);
    Bytes image = b.build();
    // Leave only deleted entries in the root: clear ".." and ".".
    const std::uint32_t data = b.firstDataLsn(Os9ImageBuilder::kRoot);
    // Entries are 32 bytes long, so bytes 0 and 32 are the first name bytes of ".." and ".".
    image[data * 256] = 0;
    image[data * 256 + 32] = 0;
    if (boot) image.replace(612 * 256, 2, "OS");
    Os9Run r;
    r.analyse(image);
    // Two records are the identification and the root; the boot-track record makes a third.
    EXPECT_EQ(r.s.Disk.EntryCount, boot ? 3 : 2);
  }
}

TEST(Os9Volume, BootTrackRecordPrefersLsn1224) {
  struct Case {
    bool At612, At1224;
    int Lsn;
  };
  for (const Case c : {Case{true, false, 612}, Case{false, true, 1224}, Case{true, true, 1224}}) {
    Os9ImageBuilder b(1440);
    b.addFile(Os9ImageBuilder::kRoot, "A", "a");
    Bytes image = b.build();
    if (c.At612) image.replace(612 * 256, 2, "OS");
    if (c.At1224) image.replace(1224 * 256, 2, "OS");
    // Changing the last byte of the 4,608-byte span (18 sectors of 256) proves that the record
    // covers the whole track.
    image[c.Lsn * 256 + 4607] = 'Z';
    Os9Run r;
    r.analyse(image);
    const DirEntry& boot = r.s.DirEntries[1];
    EXPECT_EQ(boot.Name, "BOOTDECB");
    EXPECT_EQ(boot.FullName, "BOOTDECB");
    // Both the record's start and the chain's first LSN are one past the marked sector.
    EXPECT_EQ(boot.Start, c.Lsn + 1);
    EXPECT_EQ(boot.Data, image.substr(c.Lsn * 256, 4608));
    EXPECT_EQ(boot.Size, 4608);
    EXPECT_EQ(boot.AllocUnits, 2);
    EXPECT_EQ(boot.Sectors, 18);
    Bytes chain(5, '\0');
    PutBigEndian(chain, 0, c.Lsn + 1, 3);
    PutBigEndian(chain, 3, 16, 2);
    EXPECT_EQ(boot.Chain, chain);
    // With the boot record at index 1, ROOT moves to index 2.
    EXPECT_EQ(r.s.DirEntries[2].Name, "ROOT");
  }
}

TEST(Os9Volume, SizeQuestionShowsBothSizesAndUsesTheChoice) {
  // LSN0 says 1,440 sectors, but the cut image holds 161,280 bytes = 630 sectors.
  const Bytes image = SmallVolume(1440).substr(0, 161280);
  const std::string expected =
      "Seg\xFAn Archivo Virtual  : 630 sectores = 161,280 Bytes\r\n"
      "Seg\xFAn Cabecera Disco: 1,440 sectores = 368,640 Bytes\r\n"
      "Desea usar la 1ra cifra";
  {
    Os9Run r;
    r.s.Language.Section = "Spanish";
    r.prompter.expectYesNo(expected, true);
    r.analyse(image);
    EXPECT_EQ(r.s.Disk.TotalSectors, 630);
    EXPECT_EQ(r.s.Disk.Tracks, 35);
    // Only the session's geometry follows the answer; DD.TOT in the image data still reads 1,440.
    EXPECT_EQ(BigEndian24(r.s.Disk.DiskData, 0), 1440u);  // LSN0 itself is not changed
  }
  {
    Os9Run r;  // in English
    r.prompter.expectYesNo(
        "By the virtual file: 630 sectors = 161,280 Bytes\r\n"
        "By the disk header: 1,440 sectors = 368,640 Bytes\r\n"
        "Use the first figure?",
        false);
    r.analyse(image);
    // No keeps the header's 1,440 sectors: 80 tracks of 18 and 720 entries.
    EXPECT_EQ(r.s.Disk.TotalSectors, 1440);
    EXPECT_EQ(r.s.Disk.Tracks, 80);
    EXPECT_EQ(r.s.Disk.MaxEntries, 720);
  }
}

TEST(Os9Volume, LastPartialTrackIsReadInFull) {
  // 1,000 sectors of 16: 62 whole tracks and a partial one, which counts;
  // a file in the last sectors is read whole.
  Os9ImageBuilder b(1000, 16);
  b.addFile(Os9ImageBuilder::kRoot, "FILLER", Pattern(986 * 256), 1);
  // LAST starts at LSN 992, and its 2,000 bytes take 8 sectors (992 to 999), the last eight of the
  // volume and all in the partial track.
  b.addFile(Os9ImageBuilder::kRoot, "LAST", Pattern(2000, 7));
  const Bytes image = b.build();
  Os9Run r;
  r.analyse(image);
  // 1,000 / 16 = 62.5, and the partial track counts, which gives 63.
  EXPECT_EQ(r.s.Disk.Tracks, 63);
  ASSERT_NE(r.find("LAST"), nullptr);
  EXPECT_EQ(b.firstDataLsn(2), 992u);
  EXPECT_EQ(r.find("LAST")->Data, Pattern(2000, 7));
  EXPECT_TRUE(r.s.WriteRefusal.empty());
}

}  // namespace
}  // namespace brindle::test
