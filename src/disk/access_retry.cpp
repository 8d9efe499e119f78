#include "disk/access_retry.h"

#include <cerrno>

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
  return "Error!!! " + std::to_string(r.ErrorNumber) + " " + r.Error;
}

FileResult RunWithAccessRetry(Session& s, const std::function<FileResult()>& op) {
  for (;;) {
    FileResult r = op();
    if (r.Ok) return r;
    if (!IsAccessDenied(r.ErrorNumber)) {
      s.prompter().ok(FileErrorText(r), s.AppTitle, PromptIcon::Critical);
      return r;
    }
    if (!s.prompter().okCancel(FileErrorText(r), s.AppTitle, PromptIcon::Exclamation)) return r;
  }
}

}  // namespace brindle
