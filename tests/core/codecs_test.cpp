/*
 * Tests the byte and text codecs. These cover numbers written into 1 to 8 byte fields with either
 * byte order, and the reverse reading of whole numbers and fixed-point values with four decimal
 * places. They also cover right-aligned number formatting against a pattern, template filling with
 * a line-break mark, and spelling a byte as bits. Order "I" means big-endian; any other order
 * string means little-endian. Fields of five bytes or more carry fixed-point values and keep
 * unusual byte patterns unchanged through a round trip.
 */
#include "core/codecs.h"
#include "support/byte_list.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

constexpr auto& B = test::ByteList;

// Value is a double so that rounding of halves can be tested.
struct ToBytesCase {
  double Value;
  int Size;
  const char* Order;
  Bytes Expected;
};

TEST(NumberToBytes, EncodesEachSizeAndOrder) {
  const ToBytesCase cases[] = {
      {258, 2, "I", B({1, 2})},
      {258, 2, "", B({2, 1})},
      {-1, 2, "", B({0xFF, 0xFF})},
      {-2, 3, "", B({0xFE, 0xFF, 0xFF})},
      {-2, 3, "I", B({0xFF, 0xFF, 0xFE})},
      {2.5, 2, "", B({2, 0})},
      {3.5, 2, "", B({4, 0})},
      {40000, 2, "I", B({0x9C, 0x40})},  // unsigned media fields wrap to the low 16 bits
      {65535, 2, "", B({0xFF, 0xFF})},
      {1, 1, "", B({1})},                // size 1 is the low byte
      {300, 1, "", B({0x2C})},
      {1, 5, "", B({0x10, 0x27, 0, 0, 0})},
      {258, 2, "i", B({2, 1})},          // only a capital I means big-endian
      {7, 0, "", B({})},
      {7, 9, "", B({})},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumberToBytes(c.Value, c.Size, c.Order), c.Expected)
        << c.Value << " size " << c.Size << " order '" << c.Order << "'";
}

TEST(BytesToNumber, DecodesEachLength) {
  // Two- and four-byte fields read as signed, while one- and three-byte fields read as unsigned,
  // so 0xFFFF is -1 but 0xFFFFFF is 16777215.
  EXPECT_EQ(BytesToInt(B({0xFF}), ""), 255);
  EXPECT_EQ(BytesToInt(B({0xFF, 0xFF}), ""), -1);
  EXPECT_EQ(BytesToInt(B({0x00, 0xFF, 0xFF}), "I"), 65535);
  EXPECT_EQ(BytesToInt(B({0xFF, 0xFF, 0xFF}), ""), 16777215);
  EXPECT_EQ(BytesToInt(B({0xFF, 0xFF, 0xFF, 0xFF}), ""), -1);
  EXPECT_EQ(BytesToInt(B({1, 2}), "I"), 258);
  EXPECT_EQ(BytesToInt(B({1, 2}), ""), 513);
  EXPECT_EQ(BytesToInt(B({1, 2}), "i"), 513);
  // Empty or nine-byte input gives a zero Fixed.
  EXPECT_EQ(BytesToNumber("", ""), Fixed{});
  EXPECT_EQ(BytesToNumber(Bytes(9, '\1'), ""), Fixed{});
  EXPECT_EQ(BytesToNumber(B({0x10, 0x27, 0, 0, 0}), ""), Fixed::FromWhole(1));
  // A raw value of 1 is one ten-thousandth.
  EXPECT_EQ(BytesToNumber(B({1, 0, 0, 0, 0}), "").TenThousandths, 1);
}

TEST(Codecs, LongFieldsCarryRawBytesUnchanged) {
  const Bytes samples[] = {B({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), B({0x80, 0, 0, 0, 0, 0, 0, 0x80}),
                           Bytes(8, '\xFF'), B({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE})};
  // Patterns with the top bit set or at 8 bytes must come back byte for byte, with no sign or
  // precision loss in between.
  for (const auto& s : samples)
    for (const char* order : {"", "I"})
      EXPECT_EQ(NumberToBytes(BytesToNumber(s, order), static_cast<int>(s.size()), order), s);
}

TEST(Codecs, ShortSizesRoundTrip) {
  for (int v : {-32768, -1, 0, 1, 255, 32767})
    EXPECT_EQ(BytesToInt(NumberToBytes(v, 2, "I"), "I"), v);
  for (int v : {0, 1, 65535, 16777215})
    EXPECT_EQ(BytesToInt(NumberToBytes(v, 3, "I"), "I"), v);
  for (double v : {-2147483648.0, -1.0, 2147483647.0})
    EXPECT_EQ(BytesToInt(NumberToBytes(v, 4, ""), ""), static_cast<long long>(v));
  // LongToBytes writes four bytes little-endian, so -2 is 0xFE followed by three 0xFF.
  EXPECT_EQ(LongToBytes(-2), B({0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST(FormatRight, PadsToThePatternLength) {
  EXPECT_EQ(FormatRight(5, "000"), "005");
  EXPECT_EQ(FormatRight(7, "000"), "007");
  // A number longer than the pattern gets a leading space.
  EXPECT_EQ(FormatRight(1234, "000"), " 1234");
  // A # digit shows as a space when there is no digit, and the group mark appears only between
  // digits that are shown.
  EXPECT_EQ(FormatRight(12, "######,###"), std::string(8, ' ') + "12");
  EXPECT_EQ(FormatRight(161280, "######,###"), "   161,280");
  EXPECT_EQ(FormatRight(161280, "######,###", '.'), "   161.280");
  // Zero under an all-# pattern is all spaces, one per pattern character.
  EXPECT_EQ(FormatRight(0, "######,###"), std::string(10, ' '));
}

TEST(FillTemplate, ReplacesLineBreaksThenPlaceholders) {
  // 0xAC becomes CR LF, and each [] takes the next value in order.
  EXPECT_EQ(FillTemplate("[] of []\xAC" "done", {"1", "2"}), "1 of 2\r\ndone");
  EXPECT_EQ(FillTemplate("no slots\xAC", {"x"}), "no slots\r\n");
  // Inserted text is not searched again, so a value of "[]" does not take a later slot.
  EXPECT_EQ(FillTemplate("[] and []", {"[]", "b"}), "[] and b");
  // Slots left over when the values run out stay as [].
  EXPECT_EQ(FillTemplate("[] and [] and []", {"a"}), "a and [] and []");
  // Line breaks are replaced before slots are filled, so a 0xAC inside a value stays as it is.
  EXPECT_EQ(FillTemplate("[]", {"\xAC"}), "\xAC");
}

TEST(ByteToBits, SpellsBitZeroFirst) {
  EXPECT_EQ(ByteToBits(1), "10000000");
  EXPECT_EQ(ByteToBits(6), "01100000");
  EXPECT_EQ(ByteToBits(128), "00000001");
  EXPECT_EQ(ByteToBits(0), "00000000");
  EXPECT_EQ(ByteToBits(255), "11111111");
  // Only the low eight bits are spelled, so 256 gives all zeros.
  EXPECT_EQ(ByteToBits(256), "00000000");
}

}  // namespace
}  // namespace brindle
