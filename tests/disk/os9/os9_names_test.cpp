/*
 * Checks the OS-9 name and date helpers against tables of inputs and expected results. OS9Name
 * turns a plain name into the on-disk form, with bit 7 set on its last byte, and turns an on-disk
 * name back. OS9NameOfField reads a fixed field only up to its first byte with bit 7. OS9NameField
 * pads a name to a field width. OS9DateDecode and OS9DateEncode convert between DateTime and the
 * three- or five-byte media dates, and the last test ties the two date directions together.
 */
#include "disk/os9/os9_names.h"
#include "support/byte_list.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

// B builds Bytes from a list of byte values, so bytes with bit 7 such as 0xC5 need no escapes.
constexpr auto& B = test::ByteList;

// Each case runs in one direction only, and OS9Name itself chooses the direction. For example,
// "STARTUP" gets 0x80 added to its final 'P' (0x50 becomes 0xD0), and 0xC5 loses bit 7 to read as
// 'E' (0x45).
TEST(OS9Name, DecodesAndEncodesBothWays) {
  struct Case {
    Bytes In, Out;
  };
  const Case cases[] = {
      {"", ""},
      {B({0x46, 0x49, 0x4C, 0xC5}) + Bytes(25, '\0'), "FILE"},
      {Bytes(29, '\0'), B({0x80})},  // the first NUL stays, then gets bit 7
      {B({0x41, 0x42, 0xA0}), "AB "},  // the flipped byte is not trimmed
      {"STARTUP", "STARTU" + B({0xD0})},
      {"AB" + Bytes(27, '\0'), "A" + B({0xC2})},  // no bit 7: the decoded name gets one
      {B({0x41, 0x00, 0x42, 0xC3}), B({0x41, 0x20, 0x42, 0x43})},
      {"   ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(OS9Name(c.In), c.Out) << c.In;
  // The first call gives an on-disk name, and the second strips its bit 7 again, so the pair
  // returns the trimmed text.
  EXPECT_EQ(OS9Name(OS9Name("NAME   ")), "NAME");  // twice: the argument without its padding
}

TEST(OS9Name, AFieldEndsAtItsFirstByteWithBit7) {
  // A shorter name written over a longer one leaves the old bytes behind.
  EXPECT_EQ(OS9NameOfField("AB" + B({0xC3}) + "OLDNAM" + B({0xC5}) + Bytes(19, '\0')), "ABC");
  // 0xC5 is the first byte with bit 7, so the field ends there with 'E' and the 25 NULs after it
  // are not read.
  EXPECT_EQ(OS9NameOfField(B({0x46, 0x49, 0x4C, 0xC5}) + Bytes(25, '\0')), "FILE");
  // Without a terminator the field decodes as a whole.
  EXPECT_EQ(OS9NameOfField("AB" + Bytes(27, '\0')), "A" + B({0xC2}));
  // No byte of an all-NUL field carries bit 7, so it decodes the same way OS9Name decodes it.
  EXPECT_EQ(OS9NameOfField(Bytes(29, '\0')), B({0x80}));
}

TEST(OS9Name, FieldCutsThePlainNameBeforeSettingItsTerminator) {
  const Bytes field = OS9NameField("NEW", kOs9EntryNameWidth);
  // 'W' is 0x57 and gets bit 7 as 0xD7, then 26 NULs fill the field out to its 29 bytes.
  EXPECT_EQ(field, B({0x4E, 0x45, 0xD7}) + Bytes(26, '\0'));

  const std::string longName(35, 'X');
  const Bytes cut = OS9NameField(longName, kOs9EntryNameWidth);
  ASSERT_EQ(cut.size(), kOs9EntryNameWidth);
  // Of the 35 'X's only 29 fit, and the 29th becomes 0x58 | 0x80 = 0xD8.
  EXPECT_EQ(static_cast<unsigned char>(cut.back()), 0xD8);  // terminator kept inside the field
  EXPECT_EQ(OS9Name(cut), std::string(29, 'X'));
  EXPECT_EQ(OS9NameField("DISK", kOs9VolumeNameWidth).size(), kOs9VolumeNameWidth);
}

TEST(OS9DateDecode, TableOfMediaDates) {
  // Every case starts from this value, so a case that is refused can be told apart from one that
  // decodes to 0.
  const DateTime kBefore = MakeDateTime(2001, 2, 3, 4, 5);
  struct Case {
    Bytes Media;
    DateTime Expected;
  };
  // A year byte of 70 or more is counted from 1900, and one below 70 from 2000. So 0x70 (112)
  // gives 2012, 0x45 (69) gives 2069, 0x46 (70) gives 1970 and 0xFF gives 2155.
  const Case cases[] = {
      {B({0x70, 0x0C, 0x1F}), MakeDateTime(2012, 12, 31)},
      {B({0x05, 0x01, 0x02}), MakeDateTime(2005, 1, 2)},
      {B({0x46, 0x01, 0x01}), MakeDateTime(1970, 1, 1)},
      {B({0x45, 0x0C, 0x1F}), MakeDateTime(2069, 12, 31)},
      {B({0xFF, 0x01, 0x01}), MakeDateTime(2155, 1, 1)},
      {B({0x7C, 0x02, 0x1D, 0x17, 0x3B}), MakeDateTime(2024, 2, 29, 23, 59)},
      {B({0, 0, 0, 0x0E, 0x1E}), TimeOfDayOnly(14, 30)},
      {B({0, 0, 0}), 0},
      {B({0, 0, 0, 0, 0}), 0},
      {B({0x70, 0x0C, 0x1F, 0x63}), MakeDateTime(2012, 12, 31)},  // a fourth byte is ignored
      // Invalid fields keep the caller's value.
      {B({0x70, 0x0D, 0x01}), kBefore},
      {B({0x7B, 0x02, 0x1D}), kBefore},  // 29 February 2023
      {B({0x70, 0x01, 0x00}), kBefore},
      {B({0x70, 0x00, 0x05}), kBefore},
      {B({0x70, 0x01, 0x01, 0x18, 0x00}), kBefore},
      {B({0x70, 0x01, 0x01, 0x00, 0x3C}), kBefore},
      {B({0, 0, 0, 0x18, 0}), kBefore},
      // A field cut short by the end of the image is no date either.
      {B({0x70, 0x0C}), kBefore},
      {B({0x70}), kBefore},
      {"", kBefore},
  };
  for (const auto& c : cases) {
    DateTime d = kBefore;
    OS9DateDecode(c.Media, d);
    EXPECT_EQ(d, c.Expected) << "media size " << c.Media.size() << " first byte "
                             << int(ByteAt(c.Media, 0));
  }
}

// The text is the day, then the time when there are five bytes, and an all-zero date gives empty
// text.
TEST(OS9DateDecode, ReturnsTheDateAsText) {
  DateTime d = 0;
  EXPECT_EQ(OS9DateDecode(B({0x70, 0x0C, 0x1F, 0x17, 0x3B}), d), "31/12/2012 23:59:00");
  EXPECT_EQ(OS9DateDecode(B({0x70, 0x0C, 0x1F}), d), "31/12/2012");
  EXPECT_EQ(OS9DateDecode(B({0, 0, 0, 0x0E, 0x1E}), d), "14:30:00");
  EXPECT_EQ(OS9DateDecode(B({0, 0, 0}), d), "");
}

TEST(OS9DateEncode, TableOfDates) {
  struct Case {
    DateTime Date;
    int Length;
    Bytes Expected;
  };
  // The encoder always writes the year as year minus 1900, so only 1900 to 2155 fit in a byte.
  // Years outside that range, and a time of day with no date, give all-zero bytes.
  const Case cases[] = {
      {0, 5, Bytes(5, '\0')},
      {0, 3, Bytes(3, '\0')},
      {MakeDateTime(2012, 12, 31, 23, 59), 3, B({0x70, 0x0C, 0x1F})},
      {MakeDateTime(2012, 12, 31, 23, 59), 5, B({0x70, 0x0C, 0x1F, 0x17, 0x3B})},
      {MakeDateTime(2005, 1, 2), 3, B({0x69, 0x01, 0x02})},  // years 2000-2069 come back as 100-169
      {MakeDateTime(1900, 1, 1), 3, B({0x00, 0x01, 0x01})},
      {MakeDateTime(2155, 12, 31), 3, B({0xFF, 0x0C, 0x1F})},
      {MakeDateTime(2156, 1, 1), 5, Bytes(5, '\0')},
      {MakeDateTime(1899, 12, 31), 3, Bytes(3, '\0')},
      {TimeOfDayOnly(14, 30), 5, Bytes(5, '\0')},
      {MakeDateTime(2012, 12, 31), 4, B({0x70, 0x0C, 0x1F})},  // any length but 5 gives three
  };
  for (const auto& c : cases)
    EXPECT_EQ(OS9DateEncode(c.Date, c.Length), c.Expected) << FormatGeneralDate(c.Date);
}

// Bytes 70 to 255 decode to 1970 to 2155 and encode back unchanged. For example, 169 decodes to
// 2069 and encodes as 2069 minus 1900, which is 169 again.
TEST(OS9Dates, RoundTripKeepsBytesFrom1970To1999AndMovesLaterYearsUp) {
  for (int year : {70, 99, 125, 155, 169}) {
    const Bytes media = B({year, 6, 15, 12, 34});
    DateTime d = 0;
    OS9DateDecode(media, d);
    EXPECT_EQ(OS9DateEncode(d, 5), media) << year;
  }
  DateTime d = 0;
  OS9DateDecode(B({0x05, 0x01, 0x02, 0, 0}), d);
  // 0x05 decodes to 2005, which encodes as 105 (0x69), not as the 5 that was read.
  EXPECT_EQ(OS9DateEncode(d, 5), B({0x69, 0x01, 0x02, 0, 0}));
}

}  // namespace
}  // namespace brindle
