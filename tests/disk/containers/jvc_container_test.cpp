// JVC headers: the 1 to 5 bytes in front of a plain image's sectors (sectors
// per track, sides, sector size code, first sector, attribute) come off like
// a VDK header, are kept for the save, and give the geometry; sectors that
// are not 256 bytes long or not numbered from 1 are refused.
#include "disk/containers/jvc_container.h"

#include <gtest/gtest.h>

#include "core/session.h"
#include "disk/put_file.h"
#include "disk/recording_prompter.h"
#include "support/shell.h"
#include "support/temp_dir.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

using test::RecordingPrompter;
using test::TempDir;

struct Opened {
  RecordingPrompter prompter;
  Session s{prompter};
};

std::unique_ptr<Opened> Open(const Bytes& file, const std::string& language = "English") {
  auto o = std::make_unique<Opened>();
  o->s.Language.Section = language;
  OpenImage(o->s, file);
  return o;
}

const DirEntry* Find(const Session& s, const std::string& name) {
  for (int i = 0; i < s.Disk.EntryCount; ++i)
    if (s.DirEntries[static_cast<std::size_t>(i)].FullName == name)
      return &s.DirEntries[static_cast<std::size_t>(i)];
  return nullptr;
}

TEST(Jvc, HeaderFieldsAndTheirDefaults) {
  const Bytes sectors(2 * 256, '\x5A');
  JvcSplit full = SplitJvc(Bytes("\x0A\x02\x01\x01\x00", 5) + sectors);
  EXPECT_EQ(full.Header, Bytes("\x0A\x02\x01\x01\x00", 5));
  EXPECT_EQ(full.Data, sectors);
  EXPECT_EQ(full.SectorsPerTrack, 10);
  EXPECT_EQ(full.Sides, 2);
  EXPECT_EQ(full.SectorBytes(), 256);

  JvcSplit one = SplitJvc(Bytes("\x12") + sectors);
  EXPECT_EQ(one.SectorsPerTrack, 18);
  EXPECT_EQ(one.Sides, 1);
  EXPECT_EQ(one.SectorSizeCode, 1);
  EXPECT_EQ(one.FirstSector, 1);
  EXPECT_EQ(one.Attribute, 0);

  for (std::size_t extra : {0u, 6u, 16u, 255u})
    EXPECT_FALSE(HasJvcHeader(Bytes(256 + extra, '\0'))) << extra;
  for (std::size_t extra : {1u, 5u}) EXPECT_TRUE(HasJvcHeader(Bytes(256 + extra, '\0'))) << extra;
}

// imgtool writes a 2-byte header (18 sectors, 2 sides) on a double-sided
// OS-9 disk: without taking it off, LSN0 is read two bytes late and the
// disk is not seen as OS-9 at all.
TEST(JvcImgtool, DoubleSidedOs9DiskOpensWithItsHeaderKept) {
  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  TempDir dir;
  const Bytes text = "Line one\rLine two\r";
  test::WriteAll(dir / "notes.txt", text);
  ASSERT_TRUE(test::RunShell(dir.path(),
                             "imgtool create coco_jvc_os9 disk.dsk --heads=2 && "
                             "imgtool put coco_jvc_os9 disk.dsk notes.txt NOTES"));
  const Bytes file = test::ReadAll(dir / "disk.dsk");
  ASSERT_EQ(file.size() % 256, 2u);

  auto o = Open(file);
  const Session& s = o->s;
  EXPECT_EQ(s.Disk.FileSystemType, kOs9);
  EXPECT_EQ(s.Container, ImageContainer::Jvc);
  EXPECT_EQ(s.Disk.ImageHeader, Bytes("\x12\x02"));
  EXPECT_EQ(s.Disk.Sides, 2);
  const DirEntry* e = Find(s, "NOTES.");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Data, text);
  // What Save writes is the file as it was read, header included.
  EXPECT_EQ(s.Disk.ImageHeader + s.Disk.DiskData, file);
}

// A DECB disk keeps no geometry of its own: the header's gives it. A put and
// save write the header back unchanged, and imgtool reads the result.
TEST(JvcImgtool, DecbDiskWithAHeaderTakesPutsAndKeepsItsHeader) {
  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  TempDir dir;
  ASSERT_TRUE(test::RunShell(dir.path(), "imgtool create coco_jvc_rsdos plain.dsk"));
  const Bytes file = Bytes("\x12\x01\x01\x01\x00", 5) + test::ReadAll(dir / "plain.dsk");
  auto o = Open(file);
  Session& s = o->s;
  EXPECT_TRUE(o->prompter.prompts().empty());
  EXPECT_EQ(s.Disk.FileSystemType, kDecb);
  EXPECT_EQ(s.Disk.ImageHeader, file.substr(0, 5));
  EXPECT_EQ(s.Disk.Tracks, 35);
  EXPECT_EQ(s.Disk.SectorsPerTrack, 18);
  const Bytes data(5000, '\x42');
  ASSERT_EQ(PutFileIntoImage(s, "DATA.BIN", false, data), PutResult::Stored);
  const Bytes saved = s.Disk.ImageHeader + s.Disk.DiskData;
  EXPECT_EQ(saved.substr(0, 5), file.substr(0, 5));
  test::WriteAll(dir / "saved.dsk", saved);
  ASSERT_TRUE(test::RunShell(dir.path(), "imgtool get coco_jvc_rsdos saved.dsk DATA.BIN got"));
  EXPECT_EQ(test::ReadAll(dir / "got"), data);
}

TEST(Jvc, SectorsOtherThan256BytesOrNotFromSector1AreRefused) {
  struct Case {
    Bytes Header;
    const char* Says;
    const char* Dice;
  };
  const Case cases[] = {
      {Bytes("\x12\x01\x02", 3), "sectors of 512 bytes", "sectores de 512 bytes"},
      {Bytes("\x12\x01\x00", 3), "sectors of 128 bytes", "sectores de 128 bytes"},
      {Bytes("\x12\x01\x01\x00", 4), "from 0", "desde 0"},
  };
  // A DECB disk behind the header, which would read if it were accepted.
  Bytes sectors(35 * 18 * 256, '\xFF');
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Says);
    const Bytes file = k.Header + sectors;
    for (const char* language : {"English", "Spanish"}) {
      auto o = Open(file, language);
      Session& s = o->s;
      const bool spanish = std::string(language) == "Spanish";
      ASSERT_EQ(o->prompter.texts().size(), 1u);
      EXPECT_NE(o->prompter.texts()[0].find(spanish ? k.Dice : k.Says), std::string::npos)
          << o->prompter.texts()[0];
      EXPECT_EQ(s.Disk.EntryCount, 0);
      EXPECT_FALSE(s.WriteRefusal.empty());
      EXPECT_EQ(s.Disk.ImageHeader + s.Disk.DiskData, file);
      const Bytes data(10, 'x');
      EXPECT_EQ(PutFileIntoImage(s, "A.BIN", false, data), PutResult::Refused);
      EXPECT_EQ(s.Disk.ImageHeader + s.Disk.DiskData, file);
    }
  }
}

// Built headers are the shortest that give their fields, and read back as
// the same fields.
TEST(Jvc, HeaderBuildsTheShortestBytesAndReadsThemBack) {
  struct Case {
    const char* what;
    int sectors, sides, code, first, attribute;
    Bytes bytes;
  };
  const Case cases[] = {
      {"all defaults", 18, 1, 1, 1, 0, Bytes()},
      {"sectors per track only", 10, 1, 1, 1, 0, Bytes("\x0A", 1)},
      {"two sides", 18, 2, 1, 1, 0, Bytes("\x12\x02", 2)},
      {"first sector", 18, 1, 1, 0, 0, Bytes("\x12\x01\x01\x00", 4)},
      {"every field", 9, 2, 2, 0, 1, Bytes("\x09\x02\x02\x00\x01", 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JvcHeader h;
    h.SectorsPerTrack = c.sectors;
    h.Sides = c.sides;
    h.SectorSizeCode = c.code;
    h.FirstSector = c.first;
    h.Attribute = c.attribute;
    EXPECT_EQ(h.Build(), c.bytes);
    const JvcHeader back = JvcHeader::Parse(c.bytes);
    EXPECT_EQ(back.SectorsPerTrack, c.sectors);
    EXPECT_EQ(back.Sides, c.sides);
    EXPECT_EQ(back.SectorSizeCode, c.code);
    EXPECT_EQ(back.FirstSector, c.first);
    EXPECT_EQ(back.Attribute, c.attribute);
  }
}

}  // namespace
}  // namespace brindle
