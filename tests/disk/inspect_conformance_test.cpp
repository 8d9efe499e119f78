// image-inspect against MAME's imgtool, an independent implementation of the
// DECB format: images that imgtool writes, in every container it makes, are
// listed by image-inspect with the names, types, A/B flags, sizes and file
// bytes that imgtool itself reports and extracts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

using test::HaveImgtool;
using test::RunShell;
using test::TempDir;
using test::WriteAll;

struct Listed {
  long long Size = -1;
  int Type = -1;
  std::string Format;
};

// The rows of `imgtool dir`: name, size, type code, B or A.
std::map<std::string, Listed> ParseImgtoolDir(const std::string& text) {
  std::map<std::string, Listed> rows;
  for (const auto& f : test::ImgtoolDirRows(text)) {
    Listed l;
    std::int64_t size = 0, type = 0;
    if (f.size() >= 4 && test::ParseWhole(f[1], size) && test::ParseWhole(f[2], type)) {
      l.Size = size;
      l.Type = static_cast<int>(type);
      l.Format = f[3];
      rows[f[0]] = l;
    }
  }
  return rows;
}

// The entry objects of image-inspect's JSON, by full name (live entries only).
std::map<std::string, std::string> EntriesByName(const std::string& json) {
  std::map<std::string, std::string> entries;
  std::size_t at = json.find("\"entries\":[");
  while ((at = json.find("{\"index\":", at)) != std::string::npos) {
    std::size_t end = json.find('}', at);
    std::string object = json.substr(at, end - at + 1);
    at = end;
    if (object.find("\"deleted\":true") != std::string::npos) continue;
    std::size_t n = object.find("\"full_name\":\"") + 13;
    entries[object.substr(n, object.find('"', n) - n)] = object;
  }
  return entries;
}

std::string Field(const std::string& object, const std::string& key) {
  std::size_t at = object.find("\"" + key + "\":");
  if (at == std::string::npos) return {};
  at += key.size() + 3;
  std::size_t end = object.find_first_of(",}", at);
  std::string v = object.substr(at, end - at);
  if (!v.empty() && v.front() == '"') v = v.substr(1, v.size() - 2);
  return v;
}

std::string Sha256Of(const TempDir& dir, const std::string& file) {
  std::string out;
  RunShell(dir.path(), "sha256sum '" + file + "'", &out);
  return out.substr(0, 64);
}

struct Fixture {
  const char* Label;
  const char* Module;
  const char* CreateOptions;
  const char* FileName;
};

struct PutFile {
  std::string Name;
  std::size_t Size;
  const char* Type;  // imgtool's --ftype
  bool Ascii;
};

class InspectConformance : public ::testing::TestWithParam<Fixture> {};

// Puts files of the awkward sizes, all four types and both flags, deletes
// one, fragments a chain and fills the disk nearly to the end; then compares
// every live entry.
TEST_P(InspectConformance, ListsWhatImgtoolListsAndExtracts) {
  if (!HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  const Fixture& f = GetParam();
  TempDir dir;
  const std::string image = f.FileName;
  const std::string module = f.Module;
  ASSERT_TRUE(
      RunShell(dir.path(), "imgtool create " + module + " " + image + " " + f.CreateOptions))
      << f.Label;

  auto put = [&](const PutFile& p) {
    std::string bytes(p.Size, '\0');
    for (std::size_t i = 0; i < p.Size; ++i) bytes[i] = static_cast<char>((i * 31 + p.Size) & 0xFF);
    WriteAll(dir / ("pc_" + p.Name), bytes);
    ASSERT_TRUE(RunShell(dir.path(), "imgtool put " + module + " " + image + " pc_" + p.Name + " " +
                                         p.Name + " --ftype=" + p.Type +
                                         " --ascii=" + (p.Ascii ? "ascii" : "binary")))
        << p.Name;
  };
  const std::vector<PutFile> files = {
      {"EMPTY.BAS", 0, "basic", false},    {"ONE.DAT", 1, "data", true},
      {"B255.BIN", 255, "binary", false},  {"B256.TXT", 256, "assembler", true},
      {"G2304.BIN", 2304, "binary", false}, {"G2305.DAT", 2305, "data", false},
      {"GONE.BIN", 4000, "binary", false}, {"F5000.BAS", 5000, "basic", true},
  };
  for (const auto& p : files) put(p);
  ASSERT_TRUE(RunShell(dir.path(), "imgtool del " + module + " " + image + " GONE.BIN"));
  // Reuses GONE's granules and then runs on past F5000's: a fragmented chain.
  put({"FRAG.BIN", 9000, "binary", false});
  // Nearly full: all but a few granules.
  std::string free;
  ASSERT_TRUE(RunShell(dir.path(), "imgtool dir " + module + " " + image, &free));
  const long long freeBytes = std::atoll(free.substr(free.rfind("bytes") - 12, 12).c_str());
  put({"BIG.BIN", static_cast<std::size_t>(freeBytes - 3 * 2304 - 100), "binary", false});

  // imgtool reuses free directory slots, so the entry left deleted is made last.
  ASSERT_TRUE(RunShell(dir.path(), "imgtool del " + module + " " + image + " ONE.DAT"));

  std::string listing;
  ASSERT_TRUE(RunShell(dir.path(), "imgtool dir " + module + " " + image, &listing));
  const auto expected = ParseImgtoolDir(listing);
  ASSERT_EQ(expected.size(), files.size()) << listing;

  std::string json;
  ASSERT_TRUE(RunShell(dir.path(), std::string(BRINDLE_IMAGE_INSPECT) + " " + image, &json))
      << json;
  EXPECT_EQ(Field(json, "fs"), "DECB") << f.Label;
  EXPECT_NE(json.find("\"messages\":[]"), std::string::npos) << f.Label << ": " << json.substr(0, 600);
  const auto entries = EntriesByName(json);
  ASSERT_EQ(entries.size(), expected.size()) << json;
  EXPECT_NE(json.find("\"deleted\":true"), std::string::npos) << "the deleted entry is listed";

  for (const auto& [name, row] : expected) {
    SCOPED_TRACE(std::string(f.Label) + " " + name);
    auto it = entries.find(name);
    ASSERT_NE(it, entries.end());
    EXPECT_EQ(Field(it->second, "size"), std::to_string(row.Size));
    EXPECT_EQ(Field(it->second, "type"), std::to_string(row.Type));
    EXPECT_EQ(Field(it->second, "format"), row.Format);
    ASSERT_TRUE(
        RunShell(dir.path(), "imgtool get " + module + " " + image + " " + name + " out_" + name));
    EXPECT_EQ(Field(it->second, "sha256"), Sha256Of(dir, "out_" + name));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Containers, InspectConformance,
    ::testing::Values(Fixture{"JVC35", "coco_jvc_rsdos", "", "a.dsk"},
                      Fixture{"JVC40", "coco_jvc_rsdos", "--tracks=40", "b.dsk"},
                      Fixture{"VDK", "coco_vdk_rsdos", "", "c.vdk"},
                      Fixture{"DMKInterleaved", "coco_dmk_rsdos", "", "d.dmk"},
                      Fixture{"DMKSequential", "coco_dmk_rsdos", "--interleave=0", "e.dmk"}),
    [](const auto& info) { return std::string(info.param.Label); });

}  // namespace
}  // namespace brindle
