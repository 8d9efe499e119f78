// Conformance against MAME's imgtool, an independent OS-9 implementation:
// volumes it creates and fills are read back here with the same names,
// sizes and bytes that its own "dir" and "get" give.
//
// Where imgtool's images differ from disks made by OS-9 itself:
//  - it writes no date of last change (FD.DAT is zero) for files it puts;
//  - it writes FD.DCR as the year modulo 100 with a month counted from 0, so
//    the creation date read here is a month early (or no date in January);
//  - a new volume has an empty name (0x80 then NUL bytes) and no date;
//  - mkdir takes no path: "A/B" becomes one directory named so in the root,
//    so nested directories are covered by the builder-made images instead;
//  - a put reuses the first deleted entry, so the deleted entry is made last.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "disk/containers/dmk_container.h"
#include "disk/os9/os9_names.h"
#include "os9_test_support.h"
#include "support/shell.h"
#include "support/temp_dir.h"
#include "workflow/grid_rows.h"

namespace brindle::test {
namespace {

class Imgtool {
 public:
  Imgtool(const TempDir& dir, std::string format, std::string image)
      : dir_(dir), format_(std::move(format)), image_((dir / image).string()) {}

  // Runs imgtool with its output and messages added to imgtool.log.
  void run(const std::string& args) {
    const std::string cmd = "imgtool " + args + " >>imgtool.log";
    ASSERT_TRUE(RunShell(dir_.path(), cmd, nullptr, Stderr::Merge)) << cmd;
  }
  void create() { run("create " + format_ + " '" + image_ + "'"); }
  void mkdir(const std::string& d) { run("mkdir " + format_ + " '" + image_ + "' " + d); }
  void put(const std::string& name, const Bytes& data) {
    WriteAll(dir_ / "put.bin", data);
    run("put " + format_ + " '" + image_ + "' put.bin " + name);
  }
  void del(const std::string& name) { run("del " + format_ + " '" + image_ + "' " + name); }
  Bytes get(const std::string& name) {
    run("get " + format_ + " '" + image_ + "' " + name + " got.bin");
    return ReadAll(dir_ / "got.bin");
  }
  // Name -> size ("<DIR>" for a directory) as imgtool's dir lists them.
  std::map<std::string, std::string> dir(const std::string& path = {}) {
    const std::string cmd =
        "imgtool dir " + format_ + " '" + image_ + "' " + path + " 2>>imgtool.log";
    std::string text;
    EXPECT_TRUE(RunShell(dir_.path(), cmd, &text, Stderr::Keep)) << cmd;
    std::istringstream in(text);
    std::map<std::string, std::string> listing;
    std::string line;
    int rules = 0;
    while (std::getline(in, line)) {
      if (line.rfind("-----", 0) == 0) {
        ++rules;
        continue;
      }
      if (rules != 1) continue;
      std::istringstream words(line);
      std::string name, size;
      words >> name >> size;
      listing[name] = size;
    }
    return listing;
  }
  // The free bytes imgtool's dir gives on its last line ("... N bytes free").
  std::int64_t freeBytes() {
    std::string text;
    const std::string cmd = "imgtool dir " + format_ + " '" + image_ + "' 2>>imgtool.log";
    EXPECT_TRUE(RunShell(dir_.path(), cmd, &text, Stderr::Keep)) << cmd;
    const std::size_t end = text.rfind(" bytes free");
    const std::size_t start = text.find_last_of(' ', end - 1);
    if (end == std::string::npos || start == std::string::npos) return -1;
    return std::stoll(text.substr(start + 1, end - start - 1));
  }
  Bytes bytes() { return ReadAll(image_); }

 private:
  const TempDir& dir_;
  std::string format_;
  std::string image_;
};

struct Container {
  const char* Format;
  const char* File;
};

void PrintTo(const Container& c, std::ostream* os) { *os << c.Format; }

class Os9Imgtool : public ::testing::TestWithParam<Container> {};

TEST_P(Os9Imgtool, ReadsWhatImgtoolWrote) {
  if (!HaveImgtool()) GTEST_SKIP() << "imgtool (Debian mame-tools) is not installed";
  TempDir dir;
  Imgtool t(dir, GetParam().Format, GetParam().File);
  t.create();
  t.mkdir("CMDS");
  t.mkdir("DEFS");
  // Fragment the free space so that BIG needs several segments.
  for (const char* n : {"A", "B", "C", "D", "E"}) t.put(n, Pattern(200, n[0]));
  t.del("B");
  t.del("D");
  t.put("BIG", Pattern(1500, 42));
  t.put("ZERO", "");
  t.put("CMDS/rnd.bin", Pattern(3000, 7));
  t.put("DEFS/long_name_of_twenty_nine", Pattern(513, 8));
  t.put("GONE", "gone\n");
  t.del("GONE");

  Bytes file = t.bytes();
  const std::string container = GetParam().Format;
  std::size_t header = 0;
  if (container == "coco_vdk_os9") header = LittleEndian16(file, 2);
  if (container == "coco_jvc_os9") header = file.size() % 256;
  // A DMK file goes through the container's conversion to plain sectors, as
  // the image analysis does.
  if (container == "coco_dmk_os9") file = ConvertDmk(file).Data;
  Os9Run r;
  r.analyse(file.substr(header));
  EXPECT_TRUE(r.s.WriteRefusal.empty());

  EXPECT_EQ(r.s.Disk.TotalSectors, 630);
  EXPECT_EQ(r.s.Disk.SectorsPerTrack, 18);
  EXPECT_EQ(r.s.Disk.Tracks, 35);
  EXPECT_EQ(r.s.Disk.OS9RootLsn, 2);
  EXPECT_EQ(r.s.Disk.AllocMap.size(), 79u);
  // imgtool's empty name is one 0x80: bit 7 flipped off leaves one NUL, which
  // the identification dialog writes back as the same 0x80.
  EXPECT_EQ(r.s.Disk.DiskName, Bytes(1, '\0'));
  EXPECT_EQ(r.s.DirEntries[1].FullName, "ROOT.DIR");
  // The root's creation date as imgtool stores it: the year modulo 100 and
  // the month counted from 0, so it reads a month early (or as no date).
  const DateParts changed = SplitDateTime(r.s.DirEntries[1].Modified);
  const Bytes imgtoolCreated{static_cast<char>(changed.Year % 100),
                             static_cast<char>(changed.Month - 1), static_cast<char>(changed.Day)};
  DateTime expectedCreated = 0;
  OS9DateDecode(imgtoolCreated, expectedCreated);
  EXPECT_EQ(r.s.DirEntries[1].Created, expectedCreated);

  // Every name and size that imgtool lists, and the bytes it gets.
  struct Where {
    std::string Path, Prefix;
  };
  for (const Where& w : {Where{"", ""}, Where{"CMDS", "CMDS/"}, Where{"DEFS", "DEFS/"}}) {
    const auto listing = t.dir(w.Path);
    ASSERT_FALSE(listing.empty()) << w.Path;
    for (const auto& [name, size] : listing) {
      const DirEntry* e = r.find(name);
      ASSERT_NE(e, nullptr) << name;
      if (size == "<DIR>") {
        EXPECT_EQ(e->Ext, "DIR") << name;
        EXPECT_EQ(e->FullName, name + ".") << name;
        continue;
      }
      EXPECT_EQ(std::to_string(e->Size), size) << name;
      EXPECT_EQ(e->Data, t.get(w.Prefix + name)) << name;
      EXPECT_EQ(e->Modified, 0) << name;  // imgtool writes no FD.DAT
    }
  }
  EXPECT_EQ(r.find("BIG")->Data, Pattern(1500, 42));
  EXPECT_GE(r.find("BIG")->Chain.size(), 10u);  // at least two segments
  EXPECT_EQ(r.find("BIG")->Sectors, 1 + 6);
  EXPECT_EQ(r.find("ZERO")->Size, 0);
  EXPECT_TRUE(r.find("ZERO")->Data.empty());
  EXPECT_EQ(r.find("long_name_of_twenty_nine")->Data, Pattern(513, 8));
  EXPECT_EQ(r.find("GONE"), nullptr);
  EXPECT_EQ(r.find("ONE"), nullptr);
  EXPECT_EQ(r.find("CMDS")->Depth, 1);
  EXPECT_EQ(r.find("rnd.bin")->Depth, 2);
  EXPECT_EQ(r.find("rnd.bin")->FullName, "rnd.bin.bin");
  // ROOT, "..", ".", CMDS (+ "..", ".", rnd.bin), DEFS (+ 3), A, BIG, C, ZERO, E.
  EXPECT_EQ(r.s.Disk.EntryCount, 1 + 1 + 2 + 4 + 4 + 5);
  EXPECT_EQ(r.s.Disk.ContinuationCount, 6);
}

// What a row shows as used is what putting the file took from imgtool's
// free space: the data sectors and the descriptor.
TEST(Os9ImgtoolUse, ARowsUsedBytesAreWhatThePutTookFromTheFreeSpace) {
  if (!HaveImgtool()) GTEST_SKIP() << "imgtool (Debian mame-tools) is not installed";
  TempDir dir;
  Imgtool t(dir, "coco_os9_os9", "x.os9");
  t.create();
  for (const auto& [name, size] : {std::pair<const char*, std::size_t>{"F3167", 3167},
                                   {"BIG", 90000}, {"ZERO", 0}}) {
    SCOPED_TRACE(name);
    const std::int64_t before = t.freeBytes();
    t.put(name, Pattern(size, 5));
    const std::int64_t taken = before - t.freeBytes();
    Os9Run r;
    r.analyse(t.bytes());
    const int index = r.indexOf(name);
    ASSERT_GE(index, 0);
    const GridRow row = RecordRow(r.s, index, GridOptions{});
    EXPECT_EQ(row.cell(GridColumn::UsedBytes).Number, taken);
    EXPECT_EQ(row.cell(GridColumn::Difference).Number, taken - static_cast<std::int64_t>(size));
  }
}

// On real disks one name often stands in several folders (attr in the root
// and in CMDS): commands name a record by its path from the root, a bare
// name naming the root's record, else the one folder's that holds it.
TEST(Os9ImgtoolPaths, CommandsActOnTheRecordTheirNameNames) {
  if (!HaveImgtool()) GTEST_SKIP() << "imgtool (Debian mame-tools) is not installed";
  TempDir dir;
  Imgtool t(dir, "coco_jvc_os9", "u.dsk");
  t.create();
  t.mkdir("CMDS");
  t.mkdir("DEFS");
  for (const char* path : {"CMDS/attr", "attr", "DEFS/attr", "CMDS/dir"}) t.put(path, path);
  const std::string image = "'" + (dir / "u.dsk").string() + "' ";
  const std::string out = " --out '" + (dir / "out.dsk").string() + "'";

  const ProgramRun list = RunImageInspect("list " + image);
  for (const char* path : {"/", "attr", "CMDS/attr", "DEFS/attr", "CMDS/dir"})
    EXPECT_NE(list.Out.find("\"path\":\"" + std::string(path) + "\""), std::string::npos) << path;

  struct Case {
    std::string Command;
    std::string Gone;  // the file no longer there
  };
  const Case cases[] = {
      {"delete " + image + "attr." + out, "attr"},
      {"delete " + image + "attr" + out, "attr"},
      {"delete " + image + "CMDS/attr" + out, "CMDS/attr"},
      {"delete " + image + "/DEFS/attr" + out, "DEFS/attr"},
      {"delete " + image + "dir" + out, "CMDS/dir"},
      {"run " + image + out + " rename:attr.:zattr save", "attr"},
      {"run " + image + out + " delete:cmds/ATTR save", "CMDS/attr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Command);
    std::filesystem::remove(dir / "out.dsk");
    ASSERT_EQ(RunImageInspect(c.Command).Exit, 0);
    Imgtool saved(dir, "coco_jvc_os9", "out.dsk");
    const auto root = saved.dir();
    const auto cmds = saved.dir("CMDS");
    const auto defs = saved.dir("DEFS");
    EXPECT_EQ(root.count("attr"), c.Gone == "attr" ? 0u : 1u);
    EXPECT_EQ(cmds.count("attr"), c.Gone == "CMDS/attr" ? 0u : 1u);
    EXPECT_EQ(cmds.count("dir"), c.Gone == "CMDS/dir" ? 0u : 1u);
    EXPECT_EQ(defs.count("attr"), c.Gone == "DEFS/attr" ? 0u : 1u);
    for (const char* kept : {"CMDS/attr", "DEFS/attr", "CMDS/dir"})
      if (c.Gone != kept) EXPECT_EQ(saved.get(kept), kept);
  }

  // A name that names nothing, and one that two folders hold and the root
  // not, are refused on stderr and nothing is written.
  Imgtool v(dir, "coco_jvc_os9", "noroot.dsk");
  v.create();
  v.mkdir("CMDS");
  v.mkdir("DEFS");
  for (const char* path : {"CMDS/attr", "DEFS/attr"}) v.put(path, path);
  std::filesystem::remove(dir / "out.dsk");
  const std::string noRoot = "'" + (dir / "noroot.dsk").string() + "' ";
  const std::pair<std::string, std::string> refused[] = {
      {"delete " + image + "nothere" + out, "Nothing in this image is called \"nothere\"."},
      {"delete " + noRoot + "attr" + out,
       "\"attr\" stands in several folders: CMDS/attr, DEFS/attr."},
      {"run " + noRoot + out + " rename:attr.:zattr",
       "\"attr.\" stands in several folders: CMDS/attr, DEFS/attr."},
  };
  for (const auto& [command, said] : refused) {
    SCOPED_TRACE(command);
    const ProgramRun run = RunImageInspect(command + " 2>&1 >/dev/null", Stderr::Keep);
    EXPECT_EQ(run.Exit, 1);
    EXPECT_NE(run.Out.find(said), std::string::npos) << run.Out;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.dsk"));
  }
}

// A volume cut short in its last track (1,339 of its 1,440 sectors) with a
// module there: the first figure of the size question keeps the partial
// track, and the geometry line gives what the image holds.
TEST(Os9ImgtoolCut, APartialLastTrackCountsAndTheGeometryLineSaysWhatIsHeld) {
  if (!HaveImgtool()) GTEST_SKIP() << "imgtool (Debian mame-tools) is not installed";
  TempDir dir;
  Imgtool t(dir, "coco_os9_os9", "x.os9");
  t.run("create coco_os9_os9 x.os9 --heads=1 --tracks=80 --sectors=18");
  t.put("PAD", Pattern(1320 * 256, 3));
  t.put("MODULE", Pattern(1000, 4));  // its descriptor at LSN 1332, track 74
  Os9Run r;
  r.prompter.expectYesNo("By the virtual file: 1,339 sectors", true);
  r.analyse(t.bytes().substr(0, 1339 * 256));
  EXPECT_EQ(r.s.Disk.Tracks, 75);
  ASSERT_NE(r.find("MODULE"), nullptr);
  EXPECT_EQ(r.find("MODULE")->Start, 1332);
  EXPECT_EQ(r.find("MODULE")->Data, t.get("MODULE"));
  EXPECT_EQ(InfoCaption(r.s.Disk, NumberMarks{}, LanguageState{}),
            "75 Tracks X 18 SecXTracks; the image holds 1339 Sectors = 342,784 Bytes");
}

INSTANTIATE_TEST_SUITE_P(Containers, Os9Imgtool,
                         ::testing::Values(Container{"coco_os9_os9", "x.os9"},
                                           Container{"coco_jvc_os9", "x.dsk"},
                                           Container{"coco_vdk_os9", "x.vdk"},
                                           Container{"coco_dmk_os9", "x.dmk"}),
                         [](const auto& info) { return std::string(info.param.Format); });

}  // namespace
}  // namespace brindle::test
