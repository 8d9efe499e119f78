// How the context menu's commands are named. One menu serves the PC file list
// and the directory grid; a command number is the menu entry's index plus the
// origin of the list the menu belongs to (0 for the PC list, 100 for the
// grid), and the conversion submenu adds 20 to its own index first. Numbers
// 0 to 124 name a command in the command table (command_table.h); every
// other number does nothing. The conversion submenu's entries run what their
// captions say, which the table names by entry.
#pragma once

#include <cstdint>
#include <optional>

namespace brindle {

// The origin of the list whose selected items a command works on.
inline constexpr int kPcListOrigin = 0;
inline constexpr int kGridOrigin = 100;

// Added to a conversion submenu index before the origin.
inline constexpr int kConversionMenuOffset = 20;

// The context menu's entries. The language section captions the menu's
// entries in this order, so an entry's position says what it is; each value
// is that position (4 is a separator line).
enum class ContextEntry {
  View = 0,
  Edit = 1,     // the text editor
  EditHex = 2,  // the hex editor
  Paint = 3,    // the paint program
  Convert = 5,  // opens the conversion submenu; runs nothing itself
  Copy = 6,     // "Save": copies into the image / to the PC
  Delete = 7,   // deletes PC files / image files
};
inline constexpr ContextEntry kContextEntries[] = {
    ContextEntry::View,    ContextEntry::Edit, ContextEntry::EditHex, ContextEntry::Paint,
    ContextEntry::Convert, ContextEntry::Copy, ContextEntry::Delete};

// The entries of the conversion submenu that a language's list places at the
// same positions in every language (the lists differ after "CCC <-> PAK").
// Each value is the entry's position in the submenu.
enum class ConversionEntry {
  Basic = 0,     // "BAS ASCII<->BAS (Token/Compress)"
  LineEnds = 1,  // "BAS (CR)<->BAS (CRLF)"
  FromTape = 3,  // "-> .BAS.DAT.BIN.TXT"
  ToCas = 4,     // "-> CAS"
  ToWav = 5,     // "-> WAV"
  ToAudio = 6,   // "-> Audio"
  CccPak = 8,    // "CCC <-> PAK"
};
inline constexpr ConversionEntry kConversionEntries[] = {
    ConversionEntry::Basic, ConversionEntry::LineEnds, ConversionEntry::FromTape,
    ConversionEntry::ToCas, ConversionEntry::ToWav,    ConversionEntry::ToAudio,
    ConversionEntry::CccPak};

// The entry at a position of the context menu or of the conversion submenu;
// nothing for separators and for positions past the entries named above.
template <typename Entry, std::size_t N>
constexpr std::optional<Entry> EntryAt(const Entry (&entries)[N], int position) {
  for (Entry e : entries)
    if (static_cast<int>(e) == position) return e;
  return std::nullopt;
}
constexpr std::optional<ContextEntry> ContextEntryAt(int position) {
  return EntryAt(kContextEntries, position);
}
constexpr std::optional<ConversionEntry> ConversionEntryAt(int position) {
  return EntryAt(kConversionEntries, position);
}

// Entries of the context menu that entry points other than the menu use.
inline constexpr int kViewMenuIndex = static_cast<int>(ContextEntry::View);
// Opens the submenu; ends a run at once.
inline constexpr int kConvertMenuIndex = static_cast<int>(ContextEntry::Convert);
inline constexpr int kCopyMenuIndex = static_cast<int>(ContextEntry::Copy);
inline constexpr int kDeleteMenuIndex = static_cast<int>(ContextEntry::Delete);
inline constexpr int kPopMenuEntries = 8;

inline constexpr int kCommandTableSize = 125;

// The context commands, each one row of the command table.
enum class CommandAction {
  None,
  View,                   // 0, 100
  TextEditor,             // 1: the text editor on the PC file
  HexEditor,              // 2
  PaintProgram,           // 3
  CopyIntoImage,          // 6
  DeletePcFiles,          // 7
  ConvertBasic,           // 20, 120: tokenised BASIC to text and back
  ConvertLineEnds,        // 21, 121: CR to CR LF and back
  ConvertCas,             // 23
  ConvertCccPak,          // 25
  EditCycleText,          // 101
  EditCycleHex,           // 102
  PaintCycle,             // 103
  CopyToPc,               // 106
  DeleteImageFiles,       // 107
  ConvertCasInImage,      // 123
  ConvertBasicReplacing,  // 124: BASIC conversion stored over the entry
  // Entries of the conversion submenu, by what their captions say.
  ConvertToCas,           // "-> CAS": WAV audio decoded, any other file wrapped
  ConvertToCasInImage,    // "-> CAS" in the grid: the entry wrapped, in the image
  ConvertToWav,           // "-> WAV": the audio of a CAS image (other files wrapped first)
  Count                   // not an action: the number of values above
};

// index + origin as a signed 16-bit sum.
constexpr int CommandNumber(int menuIndex, int origin) {
  return static_cast<std::int16_t>(static_cast<std::int16_t>(menuIndex) +
                                   static_cast<std::int16_t>(origin));
}
// The same for an entry of the conversion submenu (index + 20 + origin).
constexpr int ConversionCommandNumber(int submenuIndex, int origin) {
  return CommandNumber(CommandNumber(submenuIndex, kConversionMenuOffset), origin);
}

}  // namespace brindle
