// What the DragonDOS reader notes about a broken continuation link and why a
// DragonDOS image, or a record of it, refuses a change, as kinds: the
// DragonDOS operations return the kind and its argument, and
// DragonRefusalText words it in the language given.
#pragma once

#include <string>
#include <string_view>

#include "core/language_state.h"

namespace brindle {

enum class DragonRefusal {
  kLinkOutsideDirectory,    // a continuation link past the directory's entries
  kLinkEntryUsed,           // a continuation link to an entry already used
  kLinkNotContinuation,     // a continuation link to an entry that is not one
  kLinkDeletedDifferently,  // a continuation deleted when its file is not, or the reverse
  kSectorsPerTrack,         // a disk with neither 18 nor 36 sectors per track
  kImageCut,                // the image ends inside its bitmap or directory
  kContinuationEdit,        // Name: the file a continuation entry belongs to, edited
  kContinuationDelete,      // Name: the file a continuation entry belongs to, deleted
  kDamagedEntries,          // Name: the file whose directory entries are damaged
  kSharedContinuation,      // two files share a continuation entry
  Count,                    // not a kind: the number of kinds above
};

// The kind's text in the language given (Windows-1252; Name as it is given).
std::string DragonRefusalText(DragonRefusal kind, const LanguageState& language,
                              std::string_view name = {});

}  // namespace brindle
