/*
 * Checks how an analysed OS-9 volume becomes session records. Each test builds an image with
 * Os9ImageBuilder, runs it through Os9Run, and compares the DirEntries rows. Records come
 * depth-first: the identification sector first, then the root, with each directory followed by its
 * ".." and "." entries and then its contents. The tests check full names, depths, descriptor
 * fields, data joined from the segment list, and sector counts. The last test calls ReadOS9Tree
 * directly at a chosen record index and depth.
 */
#include "disk/os9/os9_tree.h"

#include <gtest/gtest.h>

#include <vector>

#include "disk/os9/os9_names.h"
#include "os9_test_support.h"
#include "support/os9_builder.h"

namespace brindle::test {
namespace {

// Only the two fields compared for each record, in the order the analysis filled them.
struct Row {
  std::string FullName;
  int Depth;
};

std::vector<Row> Rows(Os9Run& r) {
  std::vector<Row> rows;
  for (int i = 0; i < r.s.Disk.EntryCount; ++i)
    rows.push_back({r.s.DirEntries[i].FullName, r.s.DirEntries[i].Depth});
  return rows;
}

TEST(Os9Tree, ListsDepthFirstWithDotEntriesAndDepths) {
  Os9ImageBuilder b(1440);
  const int cmds = b.addDir(Os9ImageBuilder::kRoot, "CMDS");
  b.addFile(cmds, "dir", Pattern(700, 1));
  const int sub = b.addDir(cmds, "SUB");
  b.addFile(sub, "deep.txt", "deep\n");
  b.addFile(Os9ImageBuilder::kRoot, "prog.bas", Pattern(300, 2));
  b.addFile(Os9ImageBuilder::kRoot, "startup", "");
  Os9Run r;
  r.analyse(b.build());

  // A full name is the name, a dot and the extension, so ".." reads "..." and "." reads "..",
  // while "prog.bas" with extension "bas" reads "prog.bas.bas".
  const std::vector<Row> expected = {
      {"Ident+alloc. map [LSN0+1]", 0},
      {"ROOT.DIR", 0},
      {"...", 1}, {"..", 1},  // ".." and "." as real directories hold them
      {"CMDS.", 1},           // a directory's full name is taken before it gets "DIR"
      {"...", 2}, {"..", 2}, {"dir.", 2},
      {"SUB.", 2},
      {"...", 3}, {"..", 3}, {"deep.txt.txt", 3},
      {"prog.bas.bas", 1},
      {"startup.", 1},
  };
  const std::vector<Row> rows = Rows(r);
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].FullName, expected[i].FullName) << i;
    EXPECT_EQ(rows[i].Depth, expected[i].Depth) << i;
  }
  EXPECT_EQ(r.s.Disk.ContinuationCount, 6);
  EXPECT_EQ(r.find("CMDS")->Ext, "DIR");
  EXPECT_EQ(r.find("prog.bas")->Ext, "bas");
  EXPECT_EQ(r.find("startup")->Ext, "");
  EXPECT_EQ(r.find("deep.txt")->Data, "deep\n");
  EXPECT_EQ(r.find("dir")->Data, Pattern(700, 1));
  EXPECT_EQ(r.find("startup")->Data, "");
  // An empty file takes only its descriptor sector and has no segments.
  EXPECT_EQ(r.find("startup")->Sectors, 1);
  EXPECT_TRUE(r.find("startup")->Chain.empty());
  // "." and ".." hold a copy of the directory they name.
  const int cmdsIndex = r.indexOf("CMDS");
  // Following the order above, the record after CMDS is its "..", which copies the root at index
  // 1, and the one after that is its ".".
  EXPECT_EQ(r.s.DirEntries[cmdsIndex + 2].Descriptor, r.s.DirEntries[cmdsIndex].Descriptor);
  EXPECT_EQ(r.s.DirEntries[cmdsIndex + 2].Data, r.s.DirEntries[cmdsIndex].Data);
  EXPECT_EQ(r.s.DirEntries[cmdsIndex + 1].Data, r.s.DirEntries[1].Data);
  EXPECT_TRUE(r.s.WriteRefusal.empty());
}

TEST(Os9Tree, RecordFieldsFromTheDescriptor) {
  Os9ImageBuilder b(630);
  const int f = b.addFile(Os9ImageBuilder::kRoot, "F", Pattern(300, 3));
  Bytes image = b.build();
  const std::size_t fd = b.descriptorLsn(f) * 256;
  // The descriptor is patched after the build: byte 0 is the attributes, bytes 1 and 2 the owner,
  // and byte 8 the link count.
  image[fd] = '\x1B';
  PutBigEndian(image, fd + 1, 0x8001, 2);
  image[fd + 8] = 3;
  Os9Run r;
  r.analyse(image);
  const DirEntry& e = *r.find("F");
  EXPECT_EQ(e.Descriptor, image.substr(fd, 256));
  EXPECT_EQ(e.Attributes, 0x1B);
  EXPECT_EQ(e.Owner, 0x8001);
  EXPECT_EQ(e.Links, 3);
  EXPECT_EQ(e.Size, 300);
  // The modification date keeps hours and minutes, but the creation date is the day only.
  EXPECT_EQ(e.Modified, MakeDateTime(2024, 5, 6, 7, 8));
  EXPECT_EQ(e.Created, MakeDateTime(2024, 5, 6));
  EXPECT_EQ(e.Start, b.descriptorLsn(f));
  // One segment of 2 sectors: 300 bytes of data, 3 sectors with the
  // descriptor, and the rounded-up size added to the used sectors.
  EXPECT_EQ(e.Data, Pattern(300, 3));
  EXPECT_EQ(e.Sectors, 3);
  // The chain is the raw segment list from descriptor byte 16: here one 5-byte entry, a 3-byte LSN
  // and a 2-byte sector count.
  EXPECT_EQ(e.Chain, image.substr(fd + 16, 5));
}

TEST(Os9Tree, UsedSectorsCountEveryRecordIncludingDotEntries) {
  Os9ImageBuilder b(630);
  b.addFile(Os9ImageBuilder::kRoot, "F", Pattern(300));
  Os9Run r;
  r.analyse(b.build());
  // ROOT, "..", "." (128 bytes each: 1 sector) and F (2 sectors).
  EXPECT_EQ(r.s.Disk.UsedSectors, 1 + 1 + 1 + 2);
}

TEST(Os9Tree, MultiSegmentFileIsJoinedInOrder) {
  Os9ImageBuilder b(630);
  const int f = b.addFile(Os9ImageBuilder::kRoot, "FRAG", Pattern(5000, 9), 4);
  const Bytes image = b.build();
  Os9Run r;
  r.analyse(image);
  const DirEntry& e = *r.find("FRAG");
  EXPECT_EQ(e.Data, Pattern(5000, 9));
  // 5000 bytes need 20 sectors (19.53 rounded up), split over four segments of 5 bytes each in the
  // list.
  EXPECT_EQ(e.Chain.size(), 20u);
  EXPECT_EQ(e.Sectors, 1 + 20);
  EXPECT_EQ(e.Chain, image.substr(b.descriptorLsn(f) * 256 + 16, 20));
}

TEST(Os9Tree, DeletedEntriesGetNoRecord) {
  Os9ImageBuilder b(630);
  b.addFile(Os9ImageBuilder::kRoot, "A", "a");
  b.addDeletedEntry(Os9ImageBuilder::kRoot, "GONE", 100);
  b.addFile(Os9ImageBuilder::kRoot, "B", "b");
  Os9Run r;
  r.analyse(b.build());
  // Looking for "ONE" shows the deleted entry also gets no record under its name without the first
  // byte.
  EXPECT_EQ(r.find("GONE"), nullptr);
  EXPECT_EQ(r.find("ONE"), nullptr);
  ASSERT_NE(r.find("B"), nullptr);
  EXPECT_EQ(r.find("B")->Data, "b");
  // The identification sector, ROOT, "..", ".", A and B make six; the deleted entry adds none.
  EXPECT_EQ(r.s.Disk.EntryCount, 6);
}

TEST(Os9Tree, SegmentListEndsAtTheFirstEmptySegment) {
  Os9ImageBuilder b(630);
  const int f = b.addFile(Os9ImageBuilder::kRoot, "F", Pattern(256, 4));
  Bytes image = b.build();
  const std::size_t fd = b.descriptorLsn(f) * 256;
  const std::uint32_t lsn = b.firstDataLsn(f);
  // A count of 0x0100 is kept as it is; the 0xFF bytes that imgtool leaves at
  // the end of its descriptors are not segments.
  PutBigEndian(image, fd + 16, lsn, 3);
  PutBigEndian(image, fd + 19, 0x0100, 2);
  PutBigEndian(image, fd + 9, 256, 4);
  image.replace(fd + 240, 16, Bytes(16, '\xFF'));
  Os9Run r;
  r.analyse(image);
  Bytes expected(5, '\0');
  PutBigEndian(expected, 0, lsn, 3);
  PutBigEndian(expected, 3, 0x0100, 2);
  const DirEntry& e = *r.find("F");
  EXPECT_EQ(e.Chain, expected);
  EXPECT_EQ(e.Data, Pattern(256, 4));
  // The count is taken from the segment's own 256 sectors plus the descriptor, while Data stops at
  // the 256-byte size.
  EXPECT_EQ(e.Sectors, 1 + 256);
  EXPECT_TRUE(r.s.WriteRefusal.empty());
}

TEST(Os9Tree, ReadOS9TreeCanBeCalledOnAnyRecord) {
  Os9ImageBuilder b(630);
  const int d = b.addDir(Os9ImageBuilder::kRoot, "D");
  b.addFile(d, "X", "x");
  const Bytes image = b.build();
  test::ScriptedPrompter p;
  Session s(p);
  s.Disk.DiskData = image;
  // No volume analysis runs here, so the session is given only the image and its sector count.
  s.Disk.TotalSectors = 630;
  s.DirEntries[5].Name = "D";
  int index = 5;
  ReadOS9Tree(s, "D", b.descriptorLsn(d) * 256 + 1, index, 3);
  // The index ends on the last record written: 6 is "..", 7 is "." and 8 is X, each one level
  // below the depth given for D.
  EXPECT_EQ(index, 8);
  EXPECT_EQ(s.DirEntries[5].Depth, 3);
  EXPECT_EQ(s.DirEntries[8].Name, "X");
  EXPECT_EQ(s.DirEntries[8].Depth, 4);
  EXPECT_EQ(s.DirEntries[8].Data, "x");
}

}  // namespace
}  // namespace brindle::test
