// The context menu's command numbers. One menu serves the PC file list and
// the directory grid; a command number is the menu entry's index plus the
// origin of the list the menu belongs to (0 for the PC list, 100 for the
// grid), and the conversion submenu adds 20 to its own index first. Numbers
// 0 to 124 are looked up in a fixed table; every other number does nothing.
#pragma once

#include <optional>
#include <string_view>

#include "core/language_state.h"

namespace brindle {

// The origin of the list whose selected items a command works on.
inline constexpr int kPcListOrigin = 0;
inline constexpr int kGridOrigin = 100;

// Added to a conversion submenu index before the origin.
inline constexpr int kConversionMenuOffset = 20;

// Entries of the context menu that entry points other than the menu use.
inline constexpr int kViewMenuIndex = 0;
inline constexpr int kConvertMenuIndex = 5;  // opens the submenu; ends a run at once
inline constexpr int kCopyMenuIndex = 6;     // copy into the image / to the PC
inline constexpr int kDeleteMenuIndex = 7;   // delete PC files / image files
inline constexpr int kPopMenuEntries = 8;

inline constexpr int kCommandTableSize = 125;

enum class CommandAction {
  None,
  View,                       // 0, 100
  TextEditor,                 // 1: the text editor on the PC file
  HexEditor,                  // 2
  PaintProgram,               // 3
  CopyIntoImage,              // 6
  DeletePcFiles,              // 7
  ConvertBasic,               // 20, 120: tokenised BASIC to text and back
  ConvertLineEnds,            // 21, 121: CR to CR LF and back
  ConvertCas,                 // 23
  ConvertCasWav,              // 24
  ConvertCccPak,              // 25
  ConvertBasicCurrentPcFile,  // 26, 27: the PC list's current file, in place
  EditCycleText,              // 101
  EditCycleHex,               // 102
  PaintCycle,                 // 103
  CopyToPc,                   // 106
  DeleteImageFiles,           // 107
  ConvertCasInImage,          // 123
  ConvertBasicReplacing,      // 124: BASIC conversion stored over the entry
  // Entries of the conversion submenu, by what their captions say.
  ConvertToCas,               // "-> CAS": WAV audio decoded, any other file wrapped
  ConvertToCasInImage,        // "-> CAS" in the grid: the entry wrapped, in the image
  ConvertToWav,               // "-> WAV": the audio of a CAS image (other files wrapped first)
};

// index + origin as a signed 16-bit sum.
int CommandNumber(int menuIndex, int origin);
// The same for an entry of the conversion submenu (index + 20 + origin).
int ConversionCommandNumber(int submenuIndex, int origin);

// The action of a command number; None for every number without one,
// negative numbers and numbers above 124 included.
CommandAction ActionOf(int number);

// What entry submenuIndex of the conversion submenu runs from the list of
// origin, by its caption (BASIC, line ends, tape files, -> CAS, -> WAV);
// None for separators and for entries that run nothing there.
CommandAction ConversionEntryAction(int submenuIndex, int origin);

}  // namespace brindle
