// File operations that may meet a denied access (a file locked by another
// program, a protected folder) are run through RunWithAccessRetry: the user
// sees the error and may try again or give up. Any other failure, and a
// denial met where nobody is there to answer, is shown once and returned.
#pragma once

#include <functional>
#include <string>

#include "core/atomic_file.h"
#include "core/session.h"

namespace brindle {

// True for the errors that mean "access denied" rather than "cannot be done".
bool IsAccessDenied(int errorNumber);

// The text of the error box: "Error!!! " followed by the error's number and
// its description, in Windows-1252 like every message text.
std::string FileErrorText(const FileResult& r);

// Runs op until it succeeds, the user cancels the retry of a denied access,
// or it fails in any other way (shown in an OK box). Without anyone to
// answer (Prompter::attended), a denial ends it at once (shown in an OK box).
FileResult RunWithAccessRetry(Session& s, const std::function<FileResult()>& op);

}  // namespace brindle
