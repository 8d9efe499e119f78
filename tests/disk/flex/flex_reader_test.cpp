#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "core/session.h"
#include "disk/analysis.h"
#include "disk/file_system_table.h"
#include "disk/detect.h"
#include "disk/flex/flex_chain.h"
#include "disk/flex/flex_date.h"
#include "disk/flex/flex_image.h"
#include "disk/readers.h"
#include "disk/recording_prompter.h"
#include "disk/writer_messages.h"
#include "workflow/grid_rows.h"

namespace brindle {
namespace {

using test::FlexImage;
using test::RecordingPrompter;

const char kLeavesImage[] = "ERROR final inprevisto de archivo";
const char kLoops[] = "la cadena de sectores vuelve a un sector ya le\xED";
const char kBadLink[] = "enlaza con un sector inexistente";
const char kFileChains[] = "ERROR en las cadenas de sectores de estos archivos:";
const char kSirError[] = "Error al leer System Information Record (SIR).";

struct Reading {
  Reading() { s.Language.Section = "Spanish"; }  // the reports are checked in their Spanish wording
  RecordingPrompter prompter;
  Session s{prompter};
  int count = 0;
  const DirEntry& rec(int i) const { return s.DirEntries[static_cast<std::size_t>(i)]; }
};

std::unique_ptr<Reading> Read(const Bytes& image) {
  auto r = std::make_unique<Reading>();
  r->s.Disk.DiskData = image;
  const ReadResult read = ReadFlex(r->s);
  ShowReadReport(r->s, read.Report);
  r->count = read.EntryCount;
  return r;
}

Bytes Pattern(std::size_t n, int seed) {
  Bytes b(n, '\0');
  for (std::size_t k = 0; k < n; ++k) b[k] = static_cast<char>(1 + (k * 13 + seed) % 250);
  return b;
}

TEST(FlexReader, ReadsTheDirectoryAndFiles) {
  FlexImage img;
  const Bytes readme = Pattern(3 * 252, 1);
  img.file({20, 21, 35}, readme);
  Bytes shortText = Pattern(300, 2);  // two sectors, the second mostly zeros
  img.file({40, 41}, shortText);
  img.file({50}, Pattern(252, 3));
  img.file({60, 61}, Pattern(504, 4));

  img.entry(0, "README", "TXT", 20, 3);
  img.entry(1, "NOTES", "TXT", 40, 2, 0x80);
  img.entry(2,
            std::string("\xFF"
                        "OLD",
                        4),
            "CMD", 50, 1);                   // deleted
  img.entry(3, "DATA", "RND", 60, 2, 0, 2);  // random file
  img.entry(4, "EMPTY", "DAT", 0, 0);
  img.entry(10, "SECOND", "SEC", 0, 0);  // in the second directory sector
  EXPECT_EQ(DetectFileSystem(img.bytes()), kFlex);
  auto r = Read(img.bytes());
  const Session& s = r->s;
  // Entry 5 ends the directory, so entry 10 is never listed.
  EXPECT_TRUE(r->prompter.prompts().empty());
  EXPECT_EQ(r->count, 5);
  EXPECT_EQ(s.Disk.EntryCount, 5);
  EXPECT_EQ(s.CurrentEntryIndex, 5);
  EXPECT_EQ(s.Disk.FileSystemType, kFlex);
  EXPECT_EQ(s.Disk.DiskName, "SYSTEM (1)");
  EXPECT_EQ(s.Disk.DiskDate, 1356912000);
  EXPECT_EQ(s.Disk.SectorsPerTrack, 10);
  EXPECT_EQ(s.Disk.TotalSectors, 200);
  EXPECT_EQ(s.Disk.Tracks, 20);
  EXPECT_EQ(s.Disk.DataSectors, 198);
  EXPECT_EQ(s.Disk.FlexDirData.size(), 480u);
  EXPECT_EQ(s.Disk.MaxEntries, 20);
  EXPECT_EQ(s.Disk.UsedSectors, 3 + 2 + 1 + 2);  // deleted entries count too
  EXPECT_EQ(s.Disk.DeletedCount, 1);
  EXPECT_EQ(s.SectorEditor.Track, 0);
  EXPECT_EQ(s.SectorEditor.Sector, 5);
  EXPECT_NE(WriteRefusalReason(s).find("FLEX"), std::string::npos);

  const DirEntry& a = r->rec(0);
  EXPECT_EQ(a.Name, "README");
  EXPECT_EQ(a.Ext, "TXT");
  EXPECT_EQ(a.FullName, "README'TXT");
  EXPECT_EQ(a.Data, readme);
  EXPECT_EQ(a.Size, 756);
  EXPECT_EQ(a.Sectors, 3);
  EXPECT_EQ(a.Start, 20);
  EXPECT_EQ(a.Format, '\0');
  EXPECT_EQ(a.Created, 479606400);

  EXPECT_EQ(r->rec(1).Data.size(), 504u);  // trailing zeros stay in the data
  EXPECT_EQ(r->rec(1).Size, 300);
  EXPECT_EQ(r->rec(1).Attributes, 0x80);
  EXPECT_TRUE(r->rec(2).deleted());
  EXPECT_EQ(r->rec(2).Name, std::string("\xFF"
                                        "OLD",
                                        4));
  EXPECT_EQ(r->rec(2).Data, Pattern(252, 3));
  EXPECT_EQ(r->rec(3).Attributes, 0x08);
  EXPECT_TRUE(r->rec(4).Data.empty());
  EXPECT_EQ(r->rec(4).Size, 0);
}

// A disk a Dragon boots begins its system information record with the DOS's
// boot signature "OS" (the DOS loads track 0 from sector 3 on and starts it
// only then), a jump over the record's fields following it. Such a disk is
// FLEX, told once, and read like any other.
TEST(FlexReader, DragonBootDiskIsReadAsFlexAndToldOnce) {
  FlexImage img(40, 18);
  char* sir = img.sector(3);
  sir[0] = 'O', sir[1] = 'S';
  sir[2] = '\x20', sir[3] = '\x0E';  // BRA past the fields
  sir[29] = 1, sir[30] = 1;          // free chain from track 1 sector 1
  sir[31] = 39, sir[32] = 18;        // to the last sector
  sir[33] = 0, sir[34] = 125;
  const Bytes flexSys = Pattern(400, 6);
  img.file({25, 26}, flexSys);
  img.entry(0, "FLEX", "SYS", 25, 2);

  auto r = std::make_unique<Reading>();
  r->s.Disk.DiskData = img.bytes();
  AnalyseImage(r->s);
  EXPECT_EQ(r->s.Disk.FileSystemType, kFlex);
  ASSERT_EQ(r->s.Disk.EntryCount, 1);
  EXPECT_EQ(r->rec(0).FullName, "FLEX'SYS");
  EXPECT_EQ(r->rec(0).Size, 400);
  EXPECT_EQ(r->rec(0).Data.substr(0, 400), flexSys);
  ASSERT_EQ(r->prompter.texts().size(), 1u);
  EXPECT_NE(r->prompter.texts()[0].find("es un disco FLEX de arranque"), std::string::npos)
      << r->prompter.texts()[0];
}

// A row's used bytes are its file's sectors, so that DIFER and EFFIC% mean
// what they mean on other disks; the free sectors are those the system
// information record counts, not the sectors the files leave.
TEST(FlexReader, RowsUseTheFilesSectorsAndTheFreeCountIsTheRecords) {
  FlexImage img(40, 18);
  char* sir = img.sector(3);
  sir[29] = 2, sir[30] = 1, sir[31] = 39, sir[32] = 18;  // the free chain
  sir[33] = 0, sir[34] = 125;                            // and its count
  img.file({25, 26, 27}, Pattern(600, 7));
  img.entry(0, "FILE", "TXT", 25, 3);
  auto r = Read(img.bytes());
  ASSERT_EQ(r->count, 1);
  const GridRow row = RecordRow(r->s, 0, GridOptions{});
  EXPECT_EQ(row.cell(GridColumn::UsedBytes).Number, 3 * 256);
  EXPECT_EQ(row.cell(GridColumn::Difference).Number, 3 * 256 - 600);
  EXPECT_DOUBLE_EQ(row.cell(GridColumn::Efficiency).Real, 600.0 / 768.0 * 100);
  EXPECT_EQ(FreeSectors(r->s), 125);
}

TEST(FlexReader, DatesFromThreeBytes) {
  EXPECT_EQ(flex::FlexDate(112, 12, 31), 1356912000);
  EXPECT_EQ(flex::FlexDate(5, 1, 2), 1104624000);  // years below 70 are from 2000
  EXPECT_EQ(flex::FlexDate(70, 1, 1), 0);
  EXPECT_EQ(flex::FlexDate(85, 0, 0, 77), 0);     // no date
  EXPECT_EQ(flex::FlexDate(112, 13, 1, 77), 77);  // invalid: unchanged
  EXPECT_EQ(flex::FlexDate(101, 2, 29, 77), 77);
  EXPECT_EQ(flex::FlexDate(100, 2, 29), 951782400);  // 2000 is a leap year
}

// Damaged file chains: every walk ends, the bytes read before the damage
// stay, and one box lists the files whose chains broke.
TEST(FlexReader, DamagedFileChains) {
  struct Case {
    const char* what;
    void (*damage)(FlexImage&);
    std::size_t bytesKept;
    const char* message;  // nullptr: no report
  };
  const Case cases[] = {
      {"sector linked to itself", [](FlexImage& i) { i.link(21, 21); }, 2 * 252, kLoops},
      {"last sector linked to itself", [](FlexImage& i) { i.link(22, 22); }, 3 * 252, kLoops},
      {"two sectors in a loop", [](FlexImage& i) { i.link(22, 21); }, 3 * 252, kLoops},
      {"link past the image", [](FlexImage& i) { i.linkTs(22, 200, 1); }, 3 * 252, kLeavesImage},
      {"link to sector 0 of a track", [](FlexImage& i) { i.linkTs(21, 3, 0); }, 2 * 252, kBadLink},
      {"link to a sector above spt", [](FlexImage& i) { i.linkTs(21, 2, 11); }, 2 * 252, kBadLink},
      {"start past the image", [](FlexImage& i) { i.entry(0, "F", "BIN", 1, 3)[13] = 100; }, 0,
       kLeavesImage},
      {"start on sector 0 of a track", [](FlexImage& i) { i.entry(0, "F", "BIN", 31, 3)[14] = 0; },
       0, kBadLink},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlexImage img;
    img.file({20, 21, 22}, Pattern(3 * 252, 5));
    img.entry(0, "F", "BIN", 20, 3);
    img.file({30}, Pattern(252, 6));
    img.entry(1, "OTHER", "BIN", 30, 1);
    c.damage(img);
    auto r = Read(img.bytes());
    EXPECT_EQ(r->rec(0).Data, Pattern(3 * 252, 5).substr(0, c.bytesKept));
    EXPECT_EQ(r->rec(1).Data, Pattern(252, 6));
    if (!c.message) {
      EXPECT_TRUE(r->prompter.prompts().empty());
      continue;
    }
    ASSERT_EQ(r->prompter.prompts().size(), 1u);
    const std::string& text = r->prompter.prompts()[0].Text;
    EXPECT_EQ(text.rfind(kFileChains, 0), 0u) << text;
    EXPECT_NE(text.find(std::string("F'BIN: ") + (c.message[0] == 'E' ? "" : "ERROR, ")),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    EXPECT_EQ(text.find("OTHER"), std::string::npos);
  }
}

TEST(FlexReader, DamagedDirectoryChains) {
  {
    FlexImage img;
    img.link(6, 5);  // the second directory sector leads back to the first
    img.entry(0, "A", "TXT", 0, 0);
    auto r = Read(img.bytes());
    EXPECT_EQ(r->prompter.count(kLoops), 1);
    EXPECT_EQ(r->s.Disk.FlexDirData.size(), 480u);
    EXPECT_EQ(r->count, 1);
  }
  {
    FlexImage img;
    img.entry(0, "A", "TXT", 0, 0);
    img.linkTs(6, 90, 1);
    auto r = Read(img.bytes());
    EXPECT_EQ(r->prompter.texts(), std::vector<std::string>{kLeavesImage});
    EXPECT_EQ(r->s.Disk.FlexDirData.size(), 480u);
  }
  {
    // The ReadFlexChain entry point reports by itself.
    FlexImage img;
    img.linkTs(6, 90, 1);
    RecordingPrompter p;
    Session s(p);
    s.Language.Section = "Spanish";
    s.Disk.DiskData = img.bytes();
    s.Disk.SectorsPerTrack = 10;
    Bytes data;
    EXPECT_EQ(flex::ReadFlexChain(s, 5, data, true), 2);
    EXPECT_EQ(data.size(), 480u);
    EXPECT_EQ(p.texts(), std::vector<std::string>{kLeavesImage});
  }
}

TEST(FlexReader, SystemInformationRecordChecks) {
  {
    FlexImage img;
    img.sector(3)[39] = 0;  // no sectors per track: nothing can be addressed
    img.entry(0, "A", "TXT", 20, 1);
    auto r = Read(img.bytes());
    ASSERT_EQ(r->prompter.prompts().size(), 1u);
    EXPECT_NE(r->prompter.texts()[0].find(kSirError), std::string::npos);
    EXPECT_EQ(r->count, 0);
    EXPECT_EQ(r->s.Disk.Tracks, 0);
    EXPECT_EQ(r->s.Disk.SectorsPerTrack, 0);
    EXPECT_TRUE(r->s.Disk.FlexDirData.empty());
  }
  {
    FlexImage img;
    img.sector(3)[1] = 7;  // reported, then read all the same
    img.entry(0, "A", "TXT", 0, 0);
    auto r = Read(img.bytes());
    EXPECT_EQ(r->prompter.texts(), std::vector<std::string>{kSirError});
    EXPECT_EQ(r->count, 1);
    EXPECT_EQ(r->s.Disk.DiskName, "SYSTEM (1)");
  }
}

TEST(FlexReader, DirectoryLongerThanTheTableIsCut) {
  FlexImage img(40, 10);
  std::vector<int> sectors;
  for (int k = 0; k < 175; ++k) sectors.push_back(5 + k);
  img.directory(sectors);
  for (int i = 0; i < 1750; ++i) img.entry(i, "F" + std::to_string(i), "DAT", 0, 0);
  auto r = Read(img.bytes());
  EXPECT_EQ(r->count, 1701);
  EXPECT_EQ(r->s.Disk.MaxEntries, 1750);
  EXPECT_EQ(r->prompter.count("1.701"), 1);
  EXPECT_EQ(r->rec(1700).Name, "F1700");
  EXPECT_FALSE(r->s.WriteRefusal.empty());
}

TEST(FlexReader, FilesSharingSectorsCannotExhaustMemory) {
  FlexImage img(400, 10);  // 1 MB
  std::vector<int> chain;
  for (int k = 0; k < 3000; ++k) chain.push_back(1000 + k);
  img.file(chain, Pattern(3000 * 252, 7));
  std::vector<int> dir;
  for (int k = 0; k < 171; ++k) dir.push_back(5 + k);
  img.directory(dir);
  for (int i = 0; i < 1701; ++i) img.entry(i, "F" + std::to_string(i), "DAT", 1000, 3000);
  auto r = Read(img.bytes());
  std::size_t total = 0;
  for (int i = 0; i < r->count; ++i) total += r->rec(i).Data.size();
  EXPECT_LE(total, 8 * img.bytes().size() + (4u << 20));
  EXPECT_EQ(r->prompter.count("no se leyeron todos sus datos"), 1);
}

TEST(FlexReader, TruncatedImagesReadWhatIsThere) {
  FlexImage img;
  img.file({20, 21, 35}, Pattern(3 * 252, 1));
  img.entry(0, "README", "TXT", 20, 3);
  img.entry(1, "EMPTY", "DAT", 0, 0);
  const Bytes full = img.bytes();
  for (std::size_t len = 0; len <= full.size(); len += len < 2048 ? 61 : 997) {
    SCOPED_TRACE(len);
    auto r = Read(full.substr(0, len));
    EXPECT_LE(r->count, 2);
    if (r->count > 0) EXPECT_LE(r->rec(0).Data.size(), 3u * 252);
    EXPECT_EQ(r->s.Disk.TotalSectors, static_cast<std::int64_t>(len / 256));
  }
}

// Random bytes over the system sectors and the directory: the reader always
// ends, within the table and the data allowance.
TEST(FlexReader, SurvivesRandomDamage) {
  FlexImage img;
  img.file({20, 21, 35}, Pattern(3 * 252, 1));
  img.entry(0, "README", "TXT", 20, 3);
  std::mt19937 rng(99);
  for (int round = 0; round < 200; ++round) {
    Bytes image = img.bytes();
    const int edits = 1 + static_cast<int>(rng() % 200);
    for (int k = 0; k < edits; ++k) image[rng() % (40 * 256)] = static_cast<char>(rng());
    auto r = Read(image);
    EXPECT_LE(r->count, kMaxDirEntries);
    std::size_t total = 0;
    for (int i = 0; i < r->count; ++i) total += r->rec(i).Data.size();
    EXPECT_LE(total, 8 * image.size() + (4u << 20));
  }
}

}  // namespace
}  // namespace brindle
