/*
 * Checks the CoCo and Dragon keyword tables against token numbers that follow from each keyword's
 * position in its list, and checks the length of each list.
 */
#include "convert/basic/keyword_tables.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brindle {
namespace {

// The token of a keyword: 0x80 plus its index, 0xFF00 added for functions.
int TokenOf(BasicDialect d, std::string_view keyword) {
  // Commands are searched before functions, so a keyword in both lists gets its command token;
  // PRINT at command index 7 gives 0x80 + 7 = 0x87.
  for (bool function : {false, true}) {
    const auto& list = function ? FunctionsOf(d) : CommandsOf(d);
    auto it = std::find(list.begin(), list.end(), keyword);
    if (it != list.end())
      return (function ? 0xFF00 : 0) + 0x80 + static_cast<int>(it - list.begin());
  }
  return -1;
}

TEST(KeywordTables, TokenNumbers) {
  struct Case {
    BasicDialect dialect;
    const char* keyword;
    int token;
  };
  constexpr auto C = BasicDialect::Coco;
  constexpr auto D = BasicDialect::Dragon;
  for (const Case& c :
       {Case{C, "REM", 0x82},       Case{C, "'", 0x83},     Case{C, "ELSE", 0x84},
        Case{C, "DATA", 0x86},      Case{C, "PRINT", 0x87}, Case{C, "<", 0xB4},
        Case{C, "USING", 0xCD},     Case{C, "DOS", 0xE1},   Case{C, "ATTR", 0xF8},
        Case{C, "STRING$", 0xFFA1}, Case{C, "AS", 0xFFA7},  Case{C, "LPEEK", 0xFFA8},
        Case{C, "ERLIN", 0xFFAC},   Case{D, "REM", 0x82},   Case{D, "'", 0x83},
        Case{D, "ELSE", 0x84},      Case{D, "DATA", 0x86},  Case{D, "LET", 0x8E},
        Case{D, "USING", 0xCD},     Case{D, "AUTO", 0xCE},  Case{D, "SWAP", 0xE7},
        Case{D, "USR", 0xFFA1},     Case{D, "FRE$", 0xFFA8}}) {
    EXPECT_EQ(TokenOf(c.dialect, c.keyword), c.token) << c.keyword;
  }
  // The counts make each tested last keyword the end of its list: ATTR is command 120 of 121 (0x80
  // + 120 = 0xF8), and SWAP is Dragon command 103 of 104 (0xE7).
  EXPECT_EQ(CocoCommands().size(), 121u);
  EXPECT_EQ(CocoFunctions().size(), 45u);
  EXPECT_EQ(DragonCommands().size(), 104u);
  EXPECT_EQ(DragonFunctions().size(), 41u);
}

}  // namespace
}  // namespace brindle
