/*
 * Tests the text helpers: ASCII-only case changes, conversions between Windows-1252 and UTF-8, and
 * an exact conversion that gives nothing when any character has no Windows-1252 form. It also
 * covers UTF-8 validation, how a shown name marks bytes that draw as nothing, a leading-number
 * parser and round-half-even.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <optional>

namespace brindle {
namespace {

TEST(Text, ChangesTheCaseOfAsciiLettersOnly) {
  // Bytes above 0x7F, such as 0xE9 and 0xFF, stay unchanged, whatever letter they are in
  // Windows-1252.
  EXPECT_EQ(UpperAscii("\x61\xE9\xDF\xFF"), "\x41\xE9\xDF\xFF");
  EXPECT_EQ(UpperAscii("file.bas"), "FILE.BAS");
  EXPECT_EQ(LowerAscii("\x41\xC9\xDF\xFF"), "\x61\xC9\xDF\xFF");
  EXPECT_EQ(LowerAscii("ColumnsMenu"), "columnsmenu");
}

TEST(Text, Cp1252RoundTripsEveryAssignedByte) {
  std::string all;
  // Byte 0 is left out of the round trip.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  EXPECT_EQ(Cp1252ToUtf8("\xF1"), "\xC3\xB1");      // ñ
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");  // €
  // An incomplete multi-byte sequence becomes a single "?".
  EXPECT_EQ(Utf8ToCp1252("\xE2\x82"), "?");         // cut sequence
}

TEST(Text, ExactCp1252FormOnlyWhenEveryCharacterHasOne) {
  struct Case {
    const char* Utf8;
    std::optional<std::string> Cp1252;
  };
  const Case cases[] = {
      {"/home/a/GAME.DSK", "/home/a/GAME.DSK"},
      {"/pc\xC3\xA9/d\xC3\xB3s.dsk", "/pc\xE9/d\xF3s.dsk"},  // pcé/dós.dsk
      {"\xE2\x82\xAC?", "\x80?"},                            // € and a real '?'
      {"\xE6\x97\xA5\xE6\x9C\xAC", std::nullopt},            // 日本: no form
      {"\xC5\xBD\xC4\x80", std::nullopt},                    // Ž has one, Ā none
      {"\xE9", std::nullopt},                                // not UTF-8
      {"\xC0\xAF", std::nullopt},                            // an overlong "/"
      {"\xE2\x82", std::nullopt},                            // cut sequence
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToCp1252Exact(c.Utf8), c.Cp1252) << c.Utf8;
    if (c.Cp1252) {
      EXPECT_TRUE(IsValidUtf8(c.Utf8));
      EXPECT_EQ(Cp1252ToUtf8(*c.Cp1252), c.Utf8);
    }
  }
  EXPECT_TRUE(IsValidUtf8("\xE6\x97\xA5"));
  EXPECT_FALSE(IsValidUtf8("\xE9"));
  // A UTF-8 encoded surrogate is invalid even though its bytes are well formed.
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // a surrogate
}

TEST(Text, ShownNamesMarkTheBytesNoFontDraws) {
  // Each byte that draws as nothing becomes 0xB7, one for one, so the shown name keeps its length.
  EXPECT_EQ(ShownName(std::string(1, '\0')), "\xB7");
  EXPECT_EQ(ShownName(std::string("A\0\x01\x1F\x7F" "Z", 6)), "A\xB7\xB7\xB7\xB7Z");
  // Unassigned bytes of Windows-1252; the assigned ones around them stay.
  EXPECT_EQ(ShownName("\x80\x81\x8D\x8E\x8F\x90\x9D\x9E\xA0\xFF"),
            "\x80\xB7\xB7\x8E\xB7\xB7\xB7\x9E\xA0\xFF");
  EXPECT_EQ(ShownName("HELLO.BAS"), "HELLO.BAS");
  // CR, LF and tab are control bytes and are marked like the others.
  EXPECT_EQ(ShownName("a\r\nb\tc"), "a\xB7\xB7" "b\xB7" "c");
}

TEST(Text, LeadingNumberAndRounding) {
  // Parsing stops at the first character that cannot continue a number, and gives 0 when there is
  // none.
  EXPECT_EQ(LeadingNumber("12abc"), 12);
  EXPECT_EQ(LeadingNumber(""), 0);
  EXPECT_EQ(LeadingNumber("abc"), 0);
  EXPECT_EQ(LeadingNumber("-1"), -1);
  EXPECT_EQ(LeadingNumber("1.5"), 1.5);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  // Halves go to the even neighbour in both signs, so -2.5 gives -2.
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
}

}  // namespace
}  // namespace brindle
