// Helpers of the writer round trips: open an image as the program does,
// save it as the Save button does, and ask imgtool what it sees.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/session.h"
#include "disk/put_file.h"
#include "support/shell.h"
#include "support/temp_dir.h"
#include "workflow/image_workflow.h"

namespace brindle::test {

// Opens `file` (header and data) as the program opens an image file, in a
// session that keeps nothing of an image opened before.
inline void OpenImageBytes(Session& s, const Bytes& file) {
  s.Disk = DiskInfo{};
  OpenImage(s, file);
}

// Save As to path: commit, then write header and data whole.
inline Bytes CommitAndSave(Session& s, const std::filesystem::path& path) {
  const SaveOutcome saved = SaveImageTo(s, path, CommitBeforeSaving);
  EXPECT_TRUE(saved.Commit.Written) << saved.Commit.Reason;
  EXPECT_TRUE(saved.Written) << saved.Error;
  return s.Disk.DiskData.saved();
}

// The live record of that full name, or nullptr.
inline const DirEntry* FindLive(const Session& s, const std::string& fullName) {
  for (int i = 0; i < s.Disk.EntryCount; ++i) {
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    if (!e.deleted() && e.FullName == fullName &&
        !(s.Disk.FileSystemType == kDragonDos && (e.Flags & 1)))
      return &e;
  }
  return nullptr;
}

// imgtool's directory listing: name -> size.
inline std::map<std::string, std::int64_t> ImgtoolDir(const TempDir& dir, const std::string& format,
                                                      const std::string& image) {
  std::string text;
  EXPECT_TRUE(RunShell(dir.path(), "imgtool dir " + format + " " + image, &text));
  std::map<std::string, std::int64_t> rows;
  for (const auto& f : ImgtoolDirRows(text)) {
    std::int64_t size = 0;
    if (f.size() >= 2 && ParseWhole(f[1], size)) rows[f[0]] = size;
  }
  return rows;
}

// The bytes imgtool extracts for name, or nullopt when it cannot.
inline std::optional<Bytes> ImgtoolGet(const TempDir& dir, const std::string& format,
                                       const std::string& image, const std::string& name) {
  const std::string out = "got_" + name;
  if (!RunShell(dir.path(), "imgtool get " + format + " " + image + " " + name + " " + out))
    return std::nullopt;
  return ReadAll(dir / out);
}

// A file put into an image: its name on the PC and its bytes.
struct Sample {
  std::string Name;
  Bytes Data;
};

// imgtool lists every file of the saved image, under the name it was put
// as, with its size, and extracts its bytes.
inline void ExpectImgtoolReadsFiles(const TempDir& dir, const std::string& format,
                                    const std::string& image, int fileSystem,
                                    const std::vector<Sample>& files) {
  const auto listed = ImgtoolDir(dir, format, image);
  EXPECT_EQ(listed.size(), files.size());
  for (const Sample& f : files) {
    const std::string name = MakePutName(f.Name, fileSystem).FullName;
    ASSERT_EQ(listed.count(name), 1u) << name;
    EXPECT_EQ(listed.at(name), static_cast<std::int64_t>(f.Data.size())) << name;
    const std::optional<Bytes> got = ImgtoolGet(dir, format, image, name);
    ASSERT_TRUE(got) << name;
    EXPECT_TRUE(*got == f.Data) << name;
  }
}

}  // namespace brindle::test
