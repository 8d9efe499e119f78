// An open file descriptor, closed when it goes, and the results of the
// system calls made on files.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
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
  // Takes another descriptor, closing the one held.
  void reset(int fd);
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

// Opens a regular file for reading; st describes it. The path is looked at
// before it is opened, and the open does not wait: a FIFO (which would wait
// for a writer) or a device is refused as no file. A denial comes from the
// system or from the check a test put in place (SetReadAccessCheck).
FileResult OpenForReading(const std::filesystem::path& p, Fd& fd, struct stat& st);

// Appends up to length bytes of the open file from offset on to out, read
// straight into out's own memory, length bytes at once. Stops early at the
// end of the file: out then holds what the file had.
FileResult AppendFromFile(int fd, const std::filesystem::path& p, std::uint64_t offset,
                          std::uint64_t length, std::string& out);

}  // namespace brindle
