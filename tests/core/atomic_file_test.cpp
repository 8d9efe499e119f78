/*
 * Tests the whole-file and in-place writers that replace a disk image without leaving it half
 * written, and the whole-file reader. Each case checks that a failed write keeps the old bytes and
 * leaves no temporary file. Writes through a chain of symlinks must land on the final target, keep
 * the links and keep the target's mode. An injectable write-access check is asked for the resolved
 * path before anything is written. A FIFO must be neither opened in a way that blocks nor
 * replaced.
 */
#include "core/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <vector>

#include "support/fifo_guard.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using test::FifoGuard;
using test::ReadAll;
using test::TempDir;
using test::WriteAll;

TEST(AtomicFile, ReplacesWholeFileAndLeavesNoTemporary) {
  TempDir dir;
  auto p = dir / "a.dsk";
  WriteAll(p, std::string(1000, 'x'));
  // Writing a shorter content over a 1000-byte file must truncate it, not overwrite only its
  // start.
  ASSERT_TRUE(WriteFileAtomically(p, "short"));
  EXPECT_EQ(ReadAll(p), "short");
  int files = 0;
  // Exactly one entry means the temporary file used for the write was renamed or removed.
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1);
}

TEST(AtomicFile, FailureLeavesTheOldFile) {
  if (::geteuid() == 0) {
    // root writes into read-only folders; use a folder that does not exist.
    TempDir dir;
    auto r = WriteFileAtomically(dir / "missing" / "a.dsk", "new");
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Error.empty());
    return;
  }
  TempDir dir;
  auto p = dir / "a.dsk";
  WriteAll(p, "old");
  ::chmod(dir.path().c_str(), 0500);
  auto r = WriteFileAtomically(p, "new");
  ::chmod(dir.path().c_str(), 0700);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(ReadAll(p), "old");
}

TEST(AtomicFile, PatchChangesOnlyItsRange) {
  TempDir dir;
  auto p = dir / "hd.vhd";
  // The file is 3 MiB, with each byte set from its offset so that any misplaced byte shows.
  std::string original(3 << 20, 'a');
  for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<char>(i * 7);
  WriteAll(p, original);
  std::string part(5000, 'Z');
  // The offset is 100 bytes before 1 MiB, so the 5000-byte part spans the 1 MiB boundary.
  const std::uint64_t offset = (1 << 20) - 100;  // crosses a block boundary
  ASSERT_TRUE(PatchFileAtomically(p, offset, part));
  std::string expected = original;
  expected.replace(offset, part.size(), part);
  EXPECT_EQ(ReadAll(p), expected);
  // A part past the end grows the file with zeros before it.
  ASSERT_TRUE(PatchFileAtomically(p, original.size() + 10, "END"));
  EXPECT_EQ(ReadAll(p), expected + std::string(10, '\0') + "END");
}

TEST(AtomicFile, ReadWholeFileReportsMissing) {
  TempDir dir;
  std::string out = "stale";
  // On failure the output string is emptied, not left holding its earlier value.
  auto r = ReadWholeFile(dir / "none", out);
  EXPECT_FALSE(r.Ok);
  EXPECT_TRUE(out.empty());
}

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  // The mask keeps the permission bits and the setuid, setgid and sticky bits, and drops the file
  // type.
  return st.st_mode & 07777;
}

int EntriesIn(const fs::path& dir) {
  int n = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

// The two writers, each asked to leave "old bytes" as "new bytes".
struct Writer {
  const char* Name;
  std::function<FileResult(const fs::path&)> Write;
};
// Both writers leave "new bytes": the patch puts "new" over the first three bytes of "old bytes".
const Writer kWriters[] = {
    {"whole file", [](const fs::path& p) { return WriteFileAtomically(p, "new bytes"); }},
    {"part in place", [](const fs::path& p) { return PatchFileAtomically(p, 0, "new"); }},
};

// Puts the system's own access check back when a test ends.
class AccessCheckAnswer {
 public:
  explicit AccessCheckAnswer(WriteAccessCheck check)
      : previous_(SetWriteAccessCheck(std::move(check))) {}
  ~AccessCheckAnswer() { SetWriteAccessCheck(std::move(previous_)); }

 private:
  WriteAccessCheck previous_;
};

TEST(AtomicFile, WritesThroughALinkWhichStaysALink) {
  for (const Writer& w : kWriters) {
    TempDir dir;
    fs::create_directory(dir / "real");
    fs::create_directory(dir / "links");
    WriteAll(dir / "real" / "disk.dsk", "old bytes");
    ::chmod((dir / "real" / "disk.dsk").c_str(), 0640);
    fs::create_symlink("../real/disk.dsk", dir / "links" / "first.dsk");
    // The chain runs from disk.dsk to first.dsk and then to ../real/disk.dsk, so the writer must
    // follow more than one link, including a relative one.
    fs::create_symlink("first.dsk", dir / "links" / "disk.dsk");  // a link to a link

    ASSERT_TRUE(w.Write(dir / "links" / "disk.dsk")) << w.Name;
    EXPECT_EQ(ReadAll(dir / "real" / "disk.dsk"), "new bytes") << w.Name;
    EXPECT_TRUE(fs::is_symlink(dir / "links" / "disk.dsk")) << w.Name;
    EXPECT_EQ(fs::read_symlink(dir / "links" / "disk.dsk"), "first.dsk") << w.Name;
    EXPECT_EQ(fs::read_symlink(dir / "links" / "first.dsk"), "../real/disk.dsk") << w.Name;
    // Mode 0640 must survive even when the writer replaces the file with a new one.
    EXPECT_EQ(ModeOf(dir / "real" / "disk.dsk"), 0640u) << w.Name;
    // No temporary file is left in either folder.
    EXPECT_EQ(EntriesIn(dir / "real"), 1) << w.Name;
    EXPECT_EQ(EntriesIn(dir / "links"), 2) << w.Name;
  }
}

TEST(AtomicFile, ALinkToNoFileCreatesItsTarget) {
  TempDir dir;
  fs::create_directory(dir / "real");
  fs::create_symlink(dir / "real" / "new.dsk", dir / "new.dsk");
  ASSERT_TRUE(WriteFileAtomically(dir / "new.dsk", "bytes"));
  EXPECT_TRUE(fs::is_symlink(dir / "new.dsk"));
  EXPECT_EQ(ReadAll(dir / "real" / "new.dsk"), "bytes");

  fs::create_symlink("loop.dsk", dir / "loop.dsk");
  // A link to itself cannot be resolved; the write fails and the link stays.
  EXPECT_FALSE(WriteFileAtomically(dir / "loop.dsk", "bytes"));
  EXPECT_TRUE(fs::is_symlink(dir / "loop.dsk"));
}

// A user who may write anything (root, as the tests may run) is never
// refused by the system; the decision is checked through the access check
// the writes ask, here answering "denied".
TEST(AtomicFile, AFileTheUserMayNotWriteIsRefusedBeforeAnythingIsWritten) {
  for (const Writer& w : kWriters) {
    TempDir dir;
    WriteAll(dir / "disk.dsk", "old bytes");
    fs::create_symlink("disk.dsk", dir / "link.dsk");
    std::vector<fs::path> asked;
    AccessCheckAnswer denied([&](const fs::path& p) {
      asked.push_back(p);
      return EACCES;
    });
    for (const fs::path& p : {dir / "disk.dsk", dir / "link.dsk"}) {
      FileResult r = w.Write(p);
      EXPECT_FALSE(r.Ok) << w.Name;
      EXPECT_EQ(r.ErrorNumber, EACCES) << w.Name;
      EXPECT_NE(r.Error.find("Permission denied"), std::string::npos) << r.Error;
    }
    // Both the plain path and the link are checked as the resolved target, so the check sees
    // disk.dsk twice.
    EXPECT_EQ(asked, (std::vector<fs::path>{dir / "disk.dsk", dir / "disk.dsk"})) << w.Name;
    EXPECT_EQ(ReadAll(dir / "disk.dsk"), "old bytes") << w.Name;
    EXPECT_TRUE(fs::is_symlink(dir / "link.dsk"));
    // Two entries means the file and the link, with no temporary file left.
    EXPECT_EQ(EntriesIn(dir.path()), 2) << w.Name;
  }
}

TEST(AtomicFile, AReadOnlyFileIsRefused) {
  TempDir dir;
  WriteAll(dir / "disk.dsk", "old bytes");
  if (::geteuid() == 0) {
    // root writes read-only files; an immutable one it may not.
    if (std::system(("chattr +i '" + (dir / "disk.dsk").string() + "' 2>/dev/null").c_str()) != 0)
      GTEST_SKIP() << "root writes read-only files and chattr +i is not available here";
    FileResult r = WriteFileAtomically(dir / "disk.dsk", "new bytes");
    // The flag is cleared before the checks, so the temporary folder can still be removed.
    std::system(("chattr -i '" + (dir / "disk.dsk").string() + "'").c_str());
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(ReadAll(dir / "disk.dsk"), "old bytes");
    EXPECT_EQ(EntriesIn(dir.path()), 1);
    return;
  }
  ::chmod((dir / "disk.dsk").c_str(), 0444);
  for (const Writer& w : kWriters) {
    FileResult r = w.Write(dir / "disk.dsk");
    EXPECT_FALSE(r.Ok) << w.Name;
    EXPECT_EQ(r.ErrorNumber, EACCES) << w.Name;
    EXPECT_EQ(ReadAll(dir / "disk.dsk"), "old bytes") << w.Name;
    EXPECT_EQ(EntriesIn(dir.path()), 1) << w.Name;
  }
}

TEST(AtomicFile, AFifoIsNeitherWaitedOnNorReplaced) {
  TempDir dir;
  FifoGuard fifo(dir / "pipe.dsk");
  ASSERT_TRUE(fifo.made());
  std::string out = "stale";
  FileResult read = ReadWholeFile(fifo.path(), out);
  // FifoGuard reports whether the FIFO was opened in a way that waited for a writer or a reader.
  EXPECT_FALSE(fifo.blocked()) << "the read waited on the FIFO";
  EXPECT_FALSE(read.Ok);
  EXPECT_TRUE(out.empty());
  EXPECT_NE(read.Error.find("not a regular file"), std::string::npos) << read.Error;

  for (const Writer& w : kWriters) {
    EXPECT_FALSE(w.Write(fifo.path())) << w.Name;
    EXPECT_FALSE(fifo.blocked()) << w.Name;
    EXPECT_TRUE(fs::is_fifo(fifo.path())) << w.Name;
  }
}

}  // namespace
}  // namespace brindle
