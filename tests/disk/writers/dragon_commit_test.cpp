// The DragonDOS commit: entries in both directory copies, continuation
// entries filled from their main record's extents, unused entries after the
// last record, and no stale bytes of deleted records over live files.
#include <gtest/gtest.h>

#include "disk/commit.h"
#include "disk/delete_entry.h"
#include "disk/dragondos/dragon_directory_writer.h"
#include "disk/put_file.h"
#include "disk/writers/writer_roundtrip.h"
#include "disk/writers/blank_images.h"
#include "support/scripted_prompter.h"

namespace brindle {
namespace {

using test::Noise;
using test::OpenBlankDragon;
using test::ScriptedPrompter;

Bytes Entry(const Session& s, int i, bool backup = false) {
  const std::size_t lsn = (backup ? 290u : 362u) + static_cast<std::size_t>(i / 10);
  return s.Disk.DiskData.substr(lsn * 256 + 25 * static_cast<std::size_t>(i % 10), 25);
}

Bytes Extent(int lsn, int count) {
  return Bytes{static_cast<char>(lsn >> 8), static_cast<char>(lsn & 0xFF),
               static_cast<char>(count)};
}

DirEntry& Record(Session& s, int i, std::string name, std::uint8_t flags = 0) {
  DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
  e.Name = name;
  e.Ext = "BIN";
  e.FullName = name + ".BIN";
  e.Flags = flags;
  e.LastSectorBytes = 256;
  return e;
}

TEST(DragonCommit, AfterPutsTheEntriesStandAsThePutWroteThem) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s);
  for (int lsn = 0; lsn < 720; lsn += 2) test::SetDragonBit(s.Disk.AllocMap, lsn, false);
  test::StoreDragonBitmap(s.Disk.DiskData.edit(), s.Disk.AllocMap);
  const Bytes a = Noise(300), b = Noise(14 * 256, 2);
  ASSERT_EQ(PutFileIntoImage(s, "a.bin", false, a), PutResult::Stored);
  ASSERT_EQ(PutFileIntoImage(s, "b.bin", false, b), PutResult::Stored);
  const Bytes before = s.Disk.DiskData;

  ASSERT_TRUE(CommitFileSystem(s).Written);
  for (int i = 0; i < 160; ++i) {
    EXPECT_EQ(Entry(s, i), Entry(s, i, true)) << i;
    if (i < s.Disk.EntryCount) {
      EXPECT_EQ(Entry(s, i), before.substr((362 + i / 10) * 256 + 25 * (i % 10), 25)) << i;
    } else {
      EXPECT_EQ(Entry(s, i), "\x89" + Bytes(24, '\0')) << i;
    }
  }
  for (std::size_t lsn = 362; lsn < 378; ++lsn)
    EXPECT_EQ(s.Disk.DiskData.substr(lsn * 256 + 250, 6), Bytes(6, '\0'));
  EXPECT_EQ(s.Disk.DiskData.substr(362 * 256, 16 * 256),
            s.Disk.DiskData.substr(290 * 256, 16 * 256));
}

TEST(DragonCommit, ContinuationBeforeItsMainEntryGetsTheExtents) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s);
  for (int i = 0; i < 9; ++i) Record(s, i, "F" + std::to_string(i));
  Record(s, 3, "MAIN", 0x01);  // the continuation of record 9
  DirEntry& main = Record(s, 9, "MAIN", 0x20);
  main.NextEntry = 3;
  main.LastSectorBytes = 77;
  for (int k = 0; k < 6; ++k) main.Chain += Extent(400 + 2 * k, 1);
  s.Disk.EntryCount = 10;

  ASSERT_TRUE(CommitFileSystem(s).Written);
  const Bytes e9 = Entry(s, 9);
  EXPECT_EQ(e9[0], 0x20);
  EXPECT_EQ(e9.substr(12, 12), main.Chain.substr(0, 12));
  EXPECT_EQ(e9[24], 3);
  const Bytes e3 = Entry(s, 3);
  EXPECT_EQ(e3[0], 0x01);
  EXPECT_EQ(e3.substr(1, 6), main.Chain.substr(12, 6));
  EXPECT_EQ(e3.substr(7, 17), Bytes(17, '\0'));
  EXPECT_EQ(e3[24], 77);
  EXPECT_EQ(Entry(s, 0).substr(0, 12), Bytes("\0F0\0\0\0\0\0\0BIN", 12));
  EXPECT_EQ(Entry(s, 0)[24], 0) << "256 bytes in the last sector is written as 0";
}

TEST(DragonCommit, DeletedRecordsNeverWriteOverLiveFiles) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s);
  DirEntry& stale = Record(s, 0, "OLD", 0x80);
  stale.Chain = Extent(400, 1);
  stale.Data = Bytes(256, 'S');
  DirEntry& live = Record(s, 1, "NEW");
  live.Chain = Extent(400, 1);
  live.Data = Bytes(256, 'L');
  s.Disk.EntryCount = 2;
  ASSERT_TRUE(CommitFileSystem(s).Written);
  EXPECT_EQ(s.Disk.DiskData.substr(400 * 256, 256), Bytes(256, 'L'));
  EXPECT_EQ(static_cast<unsigned char>(Entry(s, 0)[0]), 0x80);
}

// Byte k of a file belongs to the k-th sector its extents list. An extent
// past the end of the image was never read, so the bytes a record holds
// after it cannot be placed: the sectors listed after it keep their bytes
// rather than take the bytes of the sectors after them.
TEST(DragonCommit, FileBytesStopAtTheFirstSectorPastTheImage) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s, 35);
  for (int lsn = 200; lsn < 300; ++lsn)
    if (lsn / 18 != 16) s.Disk.DiskData.edit().replace(lsn * 256u, 256, Noise(256, lsn));
  DirEntry& e = Record(s, 0, "B");
  e.Chain = Extent(252, 36) + Extent(700, 1) + Extent(216, 4);
  e.Data = Noise(40 * 256, 1);  // as a reader that skips the missing sector gathers it
  s.Disk.EntryCount = 1;
  const Bytes before = s.Disk.DiskData;

  ASSERT_TRUE(CommitFileSystem(s).Written);
  for (int lsn = 252; lsn < 288; ++lsn)
    if (lsn / 18 != 16)
      EXPECT_EQ(s.Disk.DiskData.substr(lsn * 256u, 256), e.Data.substr((lsn - 252) * 256u, 256))
          << lsn;
  EXPECT_EQ(s.Disk.DiskData.substr(216 * 256, 4 * 256), before.substr(216 * 256, 4 * 256));
  EXPECT_EQ(s.Disk.DiskData.size(), before.size());
}

// The reader upper-cases names and reads NUL padding as spaces; a save
// writes a name that was not changed back as the disk stores it, in both
// directory copies.
TEST(DragonCommit, NamesNotChangedKeepTheirStoredBytes) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s);
  const Bytes data = Noise(300, 3);
  for (const char* name : {"a.bin", "b.bin", "c.bin", "d.bin"})
    ASSERT_EQ(PutFileIntoImage(s, name, false, data), PutResult::Stored);
  const std::pair<int, Bytes> stored[] = {
      {0, Bytes("hello   bin")}, {1, Bytes("Game\0\0\0\0BIN", 11)}, {2, Bytes("gone    txt")},
      {3, Bytes("old     bas")}};
  for (const auto& [i, name] : stored) {
    Bytes entry = Entry(s, i);
    entry.replace(1, 11, name);
    WriteDragonEntry(s, i, entry);
  }
  test::OpenImageBytes(s, Bytes(s.Disk.DiskData));
  ASSERT_EQ(s.DirEntries[0].FullName, "HELLO.BIN");
  ASSERT_TRUE(DeleteEntry(s, 2));
  s.DirEntries[3].Name = "NEW     ";

  ASSERT_TRUE(CommitFileSystem(s).Written);
  EXPECT_EQ(Entry(s, 0).substr(1, 11), "hello   bin");
  EXPECT_EQ(Entry(s, 1).substr(1, 11), Bytes("Game\0\0\0\0BIN", 11));
  EXPECT_EQ(Entry(s, 2).substr(1, 11), "gone    txt");
  EXPECT_EQ(static_cast<unsigned char>(Entry(s, 2)[0]), 0x80);
  EXPECT_EQ(Entry(s, 3).substr(1, 11), Bytes("NEW\0\0\0\0\0BAS", 11)) << "a new name as given";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Entry(s, i), Entry(s, i, true)) << i;
}

TEST(DragonCommit, BrokenContinuationChainsAreNotCommitted) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s);
  DirEntry& main = Record(s, 0, "BIG");
  for (int k = 0; k < 6; ++k) main.Chain += Extent(400 + 2 * k, 1);  // six extents, no continuation
  s.Disk.EntryCount = 1;
  const Bytes before = s.Disk.DiskData;
  CommitOutcome c = CommitFileSystem(s);
  EXPECT_FALSE(c.Written);
  EXPECT_NE(c.Reason.find("BIG.BIN"), std::string::npos);
  EXPECT_TRUE(s.Disk.DiskData == before);

  // A link to itself, or two files sharing one continuation entry.
  main.Flags = 0x20;
  main.NextEntry = 0;
  EXPECT_FALSE(CommitFileSystem(s).Written);
  Record(s, 1, "BIG", 0x01);
  DirEntry& other = Record(s, 2, "TWO", 0x20);
  other.NextEntry = 1;
  main.NextEntry = 1;
  s.Disk.EntryCount = 3;
  EXPECT_FALSE(CommitFileSystem(s).Written);
  EXPECT_TRUE(s.Disk.DiskData == before);
}

}  // namespace
}  // namespace brindle
