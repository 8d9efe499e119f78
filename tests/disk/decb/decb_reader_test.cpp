#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "disk/decb/decb_layout.h"
#include "disk/decb/decb_test_util.h"
#include "disk/decb/fat_text.h"
#include "disk/decb/granule_chain.h"
#include "disk/read_budget.h"
#include "disk/readers.h"
#include "disk/recording_prompter.h"
#include "disk/writer_messages.h"
#include "support/decb_builder.h"
#include "support/scripted_prompter.h"

namespace brindle {
namespace {

using test::DecbFile;
using test::DecbImageBuilder;
using test::Pattern;
using test::ReadImage;
using test::ScriptedPrompter;

constexpr const char* kFatReportHead =
    "Error!!!... En FAT en los granulos siguientes:\r\n                    Actual   |  Correcto";

class DecbReader : public ::testing::Test {
 protected:
  int read(Bytes image) { return ReadImage(s, std::move(image)); }
  const DirEntry& rec(int i) const { return s.DirEntries[i]; }
  Bytes granuleBytes(const DecbImageBuilder& b, int g, std::size_t n = 2304) const {
    return b.image().substr(DecbImageBuilder::GranuleOffset(g), n);
  }

  ScriptedPrompter prompter;
  Session s{prompter};
  // The reports are checked in their Spanish wording.
  DecbReader() { s.Language.Section = "Spanish"; }
};

TEST(DecbLayout, GranulesSkipTheDirectoryTrack) {
  EXPECT_EQ(decb::GranuleOffset(0), 0u);
  EXPECT_EQ(decb::GranuleOffset(1), 2304u);
  EXPECT_EQ(decb::GranuleOffset(33), 33u * 2304);
  EXPECT_EQ(decb::GranuleOffset(34), 82944u);  // track 18, sector 1
  EXPECT_EQ(decb::GranuleOffset(67), 67u * 2304 + 4608);
  EXPECT_EQ(decb::GranuleOffset(77), 77u * 2304 + 4608);  // 40-track disks go on alike
  EXPECT_EQ(decb::GranuleTrack(33), 16);
  EXPECT_EQ(decb::GranuleTrack(34), 18);
  EXPECT_EQ(decb::GranuleFirstSector(34), 1);
  EXPECT_EQ(decb::GranuleFirstSector(35), 10);
  for (int g = 0; g < 158; ++g)
    EXPECT_EQ(decb::GranuleOffset(g), DecbImageBuilder::GranuleOffset(g)) << g;
}

TEST(DecbLayout, GeometryFromImageLength) {
  struct Case {
    std::size_t Length;
    int Tracks;
    int Granules;
  };
  const Case cases[] = {
      {78593, 35, 68},
      {161280, 35, 68},
      {161281, 40, 78},  // 630.004 sectors is past 630
      {184320, 40, 78},
      {184321, 80, 158},
      {368640, 80, 158},
      {368641, 80, 158},   // 1,440.004 sectors, rounded to 1,440
      {737280, 160, 256},  // the table sector bounds the granules
      // Whole tracks past 35 are the disk's own count; a partial last
      // track keeps the size classes, and fewer than 35 tracks read as 35.
      {165888, 36, 70},
      {188928, 41, 80},
      {165889, 40, 78},
      {188929, 80, 158},
      {156672, 35, 68},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decb::TracksForImageLength(c.Length), c.Tracks) << c.Length;
    EXPECT_EQ(decb::GranuleCountForTracks(decb::TracksForImageLength(c.Length)), c.Granules)
        << c.Length;
  }
}

TEST(DecbLayout, FatByteTextSpellsEachKindInTheLanguage) {
  struct Case {
    std::uint8_t value;
    const char* english;
    const char* spanish;
  };
  const Case cases[] = {
      {255, " 255 (Free)", " 255 (Libre)"},
      {195, "195 (LastGr+3 Sec) ", "195 (UltGr+3 Sec) "},
      {192, "192 (LastGr+0 Sec) ", "192 (UltGr+0 Sec) "},
      {227, "227 (LastGr+35 Sec) ", "227 (UltGr+35 Sec) "},  // value - 192, not the low five bits
      {0, " NextGr=0", " ProxGr=0"},
      {191, " NextGr=191", " ProxGr=191"},
  };
  LanguageState english, spanish;
  english.Section = "English";
  spanish.Section = "Spanish";
  for (const Case& c : cases) {
    EXPECT_EQ(decb::FatByteText(c.value, english), c.english);
    EXPECT_EQ(decb::FatByteText(c.value, spanish), c.spanish);
  }
}

TEST_F(DecbReader, TooShortForTheTableEndsTheAnalysis) {
  s.Disk.AllocMap = "stale table of the image before";
  prompter.expectOk("Error!!!...Archivo muy peque\xF1o para leer FAT o No existe FAT");
  EXPECT_EQ(read(Bytes(78592, '\xFF')), 0);
  EXPECT_EQ(s.Disk.Tracks, 35);
  EXPECT_EQ(s.CurrentEntryIndex, 0);
  EXPECT_TRUE(s.Disk.AllocMap.empty());
  EXPECT_FALSE(s.WriteRefusal.empty());
  EXPECT_EQ(s.SectorEditor.Track, 17);
  EXPECT_EQ(s.SectorEditor.Sector, 3);
  EXPECT_TRUE(s.SectorEditor.GranuleBoxEnabled);
}

TEST_F(DecbReader, OneByteOfTableIsReadAndTheMissingDirectoryReported) {
  prompter.expectOk("La imagen termina dentro del directorio: solo se leyeron 0 entradas.");
  EXPECT_EQ(read(Bytes(78593, '\xFF')), 0);
  EXPECT_EQ(s.Disk.AllocMap, Bytes(68, '\xFF'));
  EXPECT_FALSE(s.WriteRefusal.empty());
}

TEST_F(DecbReader, BlankDiskSetsGeometryAndListsNothing) {
  DecbImageBuilder b(35);
  b.setDiskName("MY DISK");
  EXPECT_EQ(read(b.image()), 0);
  const DiskInfo& d = s.Disk;
  EXPECT_EQ(d.FileSystemType, kDecb);
  EXPECT_EQ(d.Tracks, 35);
  EXPECT_EQ(d.SectorsPerTrack, 18);
  EXPECT_EQ(d.MaxEntries, 72);
  EXPECT_EQ(d.TotalSectors, 630);
  EXPECT_EQ(d.DataSectors, 612);
  EXPECT_EQ(d.AllocMap, Bytes(68, '\xFF'));
  EXPECT_EQ(d.DiskName, "MY DISK");
  EXPECT_EQ(s.CurrentEntryIndex, 0);
  EXPECT_TRUE(s.WriteRefusal.empty());

  // 40 tracks by one byte: the geometry follows the length, the table kept
  // for the writers stays 68 bytes, and so does the space a put can fill.
  Bytes longer = b.image() + '\xFF';
  EXPECT_EQ(ReadImage(s, longer), 0);
  EXPECT_EQ(d.Tracks, 40);
  EXPECT_EQ(d.TotalSectors, 720);
  EXPECT_EQ(d.DataSectors, 612);
  EXPECT_EQ(d.AllocMap.size(), 68u);

  // 41 whole tracks read as 41, and a chain through granule 79 (the last
  // of that geometry) reads whole.
  DecbImageBuilder b41(41);
  const Bytes tail = Pattern(3000, 4);
  b41.addFile({"TAIL", "BIN", tail, 2, false, {79, 78}});
  EXPECT_EQ(ReadImage(s, b41.image()), 1);
  EXPECT_EQ(d.Tracks, 41);
  EXPECT_EQ(d.TotalSectors, 738);
  EXPECT_EQ(d.DataSectors, 612);
  EXPECT_EQ(rec(0).Data, tail);
}

TEST_F(DecbReader, DiskNameWithoutNulIsEmpty) {
  DecbImageBuilder b;
  b.image().replace(DecbImageBuilder::kDiskNameOffset, 256, 256, 'N');
  read(b.image());
  EXPECT_EQ(s.Disk.DiskName, "");
}

TEST_F(DecbReader, ReadsEntriesAndTheirFiles) {
  DecbImageBuilder b;
  const Bytes prog = Pattern(3000, 1), text = Pattern(10, 2), empty;
  b.addFile({"hello", "bas", prog, 0, false, {5, 9}});
  b.addFile({"NOTES", "TXT", text, 3, true, {}});
  b.addFile({"?ODD", "DAT", text, 1, false, {40}});  // a "?" name is a live name
  b.addFile({"EMPTY", "BIN", empty, 2, false, {41}});
  read(b.image());

  ASSERT_EQ(s.Disk.EntryCount, 4);
  EXPECT_EQ(s.CurrentEntryIndex, 4);
  EXPECT_EQ(s.Disk.DeletedCount, 0);

  const DirEntry& e = rec(0);
  EXPECT_EQ(e.Name, "HELLO   ");
  EXPECT_EQ(e.Ext, "BAS");
  EXPECT_EQ(e.FullName, "HELLO.BAS");
  EXPECT_EQ(e.FileType, 0);
  EXPECT_EQ(e.Format, 'B');
  EXPECT_EQ(e.Flags, 0);
  EXPECT_EQ(e.Start, 5);
  EXPECT_EQ(e.Chain, Bytes("\x05\x09", 2));
  EXPECT_EQ(e.Data, prog);
  EXPECT_EQ(e.Size, 3000);
  EXPECT_EQ(e.AllocUnits, 2);
  EXPECT_EQ(e.Sectors, 18);
  EXPECT_EQ(e.LastGranuleSectors, 3);  // 696 bytes in the last granule
  EXPECT_EQ(e.LastSectorBytes, 696 - 512);
  EXPECT_TRUE(e.ErrorMark.empty());

  EXPECT_EQ(rec(1).FullName, "NOTES.TXT");
  EXPECT_EQ(rec(1).Format, 'A');
  EXPECT_EQ(rec(1).FileType, 3);
  EXPECT_EQ(rec(1).Data, text);

  EXPECT_EQ(rec(2).FullName, "?ODD.DAT");
  EXPECT_FALSE(rec(2).deleted());
  EXPECT_EQ(rec(2).Data, text);

  EXPECT_EQ(rec(3).Data, "");  // 0xC0 with 0 bytes in the last sector
  EXPECT_EQ(rec(3).AllocUnits, 1);
  EXPECT_EQ(rec(3).Sectors, 9);

  EXPECT_EQ(s.Disk.UsedSectors, 18 + 9 + 9 + 9);
}

TEST_F(DecbReader, DeletedEntriesAreListedButNotFollowed) {
  DecbImageBuilder b;
  b.addFile({"GONE", "BIN", Pattern(100), 2, false, {3}});
  b.addFile({"KEPT", "BIN", Pattern(100, 5), 2, false, {4}});
  b.deleteEntry(0);
  // A deleted entry sharing its first granule with a live one is no clash.
  b.setStart(0, 4);
  read(b.image());

  ASSERT_EQ(s.Disk.EntryCount, 2);
  EXPECT_EQ(s.Disk.DeletedCount, 1);
  const DirEntry& gone = rec(0);
  EXPECT_TRUE(gone.deleted());
  EXPECT_EQ(gone.Flags, kDeletedFlag);
  ASSERT_FALSE(gone.Name.empty());
  EXPECT_EQ(gone.Name[0], '\0');
  EXPECT_EQ(gone.Name.substr(1), "ONE    ");
  EXPECT_EQ(gone.Chain, "");
  EXPECT_EQ(gone.Data, "");
  EXPECT_EQ(gone.Sectors, 0);
  EXPECT_EQ(rec(1).Data, Pattern(100, 5));
  EXPECT_EQ(s.Disk.UsedSectors, 9);
}

TEST_F(DecbReader, EndMarkEndsTheDirectory) {
  DecbImageBuilder b;
  b.addFile({"ONE", "BIN", Pattern(10), 2, false, {0}});
  b.addFile({"TWO", "BIN", Pattern(10), 2, false, {1}});
  b.setEntryByte(1, 0, 0xFF);  // the second entry becomes the end mark
  b.addFile({"THREE", "BIN", Pattern(10), 2, false, {2}});
  // FAT bytes 1 and 2 belong to files the directory no longer lists.
  prompter.expectOk(kFatReportHead);
  EXPECT_EQ(read(b.image()), 1);
  EXPECT_EQ(s.CurrentEntryIndex, 1);
  EXPECT_EQ(s.DirEntries[1].FullName, "");

  DecbImageBuilder first;
  first.addFile({"ONE", "BIN", Pattern(10), 2, false, {0}});
  first.setEntryByte(0, 0, 0xFF);
  first.setFat(0, 0xFF);
  EXPECT_EQ(ReadImage(s, first.image()), 0);
}

TEST_F(DecbReader, LastGranuleGivesItsSectorsAndLastSectorBytes) {
  DecbImageBuilder b;
  b.addFile({"CHAIN", "BIN", Bytes(2304 + 612, 'x'), 2, false, {32, 33}});
  b.fillGranule(32, 'a');
  b.fillGranule(33, 'b');
  b.setFat(33, 0xC3);
  b.setLastSectorBytes(0, 100);
  b.addFile({"TRACK18", "BIN", Bytes(10, 'x'), 2, false, {34}});
  b.fillGranule(34, 'c');
  b.addFile({"NOTHING", "BIN", Bytes(), 2, false, {35}});
  b.setLastSectorBytes(2, 256);  // 0xC0: no sector used, whatever the count says
  read(b.image());

  EXPECT_EQ(rec(0).Data, Bytes(2304, 'a') + Bytes(612, 'b'));
  EXPECT_EQ(rec(0).Size, 2916);
  EXPECT_EQ(rec(0).LastGranuleSectors, 3);
  EXPECT_EQ(rec(1).Data, Bytes(10, 'c'));  // granule 34 starts at 82,944
  EXPECT_EQ(rec(2).Data, "");
  EXPECT_EQ(rec(2).Size, 0);
  EXPECT_EQ(rec(2).AllocUnits, 1);
}

TEST_F(DecbReader, SectorErrorBlockMarksTheFile) {
  DecbImageBuilder b;
  Bytes marked = Pattern(1000);
  marked.replace(256, 256, 256, '\xEB');
  Bytes offset = Pattern(1000);
  offset.replace(300, 256, 256, '\xEB');  // not on a sector boundary
  b.addFile({"BAD", "BIN", marked, 2, false, {}});
  b.addFile({"FINE", "BIN", offset, 2, false, {}});
  read(b.image());
  EXPECT_FALSE(rec(0).ErrorMark.empty());
  EXPECT_TRUE(rec(1).ErrorMark.empty());
}

TEST_F(DecbReader, LastSectorCountAboveASectorIsReportedKeptAndBounded) {
  DecbImageBuilder b;
  b.addFile({"BIG", "BIN", Pattern(556), 2, false, {10}});
  b.setFat(10, 0xC2);
  b.setLastSectorBytes(0, 300);  // 0xC2: 256 + 300 bytes, within the granule
  b.addFile({"HUGE", "BIN", Pattern(2304, 3), 2, false, {33}});
  b.setFat(33, 0xDF);  // 31 sectors
  b.setLastSectorBytes(1, 32767);
  // Both entries in one box, one a line.
  prompter.expectOk(
      "Error !!!, el archivo BIG.BIN, Tiene 300 Bytes en el \xFAltimo sector, "
      "esto es imposible solo puede tener 256\r\nError !!!, el archivo HUGE.BIN, Tiene 32767 "
      "Bytes");
  // 31 sectors do not fit a granule: reported, and nine in the rebuilt table.
  prompter.expectOk("\r\nHUGE.BIN: granulo 33 -> 223 (UltGr+31 Sec) ");
  prompter.expectOk("\r\nGR33 -> 223 (UltGr+31 Sec) <>201 (UltGr+9 Sec) ");
  read(b.image());

  EXPECT_EQ(rec(0).LastSectorBytes, 300);
  EXPECT_EQ(rec(0).Data, granuleBytes(b, 10, 556));
  // Granule 33 ends where track 17 begins: nothing of the table or the
  // directory may leak into the file.
  EXPECT_EQ(rec(1).LastSectorBytes, 32767);
  EXPECT_EQ(rec(1).Data, Pattern(2304, 3));
  EXPECT_EQ(rec(1).LastGranuleSectors, 31);
  // What HUGE.BIN holds is not known: the image is not changed.
  EXPECT_FALSE(s.WriteRefusal.empty());

  // A negative count (0xFFFF reads as -1) is not reported and takes one
  // byte off.
  DecbImageBuilder neg;
  neg.addFile({"NEG", "BIN", Pattern(600), 2, false, {0}});
  neg.setLastSectorBytes(0, 0xFFFF);
  ScriptedPrompter quiet;
  Session fresh(quiet);
  ReadImage(fresh, neg.image());
  EXPECT_EQ(fresh.DirEntries[0].LastSectorBytes, -1);
  EXPECT_EQ(fresh.DirEntries[0].Data, Pattern(511));
}

// A live file's last-sector count above a sector (what a shifted image
// reads as) keeps the image from changing; a deleted entry's does not.
TEST_F(DecbReader, ImpossibleLastSectorCountOfALiveFileRefusesChanges) {
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "deleted" : "live");
    DecbImageBuilder b;
    b.addFile({"BIG", "BIN", Pattern(556), 2, false, {10}});
    b.setFat(10, 0xC2);
    b.setLastSectorBytes(0, 300);
    if (deleted) b.setEntryByte(0, 0, 0);
    test::RecordingPrompter shown;
    Session fresh(shown);
    ReadImage(fresh, b.image());
    EXPECT_EQ(fresh.WriteRefusal.empty(), deleted) << WriteRefusalReason(fresh);
  }
}

TEST_F(DecbReader, LastGranuleAtTheImageEndIsClampedToTheImage) {
  DecbImageBuilder b;
  b.addFile({"END", "BIN", Pattern(2304), 2, false, {67}});
  b.setFat(67, 0xDF);
  b.setLastSectorBytes(0, 256);
  prompter.expectOk("END.BIN: granulo 67").expectOk("GR67");
  read(b.image());
  EXPECT_EQ(rec(0).Data, Pattern(2304));
  EXPECT_FALSE(s.WriteRefusal.empty());
}

TEST_F(DecbReader, FirstGranuleClashIsReportedOncePerImage) {
  DecbImageBuilder b;
  b.addFile({"A", "BIN", Pattern(50), 2, false, {7}});
  b.addFile({"B", "BIN", Pattern(50), 2, false, {7}});
  b.addFile({"C", "BIN", Pattern(50), 2, false, {7}});
  b.addFile({"D", "BIN", Pattern(50), 2, false, {8}});
  b.addFile({"E", "BIN", Pattern(50), 2, false, {8}});
  prompter.expectOk();
  read(b.image());
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0],
            "\xCBrror!!!... El granulo inicial 7 del archivo: B.BIN\r\n"
            "Ya est\xE1 usado, en el archivo: A.BIN");
  // Both files of a clash are read, and the image may not change: deleting
  // either would free granules the other holds.
  EXPECT_EQ(rec(1).Data, Pattern(50));
  EXPECT_EQ(rec(2).Data, Pattern(50));
  EXPECT_FALSE(s.WriteRefusal.empty());
}

// Chains that run into each other after their first granule: the granule
// where they meet is named once for each pair of files, both files are
// marked, and the image may not change (a commit would write one file's
// bytes over the other's).
TEST_F(DecbReader, ChainsThatMeetAreReportedMarkedAndRefuseChanges) {
  struct Case {
    const char* Name;
    void (*Damage)(DecbImageBuilder&);
    const char* Shown;
    bool TableReport;  // the granule table check speaks as well
    std::vector<int> Marked;
  };
  const Case cases[] = {
      {"A's chain runs on into B's", [](DecbImageBuilder& b) { b.setFat(3, 5); },
       "el granulo 5 est\xE1 en A.BIN y en B.BIN", false, {0, 1}},
      {"C starts in the middle of B's chain", [](DecbImageBuilder& b) { b.setStart(2, 5); },
       "el granulo 5 est\xE1 en B.BIN y en C.BIN", true, {1, 2}},
      {"A and C both run into B's chain",
       [](DecbImageBuilder& b) {
         b.setFat(3, 6);
         b.setFat(8, 5);
       },
       "el granulo 6 est\xE1 en A.BIN y en B.BIN\r\nel granulo 5 est\xE1 en B.BIN y en C.BIN"
       "\r\nel granulo 6 est\xE1 en A.BIN y en C.BIN",
       false, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ScriptedPrompter p;
    Session fresh(p);
    fresh.Language.Section = "Spanish";
    DecbImageBuilder b;
    b.addFile({"A", "BIN", Pattern(3000), 2, false, {2, 3}});
    b.addFile({"B", "BIN", Pattern(5000, 1), 2, false, {4, 5, 6}});
    b.addFile({"C", "BIN", Pattern(3000, 2), 2, false, {7, 8}});
    b.addFile({"D", "BIN", Pattern(100, 3), 2, false, {9}});
    c.Damage(b);
    p.expectOk(std::string("Error!!!... Cadenas de granulos que se cruzan, los mismos granulos "
                           "pertenecen a dos archivos:\r\n") +
               c.Shown);
    if (c.TableReport) p.expectOk(kFatReportHead);
    ReadImage(fresh, b.image());
    ASSERT_EQ(fresh.Disk.EntryCount, 4);
    for (int i = 0; i < 4; ++i) {
      const bool marked = std::find(c.Marked.begin(), c.Marked.end(), i) != c.Marked.end();
      EXPECT_EQ(fresh.DirEntries[i].ErrorMark.empty(), !marked) << i;
    }
    EXPECT_EQ(fresh.DirEntries[3].Data, Pattern(100, 3));
    EXPECT_FALSE(fresh.WriteRefusal.empty());
  }
}

TEST_F(DecbReader, TableDifferencesAreReportedInOneMessage) {
  DecbImageBuilder b;
  b.addFile({"FILE", "BIN", Pattern(5000), 2, false, {2, 3, 4}});
  b.setFat(0, 0xC1);  // used, but no file has it
  b.setFat(12, 13);
  b.setFat(67, 0xE3);
  prompter.expectOk();
  read(b.image());
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0], std::string(kFatReportHead) +
                                     "\r\nGR0 -> 193 (UltGr+1 Sec) <> 255 (Libre) "
                                     "\r\nGR12 ->  ProxGr=13<> 255 (Libre) "
                                     "\r\nGR67 -> 227 (UltGr+35 Sec) <> 255 (Libre) ");
  // A mismatch alone is reported, not a reason to refuse changes.
  EXPECT_TRUE(s.WriteRefusal.empty());
  EXPECT_EQ(rec(0).Data, Pattern(5000));
}

// A chain that reaches a granule marked free leaves the file's length
// unknown: it is reported as chain damage and the image refuses changes,
// so that a save cannot end the file there and free the rest of it. The
// file is still read as far as its chain goes, the free-marked granule whole.
TEST_F(DecbReader, ChainReachingAFreeGranuleIsReportedAndRefusesChanges) {
  DecbImageBuilder b;
  b.addFile({"FREE", "BIN", Pattern(3000), 2, false, {20, 21}});
  b.setFat(21, 0xFF);
  b.addFile({"LONE", "BIN", Pattern(10, 2), 2, false, {22}});
  b.setFat(22, 0xFF);  // a first granule marked free
  b.addFile({"OK", "BIN", Pattern(100, 4), 2, false, {23}});
  prompter.expectOk(
      "Error!!!... Cadenas de granulos da\xF1"
      "adas, los archivos siguientes se leyeron solo hasta el corte:"
      "\r\nFREE.BIN: el granulo 21 figura libre en la FAT, as\xED que no se sabe d\xF3nde "
      "termina el archivo"
      "\r\nLONE.BIN: el granulo 22 figura libre en la FAT, as\xED que no se sabe d\xF3nde "
      "termina el archivo");
  prompter.expectOk("\r\nGR21 ->  255 (Libre)<>201 (UltGr+9 Sec) ");
  EXPECT_EQ(read(b.image()), 3);
  ASSERT_EQ(prompter.shown().size(), 2u);
  EXPECT_EQ(rec(0).Data, granuleBytes(b, 20) + granuleBytes(b, 21));
  EXPECT_EQ(rec(0).Chain, "\x14\x15");
  EXPECT_EQ(rec(1).Data, granuleBytes(b, 22));
  EXPECT_EQ(rec(2).Data, Pattern(100, 4));
  EXPECT_FALSE(s.WriteRefusal.empty());
}

// The directory's nine sectors hold 72 entries, and all of them are read.
TEST_F(DecbReader, ReadsAllSeventyTwoDirectorySlots) {
  DecbImageBuilder b(40);
  for (int i = 0; i < 72; ++i)
    b.addFile({"F" + std::to_string(i), "BIN", Pattern(100, i), 2, false, {i}});
  EXPECT_EQ(read(b.image()), 72);
  EXPECT_EQ(s.Disk.MaxEntries, 72);
  EXPECT_EQ(rec(71).FullName, "F71.BIN");
  EXPECT_EQ(rec(71).Data, Pattern(100, 71));
  EXPECT_TRUE(s.WriteRefusal.empty());
}

TEST_F(DecbReader, LoopingChainStopsReportsAndRefusesChanges) {
  DecbImageBuilder b;
  b.addFile({"SELF", "BIN", Pattern(100), 2, false, {9}});
  b.setFat(9, 9);
  b.addFile({"CIRCLE", "BIN", Pattern(5000), 2, false, {11, 12, 13}});
  b.setFat(13, 11);
  b.addFile({"OK", "BIN", Pattern(100, 4), 2, false, {14}});
  prompter.expectOk();
  prompter.expectOk();
  read(b.image());

  ASSERT_EQ(prompter.shown().size(), 2u);
  EXPECT_EQ(prompter.shown()[0],
            "Error!!!... Cadenas de granulos da\xF1"
            "adas, los archivos siguientes se leyeron solo hasta "
            "el corte:\r\nSELF.BIN: el granulo 9 se repite (bucle)"
            "\r\nCIRCLE.BIN: el granulo 11 se repite (bucle)");
  EXPECT_EQ(prompter.shown()[1], std::string(kFatReportHead) +
                                     "\r\nGR9 ->  ProxGr=9<>192 (UltGr+0 Sec)  "
                                     "\r\nGR13 ->  ProxGr=11<>192 (UltGr+0 Sec)  ");

  const DirEntry& self = rec(0);
  EXPECT_EQ(self.Chain, "\x09");
  EXPECT_EQ(self.Data, granuleBytes(b, 9));
  EXPECT_EQ(self.Size, 0);
  EXPECT_EQ(self.AllocUnits, 0);
  EXPECT_EQ(self.LastGranuleSectors, 0);
  EXPECT_EQ(rec(1).Chain, "\x0B\x0C\x0D");
  EXPECT_EQ(rec(2).Data, Pattern(100, 4));  // reading goes on
  EXPECT_FALSE(s.WriteRefusal.empty());
}

TEST_F(DecbReader, ChainLeavingTheTableStops) {
  DecbImageBuilder b;
  b.addFile({"AWAY", "BIN", Pattern(3000), 2, false, {5, 6}});
  b.setFat(5, 68);  // no granule 68 on 35 tracks
  b.addFile({"START", "BIN", Pattern(10), 2, false, {7}});
  b.setStart(1, 200);
  prompter.expectOk(
      "AWAY.BIN: el granulo 68 est\xE1 fuera de la tabla\r\n"
      "START.BIN: el granulo 200 est\xE1 fuera de la tabla");
  prompter.expectOk(kFatReportHead);
  read(b.image());
  EXPECT_EQ(rec(0).Chain, "\x05");
  EXPECT_EQ(rec(0).Data, granuleBytes(b, 5));
  EXPECT_EQ(rec(1).Chain, "");
  EXPECT_FALSE(s.WriteRefusal.empty());
}

TEST_F(DecbReader, FortyTrackFilesReadThroughTheWiderTable) {
  DecbImageBuilder b(40);
  const Bytes big = Pattern(10 * 2304 - 17, 9);  // ends back in a low granule
  b.addFile({"HIGH", "BIN", big, 2, false, {68, 69, 70, 71, 72, 73, 74, 75, 76, 62}});
  b.addFile({"ACROSS", "BIN", Pattern(4000, 1), 2, false, {67, 77}});
  read(b.image());

  EXPECT_EQ(s.Disk.Tracks, 40);
  EXPECT_EQ(s.Disk.AllocMap.size(), 68u);
  EXPECT_EQ(rec(0).Data, big);
  EXPECT_EQ(rec(0).AllocUnits, 10);
  EXPECT_EQ(rec(0).Start, 68);
  EXPECT_EQ(rec(1).Data, Pattern(4000, 1));
  EXPECT_EQ(rec(1).Chain, "\x43\x4D");
}

TEST_F(DecbReader, EightyTrackFileOfMoreThanAHundredGranulesReadsWhole) {
  DecbImageBuilder b(80);
  const Bytes big = Pattern(150 * 2304, 2);
  b.addFile({"LARGE", "DAT", big, 1, false, {}});
  read(b.image());
  EXPECT_EQ(rec(0).AllocUnits, 150);
  EXPECT_EQ(rec(0).Data, big);
  EXPECT_TRUE(s.WriteRefusal.empty());
}

// A damaged directory whose every entry lists the same long chain must not
// make the reader hold dozens of copies of the disk: the bytes taken stop at
// a small multiple of the image, reported once; the chains themselves are
// still followed whole, and the image, whose files were not all read whole,
// refuses changes.
TEST_F(DecbReader, FilesSharingOneChainHoldABoundedAmountOfData) {
  DecbImageBuilder b;
  std::vector<int> all(68);
  for (int g = 0; g < 68; ++g) all[static_cast<std::size_t>(g)] = g;
  const Bytes whole = Pattern(68 * 2304);
  for (int i = 0; i < 68; ++i) b.addFile({"F" + std::to_string(i), "BIN", whole, 2, false, all});
  prompter.expectOk("El granulo inicial 0 del archivo: F1.BIN");
  prompter.expectOk("Demasiados archivos comparten los mismos granulos");
  EXPECT_EQ(read(b.image()), 68);

  const std::size_t allowance = ReadAllowance(b.image().size());
  std::size_t held = 0;
  for (int i = 0; i < 68; ++i) {
    held += rec(i).Data.size();
    EXPECT_EQ(rec(i).AllocUnits, 68) << i;
    EXPECT_EQ(rec(i).Data, whole.substr(0, rec(i).Data.size())) << i;
  }
  EXPECT_EQ(held, allowance);
  EXPECT_EQ(rec(0).Data, whole);
  EXPECT_TRUE(rec(67).Data.empty());
  // A commit would write the cut files back short.
  EXPECT_FALSE(s.WriteRefusal.empty());
}

TEST_F(DecbReader, ImageEndingInsideTheDirectory) {
  DecbImageBuilder b;
  for (int i = 0; i < 4; ++i)
    b.addFile({"F" + std::to_string(i), "BIN", Pattern(10), 2, false, {i}});

  // The third entry is cut short: two are read.
  prompter.expectOk("solo se leyeron 2 entradas.");
  prompter.expectOk(kFatReportHead);  // granules 2 and 3 have no file now
  EXPECT_EQ(read(b.image().substr(0, DecbImageBuilder::EntryOffset(2) + 20)), 2);
  EXPECT_EQ(s.CurrentEntryIndex, 2);
  EXPECT_FALSE(s.WriteRefusal.empty());

  // Cut just after an end mark's first byte: the directory is whole.
  DecbImageBuilder one;
  one.addFile({"ONE", "BIN", Pattern(10), 2, false, {0}});
  ScriptedPrompter quiet;
  Session fresh(quiet);
  EXPECT_EQ(ReadImage(fresh, one.image().substr(0, DecbImageBuilder::EntryOffset(1) + 1)), 1);
  EXPECT_TRUE(fresh.WriteRefusal.empty());
}

TEST_F(DecbReader, GranuleCutOffByTheImageEnd) {
  DecbImageBuilder b;
  b.addFile({"CUT", "BIN", Pattern(3000), 2, false, {40, 41}});
  const std::size_t end = DecbImageBuilder::GranuleOffset(41) + 100;
  prompter.expectOk("CUT.BIN: el granulo 41 est\xE1 fuera de la imagen");
  prompter.expectOk("GR41 -> 195 (UltGr+3 Sec) <>192 (UltGr+0 Sec) ");
  read(b.image().substr(0, end));
  EXPECT_EQ(rec(0).Data, Pattern(2304 + 100));
  EXPECT_EQ(rec(0).Size, 0);
  EXPECT_FALSE(s.WriteRefusal.empty());
}

// Every length of a full image, cut anywhere, reads without a fault: the
// sanitizers catch any access outside the data.
TEST(DecbReaderDamage, TruncatedImagesNeverReadOutOfBounds) {
  DecbImageBuilder b;
  b.setDiskName("TRUNCATED");
  b.addFile({"FIRST", "BAS", Pattern(7000), 0, false, {}});
  b.addFile({"LOOP", "BIN", Pattern(3000), 2, false, {30, 31}});
  b.setFat(31, 30);
  b.addFile({"LAST", "BIN", Pattern(2304), 2, false, {67}});
  b.setFat(67, 0xDF);
  b.setLastSectorBytes(2, 0x7FFF);
  const Bytes full = b.image();

  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n < full.size(); n += 997) lengths.push_back(n);
  for (std::size_t n = 78580; n < 78700; ++n) lengths.push_back(n);
  for (std::size_t n = 78840; n < 82700; n += 3) lengths.push_back(n);
  for (std::size_t n = full.size() - 2400; n <= full.size(); n += 7) lengths.push_back(n);

  for (std::size_t n : lengths) {
    FirstChoicePrompter answers;
    Session s(answers);
    const int count = ReadImage(s, full.substr(0, n));
    ASSERT_GE(count, 0) << n;
    ASSERT_LE(count, 72) << n;
    for (int i = 0; i < count; ++i) ASSERT_LE(s.DirEntries[i].Data.size(), 68u * 2304) << n;
    // Cut before the end mark, the directory is incomplete.
    if (n <= DecbImageBuilder::EntryOffset(3)) {
      EXPECT_FALSE(s.WriteRefusal.empty()) << n;
    }
  }
}

}  // namespace
}  // namespace brindle
