// DragonDOS round trips: files put into an image, committed and saved, read
// back exact after a fresh analysis and by imgtool, continuation entries
// included; deletes and replaces give every sector back.
#include <gtest/gtest.h>

#include "disk/delete_entry.h"
#include "disk/dragondos/dragon_allocator.h"
#include "disk/put_file.h"
#include "disk/read_report.h"
#include "disk/recording_prompter.h"
#include "disk/writer_messages.h"
#include "disk/writers/blank_images.h"
#include "disk/writers/writer_roundtrip.h"
#include "support/scripted_prompter.h"

namespace brindle {
namespace {

using test::Noise;
using test::Sample;
using test::ScriptedPrompter;
using test::TempDir;

constexpr const char* kFormat = "coco_jvc_dgndos";

Bytes BlankImage(int tracks = 40, bool fragmented = false) {
  ScriptedPrompter p;
  Session s(p);
  test::OpenBlankDragon(s, tracks);
  if (fragmented) {
    // Every even sector of tracks 0 to 15 is used, and tracks 18 on: a file
    // placed there has an extent per sector. No file claims those sectors,
    // so the reader offers its bitmap report on every open.
    for (int lsn = 0; lsn < 16 * 18; lsn += 2) test::SetDragonBit(s.Disk.AllocMap, lsn, false);
    for (int lsn = 18 * 18; lsn < tracks * 18; ++lsn)
      test::SetDragonBit(s.Disk.AllocMap, lsn, false);
    test::StoreDragonBitmap(s.Disk.DiskData.edit(), s.Disk.AllocMap);
  }
  return s.Disk.DiskData;
}

int FreeSectors(const Session& s) { return CountFreeDragonSectors(s, s.Disk.AllocMap); }

// The reader's bitmap report for the sectors a fragmented blank marks used,
// declined.
void ExpectBitmapReport(ScriptedPrompter& p, bool fragmented) {
  if (fragmented) p.expectYesNo("Bit=0->(Used)", false);
}

void CheckRoundTrip(const Bytes& blank, const std::vector<Sample>& files, bool fragmented = false) {
  ScriptedPrompter p;
  Session s(p);
  ExpectBitmapReport(p, fragmented);
  test::OpenImageBytes(s, blank);
  ASSERT_EQ(s.Disk.FileSystemType, kDragonDos);
  ASSERT_TRUE(s.WriteRefusal.empty()) << WriteRefusalReason(s);
  for (const Sample& f : files)
    ASSERT_EQ(PutFileIntoImage(s, f.Name, false, f.Data), PutResult::Stored) << f.Name;

  TempDir dir;
  const Bytes saved = test::CommitAndSave(s, dir / "out.dsk");
  Session again(p);
  ExpectBitmapReport(p, fragmented);
  test::OpenImageBytes(again, saved);  // any other report of the reader fails the test
  ASSERT_TRUE(again.WriteRefusal.empty()) << WriteRefusalReason(again);
  for (const Sample& f : files) {
    const std::string name = MakePutName(f.Name, kDragonDos).FullName;
    const DirEntry* e = test::FindLive(again, name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_TRUE(e->Data == f.Data)
        << name << ": " << e->Data.size() << " bytes back, " << f.Data.size() << " put";
  }
  EXPECT_EQ(again.Disk.UsedSectors, s.Disk.UsedSectors);
  EXPECT_EQ(again.Disk.ContinuationCount, s.Disk.ContinuationCount);
  EXPECT_EQ(again.Disk.AllocMap, s.Disk.AllocMap);

  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  test::ExpectImgtoolReadsFiles(dir, kFormat, "out.dsk", kDragonDos, files);
}

TEST(DragonRoundTrip, FilesAroundSectorBoundaries) {
  std::vector<Sample> files;
  for (std::size_t size : {0u, 1u, 255u, 256u, 2304u, 2305u, 70000u})
    files.push_back(
        {"f" + std::to_string(size) + ".bin", Noise(size, static_cast<unsigned>(size))});
  files.push_back({"prog.bas", Bytes("\x55\x01\x24\x01\x00\x05\x8B\x8D\xAA\x00\x00", 11)});
  CheckRoundTrip(BlankImage(), files);
}

TEST(DragonRoundTrip, OneFileThatFillsTheDisk) {
  CheckRoundTrip(BlankImage(40), {{"full.bin", Noise(38 * 18 * 256, 3)}});
}

TEST(DragonRoundTrip, FragmentedFilesWithContinuationEntries) {
  // 20 sectors in single-sector extents: four in the main entry, sixteen in
  // three continuation entries; a second file after it.
  CheckRoundTrip(BlankImage(40, true),
                 {{"frag.bin", Noise(20 * 256 - 17, 1)}, {"more.bin", Noise(9 * 256, 2)}}, true);
}

TEST(DragonRoundTrip, StartingFromAnImgtoolImage) {
  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  TempDir dir;
  ASSERT_TRUE(test::RunShell(dir.path(), std::string("imgtool create ") + kFormat + " blank.dsk"));
  CheckRoundTrip(test::ReadAll(dir / "blank.dsk"), {{"a.bin", Noise(3000, 1)}, {"b.txt", "HI\r"}});
}

TEST(DragonRoundTrip, ReplaceAndDeleteLeaveOneEntryAndNoLeak) {
  ScriptedPrompter p;
  Session s(p);
  ExpectBitmapReport(p, true);
  test::OpenImageBytes(s, BlankImage(40, true));
  const Bytes bitmapAtStart = s.Disk.AllocMap;
  const int freeAtStart = FreeSectors(s);
  const Bytes a = Noise(20 * 256, 1), b = Noise(300, 2), c = Noise(5 * 256, 3);
  ASSERT_EQ(PutFileIntoImage(s, "a.bin", false, a), PutResult::Stored);
  ASSERT_EQ(PutFileIntoImage(s, "c.bin", false, c), PutResult::Stored);
  ASSERT_EQ(PutFileIntoImage(s, "a.bin", true, b), PutResult::Stored);
  EXPECT_EQ(FreeSectors(s), freeAtStart - 2 - 5);

  TempDir dir;
  Session again(p);
  ExpectBitmapReport(p, true);
  test::OpenImageBytes(again, test::CommitAndSave(s, dir / "out.dsk"));
  int live = 0;
  for (int i = 0; i < again.Disk.EntryCount; ++i) {
    const DirEntry& e = again.DirEntries[static_cast<std::size_t>(i)];
    live += (e.deleted() || (e.Flags & 1)) ? 0 : 1;
  }
  EXPECT_EQ(live, 2);
  EXPECT_TRUE(test::FindLive(again, "A.BIN")->Data == b);
  EXPECT_TRUE(test::FindLive(again, "C.BIN")->Data == c);

  for (const char* name : {"A.BIN", "C.BIN"}) {
    SelectEntryByName(again, std::string_view(name));
    ASSERT_TRUE(DeleteEntry(again, again.CurrentEntryIndex));
  }
  Session last(p);
  ExpectBitmapReport(p, true);
  test::OpenImageBytes(last, test::CommitAndSave(again, dir / "out2.dsk"));
  EXPECT_EQ(last.Disk.AllocMap, bitmapAtStart);
  EXPECT_EQ(last.Disk.UsedSectors, 0);
}

// The 18 system sectors of track 16 (LSN 288 on) and of track 20 (LSN 360
// on) of a single-sided disk.
Bytes SystemTrack(const Bytes& image, int track) {
  return image.substr(static_cast<std::size_t>(track) * 18 * 256, 18 * 256);
}

// The byte offset of the track-20 entry named `name11` (11 bytes, NUL
// padded), or npos.
std::size_t EntryNamed(const Bytes& image, const Bytes& name11) {
  for (std::size_t i = 0; i < 160; ++i) {
    const std::size_t at = (362 + i / 10) * 256 + 25 * (i % 10);
    if (image.substr(at + 1, 11) == name11) return at;
  }
  return Bytes::npos;
}

// Fresh imgtool disks, one- and two-sided, JVC and VDK, hold equal copies on
// tracks 16 and 20 and open writable without a report.
TEST(DragonRoundTrip, FreshImgtoolDisksHaveEqualCopiesAndStayWritable) {
  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  for (const char* format : {"coco_jvc_dgndos", "coco_vdk_dgndos"}) {
    for (int heads : {1, 2}) {
      SCOPED_TRACE(std::string(format) + " heads " + std::to_string(heads));
      TempDir dir;
      ASSERT_TRUE(test::RunShell(dir.path(), std::string("imgtool create ") + format +
                                                 " disk --heads=" + std::to_string(heads)));
      ScriptedPrompter p;
      Session s(p);
      test::OpenImageBytes(s, test::ReadAll(dir / "disk"));  // any report fails the test
      ASSERT_EQ(s.Disk.FileSystemType, kDragonDos);
      const std::size_t spt = static_cast<std::size_t>(s.Disk.SectorsPerTrack);
      EXPECT_EQ(spt, 18u * static_cast<std::size_t>(heads));
      EXPECT_TRUE(s.Disk.DiskData.substr(16 * spt * 256, 18 * 256) ==
                  s.Disk.DiskData.substr(20 * spt * 256, 18 * 256));
      EXPECT_TRUE(s.WriteRefusal.empty()) << WriteRefusalReason(s);
      const Bytes data = Noise(700, 4);
      EXPECT_EQ(PutFileIntoImage(s, "a.bin", false, data), PutResult::Stored);
    }
  }
}

// imgtool leaves track 16 one change behind track 20; such a disk stays
// writable. But when the copies differ and track 20's bitmap does not match
// its own directory, track 20 is damaged and track 16 may be the only sound
// copy: nothing may be written, since every write updates both tracks.
TEST(DragonRoundTrip, ADamagedTrack20NeverOverwritesItsCopyOnTrack16) {
  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  TempDir dir;
  ASSERT_TRUE(test::RunShell(dir.path(), std::string("imgtool create ") + kFormat + " disk.dsk"));
  for (int i = 1; i <= 8; ++i) {
    const std::string name = "f" + std::to_string(i) + ".bin";
    test::WriteAll(dir / name, Noise(3000 + 500 * static_cast<std::size_t>(i),
                                     static_cast<unsigned>(i)));
    ASSERT_TRUE(test::RunShell(dir.path(), std::string("imgtool put ") + kFormat + " disk.dsk " +
                                               name + " F" + std::to_string(i) + ".BIN"));
  }
  ASSERT_TRUE(
      test::RunShell(dir.path(), std::string("imgtool del ") + kFormat + " disk.dsk F3.BIN"));
  const Bytes asImgtoolLeftIt = test::ReadAll(dir / "disk.dsk");
  const Bytes data = Noise(1000, 9);
  {
    test::RecordingPrompter p;
    Session s(p);
    test::OpenImageBytes(s, asImgtoolLeftIt);
    // The copy lagging behind is reported, and the disk stays writable.
    EXPECT_FALSE(SystemTrack(asImgtoolLeftIt, 16) == SystemTrack(asImgtoolLeftIt, 20));
    EXPECT_FALSE(p.texts().empty());
    for (const std::string& text : p.texts())
      EXPECT_NE(text.find("differences between TRACK 16 and 20"), std::string::npos) << text;
    EXPECT_TRUE(s.WriteRefusal.empty()) << WriteRefusalReason(s);
    EXPECT_EQ(PutFileIntoImage(s, "new.bin", false, data), PutResult::Stored);
  }

  // Track 16 brought up to date, as DragonDOS keeps it: a sound disk, whose
  // copies are still equal after a put and a save of ours.
  Bytes sound = asImgtoolLeftIt;
  sound.replace(288 * 256, 18 * 256, SystemTrack(sound, 20));
  {
    ScriptedPrompter p;
    Session s(p);
    test::OpenImageBytes(s, sound);
    ASSERT_TRUE(s.WriteRefusal.empty()) << WriteRefusalReason(s);
    ASSERT_EQ(PutFileIntoImage(s, "new.bin", false, data), PutResult::Stored);
    const Bytes saved = test::CommitAndSave(s, dir / "out.dsk");
    EXPECT_TRUE(SystemTrack(saved, 16) == SystemTrack(saved, 20));
    Session again(p);
    test::OpenImageBytes(again, saved);  // any report fails the test
    EXPECT_TRUE(again.WriteRefusal.empty()) << WriteRefusalReason(again);
  }

  // F7's first extent on track 20 alone pointed at F8's sectors.
  const std::size_t f7 = EntryNamed(sound, Bytes("F7\0\0\0\0\0\0BIN", 11));
  const std::size_t f8 = EntryNamed(sound, Bytes("F8\0\0\0\0\0\0BIN", 11));
  ASSERT_NE(f7, Bytes::npos);
  ASSERT_NE(f8, Bytes::npos);
  Bytes damaged = sound;
  damaged.replace(f7 + 12, 3, sound.substr(f8 + 12, 3));
  ScriptedPrompter p;
  Session s(p);
  s.Language.Section = "Spanish";
  p.expectOk("ERROR, Diferencias entre el TRACK 16 y el 20");
  p.expectYesNo("Bit=0->(Used)", false);
  test::OpenImageBytes(s, damaged);
  EXPECT_NE(WriteRefusalReason(s).find("track 16"), std::string::npos) << WriteRefusalReason(s);
  // Track 20 is read as today: F7 now holds F8's first bytes.
  const DirEntry* read7 = test::FindLive(s, "F7.BIN");
  ASSERT_NE(read7, nullptr);
  EXPECT_TRUE(read7->Data.substr(0, 256) == Noise(7000, 8).substr(0, 256));
  p.expectOk("track 16");
  EXPECT_EQ(PutFileIntoImage(s, "new.bin", false, data), PutResult::Refused);
  SelectEntryByName(s, std::string_view("F1.BIN"));
  p.expectOk("track 16");
  EXPECT_FALSE(DeleteEntry(s, s.CurrentEntryIndex));
  EXPECT_TRUE(s.Disk.DiskData == damaged);
  s.Language.Section = "English";
  EXPECT_NE(WriteRefusalReason(s).find("its copy on track 16 differ"), std::string::npos)
      << WriteRefusalReason(s);
}

TEST(DragonRoundTrip, RefusalsLeaveTheImageAsItWas) {
  ScriptedPrompter p;
  Session s(p);
  test::OpenImageBytes(s, BlankImage(40));
  const Bytes tooBig = Noise(38 * 18 * 256 + 1, 3);
  const Bytes before = s.Disk.DiskData;
  p.expectOk("will not fit");
  EXPECT_EQ(PutFileIntoImage(s, "big.bin", false, tooBig), PutResult::NoSpace);
  EXPECT_TRUE(s.Disk.DiskData == before);

  const Bytes tiny = "x";
  for (int i = 0; i < 160; ++i)
    ASSERT_EQ(PutFileIntoImage(s, "f" + std::to_string(i), false, tiny), PutResult::Stored) << i;
  const Bytes full = s.Disk.DiskData;
  p.expectOk("No entry free");
  EXPECT_EQ(PutFileIntoImage(s, "one.more", false, tiny), PutResult::DirectoryFull);
  EXPECT_TRUE(s.Disk.DiskData == full);

  TempDir dir;
  Session again(p);
  test::OpenImageBytes(again, test::CommitAndSave(s, dir / "full.dsk"));
  EXPECT_EQ(again.Disk.EntryCount, 160);
  EXPECT_EQ(again.Disk.UsedSectors, 160);
}

}  // namespace
}  // namespace brindle
