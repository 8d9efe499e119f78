// The file-system table: the extents it decodes lead to the bytes imgtool
// wrote for each file, the allocation maps mark those sectors used, and the
// operations a file system lacks are absent.
#include "disk/file_system_table.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "disk/allocation_bitmap.h"
#include "disk/commit.h"
#include "disk/extents.h"
#include "disk/writers/blank_images.h"
#include "disk/writers/writer_roundtrip.h"
#include "support/scripted_prompter.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

using test::Noise;
using test::ScriptedPrompter;
using test::TempDir;

struct Format {
  const char* Imgtool;
  int FileSystem;
  bool Fragments;      // BIG.BIN lands in the freed pieces
  bool OneBitmapCopy;  // imgtool writes one of DragonDOS's two bitmap copies
};

// Lets gtest print a parameter by its imgtool format name rather than as raw bytes.
void PrintTo(const Format& f, std::ostream* os) { *os << f.Imgtool; }

class RecordExtentsFromImgtool : public ::testing::TestWithParam<Format> {};

// Files put around deleted ones, so that BIG.BIN may lie in several pieces.
TEST_P(RecordExtentsFromImgtool, LeadToEachFilesBytes) {
  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  const Format f = GetParam();
  TempDir dir;
  // An ASSERT inside this lambda only returns from the lambda; the failure is still recorded, and
  // the test goes on. Stderr is merged so imgtool's complaints show up in the shell output.
  auto run = [&](const std::string& args) {
    ASSERT_TRUE(test::RunShell(dir.path(), "imgtool " + args, nullptr, test::Stderr::Merge))
        << args;
  };
  run(std::string("create ") + f.Imgtool + " disk.img");
  std::map<std::string, Bytes> files;
  // Each put goes through the scratch file put.bin and records the bytes expected back, so a later
  // put of the same name replaces the expectation.
  auto put = [&](const std::string& name, const Bytes& data) {
    test::WriteAll(dir / "put.bin", data);
    run(std::string("put ") + f.Imgtool + " disk.img put.bin " + name);
    files[name] = data;
  };
  // Five files of 2400 bytes each, seeded by the first letter of the name so that no two files
  // hold the same bytes.
  for (const char* n : {"A.BIN", "B.BIN", "C.BIN", "D.BIN", "E.BIN"})
    put(n, Noise(2400, static_cast<unsigned>(n[0])));
  // Deleting B and D leaves two holes between A, C and E. BIG.BIN is larger than either hole, so
  // an allocator that reuses freed space must split it. Erasing the names keeps deleted files out
  // of the checks below.
  for (const char* n : {"B.BIN", "D.BIN"}) {
    run(std::string("del ") + f.Imgtool + " disk.img " + n);
    files.erase(n);
  }
  put("BIG.BIN", Noise(9000, 77));
  // A one-byte file still needs a non-empty extent list, and its data is shorter than one sector.
  put("ONE.BIN", "x");

  ScriptedPrompter p;
  // When imgtool writes only one of the two bitmap copies, opening the image raises two prompts
  // that match "TRACK 16". The scripted prompter expects both and answers each with OK.
  if (f.OneBitmapCopy) p.expectOk("TRACK 16").expectOk("TRACK 16");
  Session s(p);
  test::OpenImageBytes(s, test::ReadAll(dir / "disk.img"));
  ASSERT_EQ(s.Disk.FileSystemType, f.FileSystem);
  const FileSystemOps& fs = FileSystemOf(s);
  // A row may have no AllocationMap function (DECB has none), and then the bitmap checks below are
  // skipped.
  const std::optional<AllocationBitmap> map = fs.AllocationMap ? fs.AllocationMap(s) : std::nullopt;

  for (const auto& [name, data] : files) {
    SCOPED_TRACE(name);
    int index = -1;
    // Keeps the last entry that is not deleted, matches by full or bare name, and has bit 0 of
    // Flags clear.
    for (int i = 0; i < s.Disk.EntryCount; ++i) {
      const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
      if (!e.deleted() && (e.FullName == name || e.Name == name) && !(e.Flags & 1)) index = i;
    }
    // An index of -1 means the file written by imgtool was not listed at all.
    ASSERT_GE(index, 0);
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
    Extents extents = RecordExtents(s, index);
    ASSERT_FALSE(extents.empty());
    // For an OS-9 record, the first extent must be exactly the descriptor's sector, and the image
    // bytes there must equal the descriptor.
    if (!e.Descriptor.empty()) {
      // An OS-9 record starts with its descriptor.
      EXPECT_EQ(extents.front(), (Extent{e.Start, 1}));
      EXPECT_EQ(s.Disk.DiskData.substr(static_cast<std::size_t>(e.Start) * 256, 256),
                e.Descriptor.substr(0, 256));
    }
    Bytes onDisk;
    // Concatenates the data extents in chain order, skipping the descriptor extent. Each LSN
    // addresses 256 bytes.
    for (std::size_t k = e.Descriptor.empty() ? 0 : 1; k < extents.size(); ++k)
      onDisk += s.Disk.DiskData.substr(static_cast<std::size_t>(extents[k].FirstLsn) * 256,
                                       static_cast<std::size_t>(extents[k].Count) * 256);
    // The extents cover whole sectors, so onDisk may be longer than the file; only its prefix is
    // compared. ONE.BIN, for example, has 1 byte against at least 256.
    ASSERT_GE(onDisk.size(), data.size());
    EXPECT_TRUE(onDisk.substr(0, data.size()) == data);
    // With a descriptor, the extent count includes the descriptor's own extent, so two data pieces
    // mean at least three extents.
    if (name == "BIG.BIN" && f.Fragments) EXPECT_GE(extents.size(), e.Descriptor.empty() ? 2u : 3u);

    if (map) {
      // Every sector of every extent must fall in a unit the bitmap marks used. Comparing to false
      // also fails on nullopt, which is what a unit beyond the bitmap returns.
      ForEachExtentSector(extents, [&](std::int64_t lsn) {
        EXPECT_EQ(map->isFree(map->unitOfSector(lsn)), false) << "LSN " << lsn;
      });
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FileSystems, RecordExtentsFromImgtool,
                         ::testing::Values(Format{"coco_jvc_rsdos", kDecb, true, false},
                                           Format{"coco_jvc_dgndos", kDragonDos, false, true},
                                           Format{"coco_jvc_os9", kOs9, true, false}),
                         [](const auto& info) {
                           // Parameter names must be valid identifiers. Any code other than DECB
                           // and DragonDOS is named Os9 here.
                           return std::string(info.param.FileSystem == kDecb        ? "Decb"
                                              : info.param.FileSystem == kDragonDos ? "DragonDos"
                                                                                    : "Os9");
                         });

// Granule g starts at LSN 9g below granule 34, and 18 sectors later from 34 on. Granules 32 and 33
// give 288 and 297, which join into {288,18}. Granule 34 starts at 324, not 306, so no run joins
// across LSNs 306–323. Only a granule that starts where the last extent ends is joined, so 3 then
// 2 stay apart.
TEST(DecbChainExtents, JoinsAdjacentGranulesButNotAcrossTheDirectoryTrack) {
  struct Case {
    const char* Name;
    Bytes Chain;
    Extents Expected;
  };
  const Case cases[] = {
      {"no granules", "", {}},
      {"one granule", Bytes(1, '\x05'), {{45, 9}}},
      {"a track", Bytes("\x00\x01", 2), {{0, 18}}},
      {"around the directory track", Bytes("\x20\x21\x22\x23", 4), {{288, 18}, {324, 18}}},
      {"out of order", Bytes("\x03\x02", 2), {{27, 9}, {18, 9}}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecbChainExtents(c.Chain), c.Expected) << c.Name;
}

TEST(DragonChainExtents, StopAtACountOfZero) {
  // Three-byte entries hold a big-endian two-byte LSN and a count. 0x0168 gives {360,5} and 0x0010
  // gives {16,255}. The count of 0 at 0x0020 ends the list, so the entry at 0x0030 is never read.
  const Bytes chain("\x01\x68\x05\x00\x10\xFF\x00\x20\x00\x00\x30\x02", 12);
  EXPECT_EQ(DragonChainExtents(chain), (Extents{{360, 5}, {16, 255}}));
}

TEST(Os9ChainExtents, ReadWholeSegmentsOnly) {
  // Five-byte segments hold a three-byte LSN and a two-byte count. 00 01 00 | 01 00 gives
  // {256,256} and 01 02 03 | 00 04 gives {66051,4}. The two trailing bytes do not make a whole
  // segment and are dropped.
  const Bytes chain("\x00\x01\x00\x01\x00\x01\x02\x03\x00\x04\x00\x00", 12);
  EXPECT_EQ(Os9ChainExtents(chain), (Extents{{256, 256}, {66051, 4}}));
}

TEST(AllocationBitmap, AddressesUnitsInEitherBitOrder) {
  // Least significant bit first, and a set bit means free. Byte 0 is 0x01, so unit 0 is free and
  // unit 7 is used. Byte 1 is 0x80, so unit 15 is free. Unit 16 lies past the two bytes. Freeing
  // unit 9 sets bit 1 of byte 1, giving 0x82.
  AllocationBitmap dragon(Bytes("\x01\x80", 2), BitOrder::LeastSignificantFirst, SetBitMeans::Free);
  EXPECT_EQ(dragon.isFree(0), true);
  EXPECT_EQ(dragon.isFree(7), false);
  EXPECT_EQ(dragon.isFree(15), true);
  EXPECT_EQ(dragon.isFree(16), std::nullopt);
  EXPECT_TRUE(dragon.markFree(9, true));
  EXPECT_EQ(dragon.bytes(), Bytes("\x01\x82", 2));
  EXPECT_FALSE(dragon.markFree(-1, true));

  // Most significant bit first, a set bit means used, and each unit covers four sectors, so sector
  // 63 is in unit 63/4 = 15. Freeing unit 0 clears byte 0 to 0x00. Marking unit 14 used sets 0x02
  // in byte 1, giving 0x03.
  AllocationBitmap os9(Bytes("\x80\x01", 2), BitOrder::MostSignificantFirst, SetBitMeans::Used, 4);
  EXPECT_EQ(os9.isFree(0), false);
  EXPECT_EQ(os9.isFree(1), true);
  EXPECT_EQ(os9.isFree(15), false);
  EXPECT_EQ(os9.unitOfSector(63), 15);
  EXPECT_TRUE(os9.markFree(0, true));
  EXPECT_TRUE(os9.markFree(14, false));
  EXPECT_EQ(os9.bytes(), Bytes("\x00\x03", 2));
}

// A FLEX image is never rewritten, and says so in the session's language.
TEST(FileSystemTable, FlexCommitSaysWhyInTheSessionsLanguage) {
  for (const char* section : {"English", "Spanish"}) {
    ScriptedPrompter p;
    Session s(p);
    s.Language.Section = section;
    s.Disk.FileSystemType = kFlex;
    // Committing a FLEX image writes nothing and only returns the reason text.
    const CommitOutcome out = CommitFileSystem(s);
    EXPECT_FALSE(out.Written);
    EXPECT_EQ(out.Reason, std::string(section) == "English"
                              ? "FLEX images are written back unchanged."
                              : "Las im\xE1genes FLEX se graban sin cambios.");
  }
}

TEST(FileSystemTable, OperationsAFileSystemLacksAreAbsent) {
  EXPECT_NE(FileSystemOpsFor(kDecb).Put, nullptr);
  EXPECT_NE(FileSystemOpsFor(kDragonDos).Put, nullptr);
  EXPECT_EQ(FileSystemOpsFor(kOs9).Put, nullptr);
  EXPECT_EQ(FileSystemOpsFor(kFlex).Put, nullptr);
  EXPECT_EQ(FileSystemOpsFor(kFlex).Commit, nullptr);
  EXPECT_EQ(FileSystemOpsFor(kFlex).Delete, nullptr);
  EXPECT_EQ(FileSystemOpsFor(kDecb).AllocationMap, nullptr);
  // Text is CoCo BASIC on DECB only (the code a session holds before any
  // image is opened), Dragon BASIC elsewhere.
  EXPECT_TRUE(FileSystemOpsFor(kDecb).CocoBasic);
  // -1 stands for a code outside the table.
  for (int code : {int{kDragonDos}, int{kOs9}, int{kFlex}, -1})
    EXPECT_FALSE(FileSystemOpsFor(code).CocoBasic) << code;

  // An unknown code gets a fallback row named "unknown" with no operations.
  const FileSystemOps& none = FileSystemOpsFor(-1);
  EXPECT_STREQ(none.Name, "unknown");
  EXPECT_EQ(none.Read, nullptr);
  EXPECT_EQ(none.Commit, nullptr);
  EXPECT_EQ(none.Put, nullptr);

  ScriptedPrompter p;
  Session s(p);
  // Code 7 is outside the table, so FileSystemOf gives the fallback row. Its refusal follows the
  // session's language, and the empty directory yields no extents for entry 0.
  s.Disk.FileSystemType = 7;
  EXPECT_EQ(FileSystemOf(s).ImageRefusal(s), "No disk image is open.");
  s.Language.Section = "Spanish";
  EXPECT_EQ(FileSystemOf(s).ImageRefusal(s), "No hay ninguna imagen de disco abierta.");
  EXPECT_TRUE(RecordExtents(s, 0).empty());
}


// What each row offers, one row of expectations per file system.
TEST(FileSystemTable, EachRowOffersWhatItsFileSystemHas) {
  struct Expected {
    int Code;
    const char* Name;
    const char* TitleName;
    CasTarget Tape;
    bool Puts = false, Commits = false, Deletes = false, Bitmap = false, UnitTable = false,
         EditsBitmap = false, WritesSort = false, FormatsBlank = false, PaleOverlap = true;
    const char* UnitCaption = nullptr;  // of track 17 sector 2
    std::vector<SystemArea> Areas;
    std::optional<Extents> FindingPlace;  // of the finding below, on 18 sectors a track
  };
  // Under DECB's layout, granule 1 places as {9,9}. The Dragon finding names bitmap byte 2, whose
  // eight one-sector units place as {16,8}.
  const ReadFinding granule1{ReadDamage::kDecbFatDifference, {}, 1, {}, 1, 2};
  const ReadFinding bitmapByte2{ReadDamage::kDragonBitmapDifference, {}, 2, {}, 0, 0xFF};
  using K = SystemAreaKind;
  // DragonDOS lists the allocation and directory areas on both track 20 and track 16. OS-9 and
  // FLEX list none and place no findings.
  const Expected rows[] = {
      {.Code = kDecb, .Name = "DECB", .TitleName = "CoCo", .Tape = CasTarget::Decb,
       .Puts = true, .Commits = true, .Deletes = true, .UnitTable = true, .WritesSort = true,
       .PaleOverlap = false, .UnitCaption = "FAT",
       .Areas = {{17, 1, 3, K::AllocationTable}, {17, 4, 18, K::Directory}},
       .FindingPlace = Extents{{9, 9}}},
      {.Code = kDragonDos, .Name = "DragonDOS", .TitleName = "Dragon",
       .Tape = CasTarget::DragonDos, .Puts = true, .Commits = true, .Deletes = true,
       .Bitmap = true, .EditsBitmap = true, .FormatsBlank = true,
       .Areas = {{20, 1, 2, K::AllocationTable}, {20, 3, 18, K::Directory},
                 {16, 1, 2, K::AllocationTable}, {16, 3, 18, K::Directory}},
       .FindingPlace = Extents{{16, 8}}},
      {.Code = kOs9, .Name = "OS-9", .TitleName = "OS9/NitrOS9", .Tape = CasTarget::Other,
       .Commits = true, .Deletes = true, .Bitmap = true},
      {.Code = kFlex, .Name = "FLEX", .TitleName = "FLEX/UniFlex", .Tape = CasTarget::Other},
  };
  for (const Expected& x : rows) {
    SCOPED_TRACE(x.Name);
    const FileSystemOps& fs = FileSystemOpsFor(x.Code);
    EXPECT_EQ(fs.Code, x.Code);
    EXPECT_STREQ(fs.Name, x.Name);
    EXPECT_STREQ(fs.TitleName, x.TitleName);
    EXPECT_EQ(fs.TapeTarget, x.Tape);
    EXPECT_NE(fs.Read, nullptr);
    EXPECT_EQ(fs.Put != nullptr, x.Puts);
    EXPECT_EQ(fs.Commit != nullptr, x.Commits);
    EXPECT_EQ(fs.Delete != nullptr, x.Deletes);
    EXPECT_EQ(fs.AllocationMap != nullptr, x.Bitmap);
    EXPECT_EQ(fs.ShownUnitTable != nullptr, x.UnitTable);
    EXPECT_EQ(fs.BitmapEditable, x.EditsBitmap);
    EXPECT_EQ(fs.WriteSortedDirectory != nullptr, x.WritesSort);
    EXPECT_EQ(fs.FormatBlank != nullptr, x.FormatsBlank);
    EXPECT_EQ(fs.PaleSelectedOverlap, x.PaleOverlap);
    if (x.UnitCaption) {
      ASSERT_NE(fs.UnitCaption, nullptr);
      // Only DECB captions a unit; track 17 sector 2 reads "FAT".
      EXPECT_EQ(fs.UnitCaption(17, 2), x.UnitCaption);
    } else {
      EXPECT_EQ(fs.UnitCaption, nullptr);
    }
    // Sizes are checked first so that indexing fs.SystemAreas by the expected list stays in range.
    ASSERT_EQ(fs.SystemAreas.size(), x.Areas.size());
    for (std::size_t k = 0; k < x.Areas.size(); ++k) {
      const SystemArea& a = fs.SystemAreas[k];
      const SystemArea& b = x.Areas[k];
      // std::tie compares the four fields at once and prints both sides on a mismatch.
      EXPECT_EQ(std::tie(a.Track, a.FirstSector, a.LastSector, a.Kind),
                std::tie(b.Track, b.FirstSector, b.LastSector, b.Kind))
          << k;
    }
    // Each row places the findings that name its own units, and no other.
    const ReadFinding& own = x.Code == kDragonDos ? bitmapByte2 : granule1;
    const std::optional<Extents> place =
        fs.UnitFindingPlace ? fs.UnitFindingPlace(own, 18) : std::nullopt;
    EXPECT_EQ(place, x.FindingPlace);
    if (fs.UnitFindingPlace) {
      // Each row's placer must refuse the other file system's finding kind, not just handle its
      // own.
      const ReadFinding& other = x.Code == kDragonDos ? granule1 : bitmapByte2;
      EXPECT_EQ(fs.UnitFindingPlace(other, 18), std::nullopt);
    }
  }
  // A code outside the table offers none of them.
  const FileSystemOps& none = FileSystemOpsFor(-1);
  // The fallback row targets CasTarget::Other and has no system areas or per-unit helpers.
  EXPECT_EQ(none.TapeTarget, CasTarget::Other);
  EXPECT_TRUE(none.SystemAreas.empty());
  EXPECT_EQ(none.UnitCaption, nullptr);
  EXPECT_EQ(none.WriteSortedDirectory, nullptr);
  EXPECT_EQ(none.FormatBlank, nullptr);
}

}  // namespace
}  // namespace brindle
