// Conformance with an independent implementation of the format: images
// written by MAME's imgtool read back with the same names, types, sizes and
// bytes that imgtool itself reports.
#include <gtest/gtest.h>

#include <map>

#include "core/session.h"
#include "disk/decb/decb_test_util.h"
#include "support/scripted_prompter.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

using test::HaveImgtool;
using test::Pattern;
using test::ReadAll;
using test::RunShell;
using test::ScriptedPrompter;
using test::TempDir;
using test::WriteAll;

struct PutFile {
  std::string Name;
  std::size_t Size;
  const char* Type;  // imgtool's --ftype
  bool Ascii;
  int TypeCode;  // the entry's type byte
};

struct Listed {
  std::int64_t Size = -1;
  int Type = -1;
  char Format = '?';
};

// The rows of `imgtool dir`: name, size, type code, B or A.
std::map<std::string, Listed> ParseDir(const std::string& text) {
  std::map<std::string, Listed> rows;
  for (const auto& f : test::ImgtoolDirRows(text)) {
    Listed l;
    std::int64_t type = 0;
    if (f.size() >= 4 && test::ParseWhole(f[1], l.Size) && test::ParseWhole(f[2], type)) {
      l.Type = static_cast<int>(type);
      l.Format = f[3][0];
      rows[f[0]] = l;
    }
  }
  return rows;
}

// Puts the files into a new image made by imgtool, reads it with our reader
// and compares every record with what imgtool lists and extracts.
void CheckAgainstImgtool(const std::vector<PutFile>& files, const std::string& createOptions,
                         int expectedTracks) {
  TempDir dir;
  ASSERT_TRUE(RunShell(dir.path(), "imgtool create coco_jvc_rsdos disk.dsk " + createOptions));
  std::map<std::string, Bytes> sent;
  int seed = 0;
  for (const auto& f : files) {
    Bytes data = Pattern(f.Size, ++seed);
    WriteAll(dir / "in.bin", data);
    ASSERT_TRUE(RunShell(dir.path(), "imgtool put coco_jvc_rsdos disk.dsk in.bin " + f.Name +
                                         " --ftype=" + f.Type +
                                         " --ascii=" + (f.Ascii ? "ascii" : "binary")))
        << f.Name;
    sent[f.Name] = data;
  }
  std::string listing;
  ASSERT_TRUE(RunShell(dir.path(), "imgtool dir coco_jvc_rsdos disk.dsk", &listing));
  const auto listed = ParseDir(listing);
  ASSERT_EQ(listed.size(), files.size()) << listing;

  ScriptedPrompter prompter;  // a clean image raises no report
  Session s(prompter);
  const int count = test::ReadImage(s, ReadAll(dir / "disk.dsk"));
  ASSERT_EQ(count, static_cast<int>(files.size()));
  EXPECT_EQ(s.Disk.Tracks, expectedTracks);
  EXPECT_TRUE(s.WriteRefusal.empty());

  for (int i = 0; i < count; ++i) {
    const DirEntry& e = s.DirEntries[i];
    const PutFile& f = files[i];
    SCOPED_TRACE(e.FullName);
    EXPECT_EQ(e.FullName, f.Name);
    ASSERT_TRUE(listed.count(e.FullName));
    const Listed& l = listed.at(e.FullName);
    EXPECT_EQ(e.Size, l.Size);
    EXPECT_EQ(e.FileType, l.Type);
    EXPECT_EQ(e.FileType, f.TypeCode);
    EXPECT_EQ(e.Format, l.Format);
    EXPECT_EQ(e.Format, f.Ascii ? 'A' : 'B');

    ASSERT_TRUE(
        RunShell(dir.path(), "imgtool get coco_jvc_rsdos disk.dsk " + e.FullName + " out.bin"));
    const Bytes got = ReadAll(dir / "out.bin");
    EXPECT_EQ(e.Data, got);
    EXPECT_EQ(e.Data, sent[f.Name]);
  }
}

TEST(DecbImgtool, FilesOfManySizesReadAsImgtoolWroteThem) {
  if (!HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  CheckAgainstImgtool({{"EMPTY.BIN", 0, "binary", false, 2},
                       {"ONE.DAT", 1, "data", true, 1},
                       {"B255.BAS", 255, "basic", false, 0},
                       {"S256.TXT", 256, "assembler", true, 3},
                       {"G2304.BIN", 2304, "binary", false, 2},
                       {"G2305.DAT", 2305, "data", false, 1},
                       {"ODD.BIN", 600, "binary", false, 2},
                       {"BIG.BIN", 20000, "binary", false, 2}},
                      "", 35);
}

TEST(DecbImgtool, FortyTrackImageFilledPastTheStandardTable) {
  if (!HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  // imgtool allocates from granule 0 up: 75 granules reach far into 68-77.
  CheckAgainstImgtool(
      {{"SMALL.BIN", 3000, "binary", false, 2}, {"HUGE.DAT", 73 * 2304 + 5, "data", false, 1}},
      "--tracks=40", 40);
}

}  // namespace
}  // namespace brindle
