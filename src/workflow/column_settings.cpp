/*
 * Reads the grid's column headers, widths, order, visibility and colours from the session's
 * LanguageState, falling back to built-in tables whenever an entry is missing or unusable. It also
 * writes a resized width or a new order back into the session lists and returns the comma-joined
 * text to store. Columns are numbered 1 to kGridColumns, and every list is indexed by n - 1.
 * StoreColumnWidth re-reads every column through ColumnWidthOf, so storing one width also replaces
 * any spoiled entry with its default.
 */
#include "workflow/column_settings.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace brindle {

namespace {

// The default header and width of each column, indexed by n - 1.
const char* const kDefaultHeaders[kGridColumns] = {
    "NAME",   "EXT",  "T",     "F",      "SE",   "GR",
    "SIZE",   "USED", "DIFER", "EFFIC%", "ATT",  "CREATION DATE",
    "UPDATE", "IGR",  "SLG",   "BLS",    "NCDE", "Granules Or Sectors secuence   "};
const int kDefaultWidths[kGridColumns] = {65, 33, 17,  17,  26, 26, 60, 60, 50,
                                          55, 33, 110, 110, 33, 33, 33, 40, 333};
// One flag string per file-system type 0 to 3, with one character per column.
const char* const kDefaultVisible[4] = {"111101111100011101", "111110111110000111",
                                        "110010111111100001", "110010111111100101"};

// The whole-number value of a list entry, or false when it is not one.
bool NumberOf(const std::vector<std::string>& list, int n, long& out) {
  if (n < 1 || static_cast<std::size_t>(n) > list.size()) return false;
  const std::string& text = list[static_cast<std::size_t>(n - 1)];
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol skips leading blanks, accepts a sign and stops at the first non-digit, so "65px" reads
  // as 65. Only text with no digits at the start is refused.
  long v = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str()) return false;
  out = v;
  return true;
}

}  // namespace

std::string ColumnHeaderOf(const LanguageState& ls, int n) {
  const auto& ColumnHeaders = ls.ColumnHeaders;
  if (n < 1 || n > kGridColumns) return {};
  // A header list shorter than n leaves the later columns on their defaults. An entry that is
  // present but empty is still returned.
  if (static_cast<std::size_t>(n) <= ColumnHeaders.size()) {
    return ColumnHeaders[static_cast<std::size_t>(n - 1)];
  }
  return kDefaultHeaders[n - 1];
}

int DefaultColumnWidth(int n) { return n < 1 || n > kGridColumns ? 0 : kDefaultWidths[n - 1]; }

int ColumnWidthOf(const LanguageState& ls, int n) {
  const auto& ColumnWidthList = ls.ColumnWidthList;
  if (n < 1 || n > kGridColumns) return 0;
  long v = 0;
  // A width outside 0..99999, or one that is not a number, falls back to the default.
  if (NumberOf(ColumnWidthList, n, v) && v >= 0 && v < 100000) return static_cast<int>(v);
  return kDefaultWidths[n - 1];
}

namespace {

std::string Joined(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& item : list) {
    if (!out.empty()) out += ",";
    out += item;
  }
  return out;
}

}  // namespace

std::string StoreColumnWidth(LanguageState& ls, int n, int width) {
  std::vector<std::string> widths;
  for (int k = 1; k <= kGridColumns; ++k)
    widths.push_back(std::to_string(k == n ? std::max(0, width) : ColumnWidthOf(ls, k)));
  ls.ColumnWidthList = widths;
  return Joined(widths);
}

std::string StoreColumnOrder(LanguageState& ls, const std::array<int, kGridColumns>& positions) {
  std::vector<std::string> order;
  for (int p : positions) order.push_back(std::to_string(p));
  ls.ColumnOrderList = order;
  return Joined(order);
}

std::array<int, kGridColumns> ColumnPositions(const LanguageState& ls) {
  std::array<int, kGridColumns> positions{};
  std::array<bool, kGridColumns> seen{};
  for (int n = 1; n <= kGridColumns; ++n) {
    long v = 0;
    // One bad entry anywhere discards the whole list. For example, "2,1,3,..." puts column 1 at
    // position 2, but "1,1,..." gives creation order.
    if (!NumberOf(ls.ColumnOrderList, n, v) || v < 1 || v > kGridColumns ||
        seen[static_cast<std::size_t>(v - 1)]) {
      // Not a whole permutation: creation order.
      for (int k = 1; k <= kGridColumns; ++k) positions[static_cast<std::size_t>(k - 1)] = k;
      return positions;
    }
    seen[static_cast<std::size_t>(v - 1)] = true;
    positions[static_cast<std::size_t>(n - 1)] = static_cast<int>(v);
  }
  return positions;
}

bool ColumnVisibleOf(const LanguageState& ls, int fileSystemType, int n) {
  const auto& VisibleColumnsList = ls.VisibleColumnsList;
  // An out-of-range file-system type or column counts as shown.
  if (fileSystemType < 0 || fileSystemType > 3 || n < 1 || n > kGridColumns) return true;
  const std::string flags = static_cast<std::size_t>(fileSystemType) < VisibleColumnsList.size()
                                ? VisibleColumnsList[static_cast<std::size_t>(fileSystemType)]
                                : kDefaultVisible[fileSystemType];
  // A flag string shorter than the column number hides that column. Any digit 1 to 9 shows it; any
  // other character hides it.
  if (static_cast<std::size_t>(n) > flags.size()) return false;
  char c = flags[static_cast<std::size_t>(n - 1)];
  return c >= '1' && c <= '9';
}

RgbValue GridColorOf(const LanguageState& ls, int e) {
  static const RgbValue kDefaults[3] = {15138044, 13158655, 13158600};
  if (e < 0 || e > 2) return 0;
  const ColorSetting& c = ls.Colors[static_cast<std::size_t>(e)];
  // A stored colour is used only when its entry has a name and a value that fits in 24 bits.
  if (c.Name.empty() || c.Value < 0 || c.Value > 0xFFFFFF) return kDefaults[e];
  return static_cast<RgbValue>(c.Value);
}

}  // namespace brindle
