// A FIFO for tests of code that must never wait on one. Should the code under
// test block while opening it for reading, the guard opens it for writing
// after a few seconds, which lets that open return: the test then fails
// (blocked() is true) instead of hanging.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace brindle::test {

class FifoGuard {
 public:
  explicit FifoGuard(std::filesystem::path path,
                     std::chrono::milliseconds patience = std::chrono::seconds(5));
  ~FifoGuard();
  FifoGuard(const FifoGuard&) = delete;
  FifoGuard& operator=(const FifoGuard&) = delete;

  bool made() const { return made_; }
  // The code under test waited on the FIFO and had to be let go.
  bool blocked() const { return blocked_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  void watch(std::chrono::milliseconds patience);

  std::filesystem::path path_;
  bool made_ = false;
  std::atomic<bool> blocked_{false};
  std::mutex mutex_;
  std::condition_variable released_;
  bool done_ = false;
  std::thread watchdog_;
};

}  // namespace brindle::test
