// DECB round trips: files put into an image, committed and saved, read back
// exact by our own reader after a fresh analysis and by imgtool; a delete
// gives every granule back.
#include <gtest/gtest.h>

#include "disk/decb/granule_allocator.h"
#include "disk/delete_entry.h"
#include "disk/put_file.h"
#include "disk/writer_messages.h"
#include "disk/writers/blank_images.h"
#include "disk/writers/writer_roundtrip.h"
#include "support/decb_builder.h"
#include "support/scripted_prompter.h"

namespace brindle {
namespace {

using test::Noise;
using test::Sample;
using test::ScriptedPrompter;
using test::TempDir;

constexpr const char* kFormat = "coco_jvc_rsdos";

void CheckRoundTrip(const std::vector<Sample>& files, int tracks = 35) {
  ScriptedPrompter p;
  Session s(p);
  test::OpenImageBytes(s, test::DecbImageBuilder(tracks).image());
  ASSERT_EQ(s.Disk.FileSystemType, kDecb);
  for (const Sample& f : files)
    ASSERT_EQ(PutFileIntoImage(s, f.Name, false, f.Data), PutResult::Stored) << f.Name;

  TempDir dir;
  const Bytes saved = test::CommitAndSave(s, dir / "out.dsk");

  Session again(p);
  test::OpenImageBytes(again, saved);
  ASSERT_TRUE(again.WriteRefusal.empty()) << WriteRefusalReason(again);
  std::int64_t used = 0;
  for (const Sample& f : files) {
    const PutName n = MakePutName(f.Name, kDecb);
    const DirEntry* e = test::FindLive(again, n.FullName);
    ASSERT_NE(e, nullptr) << n.FullName;
    EXPECT_TRUE(e->Data == f.Data)
        << n.FullName << ": " << e->Data.size() << " bytes read back, " << f.Data.size() << " put";
    EXPECT_EQ(e->FileType, n.FileType);
    used += e->Sectors;
  }
  EXPECT_EQ(again.Disk.UsedSectors, s.Disk.UsedSectors);
  EXPECT_EQ(again.Disk.UsedSectors, used);

  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  test::ExpectImgtoolReadsFiles(dir, kFormat, "out.dsk", kDecb, files);
}

TEST(DecbRoundTrip, FilesAroundSectorAndGranuleBoundaries) {
  std::vector<Sample> files;
  for (std::size_t size : {0u, 1u, 255u, 256u, 2304u, 2305u, 5000u})
    files.push_back(
        {"f" + std::to_string(size) + ".bin", Noise(size, static_cast<unsigned>(size))});
  files.push_back({"prog.bas", Bytes("\xFF\x00\x10\x26\x0a\x00\x0a\x87\x00\x00\x00", 11)});
  files.push_back({"notes.txt", "HELLO\rWORLD\r"});
  CheckRoundTrip(files);
}

TEST(DecbRoundTrip, OneFileThatFillsTheDisk) {
  CheckRoundTrip({{"full.bin", Noise(68 * 2304, 9)}});
}

TEST(DecbRoundTrip, FortyTrackDisk) {
  CheckRoundTrip({{"a.bin", Noise(40000, 1)}, {"b.dat", Noise(3, 2)}}, 40);
}

TEST(DecbRoundTrip, ReplaceAndDeleteLeaveOneEntryAndNoLeak) {
  ScriptedPrompter p;
  Session s(p);
  test::OpenImageBytes(s, test::DecbImageBuilder(35).image());
  const Bytes freeAtStart = s.Disk.AllocMap;
  const Bytes a = Noise(7000, 1), b = Noise(100, 2), c = Noise(3000, 3);
  ASSERT_EQ(PutFileIntoImage(s, "a.bin", false, a), PutResult::Stored);
  ASSERT_EQ(PutFileIntoImage(s, "c.bin", false, c), PutResult::Stored);
  ASSERT_EQ(PutFileIntoImage(s, "a.bin", true, b), PutResult::Stored);

  TempDir dir;
  Session again(p);
  test::OpenImageBytes(again, test::CommitAndSave(s, dir / "out.dsk"));
  int live = 0;
  for (int i = 0; i < again.Disk.EntryCount; ++i)
    live += again.DirEntries[static_cast<std::size_t>(i)].deleted() ? 0 : 1;
  EXPECT_EQ(live, 2);
  ASSERT_NE(test::FindLive(again, "A.BIN"), nullptr);
  EXPECT_TRUE(test::FindLive(again, "A.BIN")->Data == b);
  EXPECT_TRUE(test::FindLive(again, "C.BIN")->Data == c);

  for (const char* name : {"A.BIN", "C.BIN"}) {
    SelectEntryByName(again, std::string_view(name));
    ASSERT_TRUE(DeleteEntry(again, again.CurrentEntryIndex));
  }
  Session last(p);
  test::OpenImageBytes(last, test::CommitAndSave(again, dir / "out2.dsk"));
  EXPECT_EQ(last.Disk.AllocMap, freeAtStart);
  EXPECT_EQ(last.Disk.UsedSectors, 0);
  EXPECT_EQ(last.Disk.DeletedCount, 2);
}

TEST(DecbCommit, WritesRecordsBackAndKeepsTheRestOfTheTableSector) {
  ScriptedPrompter p;
  Session s(p);
  test::DecbImageBuilder builder(40);
  builder.addFile({"DATA", "BIN", Noise(2310, 4), 2, false, {3, 4}});
  builder.addFile({"GONE", "BIN", Noise(10, 5), 2, false, {10}});
  builder.deleteEntry(1, false);  // deleted, its granule still marked
  builder.setFat(70, 0xC3);       // a granule of the 40-track table
  builder.image()[test::kDecbFat + 200] = 0x5A;
  const Bytes entryTail = builder.image().substr(test::kDecbDir + 16, 16);
  p.expectOk("In the FAT");  // granule 10 is marked but claimed by no live file
  test::OpenImageBytes(s, builder.image());
  DirEntry& e = s.DirEntries[0];
  e.Name = "DATA1   ";
  e.Ext = "DAT";
  e.FileType = 1;
  e.Format = 'A';

  ASSERT_TRUE(CommitFileSystem(s).Written);
  const Bytes& d = s.Disk.DiskData;
  EXPECT_EQ(d.substr(test::kDecbDir, 16), Bytes("DATA1   DAT\x01\xFF\x03\x00\x06", 16));
  EXPECT_EQ(d.substr(test::kDecbDir + 16, 16), entryTail);
  EXPECT_EQ(d[test::kDecbDir + 32], '\0');
  EXPECT_EQ(d[test::kDecbFat + 3], 4);
  EXPECT_EQ(static_cast<unsigned char>(d[test::kDecbFat + 4]), 0xC1);
  EXPECT_EQ(static_cast<unsigned char>(d[test::kDecbFat + 10]), 0xFF)
      << "a deleted record claims nothing";
  EXPECT_EQ(static_cast<unsigned char>(d[test::kDecbFat + 70]), 0xC3);
  EXPECT_EQ(d[test::kDecbFat + 200], 0x5A);
  const std::size_t g4 = 4 * 2304;
  EXPECT_EQ(d.substr(g4, 6), Noise(2310, 4).substr(2304));
  EXPECT_EQ(d.substr(g4 + 6, 2295), Bytes(2295, '\xFF'));
}

// A commit writes back only a file's own bytes: the rest of the granules of
// a file it did not put keeps what it held, even when the entry counts 0
// bytes in the last sector (read as an empty last sector).
TEST(DecbCommit, LeavesTheGranulesOfFilesReadFromTheImageAsTheyWere) {
  struct Case {
    const char* What;
    std::size_t Size;
    int LastSectorBytes;  // -1: as the file's length gives it
    std::int64_t ReadSize;
  };
  const Case cases[] = {
      {"a last sector of 0 bytes", 256, 0, 0},
      {"a partly used last granule", 600, -1, 600},
      {"two granules, 0 bytes in the last sector", 2304 + 512, 0, 2304 + 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ScriptedPrompter p;
    Session s(p);
    test::DecbImageBuilder builder(35);
    for (int g : {0, 1}) builder.fillGranule(g, '\x5A');  // the slack after the file
    builder.addFile({"DATA", "BIN", Noise(c.Size, 7), 2, false, {}});
    if (c.LastSectorBytes >= 0) builder.setLastSectorBytes(0, c.LastSectorBytes);
    test::OpenImageBytes(s, builder.image());
    ASSERT_EQ(s.DirEntries[0].Size, c.ReadSize);

    const Bytes before = s.Disk.DiskData;
    ASSERT_TRUE(CommitFileSystem(s).Written);
    EXPECT_TRUE(s.Disk.DiskData == before) << "the commit changed the image";
  }
}

// A put fills the rest of its file's last granule with 0xFF, so that what
// the granule held before never reads as part of the file; the commit keeps
// that.
TEST(DecbCommit, APutFileEndsIn0xFFAfterItsLastByte) {
  ScriptedPrompter p;
  Session s(p);
  test::DecbImageBuilder builder(35);
  for (int g = 0; g < 68; ++g) builder.fillGranule(g, '\x5A');
  test::OpenImageBytes(s, builder.image());
  const Bytes data = Noise(2310, 3);
  ASSERT_EQ(PutFileIntoImage(s, "new.bin", false, data), PutResult::Stored);
  const DirEntry* e = test::FindLive(s, "NEW.BIN");
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->Chain.size(), 2u);
  ASSERT_TRUE(CommitFileSystem(s).Written);
  const std::size_t last = test::DecbImageBuilder::GranuleOffset(static_cast<std::uint8_t>(e->Chain[1]));
  const Bytes& d = s.Disk.DiskData;
  EXPECT_EQ(d.substr(last, 6), data.substr(2304));
  EXPECT_EQ(d.substr(last + 6, 2295), Bytes(2295, '\xFF'));
  EXPECT_EQ(d.substr(last + 2301, 3), Bytes(3, '\x5A'));
}

// A last granule whose table byte counts more than nine sectors, or is
// marked free, is reported, read up to the end of its granule, and the image
// refused any change: what the file holds is not known, and a save would
// end it there (writing the byte back as nine sectors, 0xC9).
TEST(DecbCommit, RefusedWhenALastGranuleDoesNotSayWhereTheFileEnds) {
  for (const std::uint8_t byte : {0xCC, 0xDF, 0xFF}) {
    SCOPED_TRACE(static_cast<int>(byte));
    ScriptedPrompter p;
    Session s(p);
    test::DecbImageBuilder builder(35);
    builder.addFile({"DATA", "BIN", Noise(2304 + 600, 5), 2, false, {4, 5}});
    builder.setFat(5, byte);
    p.expectOk(byte == 0xFF ? "DATA.BIN: granule 5 is marked free"
                            : "DATA.BIN: granule 5 -> " + std::to_string(byte));
    p.expectOk("In the FAT");
    test::OpenImageBytes(s, builder.image());
    const DirEntry* e = test::FindLive(s, "DATA.BIN");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Size, 2 * 2304);

    const Bytes before = s.Disk.DiskData;
    EXPECT_FALSE(CommitFileSystem(s).Written);
    EXPECT_TRUE(s.Disk.DiskData == before);
    const Bytes data = "x";
    p.expectOk("damaged");
    EXPECT_EQ(PutFileIntoImage(s, "x.bin", false, data), PutResult::Refused);
    EXPECT_TRUE(s.Disk.DiskData == before);

    // The commit does not rebuild the table from such a record even where
    // the image was not refused.
    s.WriteRefusal.clear();
    EXPECT_FALSE(CommitFileSystem(s).Written);
    EXPECT_TRUE(s.Disk.DiskData == before);
  }
}

// The reader upper-cases names; a save writes a name that was not changed
// back as the disk stores it, lower-case letters and all.
TEST(DecbCommit, NamesNotChangedKeepTheirStoredBytes) {
  ScriptedPrompter p;
  Session s(p);
  test::DecbImageBuilder builder(35);
  builder.addFile({"hello", "BIN", Noise(300, 6), 2, false, {}});
  builder.addFile({"Game", "bin", Noise(10, 7), 2, false, {}});
  builder.addFile({"gone", "txt", Noise(10, 8), 3, false, {}});
  builder.addFile({"old", "bas", Noise(10, 9), 0, false, {}});
  test::OpenImageBytes(s, builder.image());
  ASSERT_EQ(s.DirEntries[0].FullName, "HELLO.BIN");
  ASSERT_TRUE(DeleteEntry(s, 2));
  s.DirEntries[1].FileType = 1;  // another field changed: the name stays as stored
  s.DirEntries[3].Name = "NEW     ";

  ASSERT_TRUE(CommitFileSystem(s).Written);
  const Bytes& d = s.Disk.DiskData;
  EXPECT_EQ(d.substr(test::kDecbDir, 12), Bytes("hello   BIN\x02", 12));
  EXPECT_EQ(d.substr(test::kDecbDir + 32, 12), Bytes("Game    bin\x01", 12));
  EXPECT_EQ(d.substr(test::kDecbDir + 64, 11), Bytes("\0one    txt", 11));
  EXPECT_EQ(d.substr(test::kDecbDir + 96, 11), "NEW     BAS") << "a new name as given";
}

TEST(DecbCommit, RefusedForDamagedDirectories) {
  ScriptedPrompter p;
  Session s(p);
  test::DecbImageBuilder builder(35);
  builder.addFile({"LOOP", "BIN", Noise(5000, 4), 2, false, {3, 4, 5}});
  builder.setFat(5, 3);  // 3 -> 4 -> 5 -> 3
  p.expectOk("Damaged granule chains").expectOk("In the FAT");
  test::OpenImageBytes(s, builder.image());
  const Bytes before = s.Disk.DiskData;
  const CommitOutcome c = CommitFileSystem(s);
  EXPECT_FALSE(c.Written);
  EXPECT_FALSE(c.Reason.empty());
  EXPECT_TRUE(s.Disk.DiskData == before);

  const Bytes data = "x";
  p.expectOk("damaged");
  EXPECT_EQ(PutFileIntoImage(s, "x.bin", false, data), PutResult::Refused);
  s.CurrentEntryIndex = 0;
  p.expectOk("damaged");
  EXPECT_FALSE(DeleteEntry(s, s.CurrentEntryIndex));
  EXPECT_TRUE(s.Disk.DiskData == before);
}

// From the command line: imgtool puts F1.BIN and F2.BIN, then F2.BIN's
// second granule is marked free. The damage is reported, a put is refused,
// and a save writes the image back as it was read: F2.BIN is neither cut
// short nor its last granule handed to another file.
TEST(DecbCommit, ChainReachingAFreeGranuleIsNotRewrittenFromTheCommandLine) {
  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  TempDir dir;
  test::WriteAll(dir / "f1.bin", Noise(3017, 1));
  test::WriteAll(dir / "f2.bin", Noise(6017, 2));
  ASSERT_TRUE(test::RunShell(dir.path(),
                             "imgtool create coco_jvc_rsdos x.dsk && "
                             "imgtool put coco_jvc_rsdos x.dsk f1.bin F1.BIN && "
                             "imgtool put coco_jvc_rsdos x.dsk f2.bin F2.BIN"));
  Bytes image = test::ReadAll(dir / "x.dsk");
  const auto start = static_cast<std::uint8_t>(image[test::kDecbDir + 32 + 13]);
  const auto second = static_cast<std::uint8_t>(image[test::kDecbFat + start]);
  ASSERT_LT(second, 68);
  image[test::kDecbFat + second] = '\xFF';
  test::WriteAll(dir / "bad.dsk", image);
  const auto q = [](const std::filesystem::path& p) { return "'" + p.string() + "'"; };

  const test::ProgramRun saved = test::RunImageInspect(
      "run " + q(dir / "bad.dsk") + " --out " + q(dir / "saved.dsk") + " save",
      test::Stderr::Merge);
  EXPECT_EQ(saved.Exit, 0) << saved.Out;
  EXPECT_NE(saved.Out.find("F2.BIN: granule " + std::to_string(second) + " is marked free"),
            std::string::npos)
      << saved.Out;
  EXPECT_TRUE(test::ReadAll(dir / "saved.dsk") == image) << "the save changed the image";

  const test::ProgramRun put =
      test::RunImageInspect("run " + q(dir / "bad.dsk") + " --out " + q(dir / "put.dsk") +
                            " put:" + q(dir / "f1.bin") + ":NEW.BIN save");
  EXPECT_NE(put.Exit, 0) << put.Out;
  EXPECT_NE(put.Out.find("\"result\":\"refused\""), std::string::npos) << put.Out;
  EXPECT_TRUE(test::ReadAll(dir / "put.dsk") == image) << "the put changed the image";
}

// Disk BASIC uses all 72 directory slots. A 35-track disk whose slots 0-3
// were deleted and whose slots 4-71 hold a file of one granule each, the
// files of slots 68-71 in the granules the deleted ones gave back: every
// file is listed, and a save with nothing changed gives the image back byte
// for byte.
TEST(DecbDirectory, PlainSaveKeepsFilesInTheLastFourSlots) {
  test::DecbImageBuilder b(35);
  for (int i = 0; i < 72; ++i) {
    b.addFile({"F" + std::to_string(i), "BIN", Noise(100 + i, i), 2, false, {i % 68}});
    if (i < 4) b.deleteEntry(i);
  }
  ScriptedPrompter p;
  Session s(p);
  test::OpenImageBytes(s, b.image());
  ASSERT_TRUE(s.WriteRefusal.empty()) << WriteRefusalReason(s);
  EXPECT_EQ(s.Disk.EntryCount, 72);
  for (int i = 68; i < 72; ++i) {
    const DirEntry* e = test::FindLive(s, "F" + std::to_string(i) + ".BIN");
    EXPECT_TRUE(e && e->Data == Noise(100 + i, i)) << "F" << i << ".BIN";
  }

  TempDir dir;
  const Bytes saved = test::CommitAndSave(s, dir / "out.dsk");
  EXPECT_TRUE(saved == b.image()) << "a save with nothing changed changed the image";

  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  EXPECT_EQ(test::ImgtoolDir(dir, kFormat, "out.dsk").size(), 68u);
  EXPECT_EQ(test::ImgtoolGet(dir, kFormat, "out.dsk", "F71.BIN"), Noise(171, 71));
}

// A 40-track disk with 68 live files in slots 0-67 (ten of them past the
// standard table's 68 granules) and ten granules free: puts take slots
// 68-71, the next one finds no free slot, and imgtool reads the four back.
TEST(DecbDirectory, PutsFillTheLastFourSlots) {
  test::DecbImageBuilder b(40);
  for (int i = 0; i < 68; ++i)
    b.addFile({"F" + std::to_string(i), "BIN", Noise(50, i), 2, false, {i < 58 ? i : i + 10}});
  ScriptedPrompter p;
  Session s(p);
  test::OpenImageBytes(s, b.image());
  ASSERT_TRUE(s.WriteRefusal.empty()) << WriteRefusalReason(s);
  ASSERT_EQ(s.Disk.EntryCount, 68);

  std::vector<Sample> put;
  for (int k = 0; k < 4; ++k) {
    put.push_back({"n" + std::to_string(k) + ".bin", Noise(1000 + k, 20 + k)});
    ASSERT_EQ(PutFileIntoImage(s, put.back().Name, false, put.back().Data), PutResult::Stored)
        << k;
    EXPECT_EQ(s.CurrentEntryIndex, 68 + k);
  }
  const Bytes more = "more";
  p.expectOk("No entry free");
  EXPECT_EQ(PutFileIntoImage(s, "more.bin", false, more), PutResult::DirectoryFull);

  TempDir dir;
  const Bytes saved = test::CommitAndSave(s, dir / "out.dsk");
  Session again(p);
  test::OpenImageBytes(again, saved);
  ASSERT_TRUE(again.WriteRefusal.empty()) << WriteRefusalReason(again);
  EXPECT_EQ(again.Disk.EntryCount, 72);
  for (const Sample& f : put) {
    const DirEntry* e = test::FindLive(again, MakePutName(f.Name, kDecb).FullName);
    ASSERT_NE(e, nullptr) << f.Name;
    EXPECT_TRUE(e->Data == f.Data) << f.Name;
  }
  for (int i = 0; i < 68; ++i) {
    const DirEntry* e = test::FindLive(again, "F" + std::to_string(i) + ".BIN");
    ASSERT_NE(e, nullptr) << i;
    EXPECT_TRUE(e->Data == Noise(50, i)) << i;
  }

  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  EXPECT_EQ(test::ImgtoolDir(dir, kFormat, "out.dsk").size(), 72u);
  for (const Sample& f : put)
    EXPECT_EQ(test::ImgtoolGet(dir, kFormat, "out.dsk", MakePutName(f.Name, kDecb).FullName),
              f.Data)
        << f.Name;
}

}  // namespace
}  // namespace brindle
