// The copy and delete commands with the real image writers: PC files copied
// into a blank DECB or DragonDOS image come back out byte for byte, and
// deleting them leaves the allocation table as the blank disk had it.
#include <gtest/gtest.h>

#include <filesystem>

#include "command_fixture.h"
#include "commands/image_writers.h"
#include "disk/analysis.h"
#include "disk/dragondos/dragon_image.h"
#include "disk/dragondos/dragondos_layout.h"
#include "support/decb_builder.h"
#include "workflow/image_workflow.h"

namespace brindle::test {
namespace {

namespace fs = std::filesystem;

struct Disk {
  const char* Name;
  int FileSystem;
  Bytes Blank;
  // The allocation table's bytes, which the deletes must bring back.
  std::size_t TableOffset;
  std::size_t TableLength;
};

Disk BlankDecb() {
  return {"DECB", kDecb, DecbImageBuilder(35).image(), DecbImageBuilder::kFatOffset, 68};
}

Disk BlankDragon() {
  DragonImage image(40);
  image.syncBackup();
  return {"DragonDOS", kDragonDos, image.bytes(),
          dragondos::SectorOffset(dragondos::BitmapLsn(dragondos::kSectorsPerTrack)), 180};
}

Bytes Pattern(std::size_t n, int seed) {
  Bytes b(n, '\0');
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<char>((i * 13 + i / 253 + seed) & 0xFF);
  return b;
}

class ImageCommandTest : public CommandTest {
 protected:
  void open(const Bytes& image) {
    OpenImage(session, image);
    session.Disk.PcFolder = (dir / "image-folder").string();
    fs::create_directories(session.Disk.PcFolder);
  }

  // The live records of the image as a fresh analysis of its bytes reads
  // them: full name to contents.
  std::map<std::string, Bytes> reread() {
    FirstChoicePrompter quiet;
    Session fresh(quiet);
    fresh.Disk.DiskData = session.Disk.DiskData;
    AnalyseImage(fresh);
    EXPECT_TRUE(quiet.shown().empty()) << quiet.shown().front();
    std::map<std::string, Bytes> files;
    for (int i = 0; i < fresh.Disk.EntryCount; ++i)
      if (!fresh.DirEntries[i].deleted())
        files[fresh.DirEntries[i].FullName] = fresh.DirEntries[i].Data;
    return files;
  }

  int recordOf(const std::string& fullName) {
    for (int i = 0; i < session.Disk.EntryCount; ++i)
      if (!session.DirEntries[i].deleted() && session.DirEntries[i].FullName == fullName) return i;
    return -1;
  }
};

class DiskRoundTrip : public ImageCommandTest, public ::testing::WithParamInterface<Disk (*)()> {};

TEST_P(DiskRoundTrip, PcFilesGoInAndComeBackOutByteForByteAndDeleteCleanly) {
  const Disk disk = GetParam()();
  SCOPED_TRACE(disk.Name);
  open(disk.Blank);
  CommandRunner runner(session, host, launcher, DiskImageWriters());

  const std::map<std::string, Bytes> pcFiles = {
      {"one.bin", Pattern(1, 1)},
      {"two.dat", Pattern(300, 2)},
      {"three.bin", Pattern(2304, 3)},
      {"four.txt", Pattern(5000, 4)},
  };
  for (const auto& [name, bytes] : pcFiles) {
    writePcFile(name, bytes);
    host.SelectedFiles.push_back(name);
  }
  runner.run(kPcListOrigin, kCopyMenuIndex);
  EXPECT_GE(host.GridRefills, 4);

  const std::map<std::string, Bytes> stored = reread();
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored.at("ONE.BIN"), pcFiles.at("one.bin"));
  EXPECT_EQ(stored.at("TWO.DAT"), pcFiles.at("two.dat"));
  EXPECT_EQ(stored.at("THREE.BIN"), pcFiles.at("three.bin"));
  EXPECT_EQ(stored.at("FOUR.TXT"), pcFiles.at("four.txt"));

  // Back out to the PC, from the records the grid rows carry.
  host.SelectedRecords = {recordOf("FOUR.TXT"), recordOf("ONE.BIN"), recordOf("TWO.DAT"),
                          recordOf("THREE.BIN")};
  runner.dropRecordsOnPcList();
  const fs::path out = session.Disk.PcFolder;
  EXPECT_EQ(ReadAll(out / "ONE.BIN"), pcFiles.at("one.bin"));
  EXPECT_EQ(ReadAll(out / "TWO.DAT"), pcFiles.at("two.dat"));
  EXPECT_EQ(ReadAll(out / "THREE.BIN"), pcFiles.at("three.bin"));
  EXPECT_EQ(ReadAll(out / "FOUR.TXT"), pcFiles.at("four.txt"));

  // Delete one file, then the other three.
  host.SelectedRecords = {recordOf("TWO.DAT")};
  prompter.expectOkCancel("TWO.DAT", true);
  runner.deleteKey(kGridOrigin);
  std::map<std::string, Bytes> left = reread();
  EXPECT_EQ(left.size(), 3u);
  EXPECT_EQ(left.count("TWO.DAT"), 0u);
  EXPECT_EQ(left.at("FOUR.TXT"), pcFiles.at("four.txt"));

  host.SelectedRecords = {recordOf("ONE.BIN"), recordOf("TWO.DAT"), recordOf("THREE.BIN"),
                          recordOf("FOUR.TXT")};
  prompter.expectOkCancel("3 archivos", true);
  runner.deleteKey(kGridOrigin);
  EXPECT_TRUE(reread().empty());
  EXPECT_EQ(session.Disk.DiskData.substr(disk.TableOffset, disk.TableLength),
            disk.Blank.substr(disk.TableOffset, disk.TableLength));
}

INSTANTIATE_TEST_SUITE_P(Images, DiskRoundTrip, ::testing::Values(&BlankDecb, &BlankDragon));

TEST_F(ImageCommandTest, BasicConversionInTheImageReplacesTheEntryUnderItsName) {
  open(BlankDecb().Blank);
  CommandRunner runner(session, host, launcher, DiskImageWriters());
  writePcFile("prog.bas", "10 PRINT \"HI\"\r20 GOTO 10\r");
  host.SelectedFiles = {"prog.bas"};
  runner.run(kPcListOrigin, kCopyMenuIndex);
  ASSERT_EQ(reread().size(), 1u);

  host.SelectedRecords = {recordOf("PROG.BAS")};
  runner.PopupOrigin = kGridOrigin;
  runner.popMenuClick(24);  // 124: BASIC conversion with replacement
  std::map<std::string, Bytes> files = reread();
  ASSERT_EQ(files.size(), 1u);
  const Bytes tokens = files.at("PROG.BAS");
  ASSERT_FALSE(tokens.empty());
  EXPECT_EQ(static_cast<unsigned char>(tokens[0]), 0xFF);

  host.SelectedRecords = {recordOf("PROG.BAS")};
  runner.convMenuClick(0);  // and back to text
  files = reread();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files.at("PROG.BAS"), "\r10 PRINT \"HI\"\r20 GOTO 10\r");
}

TEST_F(ImageCommandTest, ANameClashAsksForAnotherNameAndCancelEndsTheRun) {
  open(BlankDragon().Blank);
  CommandRunner runner(session, host, launcher, DiskImageWriters());
  writePcFile("a.bin", "first");
  host.SelectedFiles = {"a.bin"};
  runner.run(kPcListOrigin, kCopyMenuIndex);

  writePcFile("b.bin", "second");
  host.SelectedFiles = {"a.bin", "b.bin"};
  prompter.expectInput("Already exist", "C.BIN");
  runner.run(kPcListOrigin, kCopyMenuIndex);
  std::map<std::string, Bytes> files = reread();
  EXPECT_EQ(files.size(), 3u);
  EXPECT_EQ(files.at("C.BIN"), "first");
  EXPECT_EQ(files.at("B.BIN"), "second");

  writePcFile("d.bin", "third");
  host.SelectedFiles = {"a.bin", "d.bin"};
  prompter.expectInputCancel("Already exist");
  runner.run(kPcListOrigin, kCopyMenuIndex);
  EXPECT_EQ(reread().count("D.BIN"), 0u);
}

TEST_F(ImageCommandTest, APcFileWithoutANamePartIsStoredOnlyUnderANameTheUserGives) {
  open(BlankDecb().Blank);
  CommandRunner runner(session, host, launcher, DiskImageWriters());
  writePcFile(".profile", "settings");
  host.SelectedFiles = {".profile"};
  prompter.expectInputCancel("has no name part");
  runner.run(kPcListOrigin, kCopyMenuIndex);
  EXPECT_TRUE(reread().empty());

  prompter.expectInput("has no name part", "profile.txt");
  runner.run(kPcListOrigin, kCopyMenuIndex);
  const std::map<std::string, Bytes> files = reread();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files.at("PROFILE.TXT"), "settings");
  EXPECT_EQ(prompter.defaults().back(), "PROFILE");
}

TEST_F(ImageCommandTest, AnImageThatTakesNoFilesSaysSoOnceForTheWholeSelection) {
  session.Disk.DiskData.edit().assign(161280, '\0');
  session.Disk.FileSystemType = kOs9;
  session.Disk.PcFolder = dir.path().string();
  CommandRunner runner(session, host, launcher, DiskImageWriters());
  for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
    writePcFile(name, name);
    host.SelectedFiles.push_back(name);
  }
  prompter.expectOk("OS-9");
  runner.dropPcFilesOnGrid();
  EXPECT_EQ(session.Disk.EntryCount, 0);

  session.Disk.FileSystemType = kFlex;
  prompter.expectOk("read-only");
  runner.dropPcFilesOnGrid();
  EXPECT_EQ(host.GridRefills, 0);
}

}  // namespace
}  // namespace brindle::test
