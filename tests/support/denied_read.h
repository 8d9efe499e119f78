// Makes reading a file fail with a denied access while it lives: for real
// where the system denies it (mode 000 for an unprivileged user), else
// through the read check, since root reads whatever the mode says.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/atomic_file.h"

namespace brindle::test {

class DeniedRead {
 public:
  explicit DeniedRead(std::filesystem::path path) : path_(std::move(path)) {
    std::filesystem::permissions(path_, std::filesystem::perms::none);
    if (::access(path_.c_str(), R_OK) == 0) {
      injected_ = true;
      previous_ = SetReadAccessCheck([denied = path_](const std::filesystem::path& p) {
        return p == denied ? EACCES : 0;
      });
    }
  }
  ~DeniedRead() {
    std::filesystem::permissions(path_, std::filesystem::perms::owner_read |
                                            std::filesystem::perms::owner_write);
    if (injected_) SetReadAccessCheck(std::move(previous_));
  }
  DeniedRead(const DeniedRead&) = delete;
  DeniedRead& operator=(const DeniedRead&) = delete;

 private:
  std::filesystem::path path_;
  bool injected_ = false;
  ReadAccessCheck previous_;
};

}  // namespace brindle::test
