// The OS-9 commit writes the tree back in place: a commit with no edits
// changes no byte; renames and deletes reach the directories and nothing
// else; LSN0 (with its edits), the boot track and unclaimed sectors keep
// their bytes; a tree not read whole is not written at all.
#include <gtest/gtest.h>

#include "disk/commit.h"
#include "disk/delete_entry.h"
#include "disk/os9/os9_names.h"
#include "disk/put_file.h"
#include "disk/writer_messages.h"
#include "disk/writers/blank_images.h"
#include "disk/writers/writer_roundtrip.h"
#include "support/os9_builder.h"
#include "support/scripted_prompter.h"

namespace brindle {
namespace {

using test::Noise;
using test::Os9ImageBuilder;
using test::ScriptedPrompter;

// A root with A, a directory D holding X and an empty directory E, and B.
struct Tree {
  Os9ImageBuilder b{630};
  int a = b.addFile(Os9ImageBuilder::kRoot, "A", Noise(700, 6));
  int d = b.addDir(Os9ImageBuilder::kRoot, "D");
  int x = b.addFile(d, "X", Noise(600, 5), 2);
  int e = b.addDir(Os9ImageBuilder::kRoot, "E");
  int bb = b.addFile(Os9ImageBuilder::kRoot, "B", "bee");
  Bytes image = b.build();
  std::size_t sector(std::uint32_t lsn) const { return static_cast<std::size_t>(lsn) * 256; }
};

int IndexOf(const Session& s, const std::string& name, int depth) {
  for (int i = 0; i < s.Disk.EntryCount; ++i) {
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    if (e.Name == name && e.Depth == depth) return i;
  }
  return -1;
}

TEST(Os9Commit, WithoutEditsChangesNoByte) {
  Tree t;
  ScriptedPrompter p;
  Session s(p);
  test::OpenImageBytes(s, t.image);
  ASSERT_EQ(s.Disk.FileSystemType, kOs9);
  ASSERT_TRUE(s.WriteRefusal.empty()) << WriteRefusalReason(s);
  const CommitOutcome c = CommitFileSystem(s);
  ASSERT_TRUE(c.Written) << c.Reason;
  EXPECT_TRUE(s.Disk.DiskData == t.image);
}

// A name field whose terminator is followed by what a longer name left
// behind: the name is what comes up to the terminator, and a commit keeps
// the field as it is.
TEST(Os9Commit, ANameEndsAtItsTerminatorAndItsFieldIsKept) {
  Tree t;
  const std::size_t root = t.sector(t.b.firstDataLsn(Os9ImageBuilder::kRoot));
  std::size_t at = root;
  while (at < root + 256 && static_cast<unsigned char>(t.image[at]) != ('A' | 0x80)) at += 32;
  ASSERT_LT(at, root + 256);
  t.image[at] = 'A';
  t.image.replace(at + 1, 3, "B\xC3Q");  // "ABC", then a leftover byte
  t.image[at + 4] = static_cast<char>('Z' | 0x80);
  ScriptedPrompter p;
  Session s(p);
  test::OpenImageBytes(s, t.image);
  ASSERT_EQ(s.Disk.FileSystemType, kOs9);
  EXPECT_GE(IndexOf(s, "ABC", 1), 0);
  const CommitOutcome c = CommitFileSystem(s);
  ASSERT_TRUE(c.Written) << c.Reason;
  EXPECT_TRUE(s.Disk.DiskData == t.image);
}

TEST(Os9Commit, RenameAndDeleteReachOnlyTheirDirectories) {
  Tree t;
  // Bytes no record claims, an identification-sector edit and a boot track.
  t.image.replace(t.sector(600), 256, Bytes(256, 'U'));
  t.image.replace(t.sector(612), 4608, "OS" + Bytes(4606, 'K'));
  ScriptedPrompter p;
  Session s(p);
  test::OpenImageBytes(s, t.image);
  ASSERT_TRUE(s.WriteRefusal.empty()) << WriteRefusalReason(s);
  ASSERT_EQ(s.DirEntries[1].Name, "BOOTDECB");
  s.Disk.DiskData.edit().replace(0x1F, 4, "NEW\xD7");  // edited after the analysis
  const Bytes edited = s.Disk.DiskData;

  s.DirEntries[static_cast<std::size_t>(IndexOf(s, "A", 1))].Name = "NEW";
  s.CurrentEntryIndex = IndexOf(s, "X", 2);
  ASSERT_TRUE(DeleteEntry(s, s.CurrentEntryIndex));
  ASSERT_TRUE(CommitFileSystem(s).Written);

  const Bytes& d = s.Disk.DiskData;
  const std::size_t root = t.sector(t.b.firstDataLsn(Os9ImageBuilder::kRoot));
  EXPECT_EQ(d.substr(root + 64, 32),
            Bytes("NE\xD7", 3) + Bytes(26, '\0') + edited.substr(root + 64 + 29, 3));
  const std::size_t dir = t.sector(t.b.firstDataLsn(t.d));
  EXPECT_EQ(d[dir + 64], '\0') << "the deleted entry";
  // Everything outside the two directory entries and the deleted file's
  // bits in the map (now free) is as it was: LSN0 with its edit, the boot
  // track, the unclaimed sector, the deleted file's descriptor and data.
  Bytes expected = edited;
  expected.replace(root + 64, 32, d.substr(root + 64, 32));
  expected.replace(dir + 64, 32, d.substr(dir + 64, 32));
  auto clearBit = [&](std::uint32_t lsn) {
    expected[256 + lsn / 8] &= ToChar(~(0x80u >> (lsn % 8)));
  };
  const std::size_t fd = t.sector(t.b.descriptorLsn(t.x));
  clearBit(t.b.descriptorLsn(t.x));
  for (std::size_t k = fd + 16; BigEndian16(edited, k + 3) != 0; k += 5)
    for (std::uint32_t n = 0; n < BigEndian16(edited, k + 3); ++n)
      clearBit(BigEndian24(edited, k) + n);
  EXPECT_NE(expected.compare(256, 256, edited, 256, 256), 0);
  EXPECT_TRUE(d == expected);

  Session again(p);
  test::OpenImageBytes(again, d);
  EXPECT_TRUE(again.WriteRefusal.empty()) << WriteRefusalReason(again);
  const int renamed = IndexOf(again, "NEW", 1);
  ASSERT_GE(renamed, 0);
  EXPECT_TRUE(again.DirEntries[static_cast<std::size_t>(renamed)].Data == Noise(700, 6));
  EXPECT_EQ(IndexOf(again, "X", 2), -1);
  EXPECT_GE(IndexOf(again, "B", 1), 0);
}

TEST(Os9Commit, DamagedTreeIsNotWritten) {
  Tree t;
  // D's entry for X leads back to the root: a loop the reader cuts.
  const std::size_t entry = t.sector(t.b.firstDataLsn(t.d)) + 64;
  PutBigEndian(t.image, entry + 29, t.b.descriptorLsn(Os9ImageBuilder::kRoot), 3);
  ScriptedPrompter p;
  Session s(p);
  p.expectOk();
  test::OpenImageBytes(s, t.image);
  ASSERT_FALSE(s.WriteRefusal.empty());
  const CommitOutcome c = CommitFileSystem(s);
  EXPECT_FALSE(c.Written);
  EXPECT_TRUE(s.Disk.DiskData == t.image);

  // Records that do not form a whole tree are refused as well, even when
  // the reader had nothing to report.
  Session clean(p);
  test::OpenImageBytes(clean, Tree().image);
  clean.DirEntries[static_cast<std::size_t>(IndexOf(clean, "X", 2))].Depth = 0;
  EXPECT_FALSE(CommitFileSystem(clean).Written);
  Session cut(p);
  test::OpenImageBytes(cut, Tree().image);
  cut.Disk.EntryCount = IndexOf(cut, "X", 2);  // D's entry X has no record
  const Bytes before = cut.Disk.DiskData;
  EXPECT_FALSE(CommitFileSystem(cut).Written);
  EXPECT_TRUE(cut.Disk.DiskData == before);

  // The reasons follow the chosen language, every letter of them.
  cut.Language.Section = "Spanish";
  EXPECT_NE(CommitOs9(cut).Reason.find(" no se ha le\xED" "do entero."), std::string::npos)
      << CommitOs9(cut).Reason;
  cut.Disk.EntryCount = 1;
  EXPECT_NE(CommitOs9(cut).Reason.find("ra\xEDz no se ha le\xED" "do."), std::string::npos)
      << CommitOs9(cut).Reason;
}

TEST(Os9Delete, StructureAndNonEmptyDirectoriesAreRefused) {
  Tree t;
  t.image.replace(t.sector(612), 2, "OS");
  ScriptedPrompter p;
  Session s(p);
  test::OpenImageBytes(s, t.image);
  for (const char* name : {"Ident+alloc. map [LSN0+1]", "BOOTDECB", "ROOT", "D", "."}) {
    int i = -1;
    for (int k = 0; k < s.Disk.EntryCount && i < 0; ++k)
      if (s.DirEntries[static_cast<std::size_t>(k)].Name == name) i = k;
    ASSERT_GE(i, 0) << name;
    s.CurrentEntryIndex = i;
    p.expectOk();
    EXPECT_FALSE(DeleteEntry(s, s.CurrentEntryIndex)) << name;
  }
  s.CurrentEntryIndex = IndexOf(s, "E", 1);
  EXPECT_TRUE(DeleteEntry(s, s.CurrentEntryIndex)) << "an empty directory";
  const Bytes data = "x";
  p.expectOk("not supported");
  EXPECT_EQ(PutFileIntoImage(s, "x.bin", false, data), PutResult::Refused);
}

TEST(Os9Commit, ImgtoolReadsTheImageAfterARenameAndADelete) {
  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  test::TempDir dir;
  const Bytes r = Noise(3000, 1), a = Noise(1000, 2);
  test::WriteAll(dir / "r.bin", r);
  test::WriteAll(dir / "a.bin", a);
  ASSERT_TRUE(test::RunShell(dir.path(),
                             "imgtool create coco_jvc_os9 in.dsk && "
                             "imgtool put coco_jvc_os9 in.dsk r.bin R.BIN && "
                             "imgtool mkdir coco_jvc_os9 in.dsk SUB && "
                             "imgtool put coco_jvc_os9 in.dsk a.bin SUB/A.BIN && "
                             "imgtool put coco_jvc_os9 in.dsk a.bin GONE"));
  ScriptedPrompter p;
  Session s(p);
  test::OpenImageBytes(s, test::ReadAll(dir / "in.dsk"));
  ASSERT_TRUE(s.WriteRefusal.empty()) << WriteRefusalReason(s);
  s.DirEntries[static_cast<std::size_t>(IndexOf(s, "R.BIN", 1))].Name = "RENAMED.BIN";
  s.CurrentEntryIndex = IndexOf(s, "GONE", 1);
  ASSERT_TRUE(DeleteEntry(s, s.CurrentEntryIndex));
  test::CommitAndSave(s, dir / "out.dsk");

  const auto root = test::ImgtoolDir(dir, "coco_jvc_os9", "out.dsk");
  EXPECT_EQ(root.count("RENAMED.BIN"), 1u);
  EXPECT_EQ(root.count("R.BIN"), 0u);
  EXPECT_EQ(root.count("GONE"), 0u);
  const std::optional<Bytes> got = test::ImgtoolGet(dir, "coco_jvc_os9", "out.dsk", "RENAMED.BIN");
  ASSERT_TRUE(got);
  EXPECT_TRUE(*got == r);
  std::string sub;
  ASSERT_TRUE(test::RunShell(dir.path(), "imgtool get coco_jvc_os9 out.dsk SUB/A.BIN sub.bin"));
  EXPECT_TRUE(test::ReadAll(dir / "sub.bin") == a);
}

// The free space at the end of imgtool's listing ("... 154624 bytes free").
std::int64_t ImgtoolFreeBytes(const test::TempDir& dir, const std::string& image) {
  std::string text;
  EXPECT_TRUE(test::RunShell(dir.path(), "imgtool dir coco_jvc_os9 " + image, &text));
  const std::size_t end = text.rfind(" bytes free");
  if (end == std::string::npos) return -1;
  const std::size_t start = text.rfind(' ', end - 1);
  std::int64_t free = -1;
  EXPECT_TRUE(test::ParseWhole(text.substr(start + 1, end - start - 1), free)) << text;
  return free;
}

TEST(Os9Commit, WithoutEditsKeepsDeletedEntriesWhereTheyAre) {
  // Deleted entries between live ones, in the root and in a subdirectory.
  Os9ImageBuilder b{630};
  b.addFile(Os9ImageBuilder::kRoot, "A", Noise(300, 1));
  b.addDeletedEntry(Os9ImageBuilder::kRoot, "OLD", 40);
  b.addFile(Os9ImageBuilder::kRoot, "B", "bee");
  const int d = b.addDir(Os9ImageBuilder::kRoot, "D");
  b.addDeletedEntry(d, "GONE", 41);
  b.addFile(d, "X", "ex");
  b.addFile(d, "Y", "why");
  const Bytes image = b.build();
  ScriptedPrompter p;
  Session s(p);
  test::OpenImageBytes(s, image);
  ASSERT_TRUE(s.WriteRefusal.empty()) << WriteRefusalReason(s);
  ASSERT_TRUE(CommitFileSystem(s).Written);
  EXPECT_TRUE(s.Disk.DiskData == image);
  ASSERT_TRUE(CommitFileSystem(s).Written);
  EXPECT_TRUE(s.Disk.DiskData == image);

  // Deletes committed one at a time each clear their own entry, and only it.
  const std::size_t dir = static_cast<std::size_t>(b.firstDataLsn(d)) * 256;
  s.CurrentEntryIndex = IndexOf(s, "X", 2);
  ASSERT_TRUE(DeleteEntry(s, s.CurrentEntryIndex));
  ASSERT_TRUE(CommitFileSystem(s).Written);
  s.CurrentEntryIndex = IndexOf(s, "B", 1);
  ASSERT_TRUE(DeleteEntry(s, s.CurrentEntryIndex));
  const CommitOutcome second = CommitFileSystem(s);
  ASSERT_TRUE(second.Written) << second.Reason;
  const Bytes& after = s.Disk.DiskData;
  EXPECT_EQ(after[dir + 96], '\0') << "X's entry";
  EXPECT_EQ(after.compare(dir + 97, 31, image, dir + 97, 31), 0) << "the rest of X's entry";
  EXPECT_EQ(after.compare(dir + 64, 32, image, dir + 64, 32), 0) << "GONE's entry";
  EXPECT_EQ(after.compare(dir + 128, 32, image, dir + 128, 32), 0) << "Y's entry";

  Session again(p);
  test::OpenImageBytes(again, after);
  EXPECT_TRUE(again.WriteRefusal.empty()) << WriteRefusalReason(again);
  EXPECT_EQ(IndexOf(again, "X", 2), -1);
  EXPECT_EQ(IndexOf(again, "B", 1), -1);
  EXPECT_GE(IndexOf(again, "Y", 2), 0);
  EXPECT_GE(IndexOf(again, "A", 1), 0);
}

TEST(Os9Commit, DeletesSavedOneAfterAnotherMatchImgtoolsOwnDeletes) {
  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  test::TempDir dir;
  const Bytes a = Noise(1000, 2), fileB = Noise(3000, 3);
  test::WriteAll(dir / "a.bin", a);
  test::WriteAll(dir / "b.bin", fileB);
  ASSERT_TRUE(test::RunShell(dir.path(),
                             "imgtool create coco_jvc_os9 in.dsk && "
                             "imgtool put coco_jvc_os9 in.dsk a.bin FILEA && "
                             "imgtool put coco_jvc_os9 in.dsk b.bin FILEB && "
                             "imgtool mkdir coco_jvc_os9 in.dsk EMPTY && "
                             "cp in.dsk ref.dsk && "
                             "imgtool del coco_jvc_os9 ref.dsk FILEB && "
                             "imgtool rmdir coco_jvc_os9 ref.dsk EMPTY"));
  // One open image: delete, save, delete, save.
  ScriptedPrompter p;
  Session s(p);
  test::OpenImageBytes(s, test::ReadAll(dir / "in.dsk"));
  ASSERT_TRUE(s.WriteRefusal.empty()) << WriteRefusalReason(s);
  s.CurrentEntryIndex = IndexOf(s, "FILEB", 1);
  ASSERT_TRUE(DeleteEntry(s, s.CurrentEntryIndex));
  test::CommitAndSave(s, dir / "out.dsk");
  s.CurrentEntryIndex = IndexOf(s, "EMPTY", 1);
  ASSERT_TRUE(DeleteEntry(s, s.CurrentEntryIndex));
  test::CommitAndSave(s, dir / "out.dsk");

  // The same bytes as imgtool's own delete and rmdir: the entries cleared,
  // the descriptors and segments free in the map, nothing else changed.
  EXPECT_TRUE(test::ReadAll(dir / "out.dsk") == test::ReadAll(dir / "ref.dsk"));
  const auto root = test::ImgtoolDir(dir, "coco_jvc_os9", "out.dsk");
  EXPECT_EQ(root.count("FILEA"), 1u);
  EXPECT_EQ(root.count("FILEB"), 0u);
  EXPECT_EQ(root.count("EMPTY"), 0u);
  EXPECT_EQ(ImgtoolFreeBytes(dir, "out.dsk"), ImgtoolFreeBytes(dir, "ref.dsk"));
  EXPECT_GT(ImgtoolFreeBytes(dir, "out.dsk"), ImgtoolFreeBytes(dir, "in.dsk"));

  Session again(p);
  test::OpenImageBytes(again, test::ReadAll(dir / "out.dsk"));
  EXPECT_EQ(IndexOf(again, "FILEB", 1), -1);
  EXPECT_EQ(IndexOf(again, "EMPTY", 1), -1);
  const int kept = IndexOf(again, "FILEA", 1);
  ASSERT_GE(kept, 0);
  EXPECT_TRUE(again.DirEntries[static_cast<std::size_t>(kept)].Data == a);
}

TEST(Os9HiddenDirectory, ItsFilesAreReadAndKeepItFromADelete) {
  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  test::TempDir dir;
  const Bytes r = Noise(500, 7), inside = Noise(2000, 8);
  test::WriteAll(dir / "r.bin", r);
  test::WriteAll(dir / "in.bin", inside);
  ASSERT_TRUE(test::RunShell(dir.path(),
                             "imgtool create coco_jvc_os9 in.dsk && "
                             "imgtool put coco_jvc_os9 in.dsk r.bin R.BIN && "
                             "cp in.dsk ref.dsk && "
                             "imgtool mkdir coco_jvc_os9 in.dsk .hid && "
                             "imgtool put coco_jvc_os9 in.dsk in.bin .hid/IN.BIN"));
  ScriptedPrompter p;
  Session s(p);
  test::OpenImageBytes(s, test::ReadAll(dir / "in.dsk"));
  ASSERT_TRUE(s.WriteRefusal.empty()) << WriteRefusalReason(s);
  const int hidden = IndexOf(s, ".hid", 1);
  const int file = IndexOf(s, "IN.BIN", 2);
  ASSERT_GE(hidden, 0);
  ASSERT_EQ(file, hidden + 3) << "after the directory's \"..\" and \".\"";
  EXPECT_TRUE(s.DirEntries[static_cast<std::size_t>(file)].Data == inside);

  s.CurrentEntryIndex = hidden;
  p.expectOk("still holds files");
  EXPECT_FALSE(DeleteEntry(s, s.CurrentEntryIndex));
  EXPECT_FALSE(s.DirEntries[static_cast<std::size_t>(hidden)].deleted());
  s.Language.Section = "Spanish";
  p.expectOk("El directorio \".hid\" todav\xED" "a tiene archivos");
  EXPECT_FALSE(DeleteEntry(s, s.CurrentEntryIndex));
  s.Language.Section = "English";

  // Emptied first, it goes, and the space comes back as it was before it.
  s.CurrentEntryIndex = file;
  ASSERT_TRUE(DeleteEntry(s, s.CurrentEntryIndex));
  s.CurrentEntryIndex = hidden;
  ASSERT_TRUE(DeleteEntry(s, s.CurrentEntryIndex));
  test::CommitAndSave(s, dir / "out.dsk");
  EXPECT_EQ(test::ImgtoolDir(dir, "coco_jvc_os9", "out.dsk").count(".hid"), 0u);
  EXPECT_EQ(ImgtoolFreeBytes(dir, "out.dsk"), ImgtoolFreeBytes(dir, "ref.dsk"));
}

}  // namespace
}  // namespace brindle
