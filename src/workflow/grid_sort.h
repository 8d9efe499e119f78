// Sorting the directory grid by its column headers. Each header click steps
// its column's key through ascending, descending and back to none; the keys
// sort the rows in the order they were first clicked (the first is the
// primary key). On a DECB disk the new order is written into the image by
// moving each directory entry's 32 bytes, and the records follow; elsewhere
// the image and the records keep their order and only the view is sorted.
// The third click reverts the image to its saved copy, asking first when it
// holds changes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/session.h"
#include "workflow/grid_column.h"
#include "workflow/grid_rows.h"

namespace brindle {

struct SortKey {
  GridColumn Column = GridColumn::Name;
  int Order = 0;  // 0 none, 1 ascending, 2 descending
};

// The keys in priority order. Keys stay after a revert with order 0, so a
// later click on the column starts again at ascending in its old place.
using SortKeys = std::vector<SortKey>;

// Whether any key sorts.
bool SortActive(const SortKeys& keys);

// Columns compared as numbers; all others as text, ignoring case.
bool SortsNumerically(GridColumn c);

// The records 0 .. EntryCount - 1 (hidden ones included) in the order the
// keys give them; equal rows keep their record order. What is compared does
// not depend on the view's options.
std::vector<int> SortedRecordOrder(const Session& s, const SortKeys& keys,
                                   const GridOptions& options);
// The same for rows already built (one per record, in record order).
std::vector<int> SortedRecordOrder(const std::vector<GridRow>& rows, const SortKeys& keys);

// Whether a sort is written into the image: a DECB directory that accepts
// changes takes the sorted order; every other image (a DECB image that
// refuses changes among them) keeps its order, and only the view is sorted.
bool SortWritesImage(const Session& s);

// Moves DECB directory entries so that entry i holds what entry order[i]
// held (all 32 bytes, so a name keeps every byte), and the records with
// them, and the current record goes with its entry. The allocation table
// and the files' bytes are not touched. Does nothing, and gives false,
// where the sort is not written into the image (SortWritesImage), or when
// order is not a permutation of the records.
bool WriteDirectoryFromGrid(Session& s, const std::vector<int>& order);

enum class SortClickResult {
  Sorted,    // the keys sort: on DECB the image now holds the new order
  Reverted,  // third click: the keys are cleared and the image read again
  Declined,  // third click, but the user kept the unsaved changes
};

struct SortClickOutcome {
  SortClickResult Result = SortClickResult::Sorted;
  int Order = 0;  // the clicked key's order afterwards (0, 1 or 2)
  bool KeyAdded = false;
  // Sorted: the records in their new order, as SortedRecordOrder gives them
  // before the sort, and whether that order was written into the image
  // (then record i now holds what record Records[i] held).
  std::vector<int> Records;
  bool ImageWritten = false;
};

// One click on the header of column: what the grid's header and the
// `sort:COLUMN` step of image-inspect both run.
SortClickOutcome ClickSortHeader(Session& s, SortKeys& keys, GridColumn column,
                                 const GridOptions& options);

enum class SortToResult {
  AlreadySorted,     // the key had the wanted order: nothing was clicked
  Sorted,            // the clicks reached the wanted order
  WouldLoseChanges,  // only the click that reads the image again leads there,
                     // and the image holds unsaved changes: nothing was clicked
  Declined,          // a click was declined on the way
};

// Clicks the header of column as few times as it takes for its key to sort
// `wanted` (1 ascending, 2 descending), as a user does who watches the
// header's mark. Going from descending back to ascending passes through the
// click that reads the image again; with unsaved changes that is refused
// (the reason shown once) rather than asked, so no change is lost.
SortToResult SortColumnTo(Session& s, SortKeys& keys, GridColumn column, int wanted,
                          const GridOptions& options);

// The column of a grid header name as the settings file's first header
// texts give them ("NAME", "EXT", "SIZE", ...), case ignored; nullopt for
// none.
std::optional<GridColumn> ColumnByKeyName(const std::string& name);

}  // namespace brindle
