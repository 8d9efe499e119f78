// Double-sided DragonDOS disks: 36 sectors per track, the geometry sector,
// bitmap and directory on track 20 of that geometry (LSN 720 on), their copy
// on track 16 (LSN 576 on). Read, written and checked against imgtool, which
// makes such disks with --heads=2.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <regex>

#include "core/session.h"
#include "disk/analysis.h"
#include "disk/delete_entry.h"
#include "disk/detect.h"
#include "disk/dragondos/dragon_allocator.h"
#include "disk/dragondos/dragon_image.h"
#include "disk/put_file.h"
#include "disk/recording_prompter.h"
#include "disk/writer_messages.h"
#include "disk/writers/writer_roundtrip.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

using test::DragonImage;
using test::RecordingPrompter;
using test::TempDir;

constexpr int kDs = dragondos::kDoubleSidedSectorsPerTrack;

Bytes RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n, '\0');
  for (char& c : b) c = static_cast<char>(rng());
  return b;
}

std::string Shell(const TempDir& dir, const std::string& command) {
  std::string out;
  EXPECT_TRUE(test::RunShell(dir.path(), command, &out, test::Stderr::Merge)) << command << "\n"
                                                                              << out;
  return out;
}

// "M bytes free" from imgtool's listing; -1 when absent.
std::int64_t ImgtoolFree(const std::string& listing) {
  std::smatch m;
  if (!std::regex_search(listing, m, std::regex(R"((\d+) bytes free)"))) return -1;
  return std::stoll(m[1]);
}

struct Opened {
  RecordingPrompter prompter;
  Session s{prompter};
};

std::unique_ptr<Opened> Open(const Bytes& file) {
  auto o = std::make_unique<Opened>();
  test::OpenImageBytes(o->s, file);
  return o;
}

// Deletes a file as the grid's Delete does: select it, then delete.
bool Delete(Session& s, std::string_view name) {
  SelectEntryByName(s, name);
  return DeleteEntry(s, s.CurrentEntryIndex);
}

std::int64_t FreeBytes(const Session& s) {
  return std::int64_t{CountFreeDragonSectors(s, s.Disk.AllocMap)} * 256;
}

// ---------------------------------------------------------------------------
// Built in code.

TEST(DragonDosDoubleSided, DirectoryAndBitmapAreReadFromTrack20OfTheDisksGeometry) {
  DragonImage img(40, kDs);
  // A file on side 1 of track 20 (free on a double-sided disk) and one that
  // runs across the end of a track.
  img.mainEntry(0, "SIDE1   BIN", {{20 * 36 + 20, 3}}, 100);
  img.mainEntry(1, "ACROSS  DAT", {{1400, 30}}, 0);
  img.syncBackup();
  auto o = Open(img.bytes());
  const Session& s = o->s;
  EXPECT_TRUE(o->prompter.prompts().empty()) << o->prompter.texts().front();
  EXPECT_EQ(s.Disk.FileSystemType, kDragonDos);
  EXPECT_EQ(s.Disk.SectorsPerTrack, 36);
  EXPECT_EQ(s.Disk.Sides, 2);
  EXPECT_EQ(s.Disk.Tracks, 40);
  EXPECT_TRUE(s.WriteRefusal.empty()) << WriteRefusalReason(s);
  ASSERT_EQ(s.Disk.EntryCount, 2);
  EXPECT_EQ(s.DirEntries[0].FullName, "SIDE1.BIN");
  EXPECT_EQ(s.DirEntries[0].Data, img.sectors({{20 * 36 + 20, 3}}).substr(0, 612));
  EXPECT_EQ(s.DirEntries[1].Data, img.sectors({{1400, 30}}));
  EXPECT_EQ(s.Disk.ComputedAllocMap, s.Disk.AllocMap);
  EXPECT_EQ(FreeBytes(s), (40 * 36 - 36 - 33) * 256);
  EXPECT_EQ(s.Disk.DataSectors, 40 * 36 - 36);  // the totals lines' "Max:" sectors

  // Without the double-sided geometry at LSN 720 the same bytes are no
  // DragonDOS disk: LSN 360 holds file data.
  Bytes plain = img.bytes();
  plain[720 * 256 + 255] ^= 1;
  EXPECT_EQ(DetectFileSystem(plain), kDecb);
}

TEST(DragonDosDoubleSided, PutsDeletesAndCommitsKeepToTheDisksOwnDirectory) {
  DragonImage img(80, kDs);
  img.mainEntry(0, "OLD     BIN", {{100, 2}}, 0);
  img.syncBackup();
  auto o = Open(img.bytes());
  Session& s = o->s;
  ASSERT_TRUE(s.WriteRefusal.empty()) << WriteRefusalReason(s);
  const Bytes big = RandomBytes(2000 * 256 + 17, 3);  // past LSN 1440, the single-sided end
  ASSERT_EQ(PutFileIntoImage(s, "BIG.BIN", false, big), PutResult::Stored);
  const Bytes small = RandomBytes(300, 4);
  ASSERT_EQ(PutFileIntoImage(s, "SMALL.DAT", false, small), PutResult::Stored);
  ASSERT_TRUE(Delete(s, "OLD.BIN"));
  TempDir dir;
  const Bytes saved = test::CommitAndSave(s, dir / "ds.dsk");

  // The single-sided places (LSN 360 on) were never written.
  for (int lsn = 360; lsn < 378; ++lsn)
    EXPECT_EQ(saved.substr(lsn * 256u, 256), img.bytes().substr(lsn * 256u, 256)) << lsn;

  auto again = Open(saved);  // any report would be recorded
  EXPECT_TRUE(again->prompter.prompts().empty()) << again->prompter.texts().front();
  const DirEntry* b = test::FindLive(again->s, "BIG.BIN");
  const DirEntry* m = test::FindLive(again->s, "SMALL.DAT");
  ASSERT_TRUE(b && m);
  EXPECT_TRUE(b->Data == big);
  EXPECT_EQ(m->Data, small);
  EXPECT_EQ(test::FindLive(again->s, "OLD.BIN"), nullptr);
  EXPECT_EQ(FreeBytes(again->s), (80 * 36 - 36 - 2001 - 2) * 256);
  // Nothing was placed on the system sectors, but the other side of tracks
  // 16 and 20 is ordinary space.
  for (const std::string_view chain : {std::string_view(b->Chain), std::string_view(m->Chain)})
    for (std::size_t k = 0; k + 3 <= chain.size(); k += 3)
      for (int n = 0; n < ByteAt(chain, k + 2); ++n)
        EXPECT_FALSE(dragondos::IsSystemSector(static_cast<int>(BigEndian16(chain, k)) + n, kDs));
}

// ---------------------------------------------------------------------------
// Against imgtool.

struct ImgtoolDisk {
  const char* Format;
  int Tracks;
};

class DragonDosDoubleSidedImgtool : public ::testing::TestWithParam<ImgtoolDisk> {};

// Fills an imgtool disk: files on both sides, one of them spread over holes
// so that it needs continuation entries, one protected, one deleted.
std::map<std::string, Bytes> FillWithImgtool(const TempDir& dir, const std::string& format,
                                             int tracks) {
  std::map<std::string, Bytes> put;
  auto putFile = [&](const std::string& name, const Bytes& bytes, const std::string& options) {
    test::WriteAll(dir / ("src_" + name), bytes);
    Shell(dir, "imgtool put " + format + " disk src_" + name + " " + name + " " + options);
    put[name] = bytes;
  };
  putFile("FILL.BIN", RandomBytes(static_cast<std::size_t>(tracks * 36 - 36 - 40) * 256, 1), "");
  for (int i = 0; i < 30; ++i)
    putFile("S" + std::to_string(10 + i) + ".DAT", RandomBytes(200, 100 + i), "");
  for (int i = 0; i < 30; i += 2) {
    Shell(dir, "imgtool del " + format + " disk S" + std::to_string(10 + i) + ".DAT");
    put.erase("S" + std::to_string(10 + i) + ".DAT");
  }
  putFile("BIG.BIN", RandomBytes(3000, 7), "");
  putFile("PROT.BAS", RandomBytes(300, 8), "--prot=yes");
  return put;
}

TEST_P(DragonDosDoubleSidedImgtool, ListingsBytesFreeSpaceAndPutsAgree) {
  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  const ImgtoolDisk k = GetParam();
  const std::string format = k.Format;
  TempDir dir;
  Shell(dir, "imgtool create " + format + " disk --heads=2 --tracks=" + std::to_string(k.Tracks));
  std::map<std::string, Bytes> put = FillWithImgtool(dir, format, k.Tracks);
  const Bytes file = test::ReadAll(dir / "disk");

  auto o = Open(file);
  Session& s = o->s;
  ASSERT_EQ(s.Disk.FileSystemType, kDragonDos);
  EXPECT_EQ(s.Disk.SectorsPerTrack, 36);
  EXPECT_EQ(s.Disk.Sides, 2);
  EXPECT_EQ(s.Disk.Tracks, k.Tracks);
  EXPECT_EQ(s.Disk.ImageHeader + s.Disk.DiskData, file);
  ASSERT_EQ(s.Disk.DiskData.size(), k.Tracks * 36u * 256);
  // imgtool does not always bring track 16 up to date: at most the two
  // backup-track reports, and never a bitmap report (the rebuilt bitmap is
  // imgtool's).
  for (const std::string& text : o->prompter.texts())
    EXPECT_TRUE(text == "ERROR en los FATs, Diferencias entre el TRACK 16 y el 20" ||
                text == "ERROR, Diferencias entre el TRACK 16 y el 20")
        << text;
  EXPECT_EQ(s.Disk.ComputedAllocMap, s.Disk.AllocMap);
  ASSERT_TRUE(s.WriteRefusal.empty()) << WriteRefusalReason(s);

  const auto listed = test::ImgtoolDir(dir, format, "disk");
  ASSERT_EQ(listed.size(), put.size());
  EXPECT_GT(s.Disk.ContinuationCount, 0);
  for (const auto& [name, bytes] : put) {
    SCOPED_TRACE(name);
    const DirEntry* e = test::FindLive(s, name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Size, listed.at(name));
    EXPECT_TRUE(e->Data == bytes);
    EXPECT_EQ((e->Flags & 0x02) != 0, name == "PROT.BAS");
  }
  std::string listing = Shell(dir, "imgtool dir " + format + " disk");
  EXPECT_EQ(FreeBytes(s), ImgtoolFree(listing));

  // A put of ours over the holes imgtool left: imgtool reads it back and
  // every other file unchanged, and counts the same free space.
  const Bytes added = RandomBytes(8 * 256 + 5, 9);  // over several holes
  ASSERT_EQ(PutFileIntoImage(s, "ADDED.BIN", false, added), PutResult::Stored);
  ASSERT_TRUE(Delete(s, "S11.DAT"));
  put.erase("S11.DAT");
  put["ADDED.BIN"] = added;
  const Bytes saved = test::CommitAndSave(s, dir / "ours");
  EXPECT_EQ(saved.substr(0, s.Disk.ImageHeader.size()), file.substr(0, s.Disk.ImageHeader.size()));
  const auto after = test::ImgtoolDir(dir, format, "ours");
  ASSERT_EQ(after.size(), put.size());
  for (const auto& [name, bytes] : put) {
    SCOPED_TRACE(name);
    const std::optional<Bytes> got = test::ImgtoolGet(dir, format, "ours", name);
    ASSERT_TRUE(got);
    EXPECT_TRUE(*got == bytes);
  }
  listing = Shell(dir, "imgtool dir " + format + " ours");
  EXPECT_EQ(FreeBytes(s), ImgtoolFree(listing));
  auto again = Open(saved);
  EXPECT_TRUE(again->prompter.prompts().empty()) << again->prompter.texts().front();
}

INSTANTIATE_TEST_SUITE_P(
    Disks, DragonDosDoubleSidedImgtool,
    ::testing::Values(ImgtoolDisk{"coco_jvc_dgndos", 40}, ImgtoolDisk{"coco_jvc_dgndos", 80},
                      ImgtoolDisk{"coco_vdk_dgndos", 40}, ImgtoolDisk{"coco_vdk_dgndos", 80}),
    [](const auto& info) {
      return std::string(info.param.Format).substr(5, 3) + std::to_string(info.param.Tracks);
    });

}  // namespace
}  // namespace brindle
