// What the language loader takes from the settings file besides the message
// table: the grid's column settings, the three grid colours and the position
// of the checked language menu entry. The main window and the grid read it.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace brindle {

// One grid colour: the settings key it comes from, the colour in use and the
// built-in colour that the colours dialog restores. Colours are
// red + 256 * green + 65536 * blue.
struct ColorSetting {
  std::string Name;
  long Value = 0;
  long Default = 0;
};

// Entries of LanguageState::Colors that are in use.
enum GridColor : int { kAlternateRowColor = 0, kSectorErrorColor = 1, kContinueDirEntryColor = 2 };

inline constexpr int kColorSlots = 10;

struct LanguageState {
  // Grid column header texts, column 1 first.
  std::vector<std::string> ColumnHeaders;
  // The ColumnOrder, ColumnWidths and VisibleColumns values split at commas
  // (texts as they stand in the file; an empty value gives an empty list).
  std::vector<std::string> ColumnOrderList;
  std::vector<std::string> ColumnWidthList;
  std::vector<std::string> VisibleColumnsList;
  // Entries 0 to 2 are used (see GridColor); they hold the built-in colours
  // until the settings file names others.
  std::array<ColorSetting, kColorSlots> Colors{{
      {"AlternateRowBackGroundColor", 15138044, 15138044},
      {"SectorErrorColor", 13158655, 13158655},
      {"ContinueDirEntryColor", 13158600, 13158600},
  }};
  // Position of the language menu entry that carries the check mark.
  int CurrentLanguageIndex = 0;
  // The language section last applied ("English", "Spanish", or a user's
  // own); it chooses the language of the texts the settings file does not
  // hold (see core/ui_text.h).
  std::string Section;
};

}  // namespace brindle
