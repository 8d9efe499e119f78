/*
 * Sorts the directory grid's records by the header keys and carries out header clicks. SortedRows
 * works out each active key's values once per row, then stable-sorts row positions, comparing key
 * by key in priority order. ClickSortHeader raises the clicked key's order, sorts again and lets
 * WriteDirectoryFromGrid write the order into the image where SortWritesImage allows it; at
 * descending it instead reverts through RevertAfterAsking. SortColumnTo repeats those clicks until
 * a wanted order is reached, and ColumnByKeyName turns a header name or column number into a
 * column.
 */
#include "workflow/grid_sort.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "core/text.h"
#include "disk/file_system_table.h"
#include "disk/writer_messages.h"
#include "workflow/file_menu_actions.h"
#include "workflow/grid_texts.h"
#include "workflow/image_workflow.h"

namespace brindle {

namespace {

// Indexed by column number less one; ColumnByKeyName compares them with case ignored.
const char* const kKeyNames[kGridColumns] = {
    "NAME", "EXT",    "T",      "F",   "SE",  "GR",  "SIZE", "USED", "DIFER",
    "EFFIC%", "ATT", "CREATION", "UPDATE", "IGR", "SLG", "BLS", "NCDE", "SEQUENCE"};

// The text a cell is compared by when its column sorts as text.
std::string CellText(const GridCell& c) {
  // Text is lowered so case is ignored; numbers become decimal text, so as text "10" sorts before
  // "9"; a zero date gives empty text, which sorts before any other.
  switch (c.Kind) {
    case CellKind::Text:
      return LowerAscii(c.Text);
    case CellKind::Number:
      return std::to_string(c.Number);
    case CellKind::Real: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%g", c.Real);
      return buf;
    }
    case CellKind::Date:
      return c.Date == 0 ? std::string() : FormatDateTime(c.Date);
  }
  return {};
}

// A text cell is read with strtod, so text that does not start with a number counts as 0.
double CellNumber(const GridCell& c) {
  switch (c.Kind) {
    case CellKind::Number:
      return static_cast<double>(c.Number);
    case CellKind::Real:
      return c.Real;
    case CellKind::Date:
      return static_cast<double>(c.Date);
    case CellKind::Text:
      return std::strtod(c.Text.c_str(), nullptr);
  }
  return 0;
}

}  // namespace

bool SortActive(const SortKeys& keys) {
  return std::any_of(keys.begin(), keys.end(), [](const SortKey& k) { return k.Order > 0; });
}

bool SortsNumerically(GridColumn c) {
  return c == GridColumn::Size || c == GridColumn::UsedBytes || c == GridColumn::Difference;
}

namespace {

// The order of `count` rows by the keys, the cell of row i in a column
// given by cellOf(i, column); equal rows keep their order. Each key's values
// are worked out once per row, not once per comparison.
template <typename CellOf>
std::vector<int> SortedRows(std::size_t count, const SortKeys& keys, CellOf cellOf) {
  // Only one of the two vectors is filled per key, and the comparator treats a non-empty Numbers
  // as a numeric key.
  struct Column {
    const SortKey* Key;
    std::vector<double> Numbers;
    std::vector<std::string> Texts;
  };
  std::vector<Column> columns;
  for (const SortKey& k : keys) {
    if (k.Order == 0) continue;
    Column& c = columns.emplace_back(Column{&k, {}, {}});
    const bool numeric = SortsNumerically(k.Column);
    if (numeric)
      c.Numbers.reserve(count);
    else
      c.Texts.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      if (numeric)
        c.Numbers.push_back(CellNumber(cellOf(i, k.Column)));
      else
        c.Texts.push_back(CellText(cellOf(i, k.Column)));
    }
  }
  std::vector<int> order(count);
  std::iota(order.begin(), order.end(), 0);
  // Comparison works on row positions into the precomputed vectors, so cells are never rebuilt
  // during the sort.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const auto x = static_cast<std::size_t>(a), y = static_cast<std::size_t>(b);
    for (const Column& c : columns) {
      int cmp = 0;
      if (!c.Numbers.empty())
        cmp = c.Numbers[x] < c.Numbers[y] ? -1 : (c.Numbers[y] < c.Numbers[x] ? 1 : 0);
      else
        cmp = c.Texts[x].compare(c.Texts[y]);
      // Order 1 keeps the comparison's sign and order 2 reverses it: sizes 5 and 3 under
      // descending give cmp 1, so the row with 5 comes first. Full equality returns false, and
      // stable_sort keeps record order.
      if (cmp != 0) return c.Key->Order == 1 ? cmp < 0 : cmp > 0;
    }
    return false;
  });
  return order;
}

}  // namespace

// EntryCount is clamped to 0 .. kMaxDirEntries; the options are not consulted.
std::vector<int> SortedRecordOrder(const Session& s, const SortKeys& keys, const GridOptions&) {
  // Only the cells of the sorting columns are made, one record at a time.
  const int count = std::clamp(s.Disk.EntryCount, 0, kMaxDirEntries);
  return SortedRows(static_cast<std::size_t>(count), keys, [&s](std::size_t i, GridColumn c) {
    return RecordCell(s, static_cast<int>(i), c);
  });
}

// The sort gives positions in rows; each is mapped to that row's Record.
std::vector<int> SortedRecordOrder(const std::vector<GridRow>& rows, const SortKeys& keys) {
  const std::vector<int> order =
      SortedRows(rows.size(), keys, [&rows](std::size_t i, GridColumn c) -> const GridCell& {
        return rows[i].cell(c);
      });
  std::vector<int> records;
  records.reserve(order.size());
  for (int i : order) records.push_back(rows[static_cast<std::size_t>(i)].Record);
  return records;
}

bool SortWritesImage(const Session& s) {
  // An image that refuses changes (a damaged directory; a two-sided image,
  // whose directory is not where the one-sided layout puts it) is sorted in
  // the view only.
  return FileSystemOf(s).WriteSortedDirectory && WriteRefusalReason(s).empty();
}

bool WriteDirectoryFromGrid(Session& s, const std::vector<int>& order) {
  // The write runs only when SortWritesImage holds, which also ensures the write step is set.
  return SortWritesImage(s) && FileSystemOf(s).WriteSortedDirectory(s, order);
}

SortClickOutcome ClickSortHeader(Session& s, SortKeys& keys, GridColumn column,
                                 const GridOptions& options) {
  SortClickOutcome out;
  auto it = std::find_if(keys.begin(), keys.end(),
                         [column](const SortKey& k) { return k.Column == column; });
  // A column not yet keyed is appended with order 0, so it becomes the lowest-priority key before
  // being raised below.
  if (it == keys.end()) {
    keys.push_back({column, 0});
    it = keys.end() - 1;
    out.KeyAdded = true;
  }
  // Orders 0 and 1 step up and sort again; order 2 falls through to the revert.
  if (it->Order < 2) {
    ++it->Order;
    out.Order = it->Order;
    out.Records = SortedRecordOrder(s, keys, options);
    out.ImageWritten = WriteDirectoryFromGrid(s, out.Records);
    return out;
  }
  // When declined, the keys and the image stay as they were and Order reports 2.
  if (!RevertAfterAsking(s)) {
    out.Result = SortClickResult::Declined;
    out.Order = it->Order;
    return out;
  }
  // Keys are zeroed, not removed, so each keeps its priority place.
  for (SortKey& k : keys) k.Order = 0;
  out.Result = SortClickResult::Reverted;
  return out;
}

SortToResult SortColumnTo(Session& s, SortKeys& keys, GridColumn column, int wanted,
                          const GridOptions& options) {
  const auto key = std::find_if(keys.begin(), keys.end(),
                                [column](const SortKey& k) { return k.Column == column; });
  const int order = key == keys.end() ? 0 : key->Order;
  if (order == wanted) return SortToResult::AlreadySorted;
  // Lowering the order needs the reverting click, which would drop unsaved changes.
  if (order > wanted && IsDirty(s)) {
    ShowWriterMessage(s, GridTextOf(GridText::kSortAgainLosesChanges, s.Language),
                      PromptIcon::Exclamation);
    return SortToResult::WouldLoseChanges;
  }
  // At most the reverting click and then the clicks up from no order.
  for (int click = 0; click < 3; ++click) {
    const SortClickOutcome o = ClickSortHeader(s, keys, column, options);
    if (o.Result == SortClickResult::Declined) return SortToResult::Declined;
    if (o.Order == wanted) return SortToResult::Sorted;
  }
  return SortToResult::Declined;
}

std::optional<GridColumn> ColumnByKeyName(const std::string& name) {
  const std::string wanted = LowerAscii(name);
  // A name matches either a key text or the column's number, so "7" and "size" both give Size.
  for (int n = 1; n <= kGridColumns; ++n)
    if (LowerAscii(kKeyNames[n - 1]) == wanted || std::to_string(n) == wanted)
      return static_cast<GridColumn>(n);
  return std::nullopt;
}

}  // namespace brindle
