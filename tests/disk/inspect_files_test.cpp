// image-inspect reads and writes PC files as the window does: a write through
// a symbolic link changes the file it leads to, and a FIFO given as an image
// is refused at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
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

// Runs image-inspect as a user the system denies what mode 000 denies: the
// test's own user, or nobody when the test runs as root (who is denied
// nothing). Where it shows its messages comes back (standard error, or the
// JSON on standard output of a plain open), cut short should it run on,
// then "exit=" and its exit code.
std::optional<std::string> RunUnprivileged(const std::string& args, bool messagesInJson) {
  std::string as;
  if (::geteuid() == 0) {
    if (test::RunProgram("command -v setpriv").Exit != 0) return std::nullopt;
    as = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  const std::string streams = messagesInJson ? " 2>/dev/null" : " 2>&1 >/dev/null";
  return test::RunProgram("{ ASAN_OPTIONS=detect_leaks=0 timeout 60 " + as + BRINDLE_IMAGE_INSPECT +
                          " " + args + streams + "; echo \"exit=$?\"; } | head -c 100000")
      .Out;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A file that may not be read ends every command at the first denial, with
// one message and exit code 1: nobody is there to answer "try again?".
TEST(InspectFiles, AFileThatMayNotBeReadEndsEveryCommandAtOnce) {
  TempDir dir;
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const Bytes blank = BuildBlankImage(NewDiskChoices{}).Image;
  WriteAll(dir / "denied.dsk", blank);
  WriteAll(dir / "open.dsk", blank);
  for (const char* name : {"secret.bin", "secret.ccc", "secret.max"})
    WriteAll(dir / name, "secret");
  for (const char* name : {"denied.dsk", "secret.bin", "secret.ccc", "secret.max"})
    fs::permissions(dir / name, fs::perms::none);
  const std::string d = "'" + dir.path().string() + "/";
  const std::string commands[] = {
      d + "denied.dsk'",
      "list " + d + "denied.dsk'",
      "map " + d + "denied.dsk' --out " + d + "map.png'",
      "sector " + d + "denied.dsk' 17 2",
      "run " + d + "denied.dsk' --out " + d + "out.dsk' save",
      "put " + d + "denied.dsk' " + d + "open.dsk' --out " + d + "out.dsk'",
      "view " + d + "denied.dsk' A.BIN --out " + d + "view.png'",
      "commit " + d + "denied.dsk' --out " + d + "out.dsk'",
      "delete " + d + "denied.dsk' A.BIN --out " + d + "out.dsk'",
      "os9-id " + d + "denied.dsk'",
      "vdk-header " + d + "denied.dsk'",
      "put " + d + "open.dsk' " + d + "secret.bin' --out " + d + "out.dsk'",
      "run " + d + "open.dsk' --out " + d + "out.dsk' 'put:" + dir.path().string() + "/secret.bin'",
      "basic " + d + "secret.bin'",
      "cas " + d + "secret.bin' --out " + d + "out.cas'",
      "uncas " + d + "secret.bin' --out " + d + "'",
      "wav " + d + "secret.bin' --out " + d + "out.wav'",
      "rom " + d + "secret.ccc' --out " + d + "out.pak'",
      "picture " + d + "secret.max' --out " + d + "out.png'",
  };
  for (const std::string& command : commands) {
    const std::optional<std::string> err = RunUnprivileged(command, command == commands[0]);
    if (!err) GTEST_SKIP() << "running as root without setpriv: no user to be denied";
    EXPECT_EQ(Count(*err, "Permission denied"), 1) << command << "\n" << *err;
    EXPECT_NE(err->find("exit=1\n"), std::string::npos) << command << "\n" << *err;
  }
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
