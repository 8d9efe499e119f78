/*
 * Tests HighBitTextToCr, which changes the text in place and returns it. When the first byte has
 * its high bit set, each such byte becomes a carriage return followed by that byte with the bit
 * cleared; otherwise the text is left as it is.
 */
#include "convert/high_bit_text.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

TEST(HighBitTextToCr, StartsALineAtEveryMarkedByteAndClearsItsBit) {
  Bytes text("\xEF\x41\xC2\x43", 4);
  const Bytes plain = HighBitTextToCr(text);
  EXPECT_EQ(plain, Bytes("\roA\rBC"));
  EXPECT_EQ(text, plain);  // converted in place too
}

TEST(HighBitTextToCr, LeavesOtherTextAsItIs) {
  // A marked byte that is not first, or a zero first byte, leaves the whole text alone.
  for (const Bytes& original : {Bytes(), Bytes("\x41\xC2", 2), Bytes("\x00\xEF", 2)}) {
    Bytes text = original;
    const Bytes& result = HighBitTextToCr(text);
    EXPECT_EQ(&result, &text);  // handed back as it is, not copied
    EXPECT_EQ(text, original);
  }
}

TEST(HighBitTextToCr, ConvertsEveryMarkedByteOfALongText) {
  Bytes text(1, '\xEF');
  for (int i = 0; i < 5000; ++i) text += "\xC1\x42";
  const Bytes plain = HighBitTextToCr(text);
  // The leading byte becomes two bytes and each of the 5000 pairs becomes three, so 2 + 15000.
  ASSERT_EQ(plain.size(), 2 + 5000 * 3u);
  EXPECT_EQ(plain.substr(0, 5), "\ro\rAB");
  EXPECT_EQ(plain.substr(plain.size() - 3), "\rAB");
}

}  // namespace
}  // namespace brindle
