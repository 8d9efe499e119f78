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
// number its text starts with.
AudioFigures RecalcAudioFields(const std::vector<std::string>& texts);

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
