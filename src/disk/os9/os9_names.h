// OS-9 / NitrOS-9 names and dates as the media store them.
//
// A name has no length byte: its last character carries bit 7 and the rest
// of the field (29 bytes in a directory entry, 32 in DD.NAM) is padding,
// normally NUL. A date is three bytes (year - 1900, month, day) or five
// (the same, then hour and minute).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/disk_record.h"

namespace brindle {

// Calendar parts of a DateTime (seconds since 1970-01-01 00:00, no zone).
struct DateParts {
  int Year = 1970, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
};

// A time of day with no calendar date is held as that time on 1899-12-30,
// the day whose value stood for "no date part" where these disks' tools
// came from; it encodes as zero bytes like any year before 1900. Midnight
// with no date is the value 0, "no date", as five zero bytes should be.
DateTime MakeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
DateParts SplitDateTime(DateTime t);
DateTime TimeOfDayOnly(int hour, int minute);
bool IsTimeOfDayOnly(DateTime t);

// "dd/mm/yyyy hh:mm:ss"; the date alone at midnight, the time alone for a
// time of day with no date, and "" for no date (0).
std::string FormatGeneralDate(DateTime t);

// Field widths of names on the media.
inline constexpr std::size_t kOs9EntryNameWidth = 29;
inline constexpr std::size_t kOs9VolumeNameWidth = 32;

// One routine for both directions. On a media name field it gives the plain
// name; on a plain name it gives the media form (bit 7 on the last byte),
// which the caller pads to its field. Every NUL but the first byte becomes a
// space, trailing spaces go, and bit 7 of the last byte left is flipped.
Bytes OS9Name(std::string_view name);

// The plain name a media name field holds. The name ends at the first byte
// with bit 7 set, as OS-9 reads it: what follows is padding, whatever it
// holds (a shorter name written over a longer one leaves the old bytes
// behind). A field with no such byte is decoded as a whole by OS9Name.
Bytes OS9NameOfField(std::string_view field);

// The media form of a plain name for a field of `width` bytes: the name is
// cut to the field first, so the terminating bit 7 is always inside it, then
// padded with NUL bytes.
Bytes OS9NameField(std::string_view plainName, std::size_t width);

// Decodes a 3- or 5-byte media date into `date` and returns `date` as text
// (FormatGeneralDate). Five bytes with month and day 0 give the time of day
// alone; three bytes with month and day 0 give 0 (no date). Fields that form
// no valid date, and a field shorter than three bytes (cut off by the end of
// the image), leave `date` as it was. The encoding direction is
// OS9DateEncode(date, 5).
std::string OS9DateDecode(std::string_view media, DateTime& date);
// The same without the text, for readers that keep only the date (the text
// costs more than the decoding).
void OS9DateDecodeValue(std::string_view media, DateTime& date);

// The five-byte media date when length is 5, else the three-byte one. A date
// whose year lies outside 1900..2155, "no date" (0) and a time of day alone
// give zero bytes.
Bytes OS9DateEncode(DateTime date, int length);

}  // namespace brindle
