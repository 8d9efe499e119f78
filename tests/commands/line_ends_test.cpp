#include "commands/line_ends.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

TEST(LineEnds, TogglesBetweenCrAndCrLf) {
  struct Case {
    Bytes In, Out;
  } cases[] = {
      {"A\rB\r", "A\r\nB\r\n"},
      {"A\r\nB\r", "A\rB\r"},  // one CR LF pair: every pair loses its LF
      {"A\r\nB\r\n", "A\rB\r"},
      {"no line end", "no line end"},
      {"\n\r", "\n\r\n"},  // a lone LF is not a pair
      {"", ""},
      {"\r\r\n\r", "\r\r\r"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToggleLineEnds(c.In), c.Out) << c.In;
}

TEST(LineEnds, BothWaysGiveTheBytesBack) {
  const Bytes text = "10 PRINT\r20 GOTO 10\r";
  EXPECT_EQ(ToggleLineEnds(ToggleLineEnds(text)), text);
}

TEST(LineEnds, BasAndTxtNamesNeedNoWarning) {
  for (const char* name : {"PROG.BAS", "notes.txt", "A.Bas", "BAS"})
    EXPECT_TRUE(IsLineEndFileName(name)) << name;
  for (const char* name : {"PROG.BIN", "BA", "", "TXT.DAT", "file.bas "})
    EXPECT_FALSE(IsLineEndFileName(name)) << name;
}

}  // namespace
}  // namespace brindle
