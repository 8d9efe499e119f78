// Two-sided DECB images (a JVC or VDK header or a DMK file giving two sides,
// the tracks alternating sides): the file system is read from side 0, and the
// image refuses every change, so that nothing is written over side 1 where
// the one-sided layout would put the directory and the granules.
#include <gtest/gtest.h>

#include "disk/decb/decb_test_util.h"
#include "disk/delete_entry.h"
#include "disk/edit_entry.h"
#include "disk/file_system_table.h"
#include "disk/put_file.h"
#include "disk/writer_messages.h"
#include "disk/writers/writer_roundtrip.h"
#include "support/decb_builder.h"
#include "support/dmk_builder.h"
#include "support/scripted_prompter.h"
#include "workflow/grid_sort.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

using test::ScriptedPrompter;
using test::TempDir;

constexpr std::size_t kTrackBytes = 18 * 256;

// Side 0 and side 1 of 40 tracks each, track by track, as the file holds
// them: track t of side h is the file's track 2t + h.
Bytes Interleave(const Bytes& side0, const Bytes& side1) {
  Bytes out;
  for (std::size_t at = 0; at < side0.size(); at += kTrackBytes)
    out += side0.substr(at, kTrackBytes) + side1.substr(at, kTrackBytes);
  return out;
}

enum class Container { Jvc, Vdk, Dmk };

Bytes WithHeader(Container c, const Bytes& sectors) {
  if (c == Container::Dmk) {
    // 80 track records, side 0 and side 1 of each track in turn.
    test::DmkBuilder dmk(40, 2);
    for (int r = 0; r < 80; ++r)
      for (int k = 1; k <= 18; ++k)
        dmk.sector(r, k, sectors.substr((static_cast<std::size_t>(r) * 18 + k - 1) * 256, 256));
    return dmk.build();
  }
  if (c == Container::Jvc) return Bytes("\x12\x02", 2) + sectors;  // 18 sectors, 2 sides
  // "dk", 12 header bytes, version 1.0, 40 tracks, 2 sides, no name.
  return Bytes("dk\x0c\x00\x10\x10\x00\x00\x28\x02\x00\x00", 12) + sectors;
}

struct Fixture {
  Bytes File;     // header and sectors (or DMK tracks)
  Bytes Sectors;  // the plain sectors, both sides
  Bytes One = test::Pattern(70000, 1);
  Bytes Two = test::Pattern(5000, 2);
};

// Two files on side 0; side 1 holds bytes of its own (where the one-sided
// layout would look for the table and the directory too).
Fixture TwoSidedDisk(Container c) {
  Fixture f;
  test::DecbImageBuilder side0(40);
  side0.addFile({"SEVENTY", "BIN", f.One});
  side0.addFile({"SEVEN2", "BIN", f.Two});
  const Bytes side1 = test::Pattern(40 * kTrackBytes, 9);
  f.Sectors = Interleave(side0.image(), side1);
  f.File = WithHeader(c, f.Sectors);
  return f;
}

class DecbTwoSided : public ::testing::TestWithParam<Container> {
 protected:
  void SetUp() override {
    disk_ = TwoSidedDisk(GetParam());
    test::OpenImageBytes(s_, disk_.File);
  }
  Fixture disk_;
  ScriptedPrompter p_;
  Session s_{p_};
};

TEST_P(DecbTwoSided, ReadsTheFilesFromTheFirstSide) {
  EXPECT_EQ(s_.Disk.Sides, 2);
  ASSERT_EQ(s_.Disk.EntryCount, 2);
  const DirEntry* one = test::FindLive(s_, "SEVENTY.BIN");
  const DirEntry* two = test::FindLive(s_, "SEVEN2.BIN");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_TRUE(one->Data == disk_.One);
  EXPECT_TRUE(two->Data == disk_.Two);
  EXPECT_NE(WriteRefusalReason(s_).find("two sides"), std::string::npos) << WriteRefusalReason(s_);

  ScriptedPrompter quiet;
  Session spanish(quiet);
  spanish.Language.Section = "Spanish";
  test::OpenImageBytes(spanish, disk_.File);
  EXPECT_NE(WriteRefusalReason(spanish).find("dos caras"), std::string::npos)
      << WriteRefusalReason(spanish);
}

// The map and the sector view find a file where it lies in the image: its
// sectors there, in order, hold the file.
TEST_P(DecbTwoSided, ItsFilesAreFoundOnTheFirstSideOfTheImage) {
  for (int i = 0; i < 2; ++i) {
    const DirEntry& e = s_.DirEntries[static_cast<std::size_t>(i)];
    SCOPED_TRACE(e.FullName);
    Bytes held;
    for (const Extent& x : RecordExtents(s_, i))
      held += s_.Disk.DiskData.substr(static_cast<std::size_t>(x.FirstLsn) * 256,
                                      static_cast<std::size_t>(x.Count) * 256);
    ASSERT_GE(held.size(), e.Data.size());
    EXPECT_TRUE(held.substr(0, e.Data.size()) == e.Data);
  }
}

TEST_P(DecbTwoSided, RefusesEveryChangeAndSavesTheBytesAsTheyAre) {
  const Bytes before = s_.Disk.DiskData;

  const Bytes data = test::Pattern(20000, 3);
  p_.expectOk("two sides");
  EXPECT_EQ(PutFileIntoImage(s_, "new.bin", false, data), PutResult::Refused);
  p_.expectOk("two sides");
  EXPECT_FALSE(DeleteEntry(s_, 0));
  p_.expectOk("two sides");
  EXPECT_EQ(EditEntry(s_, 1, EditField::Name, "OTHER").Result, EditResult::Refused);
  SortKeys keys;
  ClickSortHeader(s_, keys, GridColumn::Name, GridOptions{});
  EXPECT_TRUE(s_.Disk.DiskData == before);

  TempDir dir;
  const SaveOutcome saved = SaveImageTo(s_, dir / "out.dsk", CommitBeforeSaving);
  EXPECT_FALSE(saved.Commit.Written);
  ASSERT_TRUE(saved.Written) << saved.Error;
  // A DMK image is saved as the plain sectors it was read into, behind a
  // JVC header giving its two sides.
  const Bytes twoSides = {static_cast<char>(18), static_cast<char>(2)};
  EXPECT_TRUE(test::ReadAll(dir / "out.dsk") ==
              (GetParam() == Container::Dmk ? twoSides + disk_.Sectors : disk_.File));
}

INSTANTIATE_TEST_SUITE_P(Containers, DecbTwoSided,
                         ::testing::Values(Container::Jvc, Container::Vdk, Container::Dmk));

// Images imgtool makes with two heads: the same files, with the bytes
// imgtool extracts.
TEST(DecbTwoSidedImgtool, ListsWhatImgtoolListsWithItsBytes) {
  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  for (const char* format : {"coco_jvc_rsdos", "coco_vdk_rsdos"}) {
    SCOPED_TRACE(format);
    TempDir dir;
    const std::string f = std::string(format) + " ds.img";
    ASSERT_TRUE(test::RunShell(dir.path(), "imgtool create " + f + " --tracks=40 --heads=2"));
    const std::vector<test::Sample> files = {{"SEVENTY.BIN", test::Pattern(70000, 4)},
                                             {"SEVEN2.BIN", test::Pattern(5000, 5)}};
    for (const test::Sample& file : files) {
      test::WriteAll(dir / "in.bin", file.Data);
      ASSERT_TRUE(test::RunShell(dir.path(), "imgtool put " + f + " in.bin " + file.Name));
    }

    ScriptedPrompter p;
    Session s(p);
    test::OpenImageBytes(s, test::ReadAll(dir / "ds.img"));
    EXPECT_FALSE(s.WriteRefusal.empty());
    EXPECT_EQ(s.Disk.EntryCount, 2);
    for (const test::Sample& file : files) {
      const DirEntry* e = test::FindLive(s, file.Name);
      ASSERT_NE(e, nullptr) << file.Name;
      const auto got = test::ImgtoolGet(dir, format, "ds.img", file.Name);
      ASSERT_TRUE(got.has_value()) << file.Name;
      EXPECT_TRUE(e->Data == *got) << file.Name;
      EXPECT_TRUE(e->Data == file.Data) << file.Name;
    }
  }
}

}  // namespace
}  // namespace brindle
