#include "core/number_format.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

// A locale's separators (UTF-8) and the marks shown: a separator Windows-1252
// cannot show falls back to "," for groups and "." for decimals.
TEST(NumberMarks, FromTheLocalesSeparators) {
  struct Case {
    const char* Locale;
    const char* Group;
    const char* Decimal;
    NumberMarks Marks;
  } cases[] = {
      {"en_US", ",", ".", {',', '.'}},
      {"de_DE", ".", ",", {'.', ','}},
      {"fr_FR", "\xE2\x80\xAF", ",", {',', ','}},  // narrow no-break space
      {"fr (older)", "\xC2\xA0", ",", {'\xA0', ','}},  // no-break space: Windows-1252 has it
      {"de_CH", "\xE2\x80\x99", ".", {'\x92', '.'}},   // right single quote: byte 0x92
      {"ar_EG", "\xD9\xAC", "\xD9\xAB", {',', '.'}},   // Arabic separators
      {"none", "", "", {',', '.'}},
      {"two characters", ",,", "..", {',', '.'}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberMarksFor(c.Group, c.Decimal), c.Marks) << c.Locale;
  }
}

TEST(NumberMarks, FormatsWithTheMarks) {
  const NumberMarks german{'.', ','};
  EXPECT_EQ(FormatThousands(161280, german), "161.280");
  EXPECT_EQ(FormatThousands(-1234567, german), "-1.234.567");
  EXPECT_EQ(FormatThousands(0, german), "");
  EXPECT_EQ(FormatThousands(999, german), "999");
  EXPECT_EQ(FormatTwoDecimals(72.337, german), "72,34");
  EXPECT_EQ(FormatTwoDecimals(100, german), "100,00");
  EXPECT_EQ(FormatTwoDecimals(0, NumberMarks{}), "0.00");
  EXPECT_EQ(FormatTwoDecimals(0.004, NumberMarks{}), "0.00");
  EXPECT_EQ(FormatThousands(1234, NumberMarks{'\xA0', ','}), "1\xA0" "234");
}

}  // namespace
}  // namespace brindle
