// Why an OS-9 image, or a record of it, refuses a change, as kinds: the
// OS-9 operations return the kind and its argument, and Os9RefusalText
// words it in the language given.
#pragma once

#include <string>
#include <string_view>

#include "core/language_state.h"

namespace brindle {

enum class Os9Refusal {
  kImageCut,           // the image ends inside its identification sector or map
  kNoPuts,             // files are not put into OS-9 images
  kStructureRename,    // Name: a record of the disk's structure, renamed
  kUnreadableName,     // a name OS-9 could not read back as written
  kNameTaken,          // Name: the name another entry of the directory holds
  kStructureDelete,    // Name: a record of the disk's structure, deleted
  kDotEntryDelete,     // Name: "." or "..", deleted
  kDirectoryNotEmpty,  // Name: the directory that still holds files
  kNoImageOpen,        // the identification sector of no OS-9 image
  kNotADate,           // the DAT box holds no date
  // Why the directory tree was not rewritten before a save:
  kTreeTooManyFiles,       // the tree has more files than the record table holds
  kTreeRootUnread,         // the root directory was not read
  kTreeRecordOutOfPlace,   // Name: the record out of place in the tree
  kTreeDirectoryNotWhole,  // Name: the directory not read whole
  kTreeChangeOutside,      // Name: the record whose change lies outside the volume
  Count,                   // not a kind: the number of kinds above
};

// The kind's text in the language given (Windows-1252; Name as it is given).
std::string Os9RefusalText(Os9Refusal kind, const LanguageState& language,
                           std::string_view name = {});

}  // namespace brindle
