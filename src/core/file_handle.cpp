#include "core/file_handle.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace brindle {

namespace {

ReadAccessCheck& InstalledReadCheck() {
  static ReadAccessCheck check;
  return check;
}

// A FIFO, a device or a socket: something a read as a file could wait on
// for ever, or that is no file at all.
bool IsSpecialFile(mode_t mode) { return !S_ISREG(mode) && !S_ISDIR(mode); }

// A large buffer about to be filled is better served by large pages where
// the system offers them on request: far fewer faults as it fills.
[[maybe_unused]] void AskForLargePages(char* start, std::size_t length) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;
  if (length < 2 * kLargePage) return;
  const auto from = (reinterpret_cast<std::uintptr_t>(start) + kLargePage - 1) & ~(kLargePage - 1);
  const auto to = (reinterpret_cast<std::uintptr_t>(start) + length) & ~(kLargePage - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)start;
  (void)length;
#endif
}

}  // namespace

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

void Fd::reset(int fd) {
  if (fd_ >= 0 && fd_ != fd) ::close(fd_);
  fd_ = fd;
}

FileResult ErrnoFailure(const std::string& what, const std::filesystem::path& p) {
  const int err = errno;
  return {false, what + " " + p.string() + ": " + std::strerror(err), err};
}

FileResult NotARegularFile(const std::string& what, const std::filesystem::path& p, mode_t mode) {
  if (S_ISDIR(mode)) {
    errno = EISDIR;
    return ErrnoFailure(what, p);
  }
  return {false, what + " " + p.string() + ": not a regular file", EINVAL};
}

ReadAccessCheck SetReadAccessCheck(ReadAccessCheck check) {
  ReadAccessCheck previous = std::move(InstalledReadCheck());
  InstalledReadCheck() = std::move(check);
  return previous;
}

FileResult OpenForReading(const std::filesystem::path& p, Fd& fd, struct stat& st) {
  fd.reset(-1);
  if (::stat(p.c_str(), &st) != 0) return ErrnoFailure("Cannot open", p);
  if (IsSpecialFile(st.st_mode)) return NotARegularFile("Cannot read", p, st.st_mode);
  if (const ReadAccessCheck& check = InstalledReadCheck()) {
    if (const int err = check(p); err != 0) {
      errno = err;
      return ErrnoFailure("Cannot open", p);
    }
  }
  fd.reset(::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return ErrnoFailure("Cannot open", p);
  // Looked at again through the descriptor: the path may name another file
  // by now.
  if (::fstat(fd.get(), &st) != 0) return ErrnoFailure("Cannot read", p);
  if (!S_ISREG(st.st_mode)) return NotARegularFile("Cannot read", p, st.st_mode);
  return {true, {}};
}

FileResult AppendFromFile(int fd, const std::filesystem::path& p, std::uint64_t offset,
                          std::uint64_t length, std::string& out) {
  std::uint64_t done = 0;
#if defined(__cpp_lib_string_resize_and_overwrite)
  FileResult result{true, {}};
  const std::size_t start = out.size();
  out.resize_and_overwrite(start + static_cast<std::size_t>(length), [&](char* b, std::size_t) {
    while (done < length) {
      ssize_t n = ::pread(fd, b + start + done, static_cast<std::size_t>(length - done),
                          static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = ErrnoFailure("Cannot read", p);
        break;
      }
      if (n == 0) break;
      done += static_cast<std::uint64_t>(n);
    }
    return start + static_cast<std::size_t>(done);
  });
  return result;
#else
  // The string takes room for the whole length at once and the file is read
  // straight into it: one buffer of the file's size, no copy through a buffer
  // of our own. Growing the string clears what it adds, which the standard
  // library offers no way around before C++23, so it grows a slice at a time,
  // each read at once into the bytes just cleared while they are still in
  // the cache: the bytes go to memory once, not cleared there first and then
  // overwritten.
  constexpr std::size_t kSlice = std::size_t{256} << 10;
  const std::size_t start = out.size();
  out.reserve(start + static_cast<std::size_t>(length));
  AskForLargePages(out.data() + start, static_cast<std::size_t>(length));
  FileResult result{true, {}};
  while (done < length) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kSlice, length - done));
    out.resize(start + static_cast<std::size_t>(done) + want);
    ssize_t n = ::pread(fd, out.data() + start + done, want, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = ErrnoFailure("Cannot read", p);
      break;
    }
    if (n == 0) break;
    done += static_cast<std::uint64_t>(n);
  }
  out.resize(start + static_cast<std::size_t>(done));
  return result;
#endif
}

}  // namespace brindle
