#include "support/fifo_guard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindle::test {

FifoGuard::FifoGuard(std::filesystem::path path, std::chrono::milliseconds patience)
    : path_(std::move(path)) {
  made_ = ::mkfifo(path_.c_str(), 0644) == 0;
  if (made_) watchdog_ = std::thread([this, patience] { watch(patience); });
}

FifoGuard::~FifoGuard() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  released_.notify_all();
  if (watchdog_.joinable()) watchdog_.join();
}

void FifoGuard::watch(std::chrono::milliseconds patience) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (released_.wait_for(lock, patience, [this] { return done_; })) return;
  // Still running: whoever waits in an open for reading is let go. A
  // writer's open without waiting succeeds only while a reader has it open.
  while (!done_) {
    int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      blocked_ = true;
      ::close(fd);
    }
    released_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; });
  }
}

}  // namespace brindle::test
