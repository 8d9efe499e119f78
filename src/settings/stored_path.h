// A PC path kept in the settings file (the last file chosen). Paths are the
// system's own bytes (UTF-8) and the settings file is Windows-1252, so a path
// is stored in Windows-1252 when every one of its characters has a
// Windows-1252 form, and as its own UTF-8 bytes when one has none (a folder
// named in Greek or Japanese): such a path is valid UTF-8 holding a character
// that Windows-1252 lacks, which no Windows-1252 text of a stored path reads
// as, so it comes back unchanged.
#pragma once

#include <string>
#include <string_view>

namespace brindle {

// The text to store for a path (UTF-8).
std::string PathToSettingsText(std::string_view path);

// The path (UTF-8) a stored text names. A Windows-1252 text that happens to
// read as UTF-8 with such a character is taken as Windows-1252 when only
// that file exists.
std::string PathFromSettingsText(std::string_view stored);

}  // namespace brindle
