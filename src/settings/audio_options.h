// The rules of the audio options dialog, without widgets: its lists and
// their items, what it loads from and stores in the [Audio Options] section,
// the figures it derives and its captions from the language section.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/session.h"

namespace brindle {

// One drop-down list: its control name (also its key) and its items; the
// first item is the design text and the default.
struct AudioOptionList {
  std::string_view Name;
  std::vector<std::string_view> Items;
};

// The lists in the window's control order.
const std::vector<AudioOptionList>& AudioOptionLists();

// The derived boxes.
struct AudioFigures {
  std::string BlockAlin;  // channels x bits / 8
  std::string ByteRate;   // sample rate x block align
  std::string Increment;  // silence bytes, grouped ("22,050")
  std::string Size;       // one minute plus the silences, grouped
};

// The figures for the lists' texts (in control order); each value is the
// number its text starts with, as the synthesis uses it (so that a figure
// is what a WAV file gets, and never overflows).
AudioFigures RecalcAudioFields(const std::vector<std::string>& texts);

// A text the synthesis would not use as it stands, and the text of what it
// uses in its place.
struct AudioOptionChange {
  std::string Name;  // the key
  std::string Text;  // as it stood
  std::string Used;  // what now stands in its place
  double AtRate = 0; // the sample rate its rule was taken at, where the rule depends on it
};

// Brings every list's text (in control order) to what the synthesis uses:
// the list's item of that value, else the plain number; a tone is held to
// what the sample rate in use allows. Returns what was changed.
std::vector<AudioOptionChange> BringAudioOptionsIntoRange(std::vector<std::string>& texts);

// The volume slider: the Volume key (created with 110 when missing) as the
// synthesis uses it, noting a change when it was not used as stored; and
// the volume stored back.
int LoadAudioVolume(Session& session, std::vector<AudioOptionChange>& changes);
void StoreAudioVolume(Session& session, int volume);

// The message naming the changes, each with the values the synthesis takes;
// atOk adds that Ok must be pressed again to store them.
std::string AudioOptionChangesText(const std::vector<AudioOptionChange>& changes, bool atOk,
                                   const LanguageState& language);

// The sample rate and tones of the [Audio Options] section of the settings
// lines that the synthesis does not take as they stand, each with what the
// dialog would put in its place: audio made with them would not read back,
// and none is made.
std::vector<AudioOptionChange> RefusedAudioTones(const std::vector<std::string>& iniLines);

// The message refusing them, naming each with the values it takes.
std::string RefusedAudioTonesText(const std::vector<AudioOptionChange>& refused, const LanguageState& language);

// The stored text of every list, in control order; a missing key is created
// with the list's design text.
std::vector<std::string> LoadAudioOptions(Session& session);

// Stores every list's text under its name.
void StoreAudioOptions(Session& session, const std::vector<std::string>& texts);

// The captions the language section gives the window's controls: the key
// lines after its "Audio Convert" line, up to the next blank line or
// section header. Control names as the section writes them.
std::vector<std::pair<std::string, std::string>> AudioCaptions(const std::vector<std::string>& iniLines,
                                                               std::string_view languageSection);

}  // namespace brindle
