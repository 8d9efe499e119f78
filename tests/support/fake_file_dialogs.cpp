/*
 * Answers open and save dialogs from a queue of scripted steps. Each expect call appends a step,
 * each dialog removes the front one, and the destructor checks that none are left. Every request
 * is stored before the script is looked at, so requests() also lists unexpected dialogs.
 */
#include "support/fake_file_dialogs.h"

#include <gtest/gtest.h>

namespace brindle::test {
namespace {
const char* KindName(FakeFileDialogs::Kind k) {
  return k == FakeFileDialogs::Kind::Open ? "open" : "save";
}
}  // namespace

FakeFileDialogs::~FakeFileDialogs() {
  // The message is streamed only when the check fails, so front() is reached only while a step
  // remains.
  EXPECT_TRUE(script_.empty()) << script_.size() << " expected file dialog(s) never shown; first: "
                               << KindName(script_.front().Expected);
}

FakeFileDialogs& FakeFileDialogs::expectOpen(std::filesystem::path chosen) {
  script_.push_back({Kind::Open, std::move(chosen)});
  return *this;
}
FakeFileDialogs& FakeFileDialogs::expectSave(std::filesystem::path chosen) {
  script_.push_back({Kind::Save, std::move(chosen)});
  return *this;
}
FakeFileDialogs& FakeFileDialogs::expectOpenCancel() {
  script_.push_back({Kind::Open, std::nullopt});
  return *this;
}
FakeFileDialogs& FakeFileDialogs::expectSaveCancel() {
  script_.push_back({Kind::Save, std::nullopt});
  return *this;
}

std::optional<std::filesystem::path> FakeFileDialogs::open(const FileDialogRequest& request) {
  return take(Kind::Open, request);
}
std::optional<std::filesystem::path> FakeFileDialogs::save(const FileDialogRequest& request) {
  return take(Kind::Save, request);
}

std::optional<std::filesystem::path> FakeFileDialogs::take(Kind kind,
                                                           const FileDialogRequest& request) {
  requests_.push_back(request);
  if (script_.empty()) {
    ADD_FAILURE() << "unexpected " << KindName(kind) << " dialog titled \"" << request.Title
                  << "\"";
    return std::nullopt;
  }
  // A step of the wrong kind is still used up and its answer returned once the mismatch is
  // reported, so later steps stay in line.
  Step step = script_.front();
  script_.pop_front();
  EXPECT_EQ(KindName(step.Expected), std::string(KindName(kind)));
  if (!step.Chosen) return std::nullopt;
  std::filesystem::path chosen = *step.Chosen;
  // Only the first three characters of the default extension are used.
  const std::string ext = request.DefaultExtension.substr(0, 3);
  // Example: with "dsk", a chosen "out" becomes "out.dsk" and "out.vdk" is kept; a cancel has
  // already returned.
  if (!ext.empty() && !chosen.filename().has_extension()) chosen += "." + ext;
  return chosen;
}

}  // namespace brindle::test
