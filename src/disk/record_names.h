// How a command given from outside the window (image-inspect) names a record
// of the open image, and how the record is found by that name. The window
// names records by their rows and has no need of this.
//
// A record is named by its full name, as the directory lists it, except on a
// file system whose folders can each hold a file of the same name (OS-9):
// there a record is named by its path from the root, the names of its
// folders and its own joined by "/" (CMDS/attr, or /CMDS/attr). A name
// without "/" names the record of that name in the root; where the root has
// none and exactly one folder has one, that one; where several folders have
// one, the name names none of them and the lookup lists their paths, so that
// a command never acts on a file the user did not mean.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/language_state.h"
#include "core/session.h"

namespace brindle {

// How a lookup ended.
enum class RecordLookupEnd {
  kFound,
  kNoSuchRecord,     // nothing is called so
  kInSeveralFolders, // a name without "/" that several folders hold
  Count,             // not an end: the number of ends above
};

struct RecordLookup {
  RecordLookupEnd End = RecordLookupEnd::kNoSuchRecord;
  // kFound: the live records the name names, in table order (more than one
  // only where one directory lists the name twice); kInSeveralFolders: the
  // one in each folder.
  std::vector<int> Records;
};

// The live (not deleted) records of the open image that `name` (Windows-1252)
// names.
RecordLookup LookUpLiveRecord(const Session& s, std::string_view name);

// The name a command gives record `index` by: its path, or its full name.
std::string RecordPath(const Session& s, int index);

// Why a lookup named no single record (name as it was given, paths those of
// the records found in several folders), in the language given; "" for
// kFound. Windows-1252.
std::string RecordLookupText(RecordLookupEnd end, const LanguageState& language,
                             std::string_view name, const std::vector<std::string>& paths = {});

// The same for a lookup of the open image, in the session's language.
std::string RecordLookupText(const Session& s, const RecordLookup& lookup, std::string_view name);

}  // namespace brindle
