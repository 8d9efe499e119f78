// image-inspect reads and writes PC files as the window does: a write through
// a symbolic link changes the file it leads to, and a FIFO given as an image
// is refused at once.
#include <gtest/gtest.h>

#include <filesystem>

#include "disk/blank_image.h"
#include "support/fifo_guard.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::TempDir;
using test::WriteAll;

TEST(InspectFiles, AWriteThroughALinkChangesTheLinkedFile) {
  TempDir dir;
  fs::create_directory(dir / "real");
  WriteAll(dir / "real" / "disk.dsk", "old");
  fs::create_symlink("real/disk.dsk", dir / "disk.dsk");
  ASSERT_EQ(test::RunImageInspect("new --out '" + (dir / "disk.dsk").string() + "'").Exit, 0);
  EXPECT_TRUE(fs::is_symlink(dir / "disk.dsk"));
  EXPECT_EQ(ReadAll(dir / "real" / "disk.dsk"), BuildBlankImage(NewDiskChoices{}).Image);
}

TEST(InspectFiles, AFifoIsRefusedAtOnce) {
  TempDir dir;
  test::FifoGuard fifo(dir / "pipe.dsk");
  ASSERT_TRUE(fifo.made());
  test::ProgramRun run =
      test::RunImageInspect("list '" + fifo.path().string() + "'", test::Stderr::Merge);
  EXPECT_FALSE(fifo.blocked()) << "image-inspect waited on the FIFO";
  EXPECT_NE(run.Exit, 0);
  EXPECT_NE(run.Out.find("not a file"), std::string::npos) << run.Out;
}

}  // namespace
}  // namespace brindle
