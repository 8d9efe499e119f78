/*
 * Replaces files without ever leaving a half-written one, and reads whole files within a length
 * bound. Both writers first resolve the path through its symbolic links and check the file found
 * with CheckWriteTarget. They then hand ReplaceThroughTemp a fill callback: the new bytes for a
 * full write, or a copy of the old file with the new bytes laid over it for a patch. The temporary
 * file is flushed and renamed over the target, and the folder is then flushed. A process-wide
 * write-access check, replaceable by SetWriteAccessCheck, decides whether an existing file may be
 * written.
 */
#include "core/atomic_file.h"

#include "core/file_handle.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace brindle {

namespace {

// Loops because write may take fewer bytes than asked, and retries after a signal interrupts it.
// On any other failure it returns false with errno still set.
bool WriteAllFd(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The leading "." and the random number of up to nine digits make a name that is unlikely to be
// taken. A clash makes the O_EXCL open fail instead of overwriting another file.
std::filesystem::path TempNameBeside(const std::filesystem::path& target) {
  static std::mt19937_64 rng{std::random_device{}()};
  auto name = "." + target.filename().string() + "." + std::to_string(rng() % 1000000000ULL) + ".tmp";
  return target.parent_path() / name;
}

// Symbolic links followed by a write before it gives up (as the system does).
constexpr int kMaxLinkHops = 40;

// A function-local static, so the check exists before its first use.
WriteAccessCheck& InstalledAccessCheck() {
  static WriteAccessCheck check;
  return check;
}

int WriteAccessError(const std::filesystem::path& p) {
  // An installed check answers in place of the system; an empty function converts to false.
  if (const WriteAccessCheck& check = InstalledAccessCheck()) return check(p);
  // AT_EACCESS asks with the effective user and group, the ones the write will use.
  return ::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}


// Finds the file a write of path changes and checks that it may be
// replaced: a regular file the user may write, or no file yet. Nothing is
// written when this fails.
FileResult CheckWriteTarget(const std::filesystem::path& path, std::filesystem::path& target,
                            struct stat& st, bool& exists) {
  target = WriteTargetOf(path);
  exists = false;
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) return {true, {}};  // a new file
    return ErrnoFailure("Cannot write", target);
  }
  // Still a link here only when WriteTargetOf stopped after kMaxLinkHops, so it reports ELOOP as
  // the system would.
  if (S_ISLNK(st.st_mode)) {
    errno = ELOOP;
    return ErrnoFailure("Cannot write", path);
  }
  if (!S_ISREG(st.st_mode)) return NotARegularFile("Cannot write", target, st.st_mode);
  if (int err = WriteAccessError(target); err != 0) {
    errno = err;
    return ErrnoFailure("Cannot write", target);
  }
  exists = true;
  return {true, {}};
}

// Writes the temporary file through fill(), then renames it over target
// (already resolved and checked by CheckWriteTarget; st describes the file
// it replaces when exists is set).
template <typename Fill>
FileResult ReplaceThroughTemp(const std::filesystem::path& target, const struct stat& st,
                              bool exists, Fill fill) {
  std::filesystem::path dir = target.parent_path();
  // A bare file name has an empty parent, and "." lets both the temporary file and the folder
  // flush find the current folder.
  if (dir.empty()) dir = ".";
  std::filesystem::path temp = TempNameBeside(dir / target.filename());
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.get() < 0) return ErrnoFailure("Cannot create", temp);
  if (exists) {
    // The owner first: changing it may clear the set-id bits of the mode.
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
      // When the owner cannot be given, at least the group is tried; neither failure stops the
      // write.
      if (::fchown(fd.get(), st.st_uid, st.st_gid) != 0) (void)::fchown(fd.get(), -1, st.st_gid);
    }
    ::fchmod(fd.get(), st.st_mode & 07777);
  }
  std::string error;
  // The data is flushed before the rename, so the name never points at bytes that are not yet on
  // disk.
  if (!fill(fd.get(), error) || ::fsync(fd.get()) != 0) {
    int err = errno;
    if (error.empty()) error = ErrnoFailure("Cannot write", target).Error;
    ::unlink(temp.c_str());
    return {false, error, err};
  }
  // release() hands the descriptor over so Fd does not close it a second time. Close is checked
  // because it can report a write error late.
  if (::close(fd.release()) != 0) {
    int err = errno;
    error = ErrnoFailure("Cannot write", target).Error;
    ::unlink(temp.c_str());
    return {false, error, err};
  }
  // The temporary file lies in the target's folder, so the rename replaces the target in one step
  // and the old file stays whole if it fails.
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    int err = errno;
    error = ErrnoFailure("Cannot replace", target).Error;
    ::unlink(temp.c_str());
    return {false, error, err};
  }
  // Flushing the folder makes the rename itself lasting; a failure here is ignored because the
  // file is already replaced.
  Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.get() >= 0) ::fsync(dirFd.get());
  return {true, {}};
}

}  // namespace

// A relative link is resolved against the folder of the link itself. The walk stops at the first
// path that is not a link or cannot be examined, so a chain ending at a missing file yields that
// missing path.
std::filesystem::path WriteTargetOf(const std::filesystem::path& path) {
  std::filesystem::path p = path;
  for (int hops = 0; hops < kMaxLinkHops; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::error_code ec;
    std::filesystem::path next = std::filesystem::read_symlink(p, ec);
    if (ec) return p;
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  return p;
}

WriteAccessCheck SetWriteAccessCheck(WriteAccessCheck check) {
  // The old check is moved out before the new one is put in, so the caller gets it back.
  WriteAccessCheck previous = std::move(InstalledAccessCheck());
  InstalledAccessCheck() = std::move(check);
  return previous;
}

FileResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path target;
  struct stat st {};
  bool exists = false;
  if (FileResult checked = CheckWriteTarget(path, target, st, exists); !checked) return checked;
  return ReplaceThroughTemp(target, st, exists, [&](int fd, std::string&) {
    return WriteAllFd(fd, bytes.data(), bytes.size());
  });
}

FileResult PatchFileAtomically(const std::filesystem::path& path, std::uint64_t offset,
                               std::string_view bytes) {
  std::filesystem::path target;
  struct stat st {};
  bool exists = false;
  if (FileResult checked = CheckWriteTarget(path, target, st, exists); !checked) return checked;
  // A patch has nothing to keep in a file that does not exist, so it fails as a missing file
  // would.
  if (!exists) {
    errno = ENOENT;
    return ErrnoFailure("Cannot open", target);
  }
  Fd in(::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (in.get() < 0) return ErrnoFailure("Cannot open", target);
  return ReplaceThroughTemp(target, st, exists, [&](int out, std::string& error) {
    std::string buffer(1 << 20, '\0');
    std::uint64_t pos = 0;
    for (;;) {
      ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        error = ErrnoFailure("Cannot read", target).Error;
        return false;
      }
      if (n == 0) break;
      // Overlay the part of the new bytes that falls inside this block.
      std::uint64_t blockEnd = pos + static_cast<std::uint64_t>(n);
      // The overlap of the new bytes with this block. With offset 5, three bytes and 4-byte
      // blocks, the first block gives from 5 and to 4, so nothing is copied. The next block gives
      // from 5 and to 8, which copies three bytes into buffer position 1.
      std::uint64_t from = std::max(pos, offset);
      std::uint64_t to = std::min(blockEnd, offset + bytes.size());
      if (from < to)
        std::memcpy(buffer.data() + (from - pos), bytes.data() + (from - offset), to - from);
      if (!WriteAllFd(out, buffer.data(), static_cast<std::size_t>(n))) return false;
      pos = blockEnd;
    }
    // For a 10-byte file, offset 12 and two bytes, it writes two zero bytes and then both new
    // bytes. With offset 8 and four bytes, bytes 8 and 9 were overlaid in the loop, and only the
    // last two are appended here.
    if (offset + bytes.size() > pos) {
      // The part reaches past the end of the file: the file grows to hold it.
      std::uint64_t from = std::max(pos, offset);
      if (from > pos) {
        std::string zeros(static_cast<std::size_t>(from - pos), '\0');
        if (!WriteAllFd(out, zeros.data(), zeros.size())) return false;
      }
      if (!WriteAllFd(out, bytes.data() + (from - offset), static_cast<std::size_t>(offset + bytes.size() - from)))
        return false;
    }
    return true;
  });
}

FileResult ReadWholeFile(const std::filesystem::path& path, std::string& out,
                         const ReadBound& bound) {
  out.clear();
  Fd fd(-1);
  struct stat st {};
  if (FileResult opened = OpenForReading(path, fd, st); !opened) return opened;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
  // The bound is decided from the head only when one is given; otherwise the length is unlimited.
  if (bound) {
    std::string head;
    if (FileResult read = AppendFromFile(fd.get(), path, 0, kReadHeadBytes, head); !read)
      return read;
    largest = bound(head);
  }
  // Empties and frees out, and records the refused length with EFBIG.
  auto tooLarge = [&](std::uint64_t length) {
    out.clear();
    out.shrink_to_fit();
    return FileResult{false,
                      "Too large: " + path.string() + " holds " + std::to_string(length) +
                          " bytes, more than the " + std::to_string(largest) + " that can be read",
                      EFBIG, length};
  };
  if (size > largest) return tooLarge(size);
  if (FileResult read = AppendFromFile(fd.get(), path, 0, size, out); !read) {
    out.clear();
    return read;
  }
  // A file that grew since it was looked at is read to its new end, within
  // the bound.
  for (;;) {
    const std::uint64_t room = largest - std::min<std::uint64_t>(largest, out.size());
    const std::size_t before = out.size();
    // The extra byte shows whether a file that is exactly at the bound goes on. With largest 100
    // and 100 bytes held, room is 0 and 1 byte is asked for, so any further byte makes the size
    // 101 and the read is refused.
    const std::uint64_t want = std::min<std::uint64_t>(room, 1 << 16) + 1;
    if (FileResult read = AppendFromFile(fd.get(), path, before, want, out); !read) {
      out.clear();
      return read;
    }
    // No new byte means the end of the file has been reached.
    if (out.size() == before) break;
    if (out.size() > largest) return tooLarge(out.size());
  }
  return {true, {}};
}

}  // namespace brindle
