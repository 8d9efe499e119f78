// Conformance with MAME's imgtool, an independent DragonDOS implementation:
// images made and filled by imgtool must list the same files, with the same
// sizes, flags and bytes, as imgtool's own `dir` and `get` report.
//
// Where imgtool's images differ from disks written by DragonDOS itself:
// - `put` and `del` update the bitmap and directory on track 20 only, so
//   track 16 keeps the state of the blank disk and our reader reports both
//   backup differences; the tests also read a copy with track 16 brought up
//   to date, as DragonDOS would leave it, which must read without a report;
// - `del` clears the extents of the deleted entries, so deleted files list
//   with no bytes;
// - a blank disk marks every bitmap bit past the last track used.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "core/session.h"
#include "disk/analysis.h"
#include "disk/readers.h"
#include "disk/recording_prompter.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

using test::HaveImgtool;
using test::RecordingPrompter;
using test::TempDir;

// Runs a shell command and returns its output, messages included; fails the
// test when the command fails.
std::string Shell(const std::string& command) {
  test::ProgramRun run = test::RunProgram(command, test::Stderr::Merge);
  EXPECT_EQ(run.Exit, 0) << command << "\n" << run.Out;
  return run.Out;
}

std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

Bytes RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n, '\0');
  for (char& c : b) c = static_cast<char>(rng());
  return b;
}

struct Listed {
  std::int64_t Size = 0;
  bool Protected = false;
};

// The files of `imgtool dir`, by name.
std::map<std::string, Listed> ImgtoolDir(const std::string& format,
                                         const std::filesystem::path& img,
                                         std::int64_t* bytesFree) {
  const std::string listing = Shell("imgtool dir " + format + " " + Quote(img));
  std::map<std::string, Listed> files;
  for (const auto& f : test::ImgtoolDirRows(listing)) {
    Listed l;
    if (f.size() > 1) test::ParseWhole(f[1], l.Size);
    l.Protected = f.size() > 2 && f[2] == "P";
    files[f[0]] = l;
  }
  // The summary line under the files: "... N bytes free".
  std::istringstream out(listing);
  for (std::string line; std::getline(out, line);) {
    if (line.find("bytes free") == std::string::npos) continue;
    std::istringstream words(line);
    std::vector<std::string> all;
    for (std::string w; words >> w;) all.push_back(w);
    *bytesFree = std::stoll(all[all.size() - 3]);
  }
  return files;
}

struct Reading {
  Reading() { s.Language.Section = "Spanish"; }  // the reports are checked in their Spanish wording
  RecordingPrompter prompter;
  Session s{prompter};
  int count = 0;
};

std::unique_ptr<Reading> Read(const Bytes& sectors) {
  auto r = std::make_unique<Reading>();
  r->s.Disk.DiskData = sectors;
  const ReadResult read = ReadDragonDos(r->s);
  ShowReadReport(r->s, read.Report);
  r->count = read.EntryCount;
  return r;
}

// Frees sectors of the medium, as counted by the disk's own bitmap.
std::int64_t FreeSectors(const Session& s) {
  std::int64_t n = 0;
  for (int lsn = 0; lsn < s.Disk.Tracks * 18 && lsn < 2880; ++lsn)
    n += (ByteAt(s.Disk.AllocMap, static_cast<std::size_t>(lsn / 8)) >> (lsn % 8)) & 1;
  return n;
}

// Fills a fresh imgtool disk so that a later file must gather many one-sector
// holes: a large file, a row of one-sector files that fills the disk, every
// other one deleted, then a 20-sector file over the holes (a main entry and
// at least two continuation entries) and a protected BASIC file.
std::map<std::string, Bytes> FragmentDisk(const std::string& format,
                                          const std::filesystem::path& img, int tracks,
                                          const TempDir& dir) {
  std::map<std::string, Bytes> put;
  auto putFile = [&](const std::string& name, const Bytes& bytes, const std::string& options) {
    const auto src = dir / ("src_" + name);
    test::WriteAll(src, bytes);
    Shell("imgtool put " + format + " " + Quote(img) + " " + Quote(src) + " " + name + " " +
          options);
    put[name] = bytes;
  };
  const int freeSectors = tracks * 18 - 36;
  putFile("FILL.BIN", RandomBytes(static_cast<std::size_t>(freeSectors - 44) * 256, 1), "");
  for (int i = 0; i < 44; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "S%02d.DAT", i);
    putFile(name, RandomBytes(200, 100 + static_cast<unsigned>(i)), "");
  }
  for (int i = 0; i < 44; i += 2) {
    char name[16];
    std::snprintf(name, sizeof name, "S%02d.DAT", i);
    Shell("imgtool del " + format + " " + Quote(img) + " " + name);
    put.erase(name);
  }
  putFile("BIG.BIN", RandomBytes(5000, 7), "");
  putFile("PROT.BAS", RandomBytes(300, 8), "--prot=yes");
  return put;
}

void CheckAgainstImgtool(const std::string& format, const std::filesystem::path& img,
                         const Bytes& sectors, const std::map<std::string, Bytes>& put,
                         const TempDir& dir, int minContinuations) {
  std::int64_t bytesFree = -1;
  const auto listed = ImgtoolDir(format, img, &bytesFree);
  ASSERT_EQ(listed.size(), put.size());

  auto r = Read(sectors);
  const Session& s = r->s;
  EXPECT_EQ(r->prompter.texts(),
            (std::vector<std::string>{"ERROR en los FATs, Diferencias entre el TRACK 16 y el 20",
                                      "ERROR, Diferencias entre el TRACK 16 y el 20"}));
  EXPECT_TRUE(s.WriteRefusal.empty());

  std::map<std::string, const DirEntry*> ours;
  int continuationsOfBig = 0;
  for (int i = 0; i < r->count; ++i) {
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    if (e.deleted()) {
      // One of the deleted one-sector files (even numbers), in an entry that
      // imgtool has not reused.
      EXPECT_EQ(e.FullName.size(), 7u);
      EXPECT_EQ(e.FullName[0], 'S');
      EXPECT_EQ((e.FullName[2] - '0') % 2, 0) << e.FullName;
      continue;
    }
    if (e.Flags & 0x01)
      continuationsOfBig += e.FullName == "BIG.BIN";
    else
      ours[e.FullName] = &e;
  }
  EXPECT_GE(continuationsOfBig, minContinuations);
  // imgtool reuses deleted entries for the files put after the deletions.
  EXPECT_GE(s.Disk.DeletedCount, 22 - 1 - continuationsOfBig - 1);
  ASSERT_EQ(ours.size(), listed.size());

  for (const auto& [name, l] : listed) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(ours.count(name));
    const DirEntry& e = *ours[name];
    EXPECT_EQ(e.Size, l.Size);
    EXPECT_EQ((e.Flags & 0x02) != 0, l.Protected);
    const auto out = dir / ("got_" + name);
    Shell("imgtool get " + format + " " + Quote(img) + " " + name + " " + Quote(out));
    EXPECT_EQ(e.Data, test::ReadAll(out));
    EXPECT_EQ(e.Data, put.at(name));
  }
  EXPECT_EQ(FreeSectors(s) * 256, bytesFree);

  // With track 16 a copy of track 20, as DragonDOS keeps it, the disk reads
  // without any report: the bitmap rebuilt from the directory is imgtool's.
  Bytes synced = sectors;
  synced.replace(288 * 256, 18 * 256, sectors.substr(360 * 256, 18 * 256));
  auto clean = Read(synced);
  EXPECT_TRUE(clean->prompter.prompts().empty());
  EXPECT_EQ(clean->s.Disk.ComputedAllocMap, clean->s.Disk.AllocMap);
}

TEST(DragonDosImgtool, JvcImageWithFragmentedFiles) {
  if (!HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  TempDir dir;
  const auto img = dir / "disk.dsk";
  const std::string format = "coco_jvc_dgndos";
  Shell("imgtool create " + format + " " + Quote(img) + " --tracks=40");
  const auto put = FragmentDisk(format, img, 40, dir);
  const Bytes sectors = test::ReadAll(img);
  ASSERT_EQ(sectors.size(), 40u * 18 * 256);
  CheckAgainstImgtool(format, img, sectors, put, dir, 2);
}

TEST(DragonDosImgtool, VdkImageOf35Tracks) {
  if (!HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  TempDir dir;
  const auto img = dir / "disk.vdk";
  const std::string format = "coco_vdk_dgndos";
  Shell("imgtool create " + format + " " + Quote(img) + " --tracks=35");
  const auto put = FragmentDisk(format, img, 35, dir);
  const Bytes file = test::ReadAll(img);
  ASSERT_EQ(file.substr(0, 2), "dk");
  const std::size_t header = LittleEndian16(file, 2);
  const Bytes sectors = file.substr(header);
  ASSERT_EQ(sectors.size(), 35u * 18 * 256);
  CheckAgainstImgtool(format, img, sectors, put, dir, 1);

  // The whole file through the image analysis: the VDK header comes off and
  // the same directory is read.
  RecordingPrompter prompter;
  Session s(prompter);
  s.Disk.DiskData = file;
  AnalyseImage(s);
  EXPECT_EQ(s.Disk.FileSystemType, kDragonDos);
  EXPECT_EQ(s.Disk.ImageHeader, file.substr(0, header));
  EXPECT_EQ(s.Disk.Tracks, 35);
  auto direct = Read(sectors);
  ASSERT_EQ(s.Disk.EntryCount, direct->count);
  for (int i = 0; i < direct->count; ++i) {
    EXPECT_EQ(s.DirEntries[static_cast<std::size_t>(i)].FullName,
              direct->s.DirEntries[static_cast<std::size_t>(i)].FullName);
    EXPECT_EQ(s.DirEntries[static_cast<std::size_t>(i)].Data,
              direct->s.DirEntries[static_cast<std::size_t>(i)].Data);
  }
}

}  // namespace
}  // namespace brindle
