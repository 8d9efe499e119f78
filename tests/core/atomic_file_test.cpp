#include "core/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace brindle {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;

TEST(AtomicFile, ReplacesWholeFileAndLeavesNoTemporary) {
  TempDir dir;
  auto p = dir / "a.dsk";
  WriteAll(p, std::string(1000, 'x'));
  ASSERT_TRUE(WriteFileAtomically(p, "short"));
  EXPECT_EQ(ReadAll(p), "short");
  int files = 0;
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
  std::string original(3 << 20, 'a');
  for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<char>(i * 7);
  WriteAll(p, original);
  std::string part(5000, 'Z');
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
  auto r = ReadWholeFile(dir / "none", out);
  EXPECT_FALSE(r.Ok);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace brindle
