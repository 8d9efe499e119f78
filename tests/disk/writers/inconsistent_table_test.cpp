// Puts into images whose allocation table wrongly says "free" for space a
// live file holds: the put takes other space, says the file does not fit,
// or (DECB, where the file's length then is not known) is refused; it never
// writes over the live file. imgtool makes the disks and reads the saved
// images back.
#include <gtest/gtest.h>

#include "disk/put_file.h"
#include "disk/recording_prompter.h"
#include "disk/writer_messages.h"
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

// A blank imgtool disk with A.BIN and B.BIN of one byte each put by the
// program (they take granules 32 and 33), saved; then FAT bytes 32 and 33
// set to "free", so that the table offers both files' granules to the next
// put.
std::filesystem::path DecbWithWronglyFreeGranules(const TempDir& dir) {
  EXPECT_TRUE(RunShell(dir.path(), "imgtool create coco_jvc_rsdos blank.dsk"));
  Opened o(dir / "blank.dsk");
  const Bytes a = "A", b = "B";
  EXPECT_EQ(PutFileIntoImage(o.s, "a.bin", false, a), PutResult::Stored);
  EXPECT_EQ(PutFileIntoImage(o.s, "b.bin", false, b), PutResult::Stored);
  EXPECT_EQ(test::FindLive(o.s, "A.BIN")->Start, 32);
  EXPECT_EQ(test::FindLive(o.s, "B.BIN")->Start, 33);
  Bytes image = test::CommitAndSave(o.s, dir / "two.dsk");
  image[kDecbFat + 32] = '\xFF';
  image[kDecbFat + 33] = '\xFF';
  WriteAll(dir / "damaged.dsk", image);
  return dir / "damaged.dsk";
}

// On DECB a live file whose granule the table marks free has a chain that
// reaches a free granule: where the file ends is not known, so the image is
// reported and refuses the put (in the program and from the command line)
// rather than guess; nothing is written.
TEST(InconsistentTablePut, DecbPutIsRefusedAndNothingWritten) {
  if (!HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  TempDir dir;
  const std::filesystem::path damaged = DecbWithWronglyFreeGranules(dir);
  const Bytes c = Noise(5000, 3);
  Opened o(damaged);
  EXPECT_EQ(o.prompter.count("figura libre en la FAT"), 1) << "one box names both files";
  EXPECT_GE(o.prompter.count("En FAT"), 1) << "the reader reports the wrong table";
  EXPECT_EQ(LiveData(o.s, "A.BIN").substr(0, 1), "A");
  EXPECT_EQ(LiveData(o.s, "B.BIN").substr(0, 1), "B");
  const Bytes before = o.s.Disk.DiskData;
  EXPECT_EQ(PutFileIntoImage(o.s, "c.bin", false, c), PutResult::Refused);
  EXPECT_TRUE(o.s.Disk.DiskData == before);

  WriteAll(dir / "c.bin", c);
  const test::ProgramRun run = test::RunImageInspect("put " + Q(damaged) + " " + Q(dir / "c.bin") +
                                                     " --out " + Q(dir / "cli.dsk"));
  EXPECT_NE(run.Exit, 0) << run.Out;
  EXPECT_FALSE(std::filesystem::exists(dir / "cli.dsk"));
  EXPECT_TRUE(ReadAll(damaged) == before);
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
    ASSERT_TRUE(o.s.WriteRefusal.empty()) << WriteRefusalReason(o.s);
    ASSERT_EQ(PutFileIntoImage(o.s, "c.bin", false, c), PutResult::Stored);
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
  EXPECT_EQ(PutFileIntoImage(o.s, "big.bin", false, tooBig), PutResult::NoSpace);
  EXPECT_TRUE(o.s.Disk.DiskData == before);
  EXPECT_NE(o.prompter.texts().back().find("= 592 "), std::string::npos)
      << o.prompter.texts().back();
  const Bytes fits = Noise(592 * 256, 8);
  ASSERT_EQ(PutFileIntoImage(o.s, "big.bin", false, fits), PutResult::Stored);
  test::CommitAndSave(o.s, dir / "full.dsk");
  EXPECT_EQ(test::ImgtoolGet(dir, "coco_jvc_dgndos", "full.dsk", "A.BIN"), Bytes("A"));
  EXPECT_EQ(test::ImgtoolGet(dir, "coco_jvc_dgndos", "full.dsk", "B.BIN"), Bytes("B"));
  EXPECT_EQ(test::ImgtoolGet(dir, "coco_jvc_dgndos", "full.dsk", "BIG.BIN"), fits);
}

}  // namespace
}  // namespace brindle
