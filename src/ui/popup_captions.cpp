/*
 * Builds the captions of the PC list menu by adding the single selected name, or the count of
 * selected files, to each base text, while separators stay "-".
 */
#include "ui/popup_captions.h"

namespace brindle {

std::vector<std::string> PcListPopupCaptions(const std::vector<std::string>& bases,
                                             const std::vector<std::string>& selected,
                                             const std::string& filesWord,
                                             const std::string& toWord) {
  // A selection of several files, or of none, shows a count: three files give " 3" followed by
  // filesWord.
  const std::string target = selected.size() == 1
                                 ? " " + selected.front()
                                 : " " + std::to_string(selected.size()) + filesWord;
  std::vector<std::string> out;
  out.reserve(bases.size());
  for (std::size_t i = 0; i < bases.size(); ++i) {
    if (bases[i] == "-") {
      out.push_back("-");
      continue;
    }
    std::string caption = bases[i] + " " + target;
    // Positions count every entry, separators included, so entry 5 is the sixth text in bases.
    if (i == 5) caption += " " + toWord;
    if (i == 6) caption += " " + toWord + " Virtual";
    out.push_back(std::move(caption));
  }
  return out;
}

}  // namespace brindle
