#include "disk/access_retry.h"

#include <cerrno>

#include "core/text.h"

namespace brindle {

bool IsAccessDenied(int errorNumber) {
  switch (errorNumber) {
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY:
    case EROFS:
      return true;
    default:
      return false;
  }
}

std::string FileErrorText(const FileResult& r) {
  // The error names a path (UTF-8); message texts are Windows-1252.
  return "Error!!! " + std::to_string(r.ErrorNumber) + " " + Utf8ToCp1252(r.Error);
}

FileResult RunWithAccessRetry(Session& s, const std::function<FileResult()>& op) {
  for (;;) {
    FileResult r = op();
    if (r.Ok) return r;
    if (!IsAccessDenied(r.ErrorNumber)) {
      s.prompter().ok(FileErrorText(r), s.AppTitle, PromptIcon::Critical);
      return r;
    }
    // Nobody there would answer the same way for ever: give up at once.
    if (!s.prompter().attended()) {
      s.prompter().ok(FileErrorText(r), s.AppTitle, PromptIcon::Critical);
      return r;
    }
    if (!s.prompter().okCancel(FileErrorText(r), s.AppTitle, PromptIcon::Exclamation)) return r;
  }
}

}  // namespace brindle
