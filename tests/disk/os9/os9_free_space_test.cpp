// The free space of an OS-9 volume is what its allocation map says: the
// directory's totals, `image-inspect list` and imgtool agree on it, and a
// damaged map counts only the bits it has for sectors the volume has.
#include <gtest/gtest.h>

#include <sstream>

#include "disk/delete_entry.h"
#include "disk/file_system_table.h"
#include "disk/os9/os9_layout.h"
#include "os9_test_support.h"
#include "support/os9_builder.h"
#include "support/shell.h"
#include "support/temp_dir.h"
#include "workflow/grid_rows.h"
#include "workflow/image_workflow.h"

namespace brindle::test {
namespace {

// The free sectors field of the totals' "free" line, and its bytes field.
struct FreeShown {
  std::int64_t Sectors = -1;
  std::string Bytes;
};

FreeShown TotalsFree(const Session& s) {
  const GridContents g = BuildGridContents(s, GridOptions{});
  std::vector<std::string> fields;
  std::istringstream in(g.TotalsLines[2]);
  for (std::string f; std::getline(in, f, '|');) fields.push_back(f);
  FreeShown out;
  if (fields.size() < 8) return out;
  out.Sectors = std::stoll(fields[4]);
  out.Bytes = fields[7];
  return out;
}

std::string Grouped(std::int64_t v) {
  std::string digits = std::to_string(v), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The "N bytes free" of imgtool's listing.
std::int64_t ImgtoolFreeBytes(const TempDir& dir, const std::string& image) {
  std::string text;
  EXPECT_TRUE(RunShell(dir.path(), "imgtool dir coco_os9_os9 " + image, &text));
  const std::size_t at = text.rfind(" bytes free");
  if (at == std::string::npos) return -1;
  const std::size_t from = text.find_last_of(' ', at - 1) + 1;
  return std::stoll(text.substr(from, at - from));
}

std::int64_t ListedFreeSectors(const TempDir& dir, const std::string& image) {
  const ProgramRun run = RunImageInspect("list '" + (dir / image).string() + "'");
  const std::string key = "\"freeSectors\":";
  const std::size_t at = run.Out.find(key);
  if (run.Exit != 0 || at == std::string::npos) return -1;
  return std::stoll(run.Out.substr(at + key.size()));
}

TEST(Os9FreeSpace, TotalsAgreeWithImgtoolBeforeAndAfterADelete) {
  if (!HaveImgtool()) GTEST_SKIP() << "imgtool (Debian mame-tools) is not installed";
  TempDir dir;
  ASSERT_TRUE(RunShell(dir.path(), "imgtool create coco_os9_os9 many.os9 --heads=2 --tracks=40"));
  for (int i = 1; i <= 30; ++i) {
    WriteAll(dir / "f.bin", Pattern(static_cast<std::size_t>(i * 53), static_cast<unsigned>(i)));
    ASSERT_TRUE(
        RunShell(dir.path(), "imgtool put coco_os9_os9 many.os9 f.bin F" + std::to_string(i)));
  }
  const std::int64_t imgtoolFree = ImgtoolFreeBytes(dir, "many.os9");
  ASSERT_GT(imgtoolFree, 0);

  ScriptedPrompter p;
  Session s{p};
  ASSERT_TRUE(OpenImageFile(s, dir / "many.os9"));
  ASSERT_EQ(s.Disk.FileSystemType, kOs9);
  EXPECT_EQ(FreeSectors(s) * 256, imgtoolFree);
  const FreeShown shown = TotalsFree(s);
  EXPECT_EQ(shown.Sectors * 256, imgtoolFree);
  EXPECT_EQ(shown.Bytes, Grouped(imgtoolFree));
  // The used line is what the free one leaves of the data sectors.
  const GridContents g = BuildGridContents(s, GridOptions{});
  EXPECT_NE(g.TotalsLines[0].find("|" + std::to_string(s.Disk.DataSectors - shown.Sectors) + "|"),
            std::string::npos)
      << g.TotalsLines[0];
  EXPECT_EQ(ListedFreeSectors(dir, "many.os9") * 256, imgtoolFree);

  // A delete frees the file's descriptor and data at once, as imgtool's does.
  int index = -1;
  for (int i = 0; i < s.Disk.EntryCount; ++i)
    if (s.DirEntries[static_cast<std::size_t>(i)].Name == "F30") index = i;
  ASSERT_GE(index, 0);
  ASSERT_TRUE(DeleteEntry(s, index, false));
  ASSERT_TRUE(RunShell(dir.path(), "imgtool del coco_os9_os9 many.os9 F30"));
  const std::int64_t afterDelete = ImgtoolFreeBytes(dir, "many.os9");
  EXPECT_GT(afterDelete, imgtoolFree);
  EXPECT_EQ(TotalsFree(s).Sectors * 256, afterDelete);
}

// Map bytes, DD.BIT and the volume's size set by hand on a built volume.
Bytes WithMap(Bytes image, int mapBytes, int sectorsPerBit, const Bytes& map) {
  PutBigEndian(image, os9::kDdMap, static_cast<std::uint32_t>(mapBytes), 2);
  PutBigEndian(image, os9::kDdBit, static_cast<std::uint32_t>(sectorsPerBit), 2);
  image.replace(256, map.size(), map);
  return image;
}

TEST(Os9FreeSpace, OnlyTheMapsBitsForTheVolumesSectorsCount) {
  struct Case {
    const char* What;
    std::uint32_t Total;
    int MapBytes;
    int SectorsPerBit;
    Bytes Map;  // LSN1's first bytes
    std::int64_t Free;
  };
  const Case cases[] = {
      // 40 bytes for 630 sectors: the 310 sectors past its end have no bit,
      // and the clear bits after those 40 bytes are none of the map's.
      {"map shorter than the volume", 630, 40, 1, Bytes(80, '\0'), 320},
      // 316 clusters of two sectors for 631 sectors: 8 used, the last one
      // half outside the volume, and the bits after it for no sector.
      {"map longer than the volume", 631, 100, 2, "\xFF" + Bytes(99, '\0'), (316 - 8) * 2 - 1},
      // Bits 2 and 9 used, the rest of 2 bytes free.
      {"short map, used bits", 630, 2, 1, Bytes("\x20\x40", 2), 14},
  };
  for (const Case& c : cases) {
    Os9ImageBuilder b(c.Total);
    b.addFile(Os9ImageBuilder::kRoot, "F", Pattern(300));
    Os9Run r;
    r.analyse(WithMap(b.build(), c.MapBytes, c.SectorsPerBit, c.Map));
    ASSERT_EQ(r.s.Disk.TotalSectors, c.Total) << c.What;
    EXPECT_EQ(FreeSectors(r.s), c.Free) << c.What;
    EXPECT_EQ(TotalsFree(r.s).Sectors, c.Free) << c.What;
  }
}

}  // namespace
}  // namespace brindle::test
