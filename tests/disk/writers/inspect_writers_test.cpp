// image-inspect put, delete and commit, run as a separate program: each runs
// the program's own put, delete and commit and writes the new image whole,
// leaving the input image untouched.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "core/session.h"
#include "disk/file_io.h"
#include "disk/writers/blank_images.h"
#include "disk/writers/writer_roundtrip.h"
#include "support/decb_builder.h"
#include "support/dmk_builder.h"
#include "support/os9_builder.h"
#include "support/scripted_prompter.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

using test::ProgramRun;

ProgramRun Inspect(const std::string& args) { return test::RunImageInspect(args); }

std::string Q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

TEST(InspectWriters, PutDeleteAndCommitWriteNewImages) {
  test::TempDir dir;
  const Bytes blank = test::DecbImageBuilder(35).image();
  test::WriteAll(dir / "blank.dsk", blank);
  const Bytes data = test::Noise(3000, 4);
  test::WriteAll(dir / "data.bin", data);

  ProgramRun put = Inspect("put " + Q(dir / "blank.dsk") + " " + Q(dir / "data.bin") +
                           " --as 'my prog.bin' --out " + Q(dir / "one.dsk"));
  ASSERT_EQ(put.Exit, 0) << put.Out;
  EXPECT_NE(put.Out.find("\"result\":\"stored\""), std::string::npos) << put.Out;
  EXPECT_NE(put.Out.find("\"fullName\":\"MY-PROG.BIN\""), std::string::npos) << put.Out;
  EXPECT_TRUE(test::ReadAll(dir / "blank.dsk") == blank);

  test::ScriptedPrompter p;
  Session s(p);
  test::OpenImageBytes(s, test::ReadAll(dir / "one.dsk"));
  ASSERT_NE(test::FindLive(s, "MY-PROG.BIN"), nullptr);
  EXPECT_TRUE(test::FindLive(s, "MY-PROG.BIN")->Data == data);

  // A clash answered with another name, then one left unanswered.
  ProgramRun renamed = Inspect("put " + Q(dir / "one.dsk") + " " + Q(dir / "data.bin") +
                               " --as MY-PROG.BIN --answers other.bin --out " + Q(dir / "two.dsk"));
  ASSERT_EQ(renamed.Exit, 0) << renamed.Out;
  EXPECT_NE(renamed.Out.find("\"fullName\":\"OTHER.BIN\""), std::string::npos);
  ProgramRun cancelled =
      Inspect("put " + Q(dir / "one.dsk") + " " + Q(dir / "data.bin") +
              " --as MY-PROG.BIN --answers '<cancel>' --out " + Q(dir / "no.dsk"));
  EXPECT_EQ(cancelled.Exit, 1);
  EXPECT_NE(cancelled.Out.find("\"result\":\"cancelled\""), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "no.dsk"));

  ProgramRun del =
      Inspect("delete " + Q(dir / "two.dsk") + " MY-PROG.BIN --out " + Q(dir / "three.dsk"));
  ASSERT_EQ(del.Exit, 0) << del.Out;
  EXPECT_NE(del.Out.find("\"result\":\"deleted\""), std::string::npos);
  test::OpenImageBytes(s, test::ReadAll(dir / "three.dsk"));
  EXPECT_EQ(test::FindLive(s, "MY-PROG.BIN"), nullptr);
  ASSERT_NE(test::FindLive(s, "OTHER.BIN"), nullptr);
  EXPECT_EQ(Inspect("delete " + Q(dir / "two.dsk") + " NOPE.BIN --out " + Q(dir / "x.dsk")).Exit,
            1);

  ProgramRun commit = Inspect("commit " + Q(dir / "three.dsk") + " --out " + Q(dir / "four.dsk"));
  ASSERT_EQ(commit.Exit, 0) << commit.Out;
  EXPECT_NE(commit.Out.find("\"committed\":true"), std::string::npos);
  EXPECT_TRUE(test::ReadAll(dir / "four.dsk") == test::ReadAll(dir / "three.dsk"))
      << "a commit with no change in between leaves a committed image as it was";

  EXPECT_EQ(Inspect("put " + Q(dir / "blank.dsk") + " " + Q(dir / "data.bin")).Exit, 2);
  EXPECT_EQ(Inspect("commit " + Q(dir / "blank.dsk")).Exit, 2);
}

// OS-9 through image-inspect: a delete whose commit cannot be written is
// not saved and says why; a directory whose name begins with "." is read, so
// the files in it keep it from a delete.
TEST(InspectWriters, Os9RefusedCommitWritesNothingAndHiddenDirectoriesAreRead) {
  test::TempDir dir;
  test::Os9ImageBuilder b(630);
  b.addFile(test::Os9ImageBuilder::kRoot, "FILEA", Bytes(40, 'a'));
  const int hidden = b.addDir(test::Os9ImageBuilder::kRoot, ".hid");
  b.addFile(hidden, "IN", Bytes(40, 'i'));
  const Bytes image = b.build();
  Bytes shortVolume = image;
  PutBigEndian(shortVolume, 0, 3, 3);  // DD.TOT: the root's content is past it
  test::WriteAll(dir / "short.os9", shortVolume);
  test::WriteAll(dir / "hid.os9", image);

  ProgramRun refused =
      Inspect("delete " + Q(dir / "short.os9") + " FILEA. --out " + Q(dir / "out.os9"));
  EXPECT_EQ(refused.Exit, 1);
  EXPECT_NE(refused.Out.find("\"commitRefused\":true"), std::string::npos) << refused.Out;
  EXPECT_NE(refused.Out.find("\"saved\":false"), std::string::npos);
  EXPECT_NE(refused.Out.find("The image was not saved."), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "out.os9"));
  // With no change the same image is saved as it was.
  ProgramRun unchanged =
      Inspect("commit " + Q(dir / "short.os9") + " --out " + Q(dir / "same.os9"));
  EXPECT_EQ(unchanged.Exit, 0) << unchanged.Out;
  EXPECT_TRUE(test::ReadAll(dir / "same.os9") == shortVolume);

  ProgramRun kept = Inspect("delete " + Q(dir / "hid.os9") + " .hid.hid --out " + Q(dir / "x.os9"));
  EXPECT_EQ(kept.Exit, 1);
  EXPECT_NE(kept.Out.find("\"result\":\"refused\""), std::string::npos) << kept.Out;
  EXPECT_NE(kept.Out.find("still holds files"), std::string::npos);
  EXPECT_NE(kept.Out.find("\"name\":\"IN\""), std::string::npos) << "the file inside is listed";
  EXPECT_FALSE(std::filesystem::exists(dir / "x.os9"));
}

// A DragonDOS file whose extents list a sector past the end of the image is
// reported, and a save writes the image as it stands: the sectors listed
// after the missing one never get the bytes of the sectors after them.
TEST(InspectWriters, DragonFileWithASectorPastTheImageIsReportedAndNotRewritten) {
  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  test::TempDir dir;
  test::WriteAll(dir / "f2305.bin", test::Noise(2305, 21));
  test::WriteAll(dir / "f10000.bin", test::Noise(10000, 22));
  test::WriteAll(dir / "f257.bin", test::Noise(257, 23));
  ASSERT_TRUE(test::RunShell(dir.path(), "imgtool create coco_jvc_dgndos dg.dsk"));
  for (const char* put : {"f2305.bin A.BIN", "f10000.bin B.BIN", "f257.bin C.BAS"})
    ASSERT_TRUE(test::RunShell(dir.path(), std::string("imgtool put coco_jvc_dgndos dg.dsk ") + put));
  Bytes image = test::ReadAll(dir / "dg.dsk");
  ASSERT_EQ(image.size(), 630u * 256);
  // B.BIN (entry 1) becomes (252,36) (700,1) (216,4).
  image.replace(362 * 256 + 25 + 12, 9, Bytes("\x00\xFC\x24\x02\xBC\x01\x00\xD8\x04", 9));
  test::WriteAll(dir / "dgx.dsk", image);

  ProgramRun list =
      test::RunImageInspect("list " + Q(dir / "dgx.dsk") + " --answers no", test::Stderr::Merge);
  EXPECT_NE(list.Out.find("files with sectors outside the image or the disk"), std::string::npos)
      << list.Out;
  EXPECT_NE(list.Out.find("B.BIN: sector 700"), std::string::npos) << list.Out;

  ProgramRun commit =
      Inspect("commit " + Q(dir / "dgx.dsk") + " --out " + Q(dir / "dgxc.dsk") + " --answers no");
  EXPECT_NE(commit.Out.find("\"committed\":false"), std::string::npos) << commit.Out;
  EXPECT_NE(commit.Out.find("B.BIN: sector 700"), std::string::npos) << commit.Out;
  EXPECT_TRUE(test::ReadAll(dir / "dgxc.dsk") == image);
}

// Names reach the image as the window stores them: UTF-8 names in
// Windows-1252, and a name without a name part asked for, never blank.
TEST(InspectWriters, PutNamesAsTheWindowDoes) {
  test::TempDir dir;
  test::WriteAll(dir / "blank.dsk", test::DecbImageBuilder(35).image());
  const Bytes data = test::Noise(300, 2);
  test::WriteAll(dir / ".profile", data);
  test::ScriptedPrompter p;
  Session s(p);

  ProgramRun accented = Inspect("put " + Q(dir / "blank.dsk") + " " + Q(dir / ".profile") +
                                " --as 'CAF\xC3\x89.txt' --out " + Q(dir / "cafe.dsk"));
  ASSERT_EQ(accented.Exit, 0) << accented.Out;
  test::OpenImageBytes(s, test::ReadAll(dir / "cafe.dsk"));
  ASSERT_NE(test::FindLive(s, "CAF\xC9.TXT"), nullptr);
  EXPECT_EQ(s.Disk.DiskData.substr(test::kDecbDir, 11), "CAF\xC9    TXT");

  ProgramRun dotted = Inspect("put " + Q(dir / "blank.dsk") + " " + Q(dir / ".profile") +
                              " --out " + Q(dir / "dot.dsk"));
  ASSERT_EQ(dotted.Exit, 0) << dotted.Out;
  test::OpenImageBytes(s, test::ReadAll(dir / "dot.dsk"));
  ASSERT_NE(test::FindLive(s, "PROFILE."), nullptr);
  EXPECT_TRUE(test::FindLive(s, "PROFILE.")->Data == data);

  ProgramRun typed = Inspect("put " + Q(dir / "blank.dsk") + " " + Q(dir / ".profile") +
                             " --answers 'd\xC3\xB3s.txt' --out " + Q(dir / "typed.dsk"));
  ASSERT_EQ(typed.Exit, 0) << typed.Out;
  test::OpenImageBytes(s, test::ReadAll(dir / "typed.dsk"));
  EXPECT_NE(test::FindLive(s, "D\xF3S.TXT"), nullptr);

  ProgramRun cancelled = Inspect("put " + Q(dir / "blank.dsk") + " " + Q(dir / ".profile") +
                                 " --answers '<cancel>' --out " + Q(dir / "none.dsk"));
  EXPECT_EQ(cancelled.Exit, 1);
  EXPECT_NE(cancelled.Out.find("\"result\":\"cancelled\""), std::string::npos) << cancelled.Out;
  EXPECT_FALSE(std::filesystem::exists(dir / "none.dsk"));
}

// Saving onto the file the image came from is the window's Save As: the part
// of a hard-disk file goes back in place, the rest of the file untouched; a
// DMK file is never written over with the sectors read from it.
TEST(InspectWriters, SavingOntoItsOwnFileKeepsAHardDiskWholeAndADmkFileUntouched) {
  test::TempDir dir;
  const Bytes drive = test::DecbImageBuilder(35).image();
  ASSERT_EQ(drive.size(), kHardDiskDriveBytes);
  const std::uint64_t length = kHardDiskThreshold + 2 * kHardDiskDriveBytes;
  const std::filesystem::path hard = dir / "hard.vhd";
  {
    std::FILE* f = std::fopen(hard.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  std::filesystem::resize_file(hard, length);
  {
    std::FILE* f = std::fopen(hard.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fwrite("OS-9 PART", 1, 9, f);
    std::fseek(f, static_cast<long>(kHardDiskThreshold + kHardDiskDriveBytes), SEEK_SET);
    std::fwrite(drive.data(), 1, drive.size(), f);
    std::fclose(f);
  }

  ProgramRun inPlace = Inspect("commit " + Q(hard) + " --answers 1 --out " + Q(hard));
  ASSERT_EQ(inPlace.Exit, 0) << inPlace.Out;
  EXPECT_EQ(std::filesystem::file_size(hard), length);
  const Bytes after = test::ReadAll(hard);
  EXPECT_EQ(after.substr(0, 9), "OS-9 PART");
  EXPECT_EQ(after.substr(kHardDiskThreshold + kHardDiskDriveBytes), drive);

  const Bytes dmk = test::DmkBuilder(35).build();
  test::WriteAll(dir / "disk.dmk", dmk);
  ProgramRun refused = Inspect("commit " + Q(dir / "disk.dmk") + " --out " + Q(dir / "disk.dmk"));
  EXPECT_NE(refused.Out.find("\"saved\":false"), std::string::npos) << refused.Out;
  EXPECT_TRUE(test::ReadAll(dir / "disk.dmk") == dmk);
}

}  // namespace
}  // namespace brindle
