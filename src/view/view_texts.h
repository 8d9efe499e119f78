// The texts the views show that the settings file does not hold (the disk
// map's ruler and legend, the bitmap editor's ruler and question), as kinds,
// with the one function that gives them in the chosen language.
#pragma once

#include <string_view>

#include "core/language_state.h"

namespace brindle {

enum class ViewText {
  Track,        // before a track number or range on a ruler
  CurrentFile,  // the disk map's legend, one entry each
  OverlappingSectors,
  UsedSectors,
  WronglyFree,
  FreeSectors,
  DamagedSectors,
  FreesLiveSectors,  // heads the list of files a new bitmap would mark free
  AndMoreBefore,     // "and " N " more": files beyond those listed
  AndMoreAfter,
  MarkFreeAnyway,  // the question that ends that list
  Count            // not a text: the number of kinds above
};

// The kind's text in the chosen language (Windows-1252).
std::string_view ViewTextOf(ViewText text, const LanguageState& language);

}  // namespace brindle
