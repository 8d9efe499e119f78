// After every command and every save, what the program shows of the open
// image (the grid's rows and totals, the damage marks, the disk map and its
// table text) is what a fresh open of the saved file shows: nothing a put,
// a delete or an edit cycle leaves in the records may differ from what a
// reading of the bytes finds.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "command_fixture.h"
#include "commands/command_table.h"
#include "commands/image_writers.h"
#include "disk/damage_places.h"
#include "disk/dragondos/dragon_image.h"
#include "disk/dragondos/dragondos_layout.h"
#include "support/decb_builder.h"
#include "support/os9_builder.h"
#include "support/same_pixels.h"
#include "view/disk_map.h"
#include "workflow/grid_rows.h"
#include "workflow/image_workflow.h"

namespace brindle::test {
namespace {

namespace fs = std::filesystem;

constexpr int kHexEditorEntry = 2;

Bytes Pattern(std::size_t n, int seed) {
  Bytes b(n, '\0');
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<char>((i * 7 + i / 251 + seed) & 0xFF);
  return b;
}

// A DragonDOS disk whose free space lies in single sectors: COMB holds every
// even sector outside the system tracks (one extent each, so that it runs
// through dozens of continuation entries), and SMALL six odd ones (one
// continuation entry). Any file put on it takes as many extents as sectors.
Bytes CombedDragonDisk() {
  DragonImage image(40);
  const int spt = dragondos::kSectorsPerTrack;
  auto system = [&](int lsn) {
    const int track = lsn / spt;
    return track == dragondos::kDirectoryTrack || track == dragondos::kBackupTrack;
  };
  int entry = 0;
  auto add = [&](const std::string& name, const std::vector<TestExtent>& extents, int lastBytes) {
    const std::size_t main = std::min<std::size_t>(extents.size(), 4);
    std::vector<TestExtent> rest(extents.begin() + static_cast<long>(main), extents.end());
    const int pieces = static_cast<int>((rest.size() + 6) / 7);
    const int first = entry;
    image.mainEntry(first, name, {extents.begin(), extents.begin() + static_cast<long>(main)},
                    pieces > 0 ? first + 1 : lastBytes, pieces > 0 ? 0x20 : 0);
    for (int k = 0; k < pieces; ++k) {
      const bool more = k + 1 < pieces;
      const auto from = rest.begin() + 7 * k;
      const auto to = more ? from + 7 : rest.end();
      image.continuation(first + 1 + k, {from, to}, more ? first + 2 + k : lastBytes,
                         more ? 0x20 : 0);
    }
    entry = first + 1 + pieces;
  };
  std::vector<TestExtent> comb;
  for (int lsn = 0; lsn < 40 * spt; lsn += 2)
    if (!system(lsn)) comb.push_back({lsn, 1});
  add(std::string("COMB\0\0\0\0BIN", 11), comb, 100);
  add(std::string("SMALL\0\0\0BIN", 11), {{1, 1}, {3, 1}, {5, 1}, {7, 1}, {9, 1}, {11, 1}}, 0);
  image.syncBackup();
  return image.bytes();
}

Bytes DecbDisk() {
  DecbImageBuilder b(35);
  b.addFile({"FIRST", "BIN", Pattern(3000, 1), 2, false, {}});
  b.addFile({"SECOND", "DAT", Pattern(5000, 2), 1, false, {}});
  return b.image();
}

Bytes Os9Disk() {
  Os9ImageBuilder b(630);
  b.addFile(Os9ImageBuilder::kRoot, "FIRST", Pattern(700, 3), 2);
  b.addFile(Os9ImageBuilder::kRoot, "SECOND", Pattern(300, 4));
  return b.build();
}

enum class Step { Put, Delete, EditCycle };

struct Case {
  const char* Name;
  Bytes (*Image)();
  const char* Edited;  // the file the edit cycle runs on
  const char* Deleted;
  std::vector<Step> Steps;
};

// What the window shows of the open image.
struct Shown {
  std::vector<std::string> Rows;
  std::array<std::string, 3> Totals;
  std::vector<std::int64_t> Damaged;
  PixelCanvas Map;
  std::string Table;
};

std::string RowText(const GridRow& row) {
  std::ostringstream out;
  for (const GridCell& c : row.Cells) {
    out << " [" << c.Text << "|" << c.Number << "|" << c.Real << "|" << c.Date;
    if (c.Back) out << "|b" << *c.Back;
    if (c.Fore) out << "|f" << *c.Fore;
    if (c.Bold) out << "|bold";
    out << "]";
  }
  return out.str();
}

Shown ShownOf(const Session& s) {
  Shown shown;
  GridOptions options;
  options.ShowContinues = true;
  const GridContents grid = BuildGridContents(s, options);
  for (const GridRow& row : grid.Rows)
    if (row.Visible) shown.Rows.push_back(RowText(row));
  shown.Totals = grid.TotalsLines;
  shown.Damaged = s.Disk.DamagedSectors;
  shown.Table = DrawDiskMap(shown.Map, s, -1).value_or("");
  return shown;
}

// The rows that differ, each as it is and as a fresh open has it.
::testing::AssertionResult SameRows(const std::vector<std::string>& got,
                                    const std::vector<std::string>& fresh) {
  if (got == fresh) return ::testing::AssertionSuccess();
  ::testing::AssertionResult out = ::testing::AssertionFailure();
  out << got.size() << " rows, a fresh open " << fresh.size();
  int shown = 0;
  for (std::size_t i = 0; i < std::max(got.size(), fresh.size()) && shown < 3; ++i) {
    const std::string a = i < got.size() ? got[i] : "(none)";
    const std::string b = i < fresh.size() ? fresh[i] : "(none)";
    if (a == b) continue;
    ++shown;
    out << "\n  shown: " << a << "\n  fresh: " << b;
  }
  return out;
}

void ExpectSame(const Shown& got, const Shown& fresh) {
  EXPECT_TRUE(SameRows(got.Rows, fresh.Rows));
  EXPECT_EQ(got.Totals, fresh.Totals);
  EXPECT_EQ(got.Damaged, fresh.Damaged);
  EXPECT_TRUE(SamePixels(got.Map, fresh.Map));
  EXPECT_EQ(got.Table, fresh.Table);
}

// The window's host: after a command it checks the allocation table against
// the records again, as the window does before it redraws the map.
class WindowLikeHost : public FakeHost {
 public:
  Session* Open = nullptr;
  void refillGrid() override {
    FakeHost::refillGrid();
    RefreshAllocationDamage(*Open);
  }
};

class AfterCommandTest : public CommandTest, public ::testing::WithParamInterface<Case> {
 protected:
  AfterCommandTest() {
    window.Folder = dir.path().string();
    window.Open = &session;
  }

  // The saved image as a fresh open reads it.
  Shown freshOpen() {
    ScriptedPrompter quiet;
    Session fresh(quiet);
    EXPECT_TRUE(OpenImageFile(fresh, imagePath()));
    EXPECT_TRUE(quiet.shown().empty()) << quiet.shown().front();
    return ShownOf(fresh);
  }

  int recordOf(const std::string& name) const {
    for (int i = 0; i < session.Disk.EntryCount; ++i)
      if (!session.DirEntries[static_cast<std::size_t>(i)].deleted() &&
          session.DirEntries[static_cast<std::size_t>(i)].FullName == name)
        return i;
    return -1;
  }

  void run(Step step, const Case& c) {
    CommandRunner runner(session, window, launcher, DiskImageWriters());
    switch (step) {
      case Step::Put:
        writePcFile("new.txt", Pattern(1800, 9));
        window.SelectedFiles = {"new.txt"};
        runner.run(kPcListOrigin, kCopyMenuIndex);
        ASSERT_GE(recordOf("NEW.TXT"), 0);
        break;
      case Step::Delete:
        window.SelectedRecords = {recordOf(c.Deleted)};
        prompter.expectOkCancel(c.Deleted, true);
        runner.deleteKey(kGridOrigin);
        ASSERT_LT(recordOf(c.Deleted), 0);
        break;
      case Step::EditCycle:
        window.SelectedRecords = {recordOf(c.Edited)};
        launcher.Program = [](const std::string& path) {
          WriteAll(path, ReadAll(path) + Pattern(700, 5));
        };
        prompter.expectOk("done editing");
        runner.PopupOrigin = kGridOrigin;
        runner.popMenuClick(kHexEditorEntry);
        break;
    }
    EXPECT_TRUE(prompter.done());
  }

  fs::path imagePath() const { return dir.path() / "disk.img"; }

  WindowLikeHost window;
};

TEST_P(AfterCommandTest, TheWindowShowsWhatAFreshOpenOfTheSavedImageShows) {
  const Case& c = GetParam();
  WriteAll(imagePath(), c.Image());
  ASSERT_TRUE(OpenImageFile(session, imagePath()));
  ASSERT_EQ(session.WriteRefusal.Kind, WriteRefusalKind::kNone);
  ASSERT_TRUE(session.Disk.DamagedSectors.empty());
  session.Disk.PcFolder = dir.path().string();
  ExpectSame(ShownOf(session), freshOpen());

  const char* names[] = {"put", "delete", "edit cycle"};
  for (Step step : c.Steps) {
    SCOPED_TRACE(names[static_cast<int>(step)]);
    run(step, c);
    const Shown afterCommand = ShownOf(session);
    ASSERT_TRUE(SaveImage(session, CommitBeforeSaving));
    const Shown fresh = freshOpen();
    {
      SCOPED_TRACE("after the command");
      ExpectSame(afterCommand, fresh);
    }
    {
      SCOPED_TRACE("after the save");
      ExpectSame(ShownOf(session), fresh);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FileSystems, AfterCommandTest,
                         ::testing::Values(Case{"DECB",
                                                DecbDisk,
                                                "FIRST.BIN",
                                                "SECOND.DAT",
                                                {Step::Put, Step::EditCycle, Step::Delete}},
                                           Case{"DragonDOS",
                                                CombedDragonDisk,
                                                "SMALL.BIN",
                                                "COMB.BIN",
                                                {Step::Put, Step::EditCycle, Step::Delete}},
                                           Case{"OS9", Os9Disk, "", "FIRST.", {Step::Delete}}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace brindle::test
