// The grid's column settings and colours as the language loader leaves them
// in the session, read with the built-in defaults standing in for entries
// that a user-edited settings file leaves out or spoils.
#pragma once

#include <array>
#include <string>

#include "core/language_state.h"
#include "workflow/grid_rows.h"

namespace brindle {

// Column n (1 to 18): header text, width in pixels and whether it is shown
// on the given file system.
std::string ColumnHeaderOf(const LanguageState& ls, int n);
int ColumnWidthOf(const LanguageState& ls, int n);
// The width column n has when the settings file gives none.
int DefaultColumnWidth(int n);
// The display position (1 to 18) of every column, positions[n - 1] for
// column n: the stored order when it is a whole permutation of 1..18, else
// creation order.
std::array<int, kGridColumns> ColumnPositions(const LanguageState& ls);
bool ColumnVisibleOf(const LanguageState& ls, int fileSystemType, int n);
// A column the user resized or moved: the lists in the session take the
// change (so that every later fill shows it) and the text the settings file
// stores for it is returned. ColumnWidths holds every column's width as now
// used, with column n's replaced; ColumnOrder the display position of
// columns 1 to 18 (positions[n - 1] for column n).
std::string StoreColumnWidth(LanguageState& ls, int n, int width);
std::string StoreColumnOrder(LanguageState& ls, const std::array<int, kGridColumns>& positions);

// Grid colour e (0 to 2), or its built-in default when the file names none.
RgbValue GridColorOf(const LanguageState& ls, int e);

}  // namespace brindle
