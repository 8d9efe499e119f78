#include "core/file_handle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace brindle {

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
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

}  // namespace brindle
