// Damaged OS-9 volumes: every walk ends, stays inside the image and the
// table, tells the damage once and leaves the image read-only.
#include <gtest/gtest.h>

#include "core/prompter.h"
#include "disk/os9/os9_names.h"
#include "os9_test_support.h"
#include "support/os9_builder.h"

namespace brindle::test {
namespace {

// Writes directory entry `slot` (0 is "..", 1 is ".") of the directory whose
// data starts at `dataLsn`.
void PutEntry(Bytes& image, std::uint32_t dataLsn, int slot, std::string_view name,
              std::uint32_t lsn) {
  // Entries are 32 bytes each within 256-byte sectors. The first 29 bytes hold the name, and the
  // next 3 hold the big-endian LSN of the entry's descriptor. For example, slot 2 of a directory
  // whose data starts at LSN 5 begins at 5*256+64 = 1344.
  const std::size_t at = dataLsn * 256 + 32 * slot;
  image.replace(at, 29, OS9NameField(name, kOs9EntryNameWidth));
  PutBigEndian(image, at + 29, lsn, 3);
}

// Adds up the file bytes held by all filled entries. This bounds the memory that repeated reads of
// damaged links can take.
std::int64_t DataHeld(const Session& s) {
  std::int64_t sum = 0;
  for (int i = 0; i < s.Disk.EntryCount; ++i) sum += static_cast<std::int64_t>(s.DirEntries[i].Data.size());
  return sum;
}

struct Damaged {
  const char* What;
  const char* Message;  // part of the one damage report
};

// A root with a directory D (holding X) and the files A and B after it.
struct Tree {
  // Members initialise in declaration order, so build() runs only after D, X, A and B have all
  // been added.
  Os9ImageBuilder b{630};
  int d = b.addDir(Os9ImageBuilder::kRoot, "D");
  int x = b.addFile(d, "X", Pattern(600, 5));
  int a = b.addFile(Os9ImageBuilder::kRoot, "A", Pattern(700, 6));
  int bb = b.addFile(Os9ImageBuilder::kRoot, "B", "bee");
  Bytes image = b.build();
  // Gives the byte offset of a node's descriptor sector within the image.
  std::size_t fd(int node) const { return b.descriptorLsn(node) * 256; }
};

void ExpectReadOnlyAfter(Os9Run& r, const char* what) {
  EXPECT_FALSE(r.s.WriteRefusal.empty()) << what;
  EXPECT_LE(r.s.Disk.EntryCount, kMaxDirEntries) << what;
  // Data held may be at most three times the image plus 1,048,576 bytes. Repeated links can
  // therefore never make memory grow without end.
  EXPECT_LE(DataHeld(r.s), 3 * static_cast<std::int64_t>(r.s.Disk.DiskData.size()) + (1 << 20))
      << what;
}

TEST(Os9Damage, EachKindIsToldOnceAndLaterSiblingsSurvive) {
  struct Case {
    const char* What;
    const char* Message;
    void (*Damage)(Tree&);
  };
  // In a descriptor, offset 9 holds the 4-byte file size, and the first segment's 3-byte start LSN
  // and 2-byte sector count sit at 16 and 19. Segment entries are 5 bytes apart.
  const Case cases[] = {
      {"entry of D leads back to the root", "loop in the tree",
       [](Tree& t) { PutEntry(t.image, t.b.firstDataLsn(t.d), 2, "X", t.b.descriptorLsn(0)); }},
      {"entry of D leads back to D itself", "loop in the tree",
       [](Tree& t) { PutEntry(t.image, t.b.firstDataLsn(t.d), 2, "SELF", t.b.descriptorLsn(t.d)); }},
      {"descriptor far past the image", "past the end of the image",
       [](Tree& t) { PutEntry(t.image, t.b.firstDataLsn(0), 2, "D", 0xFFFFFF); }},
      {"descriptor in the allocation map", "identification sector or the allocation map",
       [](Tree& t) { PutEntry(t.image, t.b.firstDataLsn(0), 2, "D", 1); }},
      {"descriptor at LSN 0", "identification sector or the allocation map",
       [](Tree& t) { PutEntry(t.image, t.b.firstDataLsn(0), 2, "D", 0); }},
      {"negative size on a directory", "negative file size",
       [](Tree& t) { PutBigEndian(t.image, t.fd(t.d) + 9, 0x80000000u, 4); }},
      {"absurd size", "larger than its segments hold",
       [](Tree& t) { PutBigEndian(t.image, t.fd(t.x) + 9, 0x7FFFFFFFu, 4); }},
      {"segment past the volume", "segment past the end of the volume",
       [](Tree& t) { PutBigEndian(t.image, t.fd(t.x) + 16, 5000, 3); }},
      {"segment running past the volume", "segment past the end of the volume",
       [](Tree& t) { PutBigEndian(t.image, t.fd(t.x) + 19, 0xFFFF, 2); }},
      {"segment over LSN0", "identification sector or the allocation map",
       [](Tree& t) { PutBigEndian(t.image, t.fd(t.x) + 16, 0, 3); }},
      {"segment list that loops", "segments of one file overlap",
       [](Tree& t) {
         // The size is first made large enough for the copied segments to be read.
         PutBigEndian(t.image, t.fd(t.x) + 9, 0x7FFFFFFFu, 4);
         // This copies the first 5-byte segment into 48 slots, so every segment covers the same
         // sectors.
         for (int k = 0; k < 48; ++k) t.image.replace(t.fd(t.x) + 16 + 5 * k, 5, t.image.substr(t.fd(t.x) + 16, 5));
       }},
  };
  for (const Case& c : cases) {
    // A fresh tree for each case keeps one case's damage out of the next.
    Tree t;
    c.Damage(t);
    Os9Run r;
    // The single report must carry the case's message.
    r.prompter.expectOk(c.Message);
    r.analyse(t.image);
    ExpectReadOnlyAfter(r, c.What);
    // The entries after the damaged one are still listed, one level below
    // the root, with their bytes.
    ASSERT_NE(r.find("A"), nullptr) << c.What;
    ASSERT_NE(r.find("B"), nullptr) << c.What;
    EXPECT_EQ(r.find("A")->Depth, 1) << c.What;
    EXPECT_EQ(r.find("B")->Data, "bee") << c.What;
    for (int i = 2; i < r.s.Disk.EntryCount; ++i) EXPECT_GE(r.s.DirEntries[i].Depth, 1) << c.What;
  }
}

TEST(Os9Damage, UnreadableDescriptorKeepsTheEntryFieldsAndItsDepth) {
  Tree t;
  PutEntry(t.image, t.b.firstDataLsn(0), 2, "D", 0xFFFFFF);
  Os9Run r;
  r.prompter.expectOk("past the end of the image");
  r.analyse(t.image);
  // The descriptor cannot be read, but the fields from the directory entry itself remain: its
  // start LSN, name and depth.
  const DirEntry& d = *r.find("D");
  EXPECT_EQ(d.Start, 0xFFFFFF);
  EXPECT_EQ(d.FullName, "D.");
  EXPECT_EQ(d.Depth, 1);
  EXPECT_TRUE(d.Descriptor.empty());
  EXPECT_TRUE(d.Data.empty());
}

TEST(Os9Damage, NegativeSizeAddsNoSectors) {
  Tree t;
  PutBigEndian(t.image, t.fd(t.a) + 9, 0x80000000u, 4);
  Os9Run r;
  r.prompter.expectOk("negative file size");
  r.analyse(t.image);
  // 0x80000000 read as a signed 32-bit size is -2,147,483,648.
  EXPECT_EQ(r.find("A")->Size, -2147483648LL);
  EXPECT_EQ(r.find("A")->Sectors, 0);
  EXPECT_TRUE(r.find("A")->Data.empty());
  // The other files still count their sectors.
  EXPECT_GT(r.s.Disk.UsedSectors, 0);
}

TEST(Os9Damage, ManyKindsMakeOneMessage) {
  Tree t;
  PutEntry(t.image, t.b.firstDataLsn(t.d), 2, "X", t.b.descriptorLsn(0));
  PutBigEndian(t.image, t.fd(t.a) + 9, 0x80000000u, 4);
  PutBigEndian(t.image, t.fd(t.bb) + 16, 5000, 3);
  Os9Run r;
  // Three kinds are planted in three different files. One report names all of them, with the loop
  // message first.
  r.prompter.expectOk("loop in the tree");
  r.analyse(t.image);
  ASSERT_EQ(r.prompter.shown().size(), 1u);
  EXPECT_NE(r.prompter.shown()[0].find("negative file size"), std::string::npos);
  EXPECT_NE(r.prompter.shown()[0].find("segment past the end"), std::string::npos);
}

TEST(Os9Damage, GeometryWithoutSectorsPerTrack) {
  for (int field : {3, 0x11}) {
    Tree t;
    // Offset 3 is zeroed as one byte, and 0x11 as two.
    PutBigEndian(t.image, field, 0, field == 3 ? 1 : 2);
    Os9Run r;
    // Only a zero at offset 3 is reported. It leaves 0 tracks and a read-only image.
    if (field == 3) r.prompter.expectOk("0 sectors per track");
    r.analyse(t.image);
    EXPECT_EQ(r.find("B")->Data, "bee");  // the files are still read
    if (field == 3) {
      EXPECT_EQ(r.s.Disk.Tracks, 0);
      EXPECT_FALSE(r.s.WriteRefusal.empty());
    } else {
      EXPECT_EQ(r.s.Disk.OS9Spt, 0);  // DD.SPT is only kept
    }
  }
}

TEST(Os9Damage, TableLimitIsReportedAndKept) {
  Os9ImageBuilder b(4200);
  // 1750 files cannot fit in a table of 1,701 entries.
  for (int i = 0; i < 1750; ++i) b.addFile(Os9ImageBuilder::kRoot, "F" + std::to_string(i), "x");
  Os9Run r;
  r.prompter.expectOk("more than 1,701 entries");
  r.analyse(b.build());
  EXPECT_EQ(r.s.Disk.EntryCount, kMaxDirEntries);
  // The current entry is moved to the last filled slot.
  EXPECT_EQ(r.s.CurrentEntryIndex, kMaxDirEntries - 1);
  // F1696 is the last file to get a slot. Later files are dropped.
  EXPECT_EQ(r.s.DirEntries[kMaxDirEntries - 1].Name, "F1696");
  EXPECT_FALSE(r.s.WriteRefusal.empty());
}

TEST(Os9Damage, DeepNestingStopsAtTheTableLimit) {
  // 800 directories inside each other make 2,400 records with "." and "..".
  Os9ImageBuilder b(4000);
  int dir = Os9ImageBuilder::kRoot;
  for (int i = 0; i < 800; ++i) dir = b.addDir(dir, "N" + std::to_string(i));
  Os9Run r;
  r.prompter.expectOk("more than 1,701 entries");
  r.analyse(b.build());
  EXPECT_EQ(r.s.Disk.EntryCount, kMaxDirEntries);
  // Each level adds three records: the directory, "..", and ".". So 1,701 records reach exactly
  // depth 567, since 567*3 = 1,701.
  EXPECT_EQ(r.s.DirEntries[kMaxDirEntries - 1].Depth, 567);
  EXPECT_FALSE(r.s.WriteRefusal.empty());
}

TEST(Os9Damage, DirectoriesReachedManyTimesAreEnteredOnce) {
  // Twenty levels, each directory holding two entries for the next one: a
  // walk that entered every path would list 2^20 records.
  Os9ImageBuilder b(1440);
  std::vector<int> dirs{Os9ImageBuilder::kRoot};
  for (int i = 0; i < 20; ++i) dirs.push_back(b.addDir(dirs.back(), "L" + std::to_string(i)));
  // Each SPARE takes slot 3, after the next directory in slot 2. The directory's size therefore
  // already covers the slot that TWIN overwrites below.
  for (int i = 0; i < 20; ++i) b.addFile(dirs[i], "SPARE", "");
  Bytes image = b.build();
  for (int i = 0; i < 20; ++i)
    PutEntry(image, b.firstDataLsn(dirs[i]), 3, "TWIN", b.descriptorLsn(dirs[i + 1]));
  Os9Run r;
  r.prompter.expectOk("loop in the tree");
  r.analyse(image);
  // A walk that enters each directory once lists about 20 levels of a few records each.
  EXPECT_LT(r.s.Disk.EntryCount, 200);
  EXPECT_FALSE(r.s.WriteRefusal.empty());
}

TEST(Os9Damage, FilesLinkedManyTimesCannotExhaustMemory) {
  // 1,500 root entries all naming one file that fills most of the volume.
  Os9ImageBuilder b(2000);
  const int big = b.addFile(Os9ImageBuilder::kRoot, "BIG", Pattern(1500 * 256));
  Bytes image = b.build();
  const std::uint32_t bigFd = b.descriptorLsn(big);
  // Room for the entries: move the root's data to the last 200 sectors.
  const std::size_t rootFd = b.descriptorLsn(0) * 256;
  // The root's size is set to 1500*32 = 48,000 bytes of entries.
  PutBigEndian(image, rootFd + 9, 1500 * 32, 4);
  PutBigEndian(image, rootFd + 16, 1800, 3);
  // 200 sectors from LSN 1800 end at the volume's last sector, 2000. They hold 51,200 bytes,
  // enough for 48,000.
  PutBigEndian(image, rootFd + 19, 200, 2);
  for (int i = 0; i < 1500; ++i) PutEntry(image, 1800, i, "L" + std::to_string(i), bigFd);
  Os9Run r;
  r.prompter.expectOk();
  r.analyse(image);
  // Each link names 384,000 bytes, and the image is 512,000 bytes. The bound of
  // 3*512,000+1,048,576 = 2,584,576 bytes allows at most six copies' worth of data across all
  // 1,500 links.
  ExpectReadOnlyAfter(r, "linked");
  EXPECT_EQ(r.s.Disk.EntryCount, 1 + 1 + 1500);
  // The first link still gets the file's full data.
  EXPECT_EQ(r.find("L0")->Data, Pattern(1500 * 256));
  EXPECT_NE(r.prompter.shown()[0].find("more file data than the image holds"), std::string::npos);
}

TEST(Os9Damage, TruncatedImagesAtManyLengths) {
  Os9ImageBuilder b(630);
  const int d = b.addDir(Os9ImageBuilder::kRoot, "D");
  b.addFile(d, "X", Pattern(3000, 1), 3);
  b.addFile(Os9ImageBuilder::kRoot, "A", Pattern(9000, 2), 2);
  b.addFile(Os9ImageBuilder::kRoot, "Z", "");
  const Bytes full = b.build();
  Os9Run whole;
  whole.analyse(full);
  const int fullCount = whole.s.Disk.EntryCount;

  // Cuts come every 37 bytes up to 4096, then every 251 bytes. They start at the empty image and
  // run to the whole image.
  for (std::size_t len = 0; len <= full.size(); len += (len < 4096 ? 37 : 251)) {
    FirstChoicePrompter answers;  // Yes to the size question, OK to the report
    Session s(answers);
    s.Disk.DiskData = full.substr(0, len);
    const ReadResult read = AnalyseOs9Volume(s);
    ShowReadReport(s, read.Report);
    const int filled = read.EntryCount;
    ASSERT_EQ(filled, s.Disk.EntryCount);
    ASSERT_LE(filled, kMaxDirEntries);
    // A listing counts as complete only with the same number of entries. Each entry that has a
    // descriptor must also hold the same data as the whole image's listing; only entry 0 may lack
    // a descriptor.
    bool complete = filled == fullCount;
    for (int i = 0; i < filled && complete; ++i) {
      const DirEntry& e = s.DirEntries[i];
      complete = e.Descriptor.empty() ? i == 0 : e.Data == whole.s.DirEntries[i].Data;
    }
    // Whatever the cut, a listing that is not whole is never writable.
    if (!complete) {
      EXPECT_FALSE(s.WriteRefusal.empty()) << "length " << len;
    }
    // At most two prompts may appear: the size question and the one damage report.
    EXPECT_LE(answers.shown().size(), 2u) << "length " << len;
  }
}

}  // namespace
}  // namespace brindle::test
