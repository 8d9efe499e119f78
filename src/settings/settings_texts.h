// The texts the settings code shows that the settings file does not hold
// (its refusals, the report on audio options, the options dialog's
// captions), as kinds, with the one function that gives them in either
// language.
#pragma once

#include <string>
#include <string_view>

#include "core/language_state.h"
#include "core/ui_text.h"

namespace brindle {

enum class SettingsText {
  CannotCreate,         // the settings file (or its folder) could not be made
  CannotRead,           // the settings file could not be read: changes will not be saved
  CannotWrite,          // the settings file could not be written
  CannotBackUp,         // its .BAK copy could not be saved: the file is left as it is
  NewVersion,           // a settings file of another version is started afresh: before its path
  FormerKeptAsBak,      // and after it
  AudioOptionsChanged,  // heads the list of audio options that now show what is used
  ItUses,               // before the range an audio option's value is taken from
  CheckAndPressOk,      // ends that list when it was made at Ok
  AtSampleRate,         // after a range that depends on the sample rate, before the rate
  SamplesASecond,       // after that rate
  AudioTonesRefused,    // heads the list of a sample rate and tones whose audio would not read back
  ItTakes,              // before the range such a value must lie in
  Or,                   // between the two values of a range of two
  To,                   // between the ends of a range
  Group,                // an options tab's caption, before its number
  SetOptionsForGroup,   // an options tab's tip, before its number
  Sample,               // a sample caption on an options tab, before its number
  Options,              // the options dialog's title
  Ok,
  Cancel,
  Apply,
  ApplyMessage,  // what Apply shows
  OkMessage,     // what OK shows
  Count          // not a text: the number of kinds above
};

// The kind's text in the language given (Windows-1252).
std::string_view SettingsTextOf(SettingsText text, UiLanguage language);
inline std::string_view SettingsTextOf(SettingsText text, const LanguageState& language) {
  return SettingsTextOf(text, UiLanguageOf(language));
}

// The Spanish text, a line break and the English text: said before any
// language has been chosen.
std::string SettingsTextInBothLanguages(SettingsText text);

}  // namespace brindle
