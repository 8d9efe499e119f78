// The captions of the context menu of the PC file list: each entry's base
// text followed by what it acts on.
#pragma once

#include <string>
#include <vector>

namespace brindle {

// bases: the base texts of the menu's entries ("-" for a separator line).
// selected: the names of the selected files (one name, or several counted
// with filesWord, the " Files" message). toWord: the "To" message.
// Entry 5 (convert) ends with " To", entry 6 (save into the image) with
// " To Virtual".
std::vector<std::string> PcListPopupCaptions(const std::vector<std::string>& bases,
                                             const std::vector<std::string>& selected,
                                             const std::string& filesWord,
                                             const std::string& toWord);

}  // namespace brindle
