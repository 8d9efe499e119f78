#include "disk/containers/dmk_container.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/session.h"
#include "disk/analysis.h"
#include "disk/writer_messages.h"
#include "support/dmk_builder.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

using test::DmkBuilder;

Bytes Lsn(const Bytes& data, std::size_t lsn) { return SliceBytes(data, lsn * 256, 256); }

// The message the conversion's findings make; empty when the file read cleanly.
std::string DmkReport(const DmkConversion& c, const LanguageState& language = {}) {
  return ContainerMessage(DmkFindings(c), language);
}

// Every sector of the converted image must be the one its ID names.
void ExpectEveryLsnInPlace(const DmkConversion& c, int records) {
  ASSERT_EQ(c.Data.size(), static_cast<std::size_t>(records) * 18 * 256);
  for (int r = 0; r < records; ++r)
    for (int s = 1; s <= 18; ++s)
      ASSERT_EQ(Lsn(c.Data, static_cast<std::size_t>(r * 18 + s - 1)), DmkBuilder::Marker(r, s))
          << "record " << r << " sector " << s;
}

TEST(Dmk, StandardTrackReadsEverySectorInPlace) {
  DmkBuilder b;
  Bytes file = b.build();
  DmkConversion c = ConvertDmk(file);
  ExpectEveryLsnInPlace(c, 35);
  EXPECT_EQ(c.Header, file.substr(0, 16));
  EXPECT_TRUE(DmkReport(c).empty());
  // Sector 2 of track 0 lies in slot 7, 2,598 bytes into the file.
  EXPECT_EQ(Lsn(c.Data, 1), file.substr(2598, 256));
}

TEST(Dmk, SectorsAreFoundByTheirIdWhateverTheInterleave) {
  const std::array<int, 18> identity = {0, 1,  2,  3,  4,  5,  6,  7,  8,
                                        9, 10, 11, 12, 13, 14, 15, 16, 17};
  const std::array<int, 18> decbFour = {0, 5,  10, 15, 2,  7,  12, 17, 4,
                                        9, 14, 1,  6,  11, 16, 3,  8,  13};
  for (const auto& order : {identity, decbFour}) {
    DmkBuilder b(3);
    b.interleave(order);
    Bytes file = b.build();
    DmkConversion c = ConvertDmk(file);
    ExpectEveryLsnInPlace(c, 3);
    EXPECT_EQ(Lsn(c.Data, 1), file.substr(b.dataOffset(0, 2), 256));
    EXPECT_EQ(c.SlotLayoutTracks, 0);
  }
}

TEST(Dmk, TrackWithoutReadableIdsFallsBackToTheStandardSlots) {
  DmkBuilder b(3);
  b.withoutIdamTable(1);
  DmkConversion c = ConvertDmk(b.build());
  ExpectEveryLsnInPlace(c, 3);
  EXPECT_EQ(c.SlotLayoutTracks, 1);
  EXPECT_EQ(c.MissingSectors, 0);
}

TEST(Dmk, MissingSectorIsZeroFilledAndLaterSectorsKeepTheirPlace) {
  DmkBuilder b(3);
  b.withoutIdField(1, 2);
  DmkConversion c = ConvertDmk(b.build());
  ASSERT_EQ(c.Data.size(), 3u * 18 * 256);
  EXPECT_EQ(Lsn(c.Data, 18 + 1), Bytes(256, '\0'));
  EXPECT_EQ(Lsn(c.Data, 18 + 2), DmkBuilder::Marker(1, 3));
  EXPECT_EQ(Lsn(c.Data, 2 * 18 + 17), DmkBuilder::Marker(2, 18));
  EXPECT_EQ(c.MissingSectors, 1);
  EXPECT_NE(DmkReport(c).find("track 1, sector 2"), std::string::npos) << DmkReport(c);
  LanguageState spanish;
  spanish.Section = "Spanish";
  const std::string es = DmkReport(c, spanish);
  EXPECT_EQ(es.rfind("Imagen DMK:\r\n1 sector(es) no se encontraron (el primero: track 1, sector 2)",
                     0),
            0u)
      << es;
}

TEST(Dmk, TruncatedFileKeepsEveryPresentSectorInPlace) {
  DmkBuilder b(3);
  Bytes file = b.build();
  // Cut track 2 after its slot 4: sector 4 (slot 3) survives, sector 2
  // (slot 7) is lost.
  file.resize(b.dataOffset(2, 4) + 256 + 10);
  DmkConversion c = ConvertDmk(file);
  ASSERT_EQ(c.Data.size(), 3u * 18 * 256);
  EXPECT_EQ(Lsn(c.Data, 36 + 3), DmkBuilder::Marker(2, 4));
  EXPECT_EQ(Lsn(c.Data, 36 + 1), Bytes(256, '\0'));
  EXPECT_EQ(Lsn(c.Data, 17), DmkBuilder::Marker(0, 18));
  EXPECT_GT(c.MissingSectors, 0);
}

TEST(Dmk, FileEndingBeforeItsTracksGivesAShortImageAndSaysSo) {
  DmkBuilder b(35);
  Bytes file = b.build();
  file.resize(16 + 2 * 6400);
  DmkConversion c = ConvertDmk(file);
  ExpectEveryLsnInPlace(c, 2);
  EXPECT_EQ(c.TracksRead, 2);
  EXPECT_NE(DmkReport(c).find("2 of its 35"), std::string::npos);
}

TEST(Dmk, HeaderGeometryIsReadNotAssumed) {
  // 40 tracks, two sides, a longer track record.
  DmkBuilder b(40, 2, 6656);
  DmkConversion c = ConvertDmk(b.build());
  EXPECT_EQ(c.Sides, 2);
  ExpectEveryLsnInPlace(c, 80);
}

TEST(Dmk, UnusableHeaderFallsBackToTheFixedLayoutAndSaysSo) {
  DmkBuilder b(35);
  Bytes file = b.build();
  file[2] = 0;  // track length 0
  file[3] = 0;
  DmkConversion c = ConvertDmk(file);
  EXPECT_FALSE(c.HeaderUsable);
  ExpectEveryLsnInPlace(c, 35);
  EXPECT_NE(DmkReport(c).find("35 tracks of 6,400"), std::string::npos);
}

TEST(Dmk, SingleDensityBytesStoredTwiceAreTakenOnce) {
  // Track 0 double density; track 1 holds one single-density sector whose
  // bytes the file stores twice each, as DMK does unless told otherwise.
  DmkBuilder b(2);
  Bytes file = b.build();
  std::size_t track1 = 16 + 6400;
  Bytes record(6400, '\xFF');
  std::fill(record.begin(), record.begin() + 128, '\0');
  std::size_t at = 200;
  record[0] = static_cast<char>(at & 0xFF);  // bit 15 clear: single density
  record[1] = static_cast<char>(at >> 8);
  auto put = [&](std::uint8_t v) {
    record[at++] = static_cast<char>(v);
    record[at++] = static_cast<char>(v);
  };
  for (std::uint8_t v : {0xFE, 1, 0, 1, 1, 0xAA, 0xBB}) put(v);  // ID: track 1, sector 1
  for (int i = 0; i < 11; ++i) put(0xFF);
  for (int i = 0; i < 6; ++i) put(0x00);
  put(0xFB);
  Bytes data = DmkBuilder::Marker(7, 9);
  for (char c : data) put(static_cast<std::uint8_t>(c));
  file.replace(track1, 6400, record);

  DmkConversion c = ConvertDmk(file);
  ASSERT_EQ(c.Data.size(), 2u * 18 * 256);
  EXPECT_EQ(Lsn(c.Data, 18), data);
  EXPECT_EQ(c.MissingSectors, 17);
  EXPECT_EQ(c.FirstMissingTrack, 1);
  EXPECT_EQ(c.FirstMissingSector, 2);
}

TEST(Dmk, DamagedBytesNeverReadOutOfBounds) {
  DmkBuilder b(2);
  Bytes file = b.build();
  // IDAM pointers aimed at the end of the record and past it.
  for (std::size_t i = 0; i < 128; i += 2) {
    file[16 + i] = '\xFE';
    file[16 + i + 1] = '\xBF';
  }
  for (std::size_t cut : {17u, 144u, 200u, 6416u, 6417u, 9000u}) {
    DmkConversion c = ConvertDmk(std::string_view(file).substr(0, cut));
    EXPECT_LE(c.Data.size(), 2u * 18 * 256);
  }
}

TEST(Dmk, AnalysisConvertsOnlyTheDmkSignature) {
  struct Case {
    std::uint8_t first;
    bool converted;
  };
  for (Case k : {Case{0x00, true}, Case{0xFF, true}, Case{0x01, false}}) {
    FirstChoicePrompter p;  // the reader may report on the marker bytes
    Session s(p);
    Bytes file = DmkBuilder(35).firstByte(k.first).build();
    s.Disk.DiskData = file;
    AnalyseImage(s);
    SCOPED_TRACE(static_cast<int>(k.first));
    if (k.converted) {
      EXPECT_EQ(s.Container, ImageContainer::Dmk);
      EXPECT_EQ(s.Disk.ImageHeader, file.substr(0, 16));
      EXPECT_EQ(s.Disk.DiskData.size(), 161280u);
      EXPECT_EQ(Lsn(s.Disk.DiskData, 1), file.substr(2598, 256));
    } else {
      EXPECT_EQ(s.Container, ImageContainer::Plain);
      EXPECT_EQ(s.Disk.DiskData, file);
    }
  }
}

// A track captured from a real disk, or one damaged byte, may leave the gap
// at the start of track 0 other than all 0x4E: a header that describes the
// file still makes it a DMK. A file the header does not describe stays
// plain, and as no file system fits its length it cannot be written to.
TEST(Dmk, AnalysisTakesAConsistentHeaderWhateverTheGapHolds) {
  struct Case {
    const char* what;
    void (*change)(Bytes&);
    bool converted;
  };
  const Case cases[] = {
      {"gap intact", [](Bytes&) {}, true},
      {"one gap byte changed", [](Bytes& f) { f[150] = 0x4F; }, true},
      {"whole gap changed", [](Bytes& f) { std::fill(f.begin() + 144, f.begin() + 176, 0); }, true},
      {"gap changed, a byte more than the header gives",
       [](Bytes& f) {
         f[150] = 0x4F;
         f += '\0';
       },
       false},
      {"gap changed, no tracks",
       [](Bytes& f) {
         f[150] = 0x4F;
         f[1] = 0;
       },
       false},
      {"gap changed, track length too short",
       [](Bytes& f) {
         f[150] = 0x4F;
         f[3] = 0x08;  // 2,048 + the low byte
       },
       false},
      {"gap changed, an IDAM pointer outside the record",
       [](Bytes& f) {
         f[150] = 0x4F;
         f[16 + 5] = 0x3F;
       },
       false},
      {"gap changed, no IDAM pointer at an ID mark",
       [](Bytes& f) {
         f[150] = 0x4F;
         for (std::size_t i = 0; i < 36; i += 2) f[16 + i] = static_cast<char>(f[16 + i] + 1);
       },
       false},
      {"gap changed, first byte not a write-protect byte",
       [](Bytes& f) {
         f[150] = 0x4F;
         f[0] = 0x01;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = DmkBuilder(35).build();
    c.change(file);
    EXPECT_EQ(IsDmk(file), c.converted);
    FirstChoicePrompter p;
    Session s(p);
    s.Disk.DiskData = file;
    AnalyseImage(s);
    if (c.converted) {
      EXPECT_EQ(s.Container, ImageContainer::Dmk);
      EXPECT_EQ(s.Disk.DiskData.size(), 161280u);
      EXPECT_EQ(Lsn(s.Disk.DiskData, 1), DmkBuilder::Marker(0, 2));
    } else {
      EXPECT_EQ(s.Container, ImageContainer::Plain);
      EXPECT_EQ(s.Disk.FileSystemType, kDecb);
      EXPECT_NE(WriteRefusalReason(s).find("not a whole number of 256-byte sectors"),
                std::string::npos)
          << WriteRefusalReason(s);
    }
  }
}

// The same with a disk written by another tool: a gap byte out of place no
// longer turns the OS-9 disk into a writable DECB one.
TEST(Dmk, ImgtoolDiskWithAGapByteChangedIsStillReadAsItsTracks) {
  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool not installed";
  test::TempDir dir;
  Bytes data;
  for (int i = 0; i < 54000; ++i) data += static_cast<char>(i * 13 + i / 251);
  test::WriteAll(dir / "data.bin", data);
  ASSERT_TRUE(test::RunShell(dir.path(),
                             "imgtool create coco_dmk_os9 d.dmk && "
                             "imgtool put coco_dmk_os9 d.dmk data.bin DATAFILE"));
  Bytes file = test::ReadAll(dir / "d.dmk");
  ASSERT_EQ(file[150], 0x4E);
  file[150] = 0x4F;
  FirstChoicePrompter p;
  Session s(p);
  s.Disk.DiskData = file;
  AnalyseImage(s);
  EXPECT_EQ(s.Container, ImageContainer::Dmk);
  ASSERT_EQ(s.Disk.FileSystemType, kOs9);
  const auto entry = std::find_if(s.DirEntries.begin(), s.DirEntries.end(),
                                  [](const DirEntry& e) { return e.Name == "DATAFILE"; });
  ASSERT_NE(entry, s.DirEntries.end());
  EXPECT_EQ(entry->Data, data);

  // A put from the command line changes neither that file nor one the
  // header no longer describes (read as plain data).
  Bytes longer = file + '\0';
  for (const Bytes* image : {&file, &longer}) {
    test::WriteAll(dir / "work.dmk", *image);
    test::WriteAll(dir / "hi.txt", "hi\r");
    const std::string work = "'" + (dir / "work.dmk").string() + "'";
    const test::ProgramRun run =
        test::RunImageInspect("put " + work + " '" + (dir / "hi.txt").string() +
                              "' --as X.TXT --out " + work + " --answers yes,yes");
    EXPECT_NE(run.Out.find("\"result\":\"refused\""), std::string::npos) << run.Out;
    EXPECT_EQ(test::ReadAll(dir / "work.dmk"), *image);
  }
}

TEST(Dmk, AnalysisReportsDamageInOneMessage) {
  FirstChoicePrompter p;
  Session s(p);
  s.Disk.DiskData = DmkBuilder(35).withoutIdField(3, 7).withoutIdField(9, 1).build();
  AnalyseImage(s);
  EXPECT_EQ(s.Disk.DiskData.size(), 161280u);
  auto isDmkReport = [](const std::string& t) { return t.rfind("DMK image", 0) == 0; };
  ASSERT_EQ(std::count_if(p.shown().begin(), p.shown().end(), isDmkReport), 1);
  EXPECT_NE(std::find_if(p.shown().begin(), p.shown().end(), isDmkReport)->find("2 sector(s)"),
            std::string::npos);
}

// An image written by another tool, read against the same disk as plain
// sectors from that tool.
TEST(Dmk, MatchesImgtoolsOwnPlainImage) {
  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool not installed";
  test::TempDir dir;
  test::WriteAll(dir / "prog.bas", std::string(3000, 'Q') + "END\r");
  ASSERT_TRUE(test::RunShell(dir.path(),
                             "imgtool create coco_dmk_rsdos a.dmk && "
                             "imgtool put coco_dmk_rsdos a.dmk prog.bas PROG.BAS"));
  ASSERT_TRUE(test::RunShell(dir.path(),
                             "imgtool create coco_jvc_rsdos a.dsk && "
                             "imgtool put coco_jvc_rsdos a.dsk prog.bas PROG.BAS"));
  DmkConversion c = ConvertDmk(test::ReadAll(dir / "a.dmk"));
  EXPECT_TRUE(DmkReport(c).empty()) << DmkReport(c);
  EXPECT_EQ(c.Data, test::ReadAll(dir / "a.dsk"));
}

// Some Dragon tools write data address marks without the three A1 sync
// bytes before them (on the directory tracks, say): every sector is still
// found after its ID field.
TEST(Dmk, DataMarksWithoutSyncBytesAreAccepted) {
  const Bytes file = DmkBuilder(3).build();
  const Bytes bare = test::WithoutDataMarkSync(file);
  ASSERT_NE(bare, file);
  const DmkConversion c = ConvertDmk(bare);
  ExpectEveryLsnInPlace(c, 3);
  EXPECT_EQ(c.MissingSectors, 0);
  EXPECT_EQ(c.SlotLayoutTracks, 0);
  EXPECT_TRUE(DmkReport(c).empty()) << DmkReport(c);
}

TEST(Dmk, ImgtoolDragonDosDiskWithoutSyncBytesReadsAsTheSameDisk) {
  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool not installed";
  test::TempDir dir;
  Bytes data;
  for (int i = 0; i < 5000; ++i) data += static_cast<char>(i * 7 + i / 256);
  test::WriteAll(dir / "data.bin", data);
  ASSERT_TRUE(test::RunShell(dir.path(),
                             "imgtool create coco_dmk_dgndos a.dmk --tracks=40 && "
                             "imgtool put coco_dmk_dgndos a.dmk data.bin DATA.BIN"));
  const Bytes file = test::ReadAll(dir / "a.dmk");
  const Bytes bare = test::WithoutDataMarkSync(file);
  ASSERT_NE(bare, file);
  const DmkConversion with = ConvertDmk(file);
  const DmkConversion without = ConvertDmk(bare);
  EXPECT_EQ(without.MissingSectors, 0);
  EXPECT_TRUE(DmkReport(without).empty()) << DmkReport(without);
  EXPECT_EQ(without.Data, with.Data);

  FirstChoicePrompter p;
  Session s(p);
  s.Disk.DiskData = bare;
  AnalyseImage(s);
  EXPECT_EQ(s.Disk.FileSystemType, kDragonDos);
  ASSERT_EQ(s.Disk.EntryCount, 1);
  EXPECT_EQ(s.DirEntries[0].FullName, "DATA.BIN");
  EXPECT_EQ(s.DirEntries[0].Data, data);
}

}  // namespace
}  // namespace brindle
