// A cell of the directory grid and a row of them, as worked out from the
// records and as the grid's model holds and shows them: the same values go
// from the records to the screen without being converted on the way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/disk_record.h"

namespace brindle {

// Colours as the settings file stores them: red + 256 x green + 65536 x blue.
using RgbValue = std::uint32_t;
constexpr RgbValue PackRgb(int r, int g, int b) {
  return static_cast<RgbValue>(r) | (static_cast<RgbValue>(g) << 8) |
         (static_cast<RgbValue>(b) << 16);
}

enum class CellKind { Text, Number, Real, Date };
// Default: the grid's own (left).
enum class CellAlign { Default, Left, Centre, Right };

struct GridCell {
  CellKind Kind = CellKind::Text;
  std::string Text;  // Windows-1252 bytes, for Text
  std::int64_t Number = 0;
  double Real = 0;
  DateTime Date = 0;  // 0: no date (shown empty)
  CellAlign Align = CellAlign::Default;
  std::optional<RgbValue> Back;  // none: the grid's own
  std::optional<RgbValue> Fore;
  bool Bold = false;
  int Indent = 0;  // pixels
};

enum class GridColumn : int;  // workflow/grid_column.h

// One row: the record it shows (its index into DirEntries), whether it is
// shown, and its cells in column order (column n is Cells[n - 1]).
struct GridRow {
  int Record = 0;
  bool Visible = true;
  std::vector<GridCell> Cells;

  GridCell& cell(GridColumn c) { return Cells[static_cast<std::size_t>(c) - 1]; }
  const GridCell& cell(GridColumn c) const { return Cells[static_cast<std::size_t>(c) - 1]; }
};

}  // namespace brindle
