// The grid's column settings and colours as the language loader leaves them
// in the session, read with the built-in defaults standing in for entries
// that a user-edited settings file leaves out or spoils.
#pragma once

#include <string>

#include "core/language_state.h"
#include "workflow/grid_rows.h"

namespace brindle {

// Column n (1 to 18): header text, width in pixels, display position (1 to
// 18; creation order unless the stored order is a whole permutation) and
// whether it is shown on the given file system.
std::string ColumnHeaderOf(const LanguageState& ls, int n);
int ColumnWidthOf(const LanguageState& ls, int n);
int ColumnPositionOf(const LanguageState& ls, int n);
bool ColumnVisibleOf(const LanguageState& ls, int fileSystemType, int n);
// Grid colour e (0 to 2), or its built-in default when the file names none.
RgbValue GridColorOf(const LanguageState& ls, int e);

}  // namespace brindle
