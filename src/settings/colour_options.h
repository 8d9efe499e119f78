// The rules of the colours dialog, without widgets: the three grid colours
// it shows (LanguageState::Colors entries 0 to 2, see GridColor), how a box
// shows a colour, and how a choice or the built-in colours are stored in
// [General] at once.
#pragma once

#include <string>
#include <string_view>

#include "core/session.h"

namespace brindle {

// The entries the dialog shows: the alternate-row background, the
// sector-error colour and the continuation colour.
inline constexpr int kColourOptionCount = 3;

// The plain decimal number a box shows for a colour.
std::string ColourText(long colour);

// The colour a box's text names: the whole number it starts with (spaces
// before it skipped), 0 when it starts with none; kept within 24 bits.
long ColourOfText(std::string_view text);

// The settings key of an entry: the name the loader gave it, else its
// built-in key.
std::string ColourKey(const LanguageState& language, int entry);

// Makes colour the entry's colour in use and stores it under its key in
// [General] (the settings file is rewritten at once), as the decimal number
// preceded by one space. An entry outside 0 to 2 is ignored.
void StoreColour(Session& session, int entry, long colour);

// Restores and stores the built-in colour of every entry.
void RestoreDefaultColours(Session& session);

// The window's caption and the label of an entry, from the message table.
std::string ColourOptionsCaption(const Session& session);
std::string ColourLabel(const Session& session, int entry);

}  // namespace brindle
