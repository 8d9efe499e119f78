// Puts into images whose allocation table wrongly says "free" for space a
// live file holds: the put takes other space, or says the file does not fit,
// and never writes over the live file. imgtool makes the disks and reads the
// saved images back.
#include <gtest/gtest.h>

#include "disk/put_file.h"
#include "disk/recording_prompter.h"
#include "disk/writers/blank_images.h"
#include "disk/writers/writer_roundtrip.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

using test::HaveImgtool;
using test::Noise;
using test::ReadAll;
using test::RunShell;
using test::TempDir;
using test::WriteAll;

constexpr std::size_t kDecbFat = 78592;
constexpr std::size_t kGranule = 2304;

std::string Q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// Opens the image file as the program does; the reader's reports are kept.
struct Opened {
  explicit Opened(const std::filesystem::path& path) : s(prompter) {
    s.Language.Section = "Spanish";  // the reports are checked in their Spanish wording
    test::OpenImageBytes(s, ReadAll(path));
  }
  test::RecordingPrompter prompter;
  Session s;
};

// The live file's bytes as the reader gives them, or "(missing)".
Bytes LiveData(const Session& s, const std::string& name) {
  const DirEntry* e = test::FindLive(s, name);
  return e ? e->Data : Bytes("(missing)");
}

// A.BIN and B.BIN begin with "A" and "B", and their granules hold the same
// bytes in both images. (On DECB a wrong table byte 0xFF reads as a whole
// last granule; the commit writes it back as 0xC9, nine sectors with the
// entry's one byte in the last, so the saved file reads as the start of
// what was read before.)
void ExpectOneByteFilesKept(const Session& before, const Session& after) {
  for (const char* name : {"A.BIN", "B.BIN"}) {
    const Bytes kept = LiveData(after, name);
    EXPECT_EQ(kept.substr(0, 1), std::string(1, name[0])) << name;
    EXPECT_TRUE(LiveData(before, name).substr(0, kept.size()) == kept) << name << " changed";
    const DirEntry* e = test::FindLive(before, name);
    ASSERT_NE(e, nullptr) << name;
    const std::size_t at = static_cast<std::size_t>(e->Start) * kGranule;  // below granule 34
    EXPECT_TRUE(Bytes(before.Disk.DiskData).substr(at, kGranule) ==
                Bytes(after.Disk.DiskData).substr(at, kGranule))
        << name << "'s granule changed";
  }
}

// A blank imgtool disk with A.BIN and B.BIN of one byte each put by the
// program (they take granules 32 and 33), saved; then FAT bytes 32 and 33
// set to "free", so that the table offers both files' granules to the next
// put.
std::filesystem::path DecbWithWronglyFreeGranules(const TempDir& dir) {
  EXPECT_TRUE(RunShell(dir.path(), "imgtool create coco_jvc_rsdos blank.dsk"));
  Opened o(dir / "blank.dsk");
  const Bytes a = "A", b = "B";
  EXPECT_EQ(PutFileIntoImage(o.s, "a.bin", false, &a), PutResult::Stored);
  EXPECT_EQ(PutFileIntoImage(o.s, "b.bin", false, &b), PutResult::Stored);
  EXPECT_EQ(test::FindLive(o.s, "A.BIN")->Start, 32);
  EXPECT_EQ(test::FindLive(o.s, "B.BIN")->Start, 33);
  Bytes image = test::CommitAndSave(o.s, dir / "two.dsk");
  image[kDecbFat + 32] = '\xFF';
  image[kDecbFat + 33] = '\xFF';
  WriteAll(dir / "damaged.dsk", image);
  return dir / "damaged.dsk";
}

TEST(InconsistentTablePut, DecbPutNeverTakesALiveFilesGranule) {
  if (!HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  TempDir dir;
  const std::filesystem::path damaged = DecbWithWronglyFreeGranules(dir);
  const Bytes c = Noise(5000, 3);
  const Opened original(damaged);
  EXPECT_GE(original.prompter.count("En FAT"), 1) << "the reader reports the wrong table";
  {
    Opened o(damaged);
    ASSERT_EQ(PutFileIntoImage(o.s, "c.bin", false, &c), PutResult::Stored);
    test::CommitAndSave(o.s, dir / "put.dsk");
  }
  Opened back(dir / "put.dsk");
  ExpectOneByteFilesKept(original.s, back.s);
  EXPECT_TRUE(LiveData(back.s, "C.BIN") == c);
  // imgtool reads the new file; it takes A.BIN and B.BIN for free space,
  // as their table bytes say.
  EXPECT_EQ(test::ImgtoolGet(dir, "coco_jvc_rsdos", "put.dsk", "C.BIN"), c);

  // The same put run from the command line.
  WriteAll(dir / "c.bin", c);
  const test::ProgramRun run = test::RunImageInspect("put " + Q(damaged) + " " + Q(dir / "c.bin") +
                                                     " --out " + Q(dir / "cli.dsk"));
  ASSERT_EQ(run.Exit, 0) << run.Out;
  Opened cli(dir / "cli.dsk");
  ExpectOneByteFilesKept(original.s, cli.s);
  EXPECT_TRUE(LiveData(cli.s, "C.BIN") == c);
}

TEST(InconsistentTablePut, DecbSpaceCountsOnlyGranulesNoLiveFileHolds) {
  if (!HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  TempDir dir;
  const std::filesystem::path damaged = DecbWithWronglyFreeGranules(dir);

  // The table shows 68 granules free; two of them hold A.BIN and B.BIN.
  Opened o(damaged);
  const Bytes before = o.s.Disk.DiskData;
  const Bytes tooBig = Noise(67 * kGranule, 4);
  EXPECT_EQ(PutFileIntoImage(o.s, "big.bin", false, &tooBig), PutResult::NoSpace);
  EXPECT_TRUE(o.s.Disk.DiskData == before);
  EXPECT_NE(o.prompter.texts().back().find("= 594 "), std::string::npos)
      << "the Free line counts 66 granules of 9 sectors: " << o.prompter.texts().back();

  const Bytes fits = Noise(66 * kGranule, 5);
  ASSERT_EQ(PutFileIntoImage(o.s, "big.bin", false, &fits), PutResult::Stored);
  test::CommitAndSave(o.s, dir / "full.dsk");
  Opened back(dir / "full.dsk");
  ExpectOneByteFilesKept(Opened(damaged).s, back.s);
  EXPECT_EQ(test::ImgtoolGet(dir, "coco_jvc_rsdos", "full.dsk", "BIG.BIN"), fits);
}

// A 35-track DragonDOS disk from imgtool with A.BIN and B.BIN of one byte
// (imgtool puts them at LSN 324 and 252), whose bitmap (both copies) then
// marks both sectors free.
std::filesystem::path DragonWithWronglyFreeSectors(const TempDir& dir) {
  EXPECT_TRUE(RunShell(dir.path(),
                       "printf A > a.bin && printf B > b.bin && "
                       "imgtool create coco_jvc_dgndos disk.dsk && "
                       "imgtool put coco_jvc_dgndos disk.dsk a.bin A.BIN && "
                       "imgtool put coco_jvc_dgndos disk.dsk b.bin B.BIN"));
  Bytes image = ReadAll(dir / "disk.dsk");
  Bytes bitmap = test::DragonBitmapAt(image, 20);
  for (int lsn : {324, 252}) {
    EXPECT_EQ(
        static_cast<std::uint8_t>(bitmap[static_cast<std::size_t>(lsn / 8)]) & (1u << (lsn % 8)),
        0u)
        << "imgtool put a file at " << lsn;
    test::SetDragonBit(bitmap, lsn, true);
  }
  test::StoreDragonBitmap(image, bitmap);
  WriteAll(dir / "damaged.dsk", image);
  return dir / "damaged.dsk";
}

TEST(InconsistentTablePut, DragonPutNeverTakesALiveFilesSector) {
  if (!HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  TempDir dir;
  const std::filesystem::path damaged = DragonWithWronglyFreeSectors(dir);
  const Bytes c = Noise(5000, 6);
  {
    Opened o(damaged);
    ASSERT_EQ(LiveData(o.s, "A.BIN"), "A");
    ASSERT_TRUE(o.s.WriteRefusal.empty()) << o.s.WriteRefusal;
    ASSERT_EQ(PutFileIntoImage(o.s, "c.bin", false, &c), PutResult::Stored);
    test::CommitAndSave(o.s, dir / "put.dsk");
  }
  Opened back(dir / "put.dsk");
  EXPECT_EQ(LiveData(back.s, "A.BIN"), "A");
  EXPECT_EQ(LiveData(back.s, "B.BIN"), "B");
  EXPECT_TRUE(LiveData(back.s, "C.BIN") == c);
  EXPECT_EQ(test::ImgtoolGet(dir, "coco_jvc_dgndos", "put.dsk", "A.BIN"), Bytes("A"));
  EXPECT_EQ(test::ImgtoolGet(dir, "coco_jvc_dgndos", "put.dsk", "C.BIN"), c);

  // The bitmap shows 594 sectors free; two of them hold A.BIN and B.BIN.
  Opened o(damaged);
  const Bytes before = o.s.Disk.DiskData;
  const Bytes tooBig = Noise(593 * 256, 7);
  EXPECT_EQ(PutFileIntoImage(o.s, "big.bin", false, &tooBig), PutResult::NoSpace);
  EXPECT_TRUE(o.s.Disk.DiskData == before);
  EXPECT_NE(o.prompter.texts().back().find("= 592 "), std::string::npos)
      << o.prompter.texts().back();
  const Bytes fits = Noise(592 * 256, 8);
  ASSERT_EQ(PutFileIntoImage(o.s, "big.bin", false, &fits), PutResult::Stored);
  test::CommitAndSave(o.s, dir / "full.dsk");
  EXPECT_EQ(test::ImgtoolGet(dir, "coco_jvc_dgndos", "full.dsk", "A.BIN"), Bytes("A"));
  EXPECT_EQ(test::ImgtoolGet(dir, "coco_jvc_dgndos", "full.dsk", "B.BIN"), Bytes("B"));
  EXPECT_EQ(test::ImgtoolGet(dir, "coco_jvc_dgndos", "full.dsk", "BIG.BIN"), fits);
}

}  // namespace
}  // namespace brindle
