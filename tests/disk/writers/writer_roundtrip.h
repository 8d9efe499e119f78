// Helpers of the writer round trips: open an image as the program does,
// save it as the Save button does, and ask imgtool what it sees.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "core/atomic_file.h"
#include "core/session.h"
#include "disk/analysis.h"
#include "disk/commit.h"
#include "support/temp_dir.h"

namespace brindle::test {

// Opens `file` (header and data) as the program opens an image file.
inline void OpenImageBytes(Session& s, const Bytes& file) {
  s.Disk = DiskInfo{};
  s.DirEntries.assign(kMaxDirEntries, DirEntry{});
  s.WriteRefusal.clear();
  s.Disk.DiskData = file;
  s.Disk.SavedFile = file;
  AnalyseImage(s);
}

// The Save button: commit, then write header and data whole.
inline Bytes CommitAndSave(Session& s, const std::filesystem::path& path) {
  const CommitOutcome c = CommitFileSystem(s);
  EXPECT_TRUE(c.Written) << c.Reason;
  const Bytes file = s.Disk.ImageHeader + s.Disk.DiskData;
  EXPECT_TRUE(WriteFileAtomically(path, file).Ok);
  return file;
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

inline bool HaveImgtool() { return std::system("command -v imgtool >/dev/null 2>&1") == 0; }

// Runs a shell command in dir; its standard output and whether it succeeded.
inline bool RunIn(const TempDir& dir, const std::string& command, std::string* out = nullptr) {
  const std::string full = "cd '" + dir.path().string() + "' && " + command + " 2>/dev/null";
  FILE* pipe = popen(full.c_str(), "r");
  if (!pipe) return false;
  std::array<char, 4096> buf;
  std::string text;
  for (std::size_t n; (n = fread(buf.data(), 1, buf.size(), pipe)) > 0;) text.append(buf.data(), n);
  const int status = pclose(pipe);
  if (out) *out = text;
  return status == 0;
}

// imgtool's directory listing: name -> size.
inline std::map<std::string, std::int64_t> ImgtoolDir(const TempDir& dir, const std::string& format,
                                                      const std::string& image) {
  std::string text;
  EXPECT_TRUE(RunIn(dir, "imgtool dir " + format + " " + image, &text));
  std::map<std::string, std::int64_t> rows;
  std::istringstream in(text);
  std::string line;
  int dashes = 0;
  while (std::getline(in, line)) {
    if (line.rfind("----", 0) == 0) {
      ++dashes;
      continue;
    }
    if (dashes != 1) continue;
    std::istringstream row(line);
    std::string name;
    std::int64_t size;
    if (row >> name >> size) rows[name] = size;
  }
  return rows;
}

// The bytes imgtool extracts for name, or nullopt when it cannot.
inline std::optional<Bytes> ImgtoolGet(const TempDir& dir, const std::string& format,
                                       const std::string& image, const std::string& name) {
  const std::string out = "got_" + name;
  if (!RunIn(dir, "imgtool get " + format + " " + image + " " + name + " " + out))
    return std::nullopt;
  return ReadAll(dir / out);
}

}  // namespace brindle::test
