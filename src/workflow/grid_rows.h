// What the directory grid shows, worked out from the session without any
// widget: the cells of each row with their colours and fonts, which rows are
// visible, the three totals lines and the captions around the grid. The
// window only copies the result into its controls.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/grid_cell.h"
#include "core/number_format.h"
#include "core/session.h"
#include "workflow/grid_column.h"

namespace brindle {

inline constexpr RgbValue kDeletedNameColor = PackRgb(255, 128, 128);
inline constexpr RgbValue kGreyNameColor = PackRgb(100, 100, 100);
inline constexpr RgbValue kDirtyBackground = PackRgb(255, 255, 0);
inline constexpr RgbValue kCleanBackground = PackRgb(255, 255, 255);

struct GridOptions {
  bool ShowDeleted = false;    // VerBorrados ticked
  bool ShowContinues = false;  // VerContinuaciones ticked
  RgbValue SectorErrorColor = 13158655;
  RgbValue ContinueEntryColor = 13158600;
  NumberMarks Marks;  // digit groups and decimal mark of cells, totals and Info
};

struct GridContents {
  std::vector<GridRow> Rows;
  std::array<std::string, 3> TotalsLines;
  std::int64_t SizeTotal = 0;
  std::int64_t AllocUnitTotal = 0;
  std::int64_t TotalBytes = 0;  // the sum of every record's size
};

// The rows in record order, one per record 0 .. EntryCount - 1, each with
// its kGridColumns cells (the row's data is its Record), and the totals
// lines.
GridContents BuildGridContents(const Session& s, const GridOptions& options);

// The row of one record (0 .. EntryCount - 1), as BuildGridContents builds
// it: what a row shows again after its record was edited.
GridRow RecordRow(const Session& s, int record, const GridOptions& options);

// One cell of a record (0 .. EntryCount - 1) as RecordRow gives it, without
// the colours and fonts of its row: what a sort compares.
GridCell RecordCell(const Session& s, int record, GridColumn column);

// "dd/mm/yyyy hh:nn" of a date held as seconds since 1970 (no zone).
std::string FormatDateTime(DateTime t);

// A check box caption: every "#" of the base text replaced by the count.
std::string CountCaption(const std::string& base, int count);
// The geometry line under the grid: tracks, sectors per track and what they
// make, or, for an image of another size, the sectors and bytes it holds.
std::string InfoCaption(const DiskInfo& disk, const NumberMarks& marks,
                        const LanguageState& language);
// The directory title: "CoCo" replaced by the file system's name, then the
// disk name (control bytes shown as ShownName shows them) and date.
std::string DirectoryTitle(const std::string& base, const DiskInfo& disk);
// Name of a file-system code as the directory title shows it.
std::string FileSystemName(int fileSystemType);

// One totals line fitted under the columns: field j sits under column j + 1
// (by number, not display position), sized from the column's width at
// charWidth pixels a character; hidden columns leave their field empty; the
// text is shifted left by the grid's horizontal scroll (0 or negative pixels).
// The first field is left-aligned, the others end under their column's right
// edge. No number is cut and no two fields touch: a field that does not fit
// its column takes the room it needs and pushes the next fields on, as far
// as their room to spare does not take them back under their columns.
std::string LayoutTotalsLine(const std::string& line, int lineNumber,
                             const std::array<int, kGridColumns>& widths,
                             const std::array<bool, kGridColumns>& visible, int scrollPx,
                             double charWidth = 7.0);

}  // namespace brindle
