/*
 * Turns what the system says about a file into a FileStamp, and stats a path to stamp only a
 * regular file found there.
 */
#include "core/file_stamp.h"

#include <sys/stat.h>

namespace brindle {

FileStamp StampOf(const struct stat& st) {
  FileStamp stamp;
  stamp.Size = static_cast<std::uint64_t>(st.st_size);
  // Whole seconds scaled to nanoseconds plus the nanosecond part: 2 s and 500 ns give 2000000500.
  stamp.ModifiedNs =
      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  stamp.Device = static_cast<std::uint64_t>(st.st_dev);
  stamp.Inode = static_cast<std::uint64_t>(st.st_ino);
  return stamp;
}

std::optional<FileStamp> FileStampAt(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return StampOf(st);
}

}  // namespace brindle
