// The texts of the directory grid's caption and sorting, as kinds;
// GridTextOf words each in the language given.
#pragma once

#include <string>

#include "core/language_state.h"

namespace brindle {

enum class GridText {
  kTracksTimes,            // the caption's " Tracks X " after the tracks
  kSectorsPerTrackMakes,   // the caption's " SecXTracks = " after the sectors per track
  kSectorsMake,            // the caption's " Sectors = " after the sectors
  kImageHolds,             // the caption's " SecXTracks; the image holds " before
                           // the sectors of an image its geometry does not give
  kSortAgainLosesChanges,  // ascending again would read the image again: save first
  Count,                   // not a kind: the number of kinds above
};

// The kind's text in the language given (Windows-1252).
std::string GridTextOf(GridText kind, const LanguageState& language);

}  // namespace brindle
