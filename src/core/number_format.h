// How numbers are shown in the directory grid, its totals lines and the
// geometry line: grouped in thousands ("###,###") and with two decimals
// ("##0.00"), with the digit-group separator and the decimal mark of the
// user's locale. All three places format through these functions with the
// same marks, so that a number reads alike wherever it is shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brindle {

// Single Windows-1252 characters, as the texts around them are.
struct NumberMarks {
  char Group = ',';
  char Decimal = '.';
  bool operator==(const NumberMarks&) const = default;
};

// The marks for a locale whose separators are given as UTF-8 texts: a
// separator that Windows-1252 cannot show as one visible character becomes
// "," for the digit groups and "." for the decimal mark.
NumberMarks NumberMarksFor(std::string_view groupUtf8, std::string_view decimalUtf8);

// "###,###": grouped in thousands, no leading zeros, zero gives "", a
// negative number a leading minus.
std::string FormatThousands(std::int64_t v, const NumberMarks& marks);
// "##0.00": at least one integer digit and exactly two decimals.
std::string FormatTwoDecimals(double v, const NumberMarks& marks);

}  // namespace brindle
