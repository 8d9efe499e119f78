// Work that can take more than a moment (decoding or synthesising audio,
// opening a hard-disk file, putting many files) says how far it has come
// through a Progress, which may ask it to stop. Work told to stop returns
// without having changed anything. The window answers with a progress dialog
// that has a Cancel button; tests and the command-line tool pass NoProgress.
#pragma once

#include <cstdint>

namespace brindle {

class Progress {
 public:
  virtual ~Progress() = default;
  // `done` of `total` units are finished; false when the work is to stop.
  // Called often: an answer must be cheap.
  virtual bool advance(std::uint64_t done, std::uint64_t total) = 0;
};

// A Progress that shows nothing and never stops the work.
inline Progress& NoProgress() {
  struct Silent final : Progress {
    bool advance(std::uint64_t, std::uint64_t) override { return true; }
  };
  static Silent silent;
  return silent;
}

// Passes the steps on to another Progress and remembers whether the work
// was told to stop, so that whoever started the work can tell a stop from
// a failure once it returns.
class ProgressWatch final : public Progress {
 public:
  explicit ProgressWatch(Progress& shown) : shown_(shown) {}
  bool advance(std::uint64_t done, std::uint64_t total) override {
    if (!stopped_ && !shown_.advance(done, total)) stopped_ = true;
    return !stopped_;
  }
  bool stopped() const { return stopped_; }

 private:
  Progress& shown_;
  bool stopped_ = false;
};

}  // namespace brindle
