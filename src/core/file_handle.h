// An open file descriptor, closed when it goes, and the results of the
// system calls made on files.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "core/atomic_file.h"

namespace brindle {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd();
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Gives the descriptor up: it is no longer closed here.
  int release() {
    const int f = fd_;
    fd_ = -1;
    return f;
  }

 private:
  int fd_;
};

// "WHAT PATH: the system's reason", for the errno the failed call left.
FileResult ErrnoFailure(const std::string& what, const std::filesystem::path& p);

// A folder, FIFO, device or socket where a regular file was wanted.
FileResult NotARegularFile(const std::string& what, const std::filesystem::path& p, mode_t mode);

}  // namespace brindle
