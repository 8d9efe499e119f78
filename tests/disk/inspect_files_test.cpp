// image-inspect reads and writes PC files as the window does: a write through
// a symbolic link changes the file it leads to, and a FIFO given as an image
// is refused at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

// Paths and arguments are printed as the system gives them (UTF-8), never
// taken for Windows-1252 and encoded a second time.
TEST(InspectFiles, PathsArePrintedAsTheSystemGivesThem) {
  TempDir dir;
  const fs::path folder = dir / "d\xC3\xADsks \xE6\x97\xA5\xE6\x9C\xAC";  // dísks 日本
  fs::create_directory(folder);
  const std::string image = (folder / "d\xC3\xAFsk.dsk").string();  // dïsk.dsk
  WriteAll(image, BuildBlankImage(NewDiskChoices{}).Image);
  const std::string out = (folder / "o\xC3\xBCt.dsk").string();        // oüt.dsk
  const std::string fresh = (folder / "n\xC3\xABw.dsk").string();      // nëw.dsk
  const std::string pcFile = (folder / "\xE6\x97\xA5.bin").string();  // 日.bin
  WriteAll(pcFile, "data");
  struct Case {
    std::string Args;
    std::vector<std::string> Printed;
  };
  const Case cases[] = {
      {"list '" + image + "'", {"\"file\":\"" + image + "\""}},
      {"commit '" + image + "' --out '" + out + "'",
       {"\"out\":\"" + out + "\"", "\"file\":\"" + image + "\""}},
      {"put '" + image + "' '" + pcFile + "' --as A.BIN --out '" + out + "'",
       {"\"out\":\"" + out + "\"", "\"file\":\"" + image + "\""}},
      {"new --out '" + fresh + "'", {"\"path\":\"" + fresh + "\""}},
      {"run '" + image + "' --out '" + out + "' 'put:" + pcFile + "'",
       {"\"step\":\"put:" + pcFile + "\""}},
  };
  for (const Case& c : cases) {
    const test::ProgramRun run = test::RunImageInspect(c.Args);
    EXPECT_EQ(run.Exit, 0) << c.Args;
    for (const std::string& printed : c.Printed)
      EXPECT_NE(run.Out.find(printed), std::string::npos) << c.Args << "\n" << run.Out;
  }
}

}  // namespace
}  // namespace brindle
