// FileDialogs for tests: answers each open or save dialog from a script (a
// path, or a cancel), records what every dialog was asked to show, and fails
// the running test on a dialog it was not told to expect.
#pragma once

#include <deque>
#include <vector>

#include "core/file_dialogs.h"

namespace brindle::test {

class FakeFileDialogs : public FileDialogs {
 public:
  enum class Kind { Open, Save };

  ~FakeFileDialogs() override;

  // Script helpers, each returning *this to chain. A path chosen without an
  // extension gets the request's default extension, as the real dialog adds.
  FakeFileDialogs& expectOpen(std::filesystem::path chosen);
  FakeFileDialogs& expectSave(std::filesystem::path chosen);
  FakeFileDialogs& expectOpenCancel();
  FakeFileDialogs& expectSaveCancel();

  std::optional<std::filesystem::path> open(const FileDialogRequest& request) override;
  std::optional<std::filesystem::path> save(const FileDialogRequest& request) override;

  // Every request shown, in order.
  const std::vector<FileDialogRequest>& requests() const { return requests_; }

 private:
  struct Step {
    Kind Expected;
    std::optional<std::filesystem::path> Chosen;
  };
  std::optional<std::filesystem::path> take(Kind kind, const FileDialogRequest& request);
  std::deque<Step> script_;
  std::vector<FileDialogRequest> requests_;
};

}  // namespace brindle::test
