// Putting files into DECB and DragonDOS images and deleting them, on blank
// images opened without a reader: naming, the record, the space check, the
// clash question, replacing, and that every refusal leaves the image as it
// was.
#include <gtest/gtest.h>

#include "disk/decb/granule_allocator.h"
#include "disk/delete_entry.h"
#include "disk/dragondos/dragon_allocator.h"
#include "disk/put_file.h"
#include "disk/writers/blank_images.h"
#include "support/scripted_prompter.h"

namespace brindle {
namespace {

using test::Noise;
using test::OpenBlankDecb;
using test::OpenBlankDragon;
using test::ScriptedPrompter;

// Counts free granules in the 68-byte allocation table at kDecbFat, one byte per granule, so a
// blank image gives 68 and each stored granule lowers it by one.
int FreeGranules(const Session& s) {
  return CountFreeDecbGranules(std::string_view(s.Disk.DiskData).substr(test::kDecbFat, 68));
}

// Counts free sectors in the bitmap copy addressed by 20. The writer keeps the copy at 16 equal to
// it, as PutDragon checks, so reading one copy is enough.
int FreeDragonSectors(const Session& s) {
  return CountFreeDragonSectors(s, test::DragonBitmapAt(s.Disk.DiskData, 20));
}

// Reads the i-th 32-byte record straight from the image bytes at kDecbDir, not from DirEntries, so
// the tests see what a write actually put on disk.
Bytes DecbEntry(const Session& s, int i) {
  return s.Disk.DiskData.substr(test::kDecbDir + 32 * static_cast<std::size_t>(i), 32);
}

// Records are 25 bytes, ten to a sector, in the primary directory at LSN 362 or the backup at 290.
// For i = 12 that is LSN 363 at byte 50; the last 6 bytes of each sector hold no record.
Bytes DragonEntry(const Session& s, int i, bool backup = false) {
  const std::size_t lsn = (backup ? 290u : 362u) + static_cast<std::size_t>(i / 10);
  return s.Disk.DiskData.substr(lsn * 256 + 25 * static_cast<std::size_t>(i % 10), 25);
}

// One expected conversion of a PC path: the 8-byte name and 3-byte extension as stored, padded
// with spaces for DECB and NULs for DragonDOS, then the dotted full name and the file type number.
struct NamingCase {
  const char* Path;
  int FileSystem;
  const char* Name;
  const char* Ext;
  const char* FullName;
  int Type;
};

TEST(PutName, FromPcFileNames) {
  // A space inside a name becomes '-'. The name stops at the first dot, and both parts are cut to
  // 8 and 3 characters. Outer spaces are dropped, and a missing extension leaves "README.". The
  // types here are 0 for .bas, 1 for .dat, 3 for .txt and 2 otherwise.
  const NamingCase cases[] = {
      {"my prog.bas", kDecb, "MY-PROG ", "BAS", "MY-PROG.BAS", 0},
      {"/home/u/archive.tar.gz", kDecb, "ARCHIVE ", "TAR", "ARCHIVE.TAR", 2},
      {"C:\\disks\\readme", kDecb, "README  ", "   ", "README.", 2},
      {"longfilename.text", kDecb, "LONGFILE", "TEX", "LONGFILE.TEX", 2},
      {"  data.dat ", kDecb, "DATA    ", "DAT", "DATA.DAT", 1},
      {"notes.txt", kDecb, "NOTES   ", "TXT", "NOTES.TXT", 3},
      {"game.bin", kDragonDos, "GAME\0\0\0\0", "BIN", "GAME.BIN", 2},
  };
  for (const NamingCase& c : cases) {
    const PutName n = MakePutName(c.Path, c.FileSystem);
    // The length is given because the DragonDOS expectations hold NULs, and building from a plain
    // C string would stop at the first one.
    EXPECT_EQ(n.Name, std::string(c.Name, 8)) << c.Path;
    EXPECT_EQ(n.Ext, std::string(c.Ext, 3)) << c.Path;
    EXPECT_EQ(n.FullName, c.FullName) << c.Path;
    EXPECT_EQ(n.FileType, c.Type) << c.Path;
  }
  // A name shorter than 8 characters and no extension: DragonDOS pads both parts with NULs, not
  // spaces.
  const PutName dragon = MakePutName("ab", kDragonDos);
  EXPECT_EQ(dragon.Name, std::string("AB\0\0\0\0\0\0", 8));
  EXPECT_EQ(dragon.Ext, std::string(3, '\0'));
}

// Expected DECB record fields for a file of Length bytes: the granules used, the sectors used in
// the last granule and the bytes used in its last sector.
struct SizeCase {
  std::size_t Length;
  int Units;
  int LastGranuleSectors;
  int LastSectorBytes;
};

TEST(PutDecb, RecordSizesAndFormat) {
  // A granule is 9 sectors of 256 bytes, 2304 in all. 600 bytes take 256 + 256 + 88, so three
  // sectors with 88 in the last. An empty file still takes one granule, with 0 sectors and 0
  // bytes. Exactly 256 bytes ends a full sector as 256, not 0. 2305 bytes spill one byte into a
  // second granule.
  const SizeCase cases[] = {{0, 1, 0, 0},     {1, 1, 1, 1},    {255, 1, 1, 255},  {256, 1, 1, 256},
                            {512, 1, 2, 256}, {600, 1, 3, 88}, {2304, 1, 9, 256}, {2305, 2, 1, 1}};
  for (const SizeCase& c : cases) {
    ScriptedPrompter p;
    Session s(p);
    OpenBlankDecb(s);
    const Bytes data = Noise(c.Length);
    ASSERT_EQ(PutFileIntoImage(s, "f.bin", false, data), PutResult::Stored) << c.Length;
    const DirEntry& e = s.DirEntries[0];
    EXPECT_EQ(e.AllocUnits, c.Units) << c.Length;
    // Sectors counts whole granules at 9 each, not just the sectors that hold data.
    EXPECT_EQ(e.Sectors, 9 * c.Units) << c.Length;
    EXPECT_EQ(e.LastGranuleSectors, c.LastGranuleSectors) << c.Length;
    EXPECT_EQ(e.LastSectorBytes, c.LastSectorBytes) << c.Length;
    EXPECT_EQ(s.Disk.UsedSectors, 9 * c.Units);
    // Each case opens a fresh blank image with all 68 granules free.
    EXPECT_EQ(FreeGranules(s), 68 - c.Units);
  }

  ScriptedPrompter p;
  Session s(p);
  OpenBlankDecb(s);
  // Data starting with 0xFF is taken as tokenised BASIC ('B'). Plain text is 'A' whether the
  // extension is .bas or .dat.
  const Bytes tokenised = "\xFF\x00\x10";
  const Bytes text = "10 PRINT";
  ASSERT_EQ(PutFileIntoImage(s, "a.bas", false, tokenised), PutResult::Stored);
  ASSERT_EQ(PutFileIntoImage(s, "b.bas", false, text), PutResult::Stored);
  ASSERT_EQ(PutFileIntoImage(s, "c.dat", false, text), PutResult::Stored);
  EXPECT_EQ(s.DirEntries[0].Format, 'B');
  EXPECT_EQ(s.DirEntries[1].Format, 'A');
  EXPECT_EQ(s.DirEntries[2].Format, 'A');
  // The last stored file becomes current, and its type (1 for .dat) becomes the current type, as
  // text.
  EXPECT_EQ(s.CurrentEntryIndex, 2);
  EXPECT_EQ(s.CurrentFileType, "1");
}

TEST(PutDecb, WritesEntryGranulesAndTableAtOnce) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDecb(s);
  // 5000 bytes take three granules: 2304, 2304 and 392, the last being one full sector plus 136
  // bytes.
  const Bytes data = Noise(5000);
  ASSERT_EQ(PutFileIntoImage(s, "prog.bin", false, data), PutResult::Stored);
  const Bytes& d = s.Disk.DiskData;
  // Type 2, flag 0, first granule 0x20 (32) and a last-sector count of 0x0088 = 136, matching the
  // 392-byte tail.
  EXPECT_EQ(DecbEntry(s, 0).substr(0, 16), Bytes("PROG    BIN\x02\x00\x20\x00\x88", 16));
  EXPECT_EQ(static_cast<unsigned char>(DecbEntry(s, 1)[0]), 0xFF) << "end of directory";
  // Table bytes for granules 32 to 34: 32 links to 33, 33 links to 34, and 0xC2 ends the chain
  // with 2 sectors used in granule 34.
  EXPECT_EQ(d.substr(test::kDecbFat + 32, 3), Bytes("\x21\x22\xC2"));
  // Granule 32 starts at byte 73728 and 33 at 76032, but 34 starts at 82944, a whole track of 4608
  // bytes after 33 ends. Track 17 holds no granule, so the data skips it.
  EXPECT_EQ(d.substr(73728, 2304) + d.substr(76032, 2304) + d.substr(82944, 392), data);
}

TEST(PutDecb, FillsTheDiskExactlyAndRefusesOneByteMore) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDecb(s);
  // 68 × 2304 = 156672 bytes fill every granule. One byte more is refused before anything is
  // written.
  const Bytes tooBig = Noise(68 * 2304 + 1);
  const Bytes before = s.Disk.DiskData;
  p.expectOk("will not fit");
  EXPECT_EQ(PutFileIntoImage(s, "big.bin", false, tooBig), PutResult::NoSpace);
  EXPECT_TRUE(s.Disk.DiskData == before);
  EXPECT_EQ(s.Disk.EntryCount, 0);

  const Bytes exact = Noise(68 * 2304);
  ASSERT_EQ(PutFileIntoImage(s, "big.bin", false, exact), PutResult::Stored);
  EXPECT_EQ(FreeGranules(s), 0);
  // A chain of 68 granules, one for each table byte.
  EXPECT_EQ(s.DirEntries[0].Chain.size(), 68u);

  const Bytes full = s.Disk.DiskData;
  const Bytes one = "x";
  p.expectOk("will not fit");
  // Once the disk is full even a 1-byte file needs a granule, so it is refused and the full image
  // is kept byte for byte.
  EXPECT_EQ(PutFileIntoImage(s, "one.bin", false, one), PutResult::NoSpace);
  EXPECT_TRUE(s.Disk.DiskData == full);
}

TEST(PutDecb, FullDirectoryRefusedAndDeletedRecordReused) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDecb(s, 40);
  // 72 live entries: the table is only read, their chains are not needed.
  for (int i = 0; i < 72; ++i) {
    DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    e.Name = "F" + std::to_string(i);
    e.Name.resize(8, ' ');
    e.Ext = "BIN";
    e.FullName = "F" + std::to_string(i) + ".BIN";
  }
  // 72 live records fill the directory: 9 sectors of eight 32-byte records, so the next put is
  // refused as DirectoryFull.
  s.Disk.EntryCount = 72;
  const Bytes data = "abc";
  const Bytes before = s.Disk.DiskData;
  p.expectOk("No entry free");
  EXPECT_EQ(PutFileIntoImage(s, "new.bin", false, data), PutResult::DirectoryFull);
  EXPECT_TRUE(s.Disk.DiskData == before);

  // Marking record 5 deleted in memory, with the count set to match, gives the writer a free slot.
  // It takes that record instead of appending and brings the deleted count back to 0.
  s.DirEntries[5].Flags = kDeletedFlag;
  s.Disk.DeletedCount = 1;
  ASSERT_EQ(PutFileIntoImage(s, "new.bin", false, data), PutResult::Stored);
  EXPECT_EQ(s.CurrentEntryIndex, 5);
  EXPECT_EQ(s.Disk.DeletedCount, 0);
  EXPECT_EQ(s.DirEntries[5].FullName, "NEW.BIN");
  EXPECT_EQ(DecbEntry(s, 5).substr(0, 11), "NEW     BIN");
}

TEST(PutDecb, NameClashAnsweredEachWay) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDecb(s);
  const Bytes first = "first";
  const Bytes second = "second";
  ASSERT_EQ(PutFileIntoImage(s, "longfilename.text", false, first), PutResult::Stored);

  // The clash is with the name as it will be stored (LONGFILE.TEX).
  const Bytes before = s.Disk.DiskData;
  // Clashes are found on stored names, not PC names: "longfilenames.textual" also becomes
  // LONGFILE.TEX. Cancelling the prompt, or answering with an empty name, stores nothing.
  p.expectInputCancel("Already exist");
  EXPECT_EQ(PutFileIntoImage(s, "longfilenames.textual", false, second), PutResult::Cancelled);
  p.expectInput("Already exist", "");
  EXPECT_EQ(PutFileIntoImage(s, "LONGFILE.TEX", false, second), PutResult::Cancelled);
  EXPECT_TRUE(s.Disk.DiskData == before);
  EXPECT_EQ(s.Disk.EntryCount, 1);

  // Answering with the clashing name again brings the question back. The second answer, other.tex,
  // is upper-cased and stored as a new record.
  p.expectInput("Already exist", "longfile.tex").expectInput("Already exist", "other.tex");
  ASSERT_EQ(PutFileIntoImage(s, "longfile.tex", false, second), PutResult::Stored);
  // Defaults collect across all of this prompter's prompts. The two earlier prompts took 0 and 1,
  // so 2 is the first one offered here: the clashing stored name.
  EXPECT_EQ(p.defaults()[2], "LONGFILE.TEX");
  EXPECT_EQ(s.DirEntries[1].FullName, "OTHER.TEX");
  // The clash leaves the first file's data untouched.
  EXPECT_EQ(s.DirEntries[0].Data, first);
}

// A PC name without a name part would be stored as 8 spaces (DECB) or 8
// NULs (DragonDOS): the user is asked for a name, and a cancel or an empty
// answer stores nothing.
TEST(PutName, NameWithoutNamePartIsAskedFor) {
  struct Case {
    const char* Path;
    const char* Offered;  // the input box's default
    const char* Typed;    // nullptr: cancelled
    const char* Stored;   // full name, or nullptr when nothing is stored
  };
  const Case cases[] = {
      {".profile", "PROFILE", "prof", "PROF."},
      {"/home/u/..", "", "dots.bin", "DOTS.BIN"},
      {"   .bas", "BAS", "hello.bas", "HELLO.BAS"},
      {".profile", "PROFILE", "", nullptr},
      {".profile", "PROFILE", nullptr, nullptr},
      {"..", "", ".again", nullptr},  // asked again, then cancelled
  };
  // Each case runs on both file systems, with a fresh session and a blank image.
  for (int fs : {kDecb, kDragonDos}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.Path) + (fs == kDecb ? " DECB" : " DragonDOS"));
      ScriptedPrompter p;
      Session s(p);
      if (fs == kDecb)
        OpenBlankDecb(s);
      else
        OpenBlankDragon(s);
      const Bytes before = s.Disk.DiskData;
      const Bytes data = "data";
      if (c.Typed)
        p.expectInput("has no name part", c.Typed);
      else
        p.expectInputCancel("has no name part");
      // A typed answer that itself has no name part is asked for again, and that second prompt is
      // cancelled.
      if (c.Typed && c.Typed[0] == '.') p.expectInputCancel("has no name part");
      const PutResult r = PutFileIntoImage(s, c.Path, false, data);
      ASSERT_FALSE(p.defaults().empty());
      // The offered default is the upper-cased rest of the name: "PROFILE" from ".profile", "BAS"
      // from "   .bas", and nothing from "..".
      EXPECT_EQ(p.defaults()[0], c.Offered);
      if (!c.Stored) {
        EXPECT_EQ(r, PutResult::Cancelled);
        EXPECT_TRUE(s.Disk.DiskData == before);
        EXPECT_EQ(s.Disk.EntryCount, 0);
        continue;
      }
      ASSERT_EQ(r, PutResult::Stored);
      // Typed names are upper-cased like PC names; "prof" has no extension, so it is stored as
      // "PROF.".
      EXPECT_EQ(s.DirEntries[0].FullName, c.Stored);
      // DECB keeps the name in bytes 0 to 7 of the record; DragonDOS keeps it in bytes 1 to 8,
      // after its flag byte.
      const Bytes entry =
          fs == kDecb ? DecbEntry(s, 0).substr(0, 8) : DragonEntry(s, 0).substr(1, 8);
      EXPECT_NE(entry, std::string(8, fs == kDecb ? ' ' : '\0'));
    }
  }

  // The question follows the chosen language.
  ScriptedPrompter p;
  Session s(p);
  s.Language.Section = "Spanish";
  OpenBlankDecb(s);
  const Bytes data = "data";
  p.expectInputCancel("no tiene parte de nombre");
  EXPECT_EQ(PutFileIntoImage(s, ".profile", false, data), PutResult::Cancelled);
}

TEST(PutDecb, ReplaceKeepsOneLiveEntryAndLeaksNoGranule) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDecb(s);
  // big takes granules 32 to 34 and other takes one more; the 100-byte replacement needs one
  // granule.
  const Bytes big = Noise(3 * 2304);
  const Bytes small = Noise(100, 7);
  const Bytes other = Noise(10, 3);
  ASSERT_EQ(PutFileIntoImage(s, "a.bin", false, big), PutResult::Stored);
  ASSERT_EQ(PutFileIntoImage(s, "b.bin", false, other), PutResult::Stored);
  ASSERT_EQ(PutFileIntoImage(s, "a.bin", true, small), PutResult::Stored);

  EXPECT_EQ(s.CurrentEntryIndex, 0) << "the replaced record is reused";
  EXPECT_EQ(s.Disk.EntryCount, 2);
  EXPECT_EQ(s.DirEntries[0].Data, small);
  EXPECT_EQ(s.DirEntries[0].Start, 32) << "the old chain's first granule is taken again";
  // 68 − 1 (small) − 1 (other) = 66, so all three of the replaced file's granules were released.
  EXPECT_EQ(FreeGranules(s), 66);
  // Two granules of 9 sectors each.
  EXPECT_EQ(s.Disk.UsedSectors, 18);
  // Reusing the record in place leaves no deleted record behind.
  EXPECT_EQ(s.Disk.DeletedCount, 0);

  s.CurrentEntryIndex = 0;
  ASSERT_TRUE(DeleteEntry(s, s.CurrentEntryIndex));
  s.CurrentEntryIndex = 1;
  ASSERT_TRUE(DeleteEntry(s, s.CurrentEntryIndex));
  EXPECT_EQ(FreeGranules(s), 68);
  EXPECT_EQ(s.Disk.UsedSectors, 0);
  // Both deletes mark their records, so the deleted count rises to 2 and all 68 granules are free
  // again.
  EXPECT_EQ(s.Disk.DeletedCount, 2);
}

TEST(PutDecb, ReplaceThatDoesNotFitChangesNothing) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDecb(s);
  // After a and b, 68 − 60 = 8 granules stay free.
  const Bytes a = Noise(2304 * 30);
  const Bytes b = Noise(2304 * 30, 2);
  ASSERT_EQ(PutFileIntoImage(s, "a.bin", false, a), PutResult::Stored);
  ASSERT_EQ(PutFileIntoImage(s, "b.bin", false, b), PutResult::Stored);
  const Bytes before = s.Disk.DiskData;
  const Bytes c = Noise(2304 * 38 + 1, 3);  // 8 free + 30 freed granules: one byte too many
  p.expectOk("will not fit");
  // The old file's 30 granules count toward the space check. Yet on failure the old record and its
  // granules stay exactly as they were.
  EXPECT_EQ(PutFileIntoImage(s, "a.bin", true, c), PutResult::NoSpace);
  EXPECT_TRUE(s.Disk.DiskData == before);
  EXPECT_EQ(s.DirEntries[0].Data, a);
  EXPECT_FALSE(s.DirEntries[0].deleted());
  const Bytes fits = Noise(2304 * 38, 3);
  // 38 granules, 8 free plus 30 freed, fit exactly.
  EXPECT_EQ(PutFileIntoImage(s, "a.bin", true, fits), PutResult::Stored);
  EXPECT_EQ(FreeGranules(s), 0);
}

// A store in place of a record keeps what the record says of the file: its
// name byte for byte (a put by that name would make "M L" "M-L"), its type,
// its ASCII flag (BASIC excepted: tokenised or text as the bytes say) and
// the DragonDOS protection.
TEST(PutIntoRecord, KeepsTheRecordsNameTypeFormatAndAttributes) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDecb(s);
  // first takes 2 granules and other takes 1; text fits in 1.
  const Bytes first = Noise(3000), other = Noise(10, 2), text = "10 PRINT\r";
  ASSERT_EQ(PutFileIntoImage(s, "x.dat", false, first), PutResult::Stored);
  ASSERT_EQ(PutFileIntoImage(s, "y.bin", false, other), PutResult::Stored);
  DirEntry& e = s.DirEntries[0];
  e.Name = "M L     ";
  e.FullName = "M L.DAT";
  e.FileType = 3;
  e.Format = 'B';
  // The fields edited in memory on record 0 are what the store writes to disk.
  ASSERT_EQ(PutFileIntoRecord(s, 0, text), PutResult::Stored);
  EXPECT_EQ(s.CurrentEntryIndex, 0);
  EXPECT_EQ(s.Disk.EntryCount, 2);
  EXPECT_EQ(s.DirEntries[0].Data, text);
  // Bytes 11 and 12 hold type 3 and flag 0. The flag comes from Format 'B' even though the new
  // bytes are text, because the type is not BASIC.
  EXPECT_EQ(DecbEntry(s, 0).substr(0, 13), Bytes("M L     DAT\x03\x00", 13));
  // 68 − 1 (text) − 1 (other) = 66, so the first file's two granules were freed.
  EXPECT_EQ(FreeGranules(s), 66);
  s.DirEntries[0].FileType = 0;  // BASIC saved as text
  ASSERT_EQ(PutFileIntoRecord(s, 0, text), PutResult::Stored);
  // With type 0 the flag is taken from the data, and plain text gives 0xFF.
  EXPECT_EQ(DecbEntry(s, 0).substr(11, 2), Bytes("\x00\xFF", 2));

  // Opening a blank DragonDOS image on the same session replaces the DECB state.
  OpenBlankDragon(s);
  ASSERT_EQ(PutFileIntoImage(s, "p.bin", false, first), PutResult::Stored);
  s.DirEntries[0].Name = std::string("M L\0\0\0\0\0", 8);
  s.DirEntries[0].Flags |= dragondos::kFlagProtected;
  ASSERT_EQ(PutFileIntoRecord(s, 0, other), PutResult::Stored);
  // The flag byte comes out 0x02, the protection set above. It is followed by the NUL-padded
  // record name and the record's own BIN extension.
  EXPECT_EQ(DragonEntry(s, 0).substr(0, 12), Bytes("\x02M L\0\0\0\0\0BIN", 12));
  // The backup copy is written the same way.
  EXPECT_EQ(DragonEntry(s, 0, true), DragonEntry(s, 0));

  // A deleted record takes nothing, and says so.
  ASSERT_TRUE(DeleteEntry(s, 0));
  const Bytes before = s.Disk.DiskData;
  p.expectOk("already deleted");
  // On a deleted record the store is refused after a message and writes nothing.
  EXPECT_EQ(PutFileIntoRecord(s, 0, other), PutResult::Refused);
  EXPECT_TRUE(s.Disk.DiskData == before);
}

TEST(DeleteDecb, FreesGranulesAndMarksTheEntry) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDecb(s);
  const Bytes data = Noise(3000);
  // 3000 bytes take granules 32 and 33.
  ASSERT_EQ(PutFileIntoImage(s, "x.bin", false, data), PutResult::Stored);
  s.CurrentEntryIndex = 0;
  ASSERT_TRUE(DeleteEntry(s, s.CurrentEntryIndex));
  const Bytes& d = s.Disk.DiskData;
  // On disk the first name byte becomes 0. In memory the name shows '?' in its place, so FullName
  // reads "?.BIN".
  EXPECT_EQ(d[test::kDecbDir], '\0');
  EXPECT_EQ(s.DirEntries[0].Name[0], '?');
  EXPECT_EQ(s.DirEntries[0].FullName, "?.BIN");
  EXPECT_TRUE(s.DirEntries[0].deleted());
  EXPECT_TRUE(s.DirEntries[0].Chain.empty());
  // The freed granules' data is overwritten with 0xFF: 4608 bytes from 73728.
  EXPECT_EQ(d.substr(73728, 2 * 2304), Bytes(2 * 2304, '\xFF'));
  EXPECT_EQ(FreeGranules(s), 68);
  EXPECT_EQ(s.CurrentEntryIndex, 0);
}

TEST(DeleteEntry, DeletesTheRecordItIsGivenWhateverIsCurrent) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDecb(s);
  const Bytes data = "x";
  ASSERT_EQ(PutFileIntoImage(s, "a.bin", false, data), PutResult::Stored);
  ASSERT_EQ(PutFileIntoImage(s, "b.bin", false, data), PutResult::Stored);
  s.CurrentEntryIndex = 0;
  // Record 1 is deleted although record 0 is current; the current index then moves to the deleted
  // record.
  ASSERT_TRUE(DeleteEntry(s, 1));
  EXPECT_FALSE(s.DirEntries[0].deleted());
  EXPECT_TRUE(s.DirEntries[1].deleted());
  EXPECT_EQ(DecbEntry(s, 0)[0], 'A');
  EXPECT_EQ(DecbEntry(s, 1)[0], '\0');
  EXPECT_EQ(s.CurrentEntryIndex, 1) << "the deleted record becomes current";
}

TEST(DeleteEntry, SelectsByExactNameAndRefusesBadIndices) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDecb(s);
  const Bytes data = "x";
  ASSERT_EQ(PutFileIntoImage(s, "a.bin", false, data), PutResult::Stored);
  ASSERT_EQ(PutFileIntoImage(s, "b.bin", false, data), PutResult::Stored);
  s.CurrentEntryIndex = 0;
  // Both calls return false. The exact upper-case name moves the current record to 1, and the
  // lower-case name leaves it there.
  EXPECT_FALSE(SelectEntryByName(s, "B.BIN"));
  EXPECT_EQ(s.CurrentEntryIndex, 1);
  EXPECT_FALSE(SelectEntryByName(s, "b.bin"));
  EXPECT_EQ(s.CurrentEntryIndex, 1);

  const Bytes before = s.Disk.DiskData;
  // -1 and 2 (the entry count) lie just outside the records, while 1700 and 5000 are far beyond.
  // Each is refused without touching the image.
  for (int index : {-1, 2, 1700, 5000}) EXPECT_FALSE(DeleteEntry(s, index)) << index;
  EXPECT_TRUE(s.Disk.DiskData == before);
  EXPECT_EQ(static_cast<unsigned char>(DecbEntry(s, 2)[0]), 0xFF) << "the end marker stays";

  ASSERT_TRUE(DeleteEntry(s, 0));
  // A second delete of the same record is refused with a message, and the deleted count stays 1.
  p.expectOk("already deleted");
  EXPECT_FALSE(DeleteEntry(s, 0));
  EXPECT_EQ(s.Disk.DeletedCount, 1);
}

TEST(Writers, RefuseImagesThatMayNotChange) {
  ScriptedPrompter p;
  Session s(p);
  const Bytes data = "x";
  OpenBlankDecb(s);
  // A refusal recorded when the image was opened stops a put before the image is touched.
  s.WriteRefusal = {WriteRefusalKind::kDamagedDirectory};
  const Bytes before = s.Disk.DiskData;
  p.expectOk("directory of this image is damaged");
  EXPECT_EQ(PutFileIntoImage(s, "a.bin", false, data), PutResult::Refused);
  EXPECT_TRUE(s.Disk.DiskData == before);

  s.WriteRefusal.clear();
  // Changing only the file-system type is enough to reach the OS-9 and FLEX refusals.
  s.Disk.FileSystemType = kOs9;
  p.expectOk("not supported");
  EXPECT_EQ(PutFileIntoImage(s, "a.bin", false, data), PutResult::Refused);
  s.Disk.FileSystemType = kFlex;
  p.expectOk("read-only");
  EXPECT_EQ(PutFileIntoImage(s, "a.bin", false, data), PutResult::Refused);

  OpenBlankDecb(s);
  // 80000 falls inside track 17, bytes 78336 to 82944, which holds the DECB directory. The refusal
  // leaves the size as it is.
  s.Disk.DiskData.edit().resize(80000);  // ends inside the directory
  p.expectOk("ends inside");
  EXPECT_EQ(PutFileIntoImage(s, "a.bin", false, data), PutResult::Refused);
  EXPECT_EQ(s.Disk.DiskData.size(), 80000u);

  OpenBlankDragon(s);
  // Only 18 or 36 sectors per track are accepted.
  s.Disk.SectorsPerTrack = 20;
  p.expectOk("18 or 36 sectors per track");
  EXPECT_EQ(PutFileIntoImage(s, "a.bin", false, data), PutResult::Refused);
}

TEST(PutDragon, WritesSectorsBitmapAndBothDirectoryCopiesAtOnce) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s);
  // 600 bytes take 3 sectors, with 88 bytes in the last.
  const Bytes data = Noise(600);
  ASSERT_EQ(PutFileIntoImage(s, "tool.bin", false, data), PutResult::Stored);
  const Bytes entry = DragonEntry(s, 0);
  // The record holds flag byte 0, then the name and extension. Bytes 12 to 14 hold one extent: LSN
  // 0x0144 (324) and 3 sectors. The unused extent bytes are zero, and byte 24 holds 0x58 (88), the
  // bytes used in the last sector.
  EXPECT_EQ(entry, Bytes("\x00TOOL\0\0\0\0BIN\x01\x44\x03", 15) + Bytes(9, '\0') + "\x58");
  EXPECT_EQ(DragonEntry(s, 0, true), entry);
  EXPECT_EQ(static_cast<unsigned char>(DragonEntry(s, 1)[0]), 0x89);
  // The extent's LSN 324 puts the data at byte 324 × 256.
  EXPECT_EQ(s.Disk.DiskData.substr(324 * 256, 600), data);
  EXPECT_EQ(test::DragonBitmapAt(s.Disk.DiskData, 16), test::DragonBitmapAt(s.Disk.DiskData, 20));
  // The blank image offers 38 × 18 free sectors, and this file takes 3.
  EXPECT_EQ(FreeDragonSectors(s), 38 * 18 - 3);
  EXPECT_EQ(s.DirEntries[0].Sectors, 3);
  EXPECT_EQ(s.DirEntries[0].LastSectorBytes, 88);
  EXPECT_EQ(s.Disk.UsedSectors, 3);
}

// Every even sector is used, so each sector of a new file is an extent of
// its own.
void Fragment(Session& s) {
  // The in-memory map is edited first and then stored into the image's bitmap, so the two agree
  // before any put.
  for (int lsn = 0; lsn < 40 * 18; lsn += 2) test::SetDragonBit(s.Disk.AllocMap, lsn, false);
  test::StoreDragonBitmap(s.Disk.DiskData.edit(), s.Disk.AllocMap);
}

TEST(PutDragon, ManyExtentsGetContinuationEntries) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s);
  Fragment(s);
  // 3016 bytes need 12 sectors, 11 full and 200 bytes in the last. On this disk that makes 12
  // one-sector extents, 36 chain bytes at 3 each.
  const Bytes data = Noise(12 * 256 - 56);
  ASSERT_EQ(PutFileIntoImage(s, "frag.bin", false, data), PutResult::Stored);
  // A main record holds 4 extents and a continuation holds 7. So 12 extents take the main record
  // and two continuations: 4 + 7 + 1.
  EXPECT_EQ(s.Disk.EntryCount, 3);
  EXPECT_EQ(s.DirEntries[0].Chain.size(), 36u);
  EXPECT_EQ(s.Disk.ContinuationCount, 2);

  const Bytes main = DragonEntry(s, 0);
  const Bytes first = DragonEntry(s, 1);
  const Bytes second = DragonEntry(s, 2);
  // Bit 0x20 marks each record followed by another, and byte 24 then holds the next record's
  // index. The two continuations also carry 0x01 and the main record does not.
  EXPECT_EQ(main[0], 0x20);
  EXPECT_EQ(main[24], 1);
  EXPECT_EQ(main.substr(12, 12), s.DirEntries[0].Chain.substr(0, 12));
  EXPECT_EQ(first[0], 0x21);
  EXPECT_EQ(first[24], 2);
  EXPECT_EQ(first.substr(1, 21), s.DirEntries[0].Chain.substr(12, 21));
  EXPECT_EQ(second[0], 0x01);
  EXPECT_EQ(second.substr(1, 3), s.DirEntries[0].Chain.substr(33, 3));
  EXPECT_EQ(second.substr(4, 20), Bytes(20, '\0'));
  // In the last record, byte 24 is the last-sector count: 3016 − 11 × 256 = 200.
  EXPECT_EQ(static_cast<unsigned char>(second[24]), 200);
  EXPECT_EQ(static_cast<unsigned char>(DragonEntry(s, 3)[0]), 0x89);

  // Deleting it frees every sector and marks all three entries.
  const int freeBefore = FreeDragonSectors(s) + 12;
  s.CurrentEntryIndex = 0;
  ASSERT_TRUE(DeleteEntry(s, s.CurrentEntryIndex));
  for (int i = 0; i < 3; ++i) {
    // All three records are marked 0x80, in both directory copies and in memory.
    EXPECT_EQ(static_cast<unsigned char>(DragonEntry(s, i)[0]), 0x80) << i;
    EXPECT_EQ(static_cast<unsigned char>(DragonEntry(s, i, true)[0]), 0x80) << i;
    EXPECT_EQ(s.DirEntries[static_cast<std::size_t>(i)].Flags, 0x80) << i;
  }
  EXPECT_EQ(FreeDragonSectors(s), freeBefore);
  EXPECT_EQ(s.Disk.UsedSectors, 0);
  EXPECT_EQ(s.Disk.ContinuationCount, 0);
  EXPECT_EQ(s.Disk.DeletedCount, 3);
}

TEST(PutDragon, TooFewEntriesForTheContinuationsChangesNothing) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s);
  Fragment(s);
  // With these 158 live records, two free records remain, as the later put that reaches 160 shows.
  for (int i = 0; i < 158; ++i) {
    DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    e.Name = "F" + std::to_string(i);
    e.Ext = "BIN";
  }
  s.Disk.EntryCount = 158;
  const Bytes before = s.Disk.DiskData;
  const Bytes data = Noise(12 * 256);
  p.expectOk("No entry free");
  // 12 one-sector extents need three records but only two remain, so nothing is written.
  EXPECT_EQ(PutFileIntoImage(s, "frag.bin", false, data), PutResult::DirectoryFull);
  EXPECT_TRUE(s.Disk.DiskData == before);
  EXPECT_EQ(s.Disk.EntryCount, 158);
  const Bytes fits = Noise(5 * 256);  // 5 extents: one continuation
  EXPECT_EQ(PutFileIntoImage(s, "frag.bin", false, fits), PutResult::Stored);
  // The 5-sector file uses the main record and one continuation, the last two free records.
  EXPECT_EQ(s.Disk.EntryCount, 160);
}

TEST(PutDragon, ReplaceReusesRecordsAndLeaksNoSector) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s);
  Fragment(s);
  const int freeAtStart = FreeDragonSectors(s);
  // a takes 20 extents: 4 + 7 + 7 + 2, in four records.
  const Bytes a = Noise(20 * 256);
  const Bytes b = Noise(2 * 256, 5);
  ASSERT_EQ(PutFileIntoImage(s, "a.bin", false, a), PutResult::Stored);
  EXPECT_EQ(s.Disk.EntryCount, 4);
  // The 2-sector replacement fits in the main record, so its three continuations are freed.
  ASSERT_EQ(PutFileIntoImage(s, "a.bin", true, b), PutResult::Stored);
  EXPECT_EQ(s.CurrentEntryIndex, 0);
  // Only the 2 new sectors stay taken; all 20 old ones are returned.
  EXPECT_EQ(FreeDragonSectors(s), freeAtStart - 2);
  EXPECT_EQ(s.Disk.DeletedCount, 3) << "the old continuation entries are free now";
  int live = 0;
  for (int i = 0; i < s.Disk.EntryCount; ++i)
    live += s.DirEntries[static_cast<std::size_t>(i)].deleted() ? 0 : 1;
  EXPECT_EQ(live, 1);

  // A file needing continuations reuses the freed entries (1 to 3) first.
  ASSERT_EQ(PutFileIntoImage(s, "c.bin", false, a), PutResult::Stored);
  // The new main record takes index 1, the lowest freed record. Its continuations fill 2, 3 and a
  // new fifth record.
  EXPECT_EQ(s.CurrentEntryIndex, 1);
  EXPECT_EQ(s.Disk.EntryCount, 5);
  EXPECT_EQ(s.Disk.DeletedCount, 0);
  s.CurrentEntryIndex = 0;
  ASSERT_TRUE(DeleteEntry(s, s.CurrentEntryIndex));
  s.CurrentEntryIndex = 1;
  ASSERT_TRUE(DeleteEntry(s, s.CurrentEntryIndex));
  // Both deletes return every sector, so the free count is back at the start.
  EXPECT_EQ(FreeDragonSectors(s), freeAtStart);
  EXPECT_EQ(s.Disk.UsedSectors, 0);
}

TEST(DeleteDragon, ContinuationRowAndLoopingLinksAreSafe) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s);
  Fragment(s);
  // 6 extents: a main record with 4 and one continuation at index 1.
  const Bytes a = Noise(6 * 256);
  ASSERT_EQ(PutFileIntoImage(s, "a.bin", false, a), PutResult::Stored);
  s.CurrentEntryIndex = 1;
  p.expectOk("continuation entry");
  // Deleting a continuation directly is refused with a message.
  EXPECT_FALSE(DeleteEntry(s, s.CurrentEntryIndex));

  // A continuation that links back to its main entry.
  s.DirEntries[1].Flags |= 0x20;
  s.DirEntries[1].NextEntry = 0;
  s.CurrentEntryIndex = 0;
  // Following the links from record 0 leads back to 0. The delete still ends and marks record 1
  // with flag 0x80.
  ASSERT_TRUE(DeleteEntry(s, s.CurrentEntryIndex));
  EXPECT_EQ(s.DirEntries[1].Flags, 0x80);
}

}  // namespace
}  // namespace brindle
