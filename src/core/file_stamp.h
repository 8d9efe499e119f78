// What a file was when the program read or wrote it: its size, its last
// modification time and which file it is (device and inode). A stamp taken
// again that differs means another program has written, replaced or
// truncated the file since.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

struct stat;

namespace brindle {

struct FileStamp {
  std::uint64_t Size = 0;
  std::int64_t ModifiedNs = 0;  // nanoseconds since 1970
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of a file as the system describes it (stat or fstat).
FileStamp StampOf(const struct stat& st);
// The stamp of the file at path (a symbolic link is followed to its file);
// nothing when there is no regular file there.
std::optional<FileStamp> FileStampAt(const std::filesystem::path& path);

}  // namespace brindle
