/*
 * Converts between DateTime values, which are whole seconds counted from 1970-01-01 00:00, and
 * three other forms: civil dates, the dialog's text, and OS-9's date bytes. The OS-9 bytes hold
 * year minus 1900, month and day, plus hour and minute in the five-byte form. The value 0 stands
 * for no date. A time of day without a date is kept as a moment of 1899-12-30, a day that no
 * decoded or typed date can reach, since both start at 1970.
 */
#include <cstdio>

#include "disk/os9/os9_names.h"

namespace brindle {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Counting years from March puts the leap day last in the year. Example for 1970-01-01: y =
  // 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, since it indexes kDays directly.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// This value is negative, since the day lies before 1970.
const std::int64_t kTimeOnlyBase = DaysFromCivil(1899, 12, 30) * kSecondsPerDay;

}  // namespace

// The fields are not checked here; the shown callers validate them first.
DateTime MakeDateTime(int year, int month, int day, int hour, int minute, int second) {
  return DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

DateParts SplitDateTime(DateTime t) {
  // Days are rounded toward minus infinity so that secs stays within 0 to 86399. Example: t = -1
  // gives day -1 and 86399 seconds, which is 23:59:59 on 1969-12-31.
  std::int64_t days = t >= 0 ? t / kSecondsPerDay : -((-t + kSecondsPerDay - 1) / kSecondsPerDay);
  std::int64_t secs = t - days * kSecondsPerDay;
  // Civil date from days (inverse of DaysFromCivil).
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  DateParts p;
  p.Day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  p.Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the March-based year before, hence the added one.
  p.Year = static_cast<int>(yoe + era * 400 + (p.Month <= 2));
  p.Hour = static_cast<int>(secs / 3600);
  p.Minute = static_cast<int>(secs / 60 % 60);
  p.Second = static_cast<int>(secs % 60);
  return p;
}

// Example: 14:30 gives kTimeOnlyBase + 52200.
DateTime TimeOfDayOnly(int hour, int minute) {
  if (hour == 0 && minute == 0) return 0;  // midnight of no day is no date
  return kTimeOnlyBase + hour * 3600 + minute * 60;
}

bool IsTimeOfDayOnly(DateTime t) { return t >= kTimeOnlyBase && t < kTimeOnlyBase + kSecondsPerDay; }

// 0 shows as an empty text.
std::string FormatGeneralDate(DateTime t) {
  if (t == 0) return {};
  const DateParts p = SplitDateTime(t);
  char buf[40];
  // A time-only value prints as a time alone. A date at exactly midnight prints without its time,
  // so it reads as a date alone.
  if (IsTimeOfDayOnly(t)) {
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.Hour, p.Minute, p.Second);
  } else if (p.Hour == 0 && p.Minute == 0 && p.Second == 0) {
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", p.Day, p.Month, p.Year);
  } else {
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", p.Day, p.Month, p.Year, p.Hour,
                  p.Minute, p.Second);
  }
  return buf;
}

void OS9DateDecodeValue(std::string_view media, DateTime& date) {
  if (media.size() >= 3) {
    int year = ByteAt(media, 0) + 1900;
    // Year bytes 0 to 69 read as 2000 to 2069: 85 gives 1985, and 5 gives 2005.
    if (year < 1970) year += 100;
    const int month = ByteAt(media, 1);
    const int day = ByteAt(media, 2);
    // Only exactly five bytes carry a time; four bytes are read like three.
    const bool withTime = media.size() == 5;
    const int hour = withTime ? ByteAt(media, 3) : 0;
    const int minute = withTime ? ByteAt(media, 4) : 0;
    const bool timeValid = hour <= 23 && minute <= 59;
    // Bytes that fail every test leave date as the caller set it. Month 0 with day 0 means no
    // date, or a time of day alone in the five-byte form.
    if (month == 0 && day == 0) {
      if (!withTime)
        date = 0;
      else if (timeValid)
        date = TimeOfDayOnly(hour, minute);
    } else if (month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
               timeValid) {
      date = MakeDateTime(year, month, day, hour, minute);
    }
  }
}

// The returned text follows date, which keeps its old value when the bytes do not decode.
std::string OS9DateDecode(std::string_view media, DateTime& date) {
  OS9DateDecodeValue(media, date);
  return FormatGeneralDate(date);
}

Bytes OS9DateEncode(DateTime date, int length) {
  int fields[5] = {0, 0, 0, 0, 0};
  if (date != 0) {
    const DateParts p = SplitDateTime(date);
    // A value of 0, and any year outside 1900 to 2155 (time-only values among them), is written as
    // all-zero bytes.
    if (p.Year - 1900 >= 0 && p.Year - 1900 <= 255) {
      fields[0] = p.Year - 1900;
      fields[1] = p.Month;
      fields[2] = p.Day;
      fields[3] = p.Hour;
      fields[4] = p.Minute;
    }
  }
  Bytes out;
  // Any length other than 5 yields three bytes.
  const int count = length == 5 ? 5 : 3;
  for (int i = 0; i < count; ++i) out += ToChar(static_cast<unsigned>(fields[i]));
  return out;
}

}  // namespace brindle
