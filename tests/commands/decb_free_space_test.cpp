// The free space of a DECB disk is the space a put can take, on every track
// count and on a two-sided image: the grid's totals, the put's space check
// and the disk map's free cells all count the granules of the standard
// table that it marks free and no live file claims.
#include <gtest/gtest.h>

#include "disk/file_system_table.h"
#include "disk/put_steps.h"
#include "support/decb_builder.h"
#include "support/scripted_prompter.h"
#include "view/disk_map.h"
#include "workflow/grid_rows.h"
#include "workflow/image_workflow.h"

namespace brindle::test {
namespace {

constexpr std::size_t kTrackBytes = 18 * 256;
constexpr std::int64_t kGranuleBytes = 2304;

// A disk of `tracks` tracks with one file of three granules.
Bytes OneSided(int tracks) {
  DecbImageBuilder b(tracks);
  b.addFile({"THREE", "BIN", Bytes(5000, 't'), 2, false, {}});
  return b.image();
}

// The 40-track disk on side 0 of a two-sided image behind a JVC header;
// side 1 holds bytes of its own.
Bytes TwoSided() {
  const Bytes side0 = OneSided(40);
  Bytes out("\x12\x02", 2);  // 18 sectors a track, two sides
  for (std::size_t at = 0; at < side0.size(); at += kTrackBytes)
    out += side0.substr(at, kTrackBytes) + Bytes(kTrackBytes, '\x5A');
  return out;
}

// Sectors the map paints free.
std::int64_t FreeCells(const Session& s) {
  PixelCanvas map;
  EXPECT_TRUE(DrawDiskMap(map, s, -1));
  std::int64_t pixels = 0;
  for (int y = 0; y < map.height(); ++y)
    for (int x = 0; x < map.width(); ++x) pixels += map.pixel(x, y) == kMapFree ? 1 : 0;
  return pixels / (kMapRowHeight - 1);  // a cell is one pixel wide
}

TEST(DecbFreeSpace, TheGridThePutAndTheMapCountTheSameFreeGranules) {
  struct Case {
    const char* Name;
    Bytes Image;
  };
  const Case cases[] = {
      {"35 tracks", OneSided(35)},
      {"40 tracks, a table of 78 free bytes", OneSided(40)},
      {"two sides", TwoSided()},
  };
  // 68 granules less the file's three.
  constexpr std::int64_t kFree = 65 * kGranuleBytes;  // 149,760
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ScriptedPrompter prompter;
    Session s(prompter);
    OpenImage(s, c.Image);
    ASSERT_EQ(s.Disk.FileSystemType, kDecb);

    EXPECT_EQ(FreeSectors(s) * 256, kFree);
    const GridContents grid = BuildGridContents(s, GridOptions{});
    EXPECT_NE(grid.TotalsLines[2].find("149,760"), std::string::npos) << grid.TotalsLines[2];
    EXPECT_EQ(FreeCells(s) * 256, kFree);

    PutPlan fits;
    fits.Data = Bytes(static_cast<std::size_t>(kFree), 'f');
    EXPECT_TRUE(CheckDecbSpace(s, fits));
    PutPlan over;
    over.Data = Bytes(static_cast<std::size_t>(kFree) + 1, 'o');
    EXPECT_FALSE(CheckDecbSpace(s, over));
    EXPECT_EQ(over.FreeSectors * 256, kFree);
  }
}

}  // namespace
}  // namespace brindle::test
