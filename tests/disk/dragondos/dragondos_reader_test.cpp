#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "core/session.h"
#include "disk/commit.h"
#include "disk/dragondos/dragon_image.h"
#include "disk/put_file.h"
#include "disk/readers.h"
#include "disk/recording_prompter.h"
#include "disk/writer_messages.h"

namespace brindle {
namespace {

using test::DragonImage;
using test::RecordingPrompter;
using test::TestExtent;

const char kChainDamage[] = "cadenas de entradas de continuaci\xF3n rotas";
const char kReadOnlySpt[] = "Solo se pueden modificar discos de 18 o 36 sectores por track";
const char kBitmapTitle[] = "Error!!!... En FAT en los sectores siguientes:";

struct Reading {
  explicit Reading(bool yes = false) : prompter(yes), s(prompter) {
    s.Language.Section = "Spanish";  // the reports are checked in their Spanish wording
    s.Messages[32] = "Error in disk format,";
    s.Messages[33] = "Number of tracks other than their byte check";
    s.Messages[34] = "Number of sectors per track than their byte check";
  }
  RecordingPrompter prompter;
  Session s;
  int count = 0;
  ReadReport report;
  const DirEntry& rec(int i) const { return s.DirEntries[static_cast<std::size_t>(i)]; }
};

std::unique_ptr<Reading> Read(const Bytes& image, bool yes = false) {
  auto r = std::make_unique<Reading>(yes);
  r->s.Disk.DiskData = image;
  const ReadResult read = ReadDragonDos(r->s);
  ShowReadReport(r->s, read.Report);
  r->count = read.EntryCount;
  r->report = read.Report;
  return r;
}

// A directory with a file spread over a main entry and two continuation
// entries (0 -> 5 -> 3), a BASIC program, a deleted file and a protected one.
struct SampleDisk {
  DragonImage img{40};
  std::vector<TestExtent> progExtents = {{100, 2}, {110, 1}, {120, 1}, {130, 1}, {140, 1},
                                         {142, 1}, {144, 1}, {146, 1}, {148, 1}, {150, 1},
                                         {152, 1}, {160, 2}, {170, 3}};
  SampleDisk() {
    img.mainEntry(0, "prog\0\0\0\0BIN", {progExtents.begin(), progExtents.begin() + 4}, 5, 0x20);
    img.continuation(5, {progExtents.begin() + 4, progExtents.begin() + 11}, 3, 0x20);
    img.continuation(3, {progExtents.begin() + 11, progExtents.end()}, 10);
    img.mainEntry(1, "HELLO   BAS", {{400, 1}}, 0);
    img.mainEntry(2, "OLD\0\0\0\0\0TXT", {{500, 4}}, 100, 0x80);
    img.mainEntry(4, "KEEP    DAT", {{600, 2}}, 1, 0x02);
    img.syncBackup();
  }
};

TEST(DragonDosReader, ReadsFilesWithContinuationEntries) {
  SampleDisk disk;
  auto r = Read(disk.img.bytes());
  const Session& s = r->s;
  EXPECT_TRUE(r->prompter.prompts().empty()) << r->prompter.texts().front();

  EXPECT_EQ(r->count, 6);
  EXPECT_EQ(s.Disk.EntryCount, 6);
  EXPECT_EQ(s.CurrentEntryIndex, 6);
  EXPECT_EQ(s.Disk.FileSystemType, kDragonDos);
  EXPECT_EQ(s.Disk.Tracks, 40);
  EXPECT_EQ(s.Disk.SectorsPerTrack, 18);
  EXPECT_EQ(s.Disk.Sides, 1);
  EXPECT_EQ(s.Disk.MaxEntries, 160);
  EXPECT_EQ(s.Disk.DataSectors, 38 * 18);
  EXPECT_EQ(s.Disk.TotalSectors, 0);
  EXPECT_EQ(s.SectorEditor.Track, 20);
  EXPECT_EQ(s.SectorEditor.Sector, 3);
  EXPECT_TRUE(s.WriteRefusal.empty());

  const DirEntry& prog = r->rec(0);
  EXPECT_EQ(prog.Name, "PROG    ");
  EXPECT_EQ(prog.Ext, "BIN");
  EXPECT_EQ(prog.FullName, "PROG.BIN");
  EXPECT_EQ(prog.FileType, 2);
  EXPECT_EQ(prog.Format, 'B');
  EXPECT_EQ(prog.NextEntry, 5);
  EXPECT_EQ(r->rec(5).NextEntry, 3);
  EXPECT_EQ(r->rec(3).NextEntry, 0);
  EXPECT_EQ(prog.Chain.size(), 13u * 3);
  EXPECT_EQ(prog.Chain.substr(0, 3), Bytes("\x00\x64\x02", 3));
  Bytes expected = disk.img.sectors(disk.progExtents);
  expected.resize(expected.size() - 256 + 10);
  EXPECT_EQ(prog.Data, expected);
  EXPECT_EQ(prog.Size, static_cast<std::int64_t>(expected.size()));
  EXPECT_EQ(prog.LastSectorBytes, 10);
  EXPECT_EQ(prog.Sectors, 17);
  EXPECT_EQ(prog.AllocUnits, 2);
  for (int c : {3, 5}) {
    EXPECT_EQ(r->rec(c).FullName, "PROG.BIN");
    EXPECT_EQ(r->rec(c).Flags & 0x01, 0x01);
    EXPECT_TRUE(r->rec(c).Data.empty());
    EXPECT_EQ(r->rec(c).Sectors, 0);
  }
  EXPECT_EQ(s.Disk.ContinuationCount, 2);

  EXPECT_EQ(r->rec(1).FullName, "HELLO.BAS");
  EXPECT_EQ(r->rec(1).FileType, 0);
  EXPECT_EQ(r->rec(1).LastSectorBytes, 256);  // byte 24 = 0
  EXPECT_EQ(r->rec(1).Size, 256);

  // The deleted file is listed with its bytes but holds no sectors.
  EXPECT_EQ(r->rec(2).FullName, "OLD.TXT");
  EXPECT_TRUE(r->rec(2).deleted());
  EXPECT_EQ(r->rec(2).Size, 3 * 256 + 100);
  EXPECT_EQ(s.Disk.DeletedCount, 1);

  EXPECT_EQ(r->rec(4).Flags, 0x02);
  EXPECT_EQ(s.Disk.UsedSectors, 17 + 1 + 2);
  EXPECT_EQ(s.Disk.ComputedAllocMap, s.Disk.AllocMap);
  EXPECT_EQ(s.Disk.AllocMap.size(), 360u);
}

// The extent list ends at its first empty extent. An extent whose sector
// number no disk has (bit 15 set) is kept in a live file's chain as found,
// ends the reading of its bytes and is damage, so that a save can neither
// drop it from the entry nor shift the file; a deleted file's is passed over.
TEST(DragonDosReader, ExtentListEndsAtFirstEmptyExtentAndAnInvalidOneIsDamage) {
  DragonImage img;
  img.mainEntry(0, "A       BIN", {{200, 1}, {0x8010, 3}, {0, 0}, {210, 1}}, 0);
  img.mainEntry(1, "B       BIN", {{0x8010, 3}, {220, 1}}, 0, 0x80);  // deleted
  img.setFree(210, true);  // the extent after the empty one is not the file's
  img.syncBackup();
  auto r = Read(img.bytes());
  const std::vector<std::string> texts = r->prompter.texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("A.BIN: sector 32784"), std::string::npos) << texts[0];
  EXPECT_FALSE(r->s.WriteRefusal.empty());
  EXPECT_EQ(r->rec(0).Chain, Bytes("\x00\xC8\x01\x80\x10\x03", 6));
  EXPECT_EQ(r->rec(0).Data, img.sectors({{200, 1}}));
  EXPECT_EQ(r->rec(1).Chain, Bytes("\x00\xDC\x01", 3));
}

// A file is read up to the first sector the image lacks, so that its bytes
// stay in step with its extents; an extent past the image or past the
// medium its geometry gives is reported once and the image is read-only.
// A deleted file's stale extents are not damage.
TEST(DragonDosReader, ExtentsOutsideTheImageOrTheMediumAreDamage) {
  DragonImage img(40);
  img.setGeometry(35, 18);  // the image holds five tracks past the medium
  img.mainEntry(0, "A       BIN", {{100, 2}}, 0);
  img.mainEntry(1, "B       BIN", {{252, 36}, {800, 1}, {216, 4}}, 0);
  img.mainEntry(2, "C       BIN", {{650, 2}, {110, 1}}, 0);
  img.mainEntry(3, "D       BIN", {{900, 1}}, 0, 0x80);
  img.syncBackup();
  auto r = Read(img.bytes());

  const std::vector<std::string> texts = r->prompter.texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("archivos con sectores fuera de la imagen o del disco"),
            std::string::npos);
  EXPECT_NE(texts[0].find("\r\nB.BIN: sector 800\r\nC.BIN: sector 650"), std::string::npos)
      << texts[0];
  EXPECT_EQ(r->report.count(ReadDamage::kDragonExtentOutside), 2);
  EXPECT_FALSE(r->s.WriteRefusal.empty());

  EXPECT_EQ(r->rec(0).Data, img.sectors({{100, 2}}));
  // Nothing after the missing sector, its last-sector count not applied.
  EXPECT_EQ(r->rec(1).Data, img.sectors({{252, 36}}));
  EXPECT_EQ(r->rec(1).Chain, Bytes("\x00\xFC\x24\x03\x20\x01\x00\xD8\x04", 9));
  // Past the medium but on the image: read.
  EXPECT_EQ(r->rec(2).Data, img.sectors({{650, 2}, {110, 1}}));
  EXPECT_EQ(r->rec(3).Data, Bytes());
}

TEST(DragonDosReader, EndFlagOnFirstEntryIsAnEmptyDirectory) {
  DragonImage img;
  img.mainEntry(1, "LOST    BIN", {{200, 1}}, 0);
  img.entryByte(0, 0) = '\x08';
  img.setFree(200, true);
  img.syncBackup();
  auto r = Read(img.bytes());
  EXPECT_EQ(r->count, 0);
  EXPECT_EQ(r->rec(0).Flags, 0x08);
  EXPECT_TRUE(r->prompter.prompts().empty());
}

// A continued main entry uses all four of its extents.
const std::vector<TestExtent> kLiveMain = {{310, 1}, {311, 1}, {312, 1}, {313, 1}};

// Broken continuation chains stop, are reported once, leave the image
// read-only, and never disturb the records of other files.
TEST(DragonDosReader, BrokenContinuationChains) {
  struct Case {
    const char* what;
    void (*build)(DragonImage&);
    int damagedEntry;
  };
  const Case cases[] = {
      {"main entry linked to itself",
       [](DragonImage& i) {
         i.mainEntry(1, "BAD     BIN", {{300, 1}}, 1, 0x20);
       },
       1},
      {"continuations in a loop",
       [](DragonImage& i) {
         i.mainEntry(1, "BAD     BIN", {{300, 1}}, 2, 0x20);
         i.continuation(2, {{301, 1}}, 3, 0x20);
         i.continuation(3, {{302, 1}}, 2, 0x20);
       },
       1},
      {"link beyond 159",
       [](DragonImage& i) {
         i.mainEntry(1, "BAD     BIN", {{300, 1}}, 200, 0x20);
       },
       1},
      {"link past the end of the directory",
       [](DragonImage& i) {
         i.mainEntry(1, "BAD     BIN", {{300, 1}}, 50, 0x20);
         i.continuation(50, {{301, 1}}, 0);
       },
       1},
      {"link to another live file",
       [](DragonImage& i) {
         i.mainEntry(1, "BAD     BIN", {{300, 1}}, 0, 0x20);
       },
       1},
      {"live file linked to a deleted continuation",
       [](DragonImage& i) {
         i.mainEntry(1, "BAD     BIN", {{300, 1}}, 2, 0x20);
         i.continuation(2, {{301, 1}}, 0, 0x80);
       },
       1},
      {"two files sharing one continuation",
       [](DragonImage& i) {
         i.mainEntry(1, "LIVE    BIN", kLiveMain, 3, 0x20);
         i.mainEntry(2, "BAD     BIN", {{300, 1}}, 3, 0x20);
         i.continuation(3, {{314, 1}}, 0);
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DragonImage img;
    img.mainEntry(0, "GOOD    BIN", {{250, 2}}, 7);
    c.build(img);
    img.syncBackup();
    auto r = Read(img.bytes());
    ASSERT_EQ(r->prompter.count(kChainDamage), 1);
    EXPECT_NE(r->prompter.texts()[0].find("BAD.BIN"), std::string::npos);
    // The finding names the directory sector of the entry the broken link
    // leaves from (10 entries a sector from LSN 362), for the disk map.
    ASSERT_EQ(r->report.count(ReadDamage::kDragonBrokenChain), 1);
    for (const ReadFinding& f : r->report.findings()) {
      if (f.Kind != ReadDamage::kDragonBrokenChain) continue;
      const std::size_t open = f.Where.find("  [");
      ASSERT_NE(open, std::string::npos);
      const int from = std::stoi(f.Where.substr(open + 3));
      EXPECT_EQ(f.Lsn, 362 + from / 10) << f.Where;
    }
    EXPECT_FALSE(r->s.WriteRefusal.empty());

    EXPECT_EQ(r->rec(0).FullName, "GOOD.BIN");
    EXPECT_EQ(r->rec(0).Data, img.sectors({{250, 2}}).substr(0, 256 + 7));
    const DirEntry& bad = r->rec(c.damagedEntry);
    EXPECT_EQ(bad.FullName, "BAD.BIN");
    EXPECT_EQ(bad.Data.substr(0, 256), img.sectors({{300, 1}}));
    EXPECT_EQ(bad.Chain.substr(0, 3), Bytes("\x01\x2C\x01", 3));
    for (int i = 0; i < r->count; ++i) {
      if (r->rec(i).FullName == "LIVE.BIN" && !(r->rec(i).Flags & 0x01))
        EXPECT_EQ(r->rec(i).Data, img.sectors({{310, 5}}));
    }
  }
}

// DragonDOS keeps a deleted entry's flags and link byte; the entries the
// link led to are free for new files. Such stale links are not damage: the
// disk stays writable, nothing is reported, and a rewrite keeps the bytes.
TEST(DragonDosReader, DeletedEntriesWithStaleLinksKeepTheImageWritable) {
  struct Case {
    const char* what;
    void (*build)(DragonImage&);
  };
  const Case cases[] = {
      {"link to a live file's continuation",
       [](DragonImage& i) {
         i.mainEntry(1, "OLD\0\0\0\0\0BIN", {{300, 1}}, 3, 0xA0);
         i.mainEntry(2, "LIVE    BIN", kLiveMain, 3, 0x20);
         i.continuation(3, {{314, 1}}, 0);
       }},
      {"link to an entry now a live file's main entry",
       [](DragonImage& i) {
         i.mainEntry(1, "OLD\0\0\0\0\0BIN", {{300, 1}}, 2, 0xA0);
         i.mainEntry(2, "LIVE    BIN", kLiveMain, 0);
       }},
      {"link to an unused entry past the directory's end",
       [](DragonImage& i) {
         i.mainEntry(1, "OLD\0\0\0\0\0BIN", {{300, 1}}, 90, 0xA0);
         i.mainEntry(2, "LIVE    BIN", kLiveMain, 0);
       }},
      {"two deleted files linked to one deleted continuation",
       [](DragonImage& i) {
         i.mainEntry(1, "OLD\0\0\0\0\0BIN", {{300, 1}}, 3, 0xA0);
         i.mainEntry(2, "LIVE    BIN", kLiveMain, 0);
         i.continuation(3, {{301, 1}}, 0, 0x80);
         i.mainEntry(4, "OLDER\0\0\0BIN", {{302, 1}}, 3, 0xA0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DragonImage img;
    img.mainEntry(0, "GOOD    BIN", {{250, 2}}, 7);
    c.build(img);
    img.syncBackup();
    auto r = Read(img.bytes());
    EXPECT_EQ(r->prompter.count(kChainDamage), 0);
    EXPECT_TRUE(r->s.WriteRefusal.empty());
    EXPECT_EQ(r->rec(0).Data, img.sectors({{250, 2}}).substr(0, 256 + 7));
    EXPECT_TRUE(r->rec(1).deleted());
    EXPECT_EQ(r->rec(1).FullName, "OLD.BIN");
    EXPECT_EQ(r->rec(2).FullName, "LIVE.BIN");
    EXPECT_EQ(r->rec(2).Data.substr(0, 4 * 256), img.sectors(kLiveMain));

    // A commit keeps the deleted entry's bytes, its link byte included; a
    // put (into that very record) and a commit give a disk that reads clean.
    CommitOutcome committed = CommitFileSystem(r->s);
    ASSERT_TRUE(committed.Written) << committed.Reason;
    EXPECT_EQ(SliceBytes(r->s.Disk.DiskData, dragondos::EntryOffset(1, 18), 25),
              SliceBytes(img.bytes(), dragondos::EntryOffset(1, 18), 25));
    const Bytes data(600, 'x');
    ASSERT_EQ(PutFileIntoImage(r->s, "new.bin", false, data), PutResult::Stored);
    committed = CommitFileSystem(r->s);
    ASSERT_TRUE(committed.Written) << committed.Reason;
    auto again = Read(r->s.Disk.DiskData);
    EXPECT_EQ(again->prompter.count(kChainDamage), 0);
    EXPECT_TRUE(again->s.WriteRefusal.empty());
    bool found = false;
    for (int i = 0; i < again->count; ++i)
      found = found || (again->rec(i).FullName == "NEW.BIN" && again->rec(i).Data == data);
    EXPECT_TRUE(found);
  }
}

TEST(DragonDosReader, BitmapReportListsDifferingBytes) {
  DragonImage img;
  img.mainEntry(0, "A       BIN", {{100, 1}}, 0);
  img.setFree(360, true);  // the disk calls the first sector of track 20 free
  img.syncBackup();
  auto r = Read(img.bytes(), /*yes=*/true);
  ASSERT_EQ(r->prompter.prompts().size(), 1u);
  const auto& p = r->prompter.prompts()[0];
  EXPECT_EQ(p.Kind, "yesNo");
  EXPECT_EQ(p.Title, kBitmapTitle);
  EXPECT_EQ(p.Text,
            "Bit=0->(Used) Bit=1->(Free)\r\n\r\n"
            "Tr/Se - Tr/Sec  [Sectors]        Actual    <>   Correct"
            "\r\n20:01 - 20/08 [360-367] -> 10000000<>00000000"
            "\r\n\r\nEDITAR?");
  // Yes asks the window for the bitmap editor; the reader never writes the
  // disk's bitmap, whatever the answer.
  EXPECT_TRUE(r->s.SectorEditor.OpenBitmapEditor);
  EXPECT_EQ(ByteAt(r->s.Disk.DiskData, 360 * 256 + 45), 0x01);
  EXPECT_EQ(ByteAt(r->s.Disk.ComputedAllocMap, 45), 0x00);
}

TEST(DragonDosReader, BitmapReportIsCutAfter925Characters) {
  DragonImage img;
  for (int lsn = 0; lsn < 720; ++lsn) img.setFree(lsn, false);
  img.syncBackup();
  auto r = Read(img.bytes());
  ASSERT_EQ(r->prompter.prompts().size(), 1u);
  const std::string head =
      "Bit=0->(Used) Bit=1->(Free)\r\n\r\nTr/Se - Tr/Sec  [Sectors]        Actual    <>   Correct";
  const std::string& text = r->prompter.prompts()[0].Text;
  EXPECT_EQ(text.size(), head.size() + 925 + std::string("\r\n\r\nEDITAR?").size());
  EXPECT_EQ(text.substr(head.size(), 47), "\r\n00:01 - 00/08 [000-007] -> 00000000<>11111111");
  EXPECT_FALSE(r->s.SectorEditor.OpenBitmapEditor);  // answered No
}

// Only sectors of the medium are compared: images that mark the sectors past
// the last track used (imgtool, real disks) or free (blank images of this
// program) both read without a report, and the rebuilt map keeps those bits.
TEST(DragonDosReader, BitmapCheckIgnoresSectorsBeyondTheMedium) {
  for (bool beyondFree : {false, true}) {
    DragonImage img(35);
    img.mainEntry(0, "A       BIN", {{100, 3}}, 0);
    if (beyondFree)
      for (int lsn = 35 * 18; lsn < 2880; ++lsn) img.setFree(lsn, true);
    img.syncBackup();
    auto r = Read(img.bytes());
    EXPECT_TRUE(r->prompter.prompts().empty()) << beyondFree;
    EXPECT_EQ(r->s.Disk.ComputedAllocMap, r->s.Disk.AllocMap);
    EXPECT_EQ(ByteAt(r->s.Disk.ComputedAllocMap, 78), beyondFree ? 0xFF : 0x3F);
  }
}

TEST(DragonDosReader, ReportsDifferencesWithTrack16) {
  {
    DragonImage img;
    img.syncBackup();
    img.bytes()[288 * 256 + 10] = '\0';  // bitmap copy differs
    auto r = Read(img.bytes());
    EXPECT_EQ(r->prompter.texts(),
              (std::vector<std::string>{"ERROR en los FATs, Diferencias entre el TRACK 16 y el 20",
                                        "ERROR, Diferencias entre el TRACK 16 y el 20"}));
  }
  {
    DragonImage img;
    img.syncBackup();
    img.bytes()[300 * 256 + 10] ^= 1;  // a directory sector of the copy differs
    auto r = Read(img.bytes());
    EXPECT_EQ(r->prompter.texts(),
              (std::vector<std::string>{"ERROR, Diferencias entre el TRACK 16 y el 20"}));
    // Track 20 is sound (its bitmap is the one its directory gives): a copy
    // that lags behind keeps the disk writable.
    EXPECT_TRUE(r->s.WriteRefusal.empty()) << WriteRefusalReason(r->s);
  }
  {
    // A's extent changed on track 20 alone: its bitmap no longer matches
    // its directory, and the copy on track 16 may be the sound one.
    DragonImage img;
    img.mainEntry(0, "A       BIN", {{100, 1}}, 0);
    img.syncBackup();
    img.entryByte(0, 13) = 101;
    auto r = Read(img.bytes());
    ASSERT_EQ(r->prompter.texts().size(), 2u);
    EXPECT_EQ(r->prompter.texts()[0], "ERROR, Diferencias entre el TRACK 16 y el 20");
    EXPECT_EQ(r->prompter.prompts()[1].Title, kBitmapTitle);
    EXPECT_EQ(r->rec(0).Data, img.sectors({{101, 1}}));  // track 20 is read as ever
    EXPECT_NE(WriteRefusalReason(r->s).find("track 16"), std::string::npos)
        << WriteRefusalReason(r->s);
    EXPECT_EQ(WriteRefusalText(r->report.readOnlyReason(), LanguageState{}),
              "The directory on track 20 and its copy on track 16 differ, and the bitmap on "
              "track 20 does not match its directory; which copy is right cannot be told, so "
              "the image is not changed. Files can still be copied out.");
  }
}

TEST(DragonDosReader, GeometryChecks) {
  const std::string formatError = "Error in disk format,\r\n";
  const std::string tracksMsg = formatError + "Number of tracks other than their byte check";
  const std::string sptMsg = formatError + "Number of sectors per track than their byte check";
  struct Case {
    int spt, sptCheck, tracksCheck;
    std::vector<std::string> messages;
    int sides;
    bool readOnly;
  };
  const Case cases[] = {
      {40, 215, 215, {tracksMsg, sptMsg, kReadOnlySpt}, 2, true},
      {36, 219, 215, {kReadOnlySpt}, 2, true},
      {20, 235, 215, {kReadOnlySpt}, 1, true},
      {0, 255, 215, {kReadOnlySpt}, 1, true},
      {18, 237, 214, {tracksMsg}, 1, false},
      {18, 236, 215, {sptMsg}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spt);
    DragonImage img;
    img.mainEntry(0, "A       BIN", {{100, 1}}, 0);
    img.setGeometry(40, c.spt);
    char* g = &img.bytes()[360 * 256];
    g[254] = static_cast<char>(c.tracksCheck);
    g[255] = static_cast<char>(c.sptCheck);
    img.syncBackup();
    auto r = Read(img.bytes());
    const auto texts = r->prompter.texts();
    ASSERT_EQ(texts.size(), c.messages.size());
    for (std::size_t k = 0; k < texts.size(); ++k)
      EXPECT_NE(texts[k].find(c.messages[k]), std::string::npos) << texts[k];
    EXPECT_EQ(r->s.Disk.Sides, c.sides);
    EXPECT_EQ(r->s.WriteRefusal.empty(), !c.readOnly);
    // The directory is read with the layout the geometry sector was found in.
    EXPECT_EQ(r->s.Disk.SectorsPerTrack, 18);
    EXPECT_EQ(r->rec(0).Data, img.sectors({{100, 1}}));
  }
}

TEST(DragonDosReader, TrackCountsThatDoNotFitAreHarmless) {
  for (int tracks : {0, 1, 20, 255}) {
    SCOPED_TRACE(tracks);
    DragonImage img;
    img.mainEntry(0, "A       BIN", {{100, 1}}, 0);
    img.setGeometry(tracks, 18);
    img.syncBackup();
    auto r = Read(img.bytes());
    EXPECT_EQ(r->s.Disk.Tracks, tracks);
    EXPECT_GE(r->s.Disk.DataSectors, 0);
    EXPECT_EQ(r->rec(0).Data, img.sectors({{100, 1}}));
    EXPECT_EQ(r->s.Disk.ComputedAllocMap.size(), 360u);
  }
}

TEST(DragonDosReader, TruncatedImagesReadWhatIsThere) {
  SampleDisk disk;
  const Bytes full = disk.img.bytes();
  const std::size_t directoryEnd = 378 * 256;
  std::vector<std::size_t> lengths = {0, 1, 255, 92160, 92161, 92415, 92416, 92666};
  for (std::size_t len = 92416; len <= full.size(); len += 1031) lengths.push_back(len);
  for (int lsn = 361; lsn <= 378; ++lsn)
    lengths.push_back(static_cast<std::size_t>(lsn) * 256 + 100);
  auto whole = Read(full);
  for (std::size_t len : lengths) {
    SCOPED_TRACE(len);
    auto r = Read(full.substr(0, len));
    EXPECT_LE(r->count, 160);
    // Each file's bytes are the start of its bytes on the whole image.
    for (int i = 0; i < r->count; ++i)
      EXPECT_EQ(r->rec(i).Data, whole->rec(i).Data.substr(0, r->rec(i).Data.size())) << i;
    const bool cut = len < 362 * 256 + 6 * 25;  // the six entries, the end marker
    const bool filesCut = len < 602 * 256;      // the last live sector, 601
    EXPECT_EQ(r->prompter.count("la imagen termina antes del final del directorio") == 1, cut);
    EXPECT_EQ(!r->s.WriteRefusal.empty(), cut || filesCut);
    if (len >= directoryEnd) {
      EXPECT_EQ(r->count, 6);
      EXPECT_EQ(r->prompter.count("sectores fuera de la imagen o del disco") == 1, filesCut);
    }
  }
}

TEST(DragonDosReader, FilesListingTheSameSectorsCannotExhaustMemory) {
  DragonImage img;
  for (int i = 0; i < 160; ++i) {
    std::string name = "F" + std::to_string(i);
    name.resize(8, ' ');
    img.mainEntry(i, name + "BIN", {{0, 255}, {0, 255}, {0, 255}, {0, 255}}, 0);
  }
  img.syncBackup();
  auto r = Read(img.bytes());
  EXPECT_EQ(r->count, 160);
  std::size_t total = 0;
  for (int i = 0; i < 160; ++i) total += r->rec(i).Data.size();
  EXPECT_LE(total, 8 * img.bytes().size() + (4u << 20));
  EXPECT_EQ(r->prompter.count("no se leyeron todos sus datos"), 1);
}

// Random damage to the system track: the reader always finishes, reads no
// more than it may, and fills no record beyond the directory.
TEST(DragonDosReader, SurvivesRandomDirectoryBytes) {
  SampleDisk disk;
  std::mt19937 rng(2024);
  for (int round = 0; round < 60; ++round) {
    Bytes image = disk.img.bytes();
    const int edits = 1 + static_cast<int>(rng() % 400);
    for (int k = 0; k < edits; ++k)
      image[360 * 256 + rng() % (18 * 256)] = static_cast<char>(rng());
    auto r = Read(image);
    EXPECT_LE(r->count, 160);
    for (int i = 160; i < 170; ++i) EXPECT_TRUE(r->rec(i).Name.empty());
    std::size_t total = 0;
    for (int i = 0; i < 160; ++i) total += r->rec(i).Data.size();
    EXPECT_LE(total, 8 * image.size() + (4u << 20));
  }
}

}  // namespace
}  // namespace brindle
