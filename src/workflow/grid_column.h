// The directory grid's columns. They are numbered from 1, as the settings
// file numbers them (ColumnOrder, ColumnWidths, VisibleColumns and the
// ColumnsMenu and ColumnsHeader texts list them in this order).
#pragma once

#include <cstddef>

namespace brindle {

enum class GridColumn : int {
  Name = 1,
  Extension,
  Type,
  Format,
  UsedSectors,
  UsedUnits,  // granules on DECB, allocation units elsewhere
  Size,
  UsedBytes,
  Difference,  // used bytes less the size
  Efficiency,  // size as a percentage of the used bytes
  Attributes,
  Created,
  Modified,
  Start,  // first granule, sector or descriptor
  LastGranuleSectors,
  LastSectorBytes,
  NextEntry,  // the next continuation entry (DragonDOS)
  Sequence,   // the granules, extents or segments
};

inline constexpr int kGridColumns = 18;

// The column's number (1 to 18) and its place in a row's cells (0 to 17).
constexpr int ColumnNumber(GridColumn c) { return static_cast<int>(c); }
constexpr std::size_t CellIndex(GridColumn c) { return static_cast<std::size_t>(c) - 1; }

}  // namespace brindle
