// Disks of other machines (Apple II, TRS-80) open as DECB, the default when
// no file system is recognised: their damage is told once, each kind in one
// box that names the first findings and how many more there are, and the
// geometry line gives what the image really holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/session.h"
#include "disk/analysis.h"
#include "recording_prompter.h"
#include "support/foreign_disk.h"
#include "workflow/grid_rows.h"

namespace brindle {
namespace {

TEST(ForeignDisk, ImpossibleEntriesAreOneBoxAndTheGeometryLineGivesTheImagesSize) {
  struct Case {
    const char* Machine;
    std::size_t Bytes;
    const char* Geometry;
  };
  const Case cases[] = {
      {"Apple II", test::kAppleIIDiskBytes,
       "35 Tracks X 18 SecXTracks; the image holds 560 Sectors = 143,360 Bytes"},
      {"TRS-80", test::kTrs80DiskBytes,
       "35 Tracks X 18 SecXTracks; the image holds 350 Sectors = 89,600 Bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Machine);
    test::RecordingPrompter prompter;
    Session s(prompter);
    s.Disk.DiskData = test::ForeignDisk(c.Bytes);
    const ReadReport report = AnalyseImage(s);
    ASSERT_EQ(s.Disk.FileSystemType, kDecb);
    const int impossible = report.count(ReadDamage::kDecbLastSectorBytes) +
                           report.count(ReadDamage::kDecbStartInUse);
    ASSERT_GT(impossible, 20);  // a disk of dozens, more than one box names

    int entryBoxes = 0;
    for (const auto& p : prompter.prompts()) {
      // No box lists more than the first twenty of its findings (after a
      // heading and the columns' captions), and then says how many more.
      const auto lines = std::count(p.Text.begin(), p.Text.end(), '\n') + 1;
      EXPECT_LE(lines, 2 + 20 + 1) << p.Text;
      if (p.Text.find("which is impossible") == std::string::npos &&
          p.Text.find("Is already used") == std::string::npos)
        continue;
      ++entryBoxes;
      EXPECT_NE(p.Text.find("(" + std::to_string(impossible - 20) + " more)"), std::string::npos)
          << p.Text;
    }
    EXPECT_EQ(entryBoxes, 1);
    EXPECT_EQ(InfoCaption(s.Disk, NumberMarks{}, LanguageState{}), c.Geometry);
  }
}

}  // namespace
}  // namespace brindle
