// Captions of the context menu when it opens. Every entry keeps the base text
// the language gave it; the captions add what the menu works on (the file's
// name, or the number of files) and, for "Convert" and "Save", where to.
// Texts are Windows-1252.
#pragma once

#include <string>
#include <vector>

#include "core/session.h"

namespace brindle {

// The PC list's menu for its selected files (UTF-8 names, list order). With
// one file an entry reads base, two spaces and the name ("View  FOO.BAS");
// with several, base, two spaces, the count and " Files". "Convert" adds
// " To", "Save" adds " To Virtual". A "-" base text stays a separator.
// Empty when nothing is selected (no menu is shown).
std::vector<std::string> PcListMenuCaptions(const Session& s,
                                            const std::vector<std::string>& baseTexts,
                                            const std::vector<std::string>& selectedFiles);

// The grid's menu for the records of its selected rows (row data, row
// order). Only live records count: with one, an entry reads base, a space and
// its full name; with several, base, two spaces, the count and " Files".
// "Convert" adds " To", "Save" adds " To PC". Empty when no live record is
// selected (no menu is shown).
std::vector<std::string> GridMenuCaptions(const Session& s,
                                          const std::vector<std::string>& baseTexts,
                                          const std::vector<int>& selectedRecords);

// Whether entry submenuIndex of the conversion submenu runs a command from
// the list of origin (the window disables the others).
bool ConversionEntryRuns(int submenuIndex, int origin);

}  // namespace brindle
