// Images that would be taken for something they are not: a damaged OS-9 or
// DragonDOS disk that only the DECB default reads, and an OS-9 or DragonDOS
// disk with stray bytes after it that the JVC header rule would split. Both
// are shown but refused every change, so that no DECB write lands on their
// files; genuine DECB disks and JVC images stay writable.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/session.h"
#include "disk/analysis.h"
#include "disk/detect.h"
#include "disk/put_file.h"
#include "disk/writer_messages.h"
#include "disk/writers/blank_images.h"
#include "disk/writers/writer_roundtrip.h"
#include "recording_prompter.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

struct Opened {
  test::RecordingPrompter Prompter;
  Session S{Prompter};
  ReadReport Report;
};

// Analyses file as read from disk, in the given language.
void Analyse(Opened& o, const Bytes& file, const char* section = "English") {
  o.S.Language.Section = section;
  o.S.Disk.DiskData = file;
  o.Report = AnalyseImage(o.S);
}

// A put that must be refused and leave the image as it was.
void ExpectPutRefused(Session& s) {
  const Bytes before = s.Disk.ImageHeader + s.Disk.DiskData;
  const Bytes data = test::Noise(20000, 3);
  EXPECT_EQ(PutFileIntoImage(s, "NEW.BIN", false, data), PutResult::Refused);
  EXPECT_TRUE(s.Disk.ImageHeader + s.Disk.DiskData == before);
}

void ExpectPutStored(Session& s) {
  const Bytes data = test::Noise(2000, 4);
  EXPECT_EQ(PutFileIntoImage(s, "NEW.BIN", false, data), PutResult::Stored);
}

// An image that only the DECB default reads, refused for a finding of the
// given kind, said in the reading's language in the refusal and in the first
// box shown.
void ExpectRefusedAsDecb(const Bytes& image, ReadDamage kind, const char* english,
                         const char* spanish) {
  for (const char* section : {"English", "Spanish"}) {
    Opened o;
    Analyse(o, image, section);
    EXPECT_EQ(o.S.Disk.FileSystemType, kDecb);
    EXPECT_EQ(o.Report.count(kind), 1);
    const bool inEnglish = std::string(section) == "English";
    EXPECT_NE(WriteRefusalReason(o.S).find(inEnglish ? english : spanish), std::string::npos)
        << WriteRefusalReason(o.S);
    ASSERT_FALSE(o.Prompter.prompts().empty());
    EXPECT_NE(o.Prompter.prompts()[0].Text.find(inEnglish ? english : spanish), std::string::npos)
        << o.Prompter.prompts()[0].Text;
    ExpectPutRefused(o.S);
  }
}

void SetByte(Bytes& b, std::size_t at, int value) { b[at] = static_cast<char>(value); }

// Builds imgtool images of every file system the damage cases need, with
// files on them, once for the whole suite.
class ImgtoolDisks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!test::HaveImgtool()) return;
    dir_ = new test::TempDir;
    test::WriteAll(*dir_ / "a.bin", test::Noise(4608, 1));
    test::WriteAll(*dir_ / "mid.bin", test::Noise(68000, 2));
    ok_ = test::RunShell(
        dir_->path(),
        "imgtool create coco_os9_os9 o.os9 && imgtool put coco_os9_os9 o.os9 a.bin A.BIN && "
        "imgtool put coco_os9_os9 o.os9 mid.bin MID.BIN && "
        "imgtool create coco_jvc_dgndos g.dsk && "
        "imgtool create coco_vdk_dgndos v.vdk && "
        "imgtool create coco_jvc_dgndos g2.dsk --heads=2 --tracks=40 && "
        "imgtool create coco_jvc_rsdos blank.dsk && "
        "imgtool create coco_jvc_rsdos blank40.dsk --tracks=40 && "
        "imgtool create coco_jvc_rsdos blank80.dsk --tracks=80 && "
        "imgtool create coco_jvc_rsdos full.dsk && "
        "imgtool put coco_jvc_rsdos full.dsk mid.bin MID.BIN && "
        "imgtool put coco_jvc_rsdos full.dsk mid.bin MID2.BIN && "
        "for i in 1 2 3; do imgtool put coco_jvc_dgndos g.dsk a.bin A$i.BIN && "
        "imgtool put coco_vdk_dgndos v.vdk a.bin A$i.BIN && "
        "imgtool put coco_jvc_dgndos g2.dsk a.bin A$i.BIN || exit 1; done && "
        // DECB disks holding other disks' images, or a fill that looks like
        // a DragonDOS geometry record, as files.
        "head -c 100000 o.os9 > part.os9 && imgtool create coco_jvc_rsdos holds-os9.dsk && "
        "imgtool put coco_jvc_rsdos holds-os9.dsk a.bin A.BIN && "
        "imgtool put coco_jvc_rsdos holds-os9.dsk part.os9 PART.OS9 && "
        "head -c 120000 g.dsk > part.dsk && imgtool create coco_jvc_rsdos holds-dragon.dsk && "
        "imgtool put coco_jvc_rsdos holds-dragon.dsk part.dsk DRAGON.DSK && "
        "cp holds-os9.dsk deleted-os9.dsk && "
        "imgtool del coco_jvc_rsdos deleted-os9.dsk PART.OS9 && "
        "head -c 120000 /dev/zero | tr '\\0' '\\022' > nops.bin && "
        "imgtool create coco_jvc_rsdos nops.dsk && imgtool put coco_jvc_rsdos nops.dsk nops.bin "
        "NOPS.BIN && "
        "imgtool create coco_vdk_rsdos decb.vdk && imgtool put coco_vdk_rsdos decb.vdk mid.bin "
        "MID.BIN && "
        "imgtool create coco_jvc_rsdos ds.dsk --heads=2 && "
        "imgtool put coco_jvc_rsdos ds.dsk mid.bin MID.BIN && tail -c +3 ds.dsk > ds-plain.dsk");
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool not installed";
    ASSERT_TRUE(ok_);
  }
  static Bytes Image(const char* name) { return test::ReadAll(*dir_ / name); }

  static inline test::TempDir* dir_ = nullptr;
  static inline bool ok_ = false;
};

// One wrong byte that defeats the OS-9 or DragonDOS test leaves an image the
// DECB default reads as an empty, writable disk: it must be refused, with
// the reason in the reading's language and one box.
TEST_F(ImgtoolDisks, DamagedOs9OrDragonDiskReadAsDecbIsReadOnly) {
  constexpr std::size_t kGeometry = 360 * 256;
  struct Case {
    const char* what;
    const char* image;
    std::function<void(Bytes&)> damage;
    const char* english;
    const char* spanish;
  };
  const Case cases[] = {
      {"OS-9 DD.SPT 18 -> 19", "o.os9", [](Bytes& b) { SetByte(b, 18, 0x13); },
       "looks like a damaged OS-9 disk", "parece un disco OS-9 da\xF1"},
      {"OS-9 DD.TKS 18 -> 0", "o.os9", [](Bytes& b) { SetByte(b, 3, 0); },
       "looks like a damaged OS-9 disk", "parece un disco OS-9 da\xF1"},
      {"OS-9 identification sector wiped", "o.os9",
       [](Bytes& b) {
         for (std::size_t k = 0; k < 256; ++k) SetByte(b, k, 0);
       },
       "holds OS-9 directories", "tiene directorios OS-9"},
      {"DragonDOS tracks 35 -> 36", "g.dsk", [](Bytes& b) { SetByte(b, kGeometry + 252, 0x24); },
       "looks like a damaged DragonDOS disk", "parece un disco DragonDOS da\xF1"},
      {"DragonDOS sectors per track 18 -> 19", "g.dsk",
       [](Bytes& b) { SetByte(b, kGeometry + 253, 0x13); }, "damaged DragonDOS disk",
       "disco DragonDOS da\xF1"},
      {"DragonDOS both complements, both copies", "g.dsk",
       [](Bytes& b) {
         for (std::size_t lsn : {360u, 288u})
           SetByte(b, lsn * 256 + 254, 0), SetByte(b, lsn * 256 + 255, 0);
       },
       "damaged DragonDOS disk", "disco DragonDOS da\xF1"},
      {"DragonDOS geometry records wiped", "g.dsk",
       [](Bytes& b) {
         for (std::size_t lsn : {360u, 288u})
           for (std::size_t k = 252; k < 256; ++k) SetByte(b, lsn * 256 + k, 0);
       },
       "track 20 holds DragonDOS directory entries", "entradas de directorio DragonDOS"},
      {"VDK signature damaged", "v.vdk", [](Bytes& b) { SetByte(b, 0, 'x'); },
       "damaged DragonDOS disk", "disco DragonDOS da\xF1"},
      {"two-sided DragonDOS tracks 40 -> 41", "g2.dsk",
       [](Bytes& b) { SetByte(b, 2 + 720 * 256 + 252, 41); }, "damaged DragonDOS disk",
       "disco DragonDOS da\xF1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes image = Image(c.image);
    c.damage(image);
    ExpectRefusedAsDecb(image, ReadDamage::kDecbForeignDisk, c.english, c.spanish);
  }
}

// The same through image-inspect: list shows the refusal, put refuses.
TEST_F(ImgtoolDisks, InspectListsTheRefusalAndRefusesAPut) {
  Bytes image = Image("o.os9");
  SetByte(image, 18, 0x13);
  test::WriteAll(*dir_ / "obad.os9", image);
  test::WriteAll(*dir_ / "big.bin", test::Noise(20000, 5));
  const std::string bad = "'" + (*dir_ / "obad.os9").string() + "'";
  const test::ProgramRun list = test::RunImageInspect("list " + bad);
  EXPECT_NE(list.Out.find("\"writeRefusal\":\"This image looks like a damaged OS-9 disk"),
            std::string::npos)
      << list.Out;
  const test::ProgramRun put =
      test::RunImageInspect("put " + bad + " '" + (*dir_ / "big.bin").string() +
                            "' --as NEW.BIN --out '" + (*dir_ / "out.os9").string() + "'");
  EXPECT_NE(put.Exit, 0);
  EXPECT_EQ(put.Out.find("\"result\":\"stored\""), std::string::npos) << put.Out;
  EXPECT_FALSE(std::filesystem::exists(*dir_ / "out.os9"));
}

// Undamaged disks keep their file system and stay writable: DECB ones,
// blank or full, of 35, 40 and 80 tracks show no sign of another, nor do
// DECB disks whose files hold OS-9 or DragonDOS images, or held one before
// it was deleted (its bytes stay in the freed granules).
TEST_F(ImgtoolDisks, UndamagedDisksShowNoSignsAndStayWritable) {
  struct Case {
    const char* image;
    int fileSystem;
  };
  const Case cases[] = {
      {"blank.dsk", kDecb},  {"blank40.dsk", kDecb},   {"blank80.dsk", kDecb},
      {"full.dsk", kDecb},   {"holds-os9.dsk", kDecb}, {"holds-dragon.dsk", kDecb},
      {"nops.dsk", kDecb},   {"deleted-os9.dsk", kDecb}, {"o.os9", kOs9},
      {"g.dsk", kDragonDos}, {"v.vdk", kDragonDos},     {"g2.dsk", kDragonDos}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    Opened o;
    Analyse(o, Image(c.image));
    EXPECT_EQ(o.S.Disk.FileSystemType, c.fileSystem);
    EXPECT_TRUE(o.S.WriteRefusal.empty()) << WriteRefusalReason(o.S);
    EXPECT_EQ(o.Report.count(ReadDamage::kDecbForeignDisk), 0);
    EXPECT_EQ(o.Report.count(ReadDamage::kBytesAfterDisk), 0);
    if (c.fileSystem == kDecb) ExpectPutStored(o.S);
  }
}

// A DECB disk read from the wrong place: a stray byte after it taken for a
// JVC header, a VDK header whose length or signature was damaged. Only the
// DECB default reads what is behind, shifted: it is shown but refused.
TEST_F(ImgtoolDisks, ShiftedDecbDisksAreReadOnly) {
  struct Case {
    const char* what;
    const char* image;
    std::function<void(Bytes&)> damage;
    ReadDamage kind;
    const char* english;
    const char* spanish;
  };
  const Case cases[] = {
      {"a stray byte after a DECB disk", "full.dsk", [](Bytes& b) { b += '\x1A'; },
       ReadDamage::kDecbDoubtfulHeader, "may rather be a disk with 1 stray byte(s) at its end",
       "puede ser m\xE1s bien un disco con 1 byte(s) de m\xE1s al final"},
      {"VDK header length 13", "decb.vdk", [](Bytes& b) { SetByte(b, 2, 13); },
       ReadDamage::kDecbDoubtfulHeader, "says it is 13 bytes long, where its fields give 12",
       "dice medir 13 bytes, donde sus campos dan 12"},
      {"VDK header length 268", "decb.vdk", [](Bytes& b) { SetByte(b, 3, 1); },
       ReadDamage::kDecbDoubtfulHeader, "says it is 268 bytes long",
       "dice medir 268 bytes"},
      {"named VDK, its length field 0", "decb.vdk",
       [](Bytes& b) {
         b.insert(12, "MYDISK");
         SetByte(b, 11, 6 << 3);
         SetByte(b, 2, 0);
       },
       ReadDamage::kDecbDoubtfulHeader, "says it is 0 bytes long, where its fields give 18",
       "dice medir 0 bytes, donde sus campos dan 18"},
      {"two-sided DECB disk without its header", "ds-plain.dsk", [](Bytes&) {},
       ReadDamage::kDecbForeignDisk, "looks like a two-sided DECB disk without a header",
       "parece un disco DECB de dos caras sin encabezado"},
      {"VDK signature damaged", "decb.vdk", [](Bytes& b) { SetByte(b, 1, 0); },
       ReadDamage::kDecbPartSector, "not a whole number of 256-byte sectors",
       "no tiene un n\xFAmero entero de sectores"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes image = Image(c.image);
    c.damage(image);
    ExpectRefusedAsDecb(image, c.kind, c.english, c.spanish);
  }
  // The undamaged VDK stays writable.
  Opened o;
  Analyse(o, Image("decb.vdk"));
  EXPECT_TRUE(o.S.WriteRefusal.empty()) << WriteRefusalReason(o.S);
  ExpectPutStored(o.S);
}

// A stray byte or a few after an OS-9 or DragonDOS disk: the file is read
// from its first byte, as the disk it holds, and refused any change; the
// bytes past the last sector stay with it.
TEST_F(ImgtoolDisks, DiskWithStrayBytesAfterItIsReadWholeAndReadOnly) {
  struct Case {
    const char* image;
    Bytes stray;
    int fileSystem;
    const char* file;  // a live file, as the program names it
    const char* english;
  };
  const Case cases[] = {
      {"o.os9", Bytes(1, '\x12'), kOs9, "MID.BIN.BIN", "it has 1 byte more than its OS-9 disk"},
      {"o.os9", Bytes("\x12\x02\x03", 3), kOs9, "MID.BIN.BIN",
       "it has 3 bytes more than its OS-9 disk"},
      {"g.dsk", Bytes(1, '\x00'), kDragonDos, "A3.BIN",
       "it has 1 byte more than its DragonDOS disk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    const Bytes file = Image(c.image) + c.stray;
    for (const char* section : {"English", "Spanish"}) {
      Opened o;
      Analyse(o, file, section);
      EXPECT_EQ(o.S.Container, ImageContainer::Plain);
      EXPECT_TRUE(o.S.Disk.ImageHeader.empty());
      EXPECT_TRUE(o.S.Disk.DiskData == file);
      EXPECT_EQ(o.S.Disk.FileSystemType, c.fileSystem);
      EXPECT_NE(test::FindLive(o.S, c.file), nullptr);
      EXPECT_EQ(o.Report.count(ReadDamage::kBytesAfterDisk), 1);
      const std::string spanish = "m\xE1s que su disco";
      EXPECT_NE(
          WriteRefusalReason(o.S).find(std::string(section) == "English" ? c.english : spanish),
          std::string::npos)
          << WriteRefusalReason(o.S);
      ExpectPutRefused(o.S);
    }
  }
}

// JVC headers still come off images whose sectors hold a file system: a
// header imgtool writes, and one built here in front of a DECB disk.
TEST_F(ImgtoolDisks, JvcImagesStillSplitAndStayWritable) {
  struct Case {
    const char* what;
    Bytes file;
    int fileSystem;
  };
  const Case cases[] = {
      {"imgtool two-sided DragonDOS", Image("g2.dsk"), kDragonDos},
      {"one-byte header, DECB", Bytes(1, '\x12') + Image("full.dsk"), kDecb},
      {"two-byte header, blank DECB", Bytes("\x12\x01", 2) + Image("blank.dsk"), kDecb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Opened o;
    Analyse(o, c.file);
    EXPECT_EQ(o.S.Container, ImageContainer::Jvc);
    EXPECT_EQ(o.S.Disk.ImageHeader.size(), c.file.size() % 256);
    EXPECT_EQ(o.S.Disk.FileSystemType, c.fileSystem);
    EXPECT_TRUE(o.S.WriteRefusal.empty()) << WriteRefusalReason(o.S);
    const Bytes data = test::Noise(3000, 9);
    EXPECT_EQ(PutFileIntoImage(o.S, "NEW.BIN", false, data), PutResult::Stored);
  }
}

// The signs on made-up sectors: those imgtool disks do not show.
TEST(DamagedDiskSigns, WhatCountsAsASign) {
  struct Case {
    const char* what;
    std::size_t sectors;
    std::function<void(Bytes&)> change;
    ForeignDiskSign expected;
  };
  const auto os9 = [](Bytes& d, std::size_t total) {
    d[0] = static_cast<char>(total >> 16), d[1] = static_cast<char>(total >> 8);
    d[2] = static_cast<char>(total);
    d[3] = 18;                                       // DD.TKS
    d[4] = static_cast<char>((total + 7) / 8 >> 8);  // DD.MAP
    d[5] = static_cast<char>((total + 7) / 8);
    d[7] = 1;    // DD.BIT
    d[10] = 2;   // DD.DIR
    d[18] = 18;  // DD.SPT
  };
  // Directory entry k on track 20 of a single-sided disk.
  const auto entry = [](Bytes& d, int k, const Bytes& bytes) {
    d.replace(362 * 256 + static_cast<std::size_t>(k / 10 * 256 + k % 10 * 25), bytes.size(),
              bytes);
  };
  // An OS-9 directory's first sector at `lsn`: ".." naming descriptor
  // `parent`, "." naming descriptor 3.
  const auto os9Directory = [](Bytes& d, std::size_t lsn, std::size_t parent) {
    const std::size_t at = lsn * 256;
    d[at] = 0x2E, d[at + 1] = static_cast<char>(0xAE), d[at + 32] = static_cast<char>(0xAE);
    d[at + 29] = static_cast<char>(parent >> 16), d[at + 30] = static_cast<char>(parent >> 8);
    d[at + 31] = static_cast<char>(parent), d[at + 63] = 3;
  };
  const Bytes kHello("\x00HELLO\0\0\0BIN\x01\x90\x05", 15);
  const Case cases[] = {
      {"zeros", 630, [](Bytes&) {}, ForeignDiskSign::kNone},
      {"OS-9 volume in a larger image, DD.SPT high byte wrong", 1440,
       [&](Bytes& d) { os9(d, 1260), d[17] = 1; }, ForeignDiskSign::kOs9Identification},
      {"the same with DD.MAP wrong", 1440, [&](Bytes& d) { os9(d, 1260), d[17] = 1, d[5] = 1; },
       ForeignDiskSign::kNone},
      {"DD.TOT the sectors held, root outside", 630,
       [&](Bytes& d) { os9(d, 630), d[18] = 19, d[10] = 0; }, ForeignDiskSign::kNone},
      {"DragonDOS copies agree, no complement right", 630,
       [](Bytes& d) {
         for (std::size_t lsn : {360u, 288u}) d[lsn * 256 + 252] = 35, d[lsn * 256 + 253] = 18;
       },
       ForeignDiskSign::kDragonGeometry},
      {"DragonDOS complement right, other sectors per track", 630,
       [](Bytes& d) { d[360 * 256 + 252] = 35, d[360 * 256 + 254] = static_cast<char>(220); },
       ForeignDiskSign::kNone},
      {"a DragonDOS main entry first on track 20", 630, [&](Bytes& d) { entry(d, 0, kHello); },
       ForeignDiskSign::kDragonDirectory},
      {"the same later on track 20", 630, [&](Bytes& d) { entry(d, 12, kHello); },
       ForeignDiskSign::kNone},
      {"two of them later on track 20", 630,
       [&](Bytes& d) { entry(d, 12, kHello), entry(d, 40, kHello); },
       ForeignDiskSign::kDragonDirectory},
      {"extent past the bitmap", 630,
       [&](Bytes& d) { entry(d, 0, Bytes("\x00HELLO\0\0\0BIN\x12\x90\x05", 15)); },
       ForeignDiskSign::kNone},
      {"no extension", 630,
       [&](Bytes& d) { entry(d, 0, Bytes("\x00J\0\0\0\0\0\0\0\0\0\0\x01\x90\x05", 15)); },
       ForeignDiskSign::kNone},
      {"a second extent with a count of 0 but a sector", 630,
       [&](Bytes& d) { entry(d, 0, kHello + Bytes("\x43", 1)); }, ForeignDiskSign::kNone},
      {"an OS-9 directory without its identification sector", 630,
       [&](Bytes& d) { os9Directory(d, 40, 3); }, ForeignDiskSign::kOs9Directory},
      {"the same naming a descriptor past the image", 630,
       [&](Bytes& d) { os9Directory(d, 40, 0x090000); }, ForeignDiskSign::kNone},
      {"a sector of end-of-directory entries", 630,
       [&](Bytes& d) {
         for (int k = 10; k < 20; ++k) entry(d, k, Bytes(1, '\x89'));
       },
       ForeignDiskSign::kDragonDirectory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes d(c.sectors * 256, '\0');
    c.change(d);
    EXPECT_EQ(DetectFileSystem(d), kDecb);
    EXPECT_EQ(SignOfDamagedDisk(d), c.expected);
  }
}

}  // namespace
}  // namespace brindle
