/*
 * Turns FLEX's three date bytes into a DateTime in seconds from 1970-01-01 at midnight, checking
 * the month and the day against that month's length.
 */
#include "disk/flex/flex_date.h"

namespace brindle::flex {
namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // Counting years from March puts the leap day last. Example: 1985-03-01 gives 5538 days, or
  // 478483200 seconds.
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<std::int64_t>(era) * 146097 + doe - 719468;
}

}  // namespace

DateTime FlexDate(std::uint8_t year, std::uint8_t month, std::uint8_t day, DateTime previous) {
  int y = year + 1900;
  // A year byte of 85 gives 1985; a year byte of 5 gives 2005.
  if (y < 1970) y += 100;
  if (month == 0 && day == 0) return 0;
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(y, month)) return previous;
  return DaysFromCivil(y, month, day) * 86400;
}

}  // namespace brindle::flex
