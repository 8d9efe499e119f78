#include "disk/analysis.h"

#include <gtest/gtest.h>

#include "disk/containers/vdk_container.h"
#include "disk/detect.h"
#include "disk/writer_messages.h"
#include "recording_prompter.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

Bytes Sectors(std::size_t n, char fill = '\0') { return Bytes(n * 256, fill); }

void PutDragonGeometry(Bytes& d, int tracks, int sectorsPerTrack) {
  std::size_t at = 360 * 256;
  d[at + 252] = static_cast<char>(tracks);
  d[at + 253] = static_cast<char>(sectorsPerTrack);
  d[at + 254] = static_cast<char>(255 - tracks);
  d[at + 255] = static_cast<char>(255 - sectorsPerTrack);
}

void PutOs9Signature(Bytes& d) {
  d[3] = 18;  // DD.TKS
  d[17] = 0;  // DD.SPT
  d[18] = 18;
}

// The link from FLEX's first directory sector to its second, and a system
// information record (LSN 2) of 18 sectors per track that fits the image.
void PutFlexDisk(Bytes& d) {
  d[1024] = 0;
  d[1025] = 6;
  d[512] = d[513] = 0;
  d[512 + 38] = static_cast<char>(d.size() / 256 / 18 - 1);  // last track
  d[512 + 39] = 18;
}

// An OS-9 LSN0 that describes the whole image: 18 sectors per track, the
// root directory's descriptor at LSN 3.
void PutOs9Volume(Bytes& d) {
  PutOs9Signature(d);
  const std::size_t total = d.size() / 256;
  d[0] = static_cast<char>(total >> 16);
  d[1] = static_cast<char>(total >> 8);
  d[2] = static_cast<char>(total);
  d[10] = 3;  // DD.DIR
}

// The readers may report on these made-up images; only the analysis's own
// results are checked here.
int Detected(Bytes data) {
  FirstChoicePrompter p;
  Session s(p);
  s.Disk.DiskData = std::move(data);
  AnalyseImage(s);
  return s.Disk.FileSystemType;
}

TEST(Detection, LastMatchingTestDecides) {
  struct Case {
    const char* what;
    std::size_t sectors;
    bool dragon, os9, flex;
    int expected;
  };
  const Case cases[] = {
      {"630 sectors, nothing", 630, false, false, false, kDecb},
      {"630 sectors, FLEX link", 630, false, false, true, kFlex},
      {"630 sectors, DragonDOS geometry and FLEX link", 630, true, false, true, kFlex},
      {"720 sectors, DragonDOS geometry", 720, true, false, false, kDragonDos},
      {"720 sectors, nothing", 720, false, false, false, kDecb},
      {"1,440 sectors, nothing", 1440, false, false, false, kDecb},
      {"1,440 sectors, OS-9", 1440, false, true, false, kOs9},
      {"1,440 sectors, DragonDOS and OS-9", 1440, true, true, false, kOs9},
      {"1,440 sectors, OS-9 and FLEX", 1440, false, true, true, kFlex},
  };
  for (const Case& c : cases) {
    Bytes d = Sectors(c.sectors);
    if (c.dragon) PutDragonGeometry(d, 40, 18);
    if (c.os9) PutOs9Signature(d);
    if (c.flex) PutFlexDisk(d);
    EXPECT_EQ(Detected(d), c.expected) << c.what;
    EXPECT_EQ(DetectFileSystem(d), c.expected) << c.what;
  }
}

TEST(Detection, ShortDataFailsTestsWhoseBytesAreMissing) {
  // LSN 360 one byte short: byte 255 would read as 0, which is the
  // complement of the 255 in byte 253, yet the test must fail.
  Bytes d = Sectors(361);
  PutDragonGeometry(d, 40, 255);
  d.pop_back();
  EXPECT_EQ(DetectFileSystem(d), kDecb);
  for (std::size_t n : {0u, 1u, 3u, 10u, 18u, 19u, 1000u, 1025u})
    EXPECT_EQ(DetectFileSystem(Bytes(n, '\x12')), kDecb) << n;
}

// The FLEX link at LSN 4 is two bytes any disk may hold (file data on a full
// DECB disk, an OS-9 allocation map): FLEX needs a system information record
// that fits the image, and never takes over an OS-9 LSN0 that describes it.
TEST(Detection, FlexNeedsASystemRecordThatFitsAndYieldsToAnOs9Volume) {
  struct Case {
    const char* what;
    std::size_t sectors;
    void (*change)(Bytes&);
    int expected;
  };
  const Case cases[] = {
      {"FLEX link alone", 630, [](Bytes& d) { d[1025] = 6; }, kDecb},
      {"record's first bytes not 0", 630,
       [](Bytes& d) {
         PutFlexDisk(d);
         d[513] = 6;
       },
       kDecb},
      {"record's first bytes the Dragon boot signature", 630,
       [](Bytes& d) {
         PutFlexDisk(d);
         d[512] = 'O', d[513] = 'S';
       },
       kFlex},
      {"5 sectors per track", 630,
       [](Bytes& d) {
         PutFlexDisk(d);
         d[512 + 39] = 5;
       },
       kDecb},
      {"tracks past the image", 630,
       [](Bytes& d) {
         PutFlexDisk(d);
         d[512 + 38] = 79;
       },
       kDecb},
      {"disk in a larger image", 720,
       [](Bytes& d) {
         PutFlexDisk(d);
         d[512 + 38] = 34;
       },
       kFlex},
      {"image one sector short", 629,
       [](Bytes& d) {
         PutFlexDisk(d);
         d[512 + 38] = 34;
       },
       kFlex},
      {"free chain on sector 0", 630,
       [](Bytes& d) {
         PutFlexDisk(d);
         d[512 + 29] = 3;
       },
       kDecb},
      {"free chain past the last track", 630,
       [](Bytes& d) {
         PutFlexDisk(d);
         d[512 + 31] = 35;
         d[512 + 32] = 1;
       },
       kDecb},
      {"free chain in range", 630,
       [](Bytes& d) {
         PutFlexDisk(d);
         d[512 + 29] = 1, d[512 + 30] = 1;
         d[512 + 31] = 34, d[512 + 32] = 18;
         d[512 + 34] = 100;
       },
       kFlex},
      {"a wrong free count", 630,
       [](Bytes& d) {
         PutFlexDisk(d);
         d[512 + 33] = 10;
       },
       kFlex},
      {"OS-9 volume that fits the image", 1440,
       [](Bytes& d) {
         PutOs9Volume(d);
         PutFlexDisk(d);
       },
       kOs9},
      {"OS-9 volume longer than the image", 1440,
       [](Bytes& d) {
         PutOs9Volume(d);
         d[1] = 6;
         PutFlexDisk(d);
       },
       kFlex},
      {"OS-9 root outside the volume", 1440,
       [](Bytes& d) {
         PutOs9Volume(d);
         d[9] = 6;
         PutFlexDisk(d);
       },
       kFlex},
  };
  for (const Case& c : cases) {
    Bytes d = Sectors(c.sectors);
    c.change(d);
    EXPECT_EQ(DetectFileSystem(d), c.expected) << c.what;
  }
}

// Images made by imgtool that hold the FLEX link by chance.
TEST(Detection, ImgtoolDisksHoldingTheFlexLinkKeepTheirFileSystem) {
  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool not installed";
  test::TempDir dir;
  {
    // A nearly full DECB disk whose one file's sectors all begin 00 06.
    Bytes data(150000, '\0');
    for (std::size_t k = 0; k < data.size(); ++k) {
      const std::size_t at = k % 256;
      data[k] = at == 0 ? 0 : at == 1 ? 6 : static_cast<char>(k * 7);
    }
    test::WriteAll(dir / "big.bin", data);
    ASSERT_TRUE(test::RunShell(dir.path(),
                               "imgtool create coco_jvc_rsdos d.dsk && "
                               "imgtool put coco_jvc_rsdos d.dsk big.bin BIG.BIN"));
    const Bytes image = test::ReadAll(dir / "d.dsk");
    ASSERT_EQ(BigEndian16(image, 1024), 6u);
    FirstChoicePrompter p;
    Session s(p);
    s.Disk.DiskData = image;
    AnalyseImage(s);
    EXPECT_EQ(s.Disk.FileSystemType, kDecb);
    ASSERT_EQ(s.Disk.EntryCount, 1);
    EXPECT_EQ(s.DirEntries[0].Data, data);
    EXPECT_TRUE(s.WriteRefusal.empty()) << WriteRefusalReason(s);
  }
  {
    // An OS-9 hard disk whose allocation map, at LSN 4, shows free sectors
    // followed by used ones just there.
    test::WriteAll(dir / "pad.bin", Bytes(1568768, 'P'));
    test::WriteAll(dir / "a.bin", Bytes(3072, 'A'));
    test::WriteAll(dir / "b.bin", Bytes(256, 'B'));
    ASSERT_TRUE(test::RunShell(dir.path(),
                               "imgtool create coco_os9_os9 hd.os9 --heads=2 --tracks=255 "
                               "--sectors=18 && "
                               "imgtool put coco_os9_os9 hd.os9 pad.bin PAD && "
                               "imgtool put coco_os9_os9 hd.os9 a.bin A && "
                               "imgtool put coco_os9_os9 hd.os9 b.bin B && "
                               "imgtool del coco_os9_os9 hd.os9 A"));
    const Bytes image = test::ReadAll(dir / "hd.os9");
    ASSERT_EQ(BigEndian16(image, 1024), 6u);
    FirstChoicePrompter p;
    Session s(p);
    s.Disk.DiskData = image;
    AnalyseImage(s);
    EXPECT_EQ(s.Disk.FileSystemType, kOs9);
  }
}

// A full DECB or DragonDOS disk gives its last free sectors, LSN 0 among
// them, to its last file: when that file's data looks like an OS-9
// identification sector, the disk's own tables still say whose it is.
TEST(Detection, ImgtoolDisksWhoseFileHoldsAnOs9IdentificationAtLsn0KeepTheirFileSystem) {
  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool not installed";
  test::TempDir dir;
  ASSERT_TRUE(test::RunShell(dir.path(), "imgtool create coco_jvc_os9 os9.dsk"));
  const Bytes lsn0 = test::ReadAll(dir / "os9.dsk").substr(0, 256);
  Bytes looksOs9;
  for (int k = 0; k < 120; ++k) looksOs9 += lsn0;  // every sector an identification sector
  test::WriteAll(dir / "os9like.bin", looksOs9);
  test::WriteAll(dir / "other.bin", Bytes(20000, 'x'));

  struct Case {
    const char* Format;
    int Expected;
  };
  for (const Case c : {Case{"coco_jvc_rsdos", kDecb}, Case{"coco_jvc_dgndos", kDragonDos}}) {
    SCOPED_TRACE(c.Format);
    const std::string format = c.Format;
    // imgtool gives DECB's granule 0 to the first file put, DragonDOS's LSN 0
    // to the fourth file here, when the disk is nearly full.
    std::string fill = "imgtool create " + format + " d.dsk";
    for (const char* put : {"os9like.bin A.BIN", "other.bin B.BIN", "os9like.bin C.BIN",
                            "os9like.bin D.BIN"})
      fill += " && imgtool put " + format + " d.dsk " + put;
    std::filesystem::remove(dir / "d.dsk");
    ASSERT_TRUE(test::RunShell(dir.path(), fill));
    const Bytes image = test::ReadAll(dir / "d.dsk");
    ASSERT_EQ(image.substr(0, 256), lsn0);

    FirstChoicePrompter p;
    Session s(p);
    s.Disk.DiskData = image;
    AnalyseImage(s);
    EXPECT_EQ(s.Disk.FileSystemType, c.Expected);
    EXPECT_TRUE(s.WriteRefusal.empty()) << WriteRefusalReason(s);
    EXPECT_TRUE(p.shown().empty());
    // Every file imgtool lists reads with the bytes imgtool gets.
    std::string listing;
    ASSERT_TRUE(test::RunShell(dir.path(), "imgtool dir " + format + " d.dsk", &listing));
    const auto rows = test::ImgtoolDirRows(listing);
    ASSERT_EQ(rows.size(), 4u);
    for (const auto& row : rows) {
      ASSERT_TRUE(test::RunShell(dir.path(),
                                 "imgtool get " + format + " d.dsk " + row[0] + " got.bin"));
      const DirEntry* e = nullptr;
      for (int i = 0; i < s.Disk.EntryCount; ++i)
        if (s.DirEntries[i].FullName == row[0]) e = &s.DirEntries[i];
      ASSERT_NE(e, nullptr) << row[0];
      EXPECT_TRUE(e->Data == test::ReadAll(dir / "got.bin")) << row[0];
    }
  }
}

TEST(Analysis, VdkHeaderIsTakenApartInAnyCase) {
  for (const char* signature : {"dk", "DK", "Dk"}) {
    FirstChoicePrompter p;
    Session s(p);
    Bytes header = Bytes(signature) + Bytes("\x11\x00\x10\x10\x00\x00\x28\x02\x00", 9);
    header += static_cast<char>(5 << 3);  // name of 5 bytes, no compression
    header += "DISK1";
    Bytes file = header + Sectors(630, '\xE5');
    s.Disk.DiskData = file;
    AnalyseImage(s);
    SCOPED_TRACE(signature);
    EXPECT_EQ(s.Container, ImageContainer::Vdk);
    EXPECT_EQ(s.Disk.ImageHeader, header);
    EXPECT_EQ(s.Disk.ImageHeader + s.Disk.DiskData, file);
    EXPECT_EQ(s.Disk.Sides, 2);
    EXPECT_EQ(SplitVdk(file).DiskName, "DISK1");
  }
}

TEST(Analysis, VdkHeaderFieldsOutOfRange) {
  struct Case {
    const char* what;
    Bytes lengthField;
    std::uint8_t sides;
    std::uint8_t nameByte;
    std::size_t fileLength;
    std::size_t headerLength;
    const char* name;
  };
  const Case cases[] = {
      {"length 5 counts as 12", Bytes("\x05\x00", 2), 3, 0, 12 + 256, 12, ""},
      {"length 0x8000 counts as 12", Bytes("\x00\x80", 2), 0, 0, 12 + 256, 12, ""},
      {"name longer than the header is cut", Bytes("\x0E\x00", 2), 1, 31 << 3, 14 + 256, 14, "AB"},
      {"header past the end takes the whole file", Bytes("\x00\x10", 2), 1, 0, 300, 300, ""},
      {"file shorter than a header", Bytes("\x20", 1), 1, 0, 3, 3, ""},
  };
  for (const Case& c : cases) {
    FirstChoicePrompter p;
    Session s(p);
    Bytes file = "dK" + c.lengthField;
    file.resize(12, '\0');
    file[9] = static_cast<char>(c.sides);
    file[11] = static_cast<char>(c.nameByte);
    file += "AB";
    file.resize(c.fileLength, '\x33');
    s.Disk.DiskData = file;
    AnalyseImage(s);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(s.Disk.ImageHeader.size(), c.headerLength);
    EXPECT_EQ(s.Disk.ImageHeader + s.Disk.DiskData, file);
    EXPECT_EQ(SplitVdk(file).DiskName, c.name);
    if (c.sides != 1) {
      EXPECT_EQ(s.Disk.Sides, 1);
    }
  }
}

TEST(Analysis, CompressedVdkIsOpenedReadOnly) {
  FirstChoicePrompter p;
  Session s(p);
  Bytes file("dk\x0C\x00\x10\x10\x00\x00\x28\x01\x00\x01", 12);
  s.Disk.DiskData = file + Sectors(630);
  AnalyseImage(s);
  EXPECT_FALSE(s.WriteRefusal.empty());
}

TEST(Analysis, ClearsEveryFieldOfThePreviousImage) {
  FirstChoicePrompter p;
  Session s(p);
  // What a previous image and its reader left behind.
  s.Disk.ImageHeader = "old header";
  s.Disk.AllocMap = Bytes(68, '\x01');
  s.Disk.ComputedAllocMap = Bytes(360, '\x02');
  s.Disk.FlexDirData = "flex";
  s.Disk.OS9Lsn0Rest = "lsn0";
  s.Disk.OS9RootLsn = 9;
  s.Disk.DiskName = "OLD";
  s.Disk.DiskDate = 12345;
  s.Disk.DataSectors = 612;
  s.Disk.EntryCount = 3;
  s.Disk.DeletedCount = 2;
  s.Disk.PcFolder = "/home/user/disks";
  s.DirEntries[2].Name = "OLD";
  s.DirEntries[2].Data = "old data";
  s.DirEntries[1700].Chain = "x";
  s.WriteRefusal = {WriteRefusalKind::kDamagedDirectory};
  s.Container = ImageContainer::Dmk;
  s.SectorEditor = {20, 3, true};

  for (Bytes next : {Bytes(), Sectors(10)}) {
    s.Disk.DiskData = next;
    AnalyseImage(s);
    EXPECT_TRUE(s.Disk.ImageHeader.empty());
    EXPECT_TRUE(s.Disk.AllocMap.empty());
    EXPECT_TRUE(s.Disk.ComputedAllocMap.empty());
    EXPECT_TRUE(s.Disk.FlexDirData.empty());
    EXPECT_TRUE(s.Disk.OS9Lsn0Rest.empty());
    EXPECT_EQ(s.Disk.OS9RootLsn, 0);
    EXPECT_TRUE(s.Disk.DiskName.empty());
    EXPECT_EQ(s.Disk.DiskDate, 0);
    EXPECT_EQ(s.Disk.DeletedCount, 0);
    EXPECT_EQ(s.Disk.EntryCount, 0);
    EXPECT_EQ(s.Disk.PcFolder, "/home/user/disks");
    EXPECT_EQ(s.Disk.DiskData, next);
    EXPECT_TRUE(s.DirEntries[2].Name.empty());
    EXPECT_TRUE(s.DirEntries[2].Data.empty());
    EXPECT_TRUE(s.DirEntries[1700].Chain.empty());
    EXPECT_EQ(s.DirEntries.size(), static_cast<std::size_t>(kMaxDirEntries));
    EXPECT_NE(s.WriteRefusal.Kind,
              WriteRefusalKind::kDamagedDirectory);  // a reader may give its own reason
    EXPECT_EQ(s.Container, ImageContainer::Plain);
  }
}

TEST(Analysis, RunningIndexAfterTheReaders) {
  Bytes decb = Sectors(630);
  Bytes os9 = Sectors(1440);
  PutOs9Signature(os9);
  for (const Bytes& image : {decb, os9}) {
    FirstChoicePrompter p;
    Session s(p);
    s.Disk.DiskData = image;
    AnalyseImage(s);
    int expected = s.Disk.FileSystemType == kOs9 ? s.Disk.EntryCount - 1 : s.Disk.EntryCount;
    EXPECT_EQ(s.CurrentEntryIndex, expected) << s.Disk.FileSystemType;
  }
}

// A plain image that ends inside a sector and in which no file system was
// recognised holds no DECB disk as it stands: it is read, reported once and
// refused any change. Whole sectors, a JVC header before them, or a length
// that makes it DECB leave it writable.
TEST(Analysis, PlainImageEndingInsideASectorIsReadOnly) {
  struct Case {
    const char* what;
    Bytes image;
    bool refused;
  };
  const Case cases[] = {
      {"630 sectors", Sectors(630, '\xFF'), false},
      {"720 sectors", Sectors(720, '\xFF'), false},
      {"JVC header of one byte", Bytes(1, '\x12') + Sectors(630, '\xFF'), false},
      // DECB is only ever the default, whatever the size: a VDK header whose
      // signature was damaged leaves 12 bytes past the disk's sectors.
      {"100 bytes past 630 sectors", Sectors(630, '\xFF') + Bytes(100, '\xFF'), true},
      {"12 bytes past 630 sectors", Sectors(630, '\xFF') + Bytes(12, '\xFF'), true},
      {"100 bytes past 700 sectors", Sectors(700, '\xFF') + Bytes(100, '\xFF'), true},
      {"16 bytes past 875 sectors", Sectors(875, '\xFF') + Bytes(16, '\xFF'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* section : {"English", "Spanish"}) {
      test::RecordingPrompter p;
      Session s(p);
      s.Language.Section = section;
      s.Disk.DiskData = c.image;
      const ReadReport report = AnalyseImage(s);
      EXPECT_EQ(s.Disk.FileSystemType, kDecb);
      EXPECT_EQ(report.count(ReadDamage::kDecbPartSector), c.refused ? 1 : 0);
      EXPECT_EQ(s.WriteRefusal.empty(), !c.refused) << WriteRefusalReason(s);
      if (!c.refused) continue;
      const bool english = std::string(section) == "English";
      EXPECT_NE(WriteRefusalReason(s).find(english ? "not a whole number of 256-byte sectors"
                                                   : "no tiene un n\xFAmero entero de sectores"),
                std::string::npos)
          << WriteRefusalReason(s);
      const std::string part = std::to_string(c.image.size() % 256);
      ASSERT_EQ(p.prompts().size(), 1u);
      EXPECT_NE(
          p.prompts()[0].Text.find(english ? "(it ends " + part + " bytes into a sector)"
                                           : "(termina " + part + " bytes dentro de un sector)"),
          std::string::npos)
          << p.prompts()[0].Text;
    }
  }
}

// The report the analysis shows is the one it returns, for the views that
// mark where the damage lies.
TEST(Analysis, ReturnsTheReportItShows) {
  test::RecordingPrompter p;
  Session s(p);
  s.Disk.DiskData = Bytes(4 * 256, '\xFF');
  const ReadReport report = AnalyseImage(s);
  EXPECT_EQ(s.Disk.FileSystemType, kDecb);
  EXPECT_EQ(report.count(ReadDamage::kDecbTooSmall), 1);
  EXPECT_EQ(p.prompts().size(), 1u);
  EXPECT_EQ(s.WriteRefusal, report.readOnlyReason());
}

}  // namespace
}  // namespace brindle
