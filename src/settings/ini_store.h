// The settings store: gets and sets single keys of the settings file.
//
// The file is read once, on the first call, into Session::IniLines; from then
// on every lookup works on those lines and every change (and every key that a
// lookup has to add) is written back at once by rewriting the whole file.
// Texts are Windows-1252 bytes and are kept exactly as they stand.
//
// The matching rules are the store's own and deliberately simple (stored
// files and other readers of IniLines rely on them):
//   - everything is compared exactly, case by case;
//   - a section starts at a line that begins with "[Section]" (more text may
//     follow on that line);
//   - inside a section, a line that begins with "[" or holds nothing but
//     spaces ends it;
//   - a key's line begins with "Key=" ("Key = 1" is not the key "Key"); its
//     value is everything after the first "=".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"

namespace brindle {

// Gets (mode "") or sets (mode "G") Key of Section and returns the index of
// the key's line in session.IniLines.
//
// Get: value passes in the default and comes back with the file's value.
// A missing key is added with the default, at the end of its section (just
// before the blank line or header that ends it), or under a new section
// header appended at the end of the file; the file is then written.
// Set: the key's line becomes Key=value (added as above when missing) and the
// file is written. Any mode other than "G" gets.
//
// Failures are reported through the session's prompter and never lose the
// file: a settings file that exists but cannot be read is reported once and
// never written over (the run goes on with the settings in memory); a failed
// write leaves the previous file in place and is reported once until a write
// succeeds again.
int IniValue(Session& session, std::string_view section, std::string_view key, std::string& value,
             std::string_view mode);

// The value of Key of Section in the lines, found as IniValue finds it;
// nothing when the key is missing. Changes nothing.
std::optional<std::string> IniLookup(const std::vector<std::string>& lines, std::string_view section,
                                     std::string_view key);

// Splits settings-file text into lines at every CR LF (a single CR or LF is
// not a line end); text that ends with CR LF gives an empty last line and an
// empty text gives no lines. A text that holds no CR LF but does hold LF (as
// written by Linux editors) is split at LF instead.
std::vector<std::string> SplitSettingsLines(std::string_view text);

// Joins lines with CR LF, with nothing after the last one.
std::string JoinSettingsLines(const std::vector<std::string>& lines);

// Makes the store work on text (for instance the default text just written
// to the file) as though it had read it from the file.
void ResetSettingsStore(Session& session, std::string_view text);

}  // namespace brindle
