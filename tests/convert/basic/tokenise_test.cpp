#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "convert/basic/basic_steps.h"
#include "convert/basic/basic_test_util.h"
#include "support/scripted_prompter.h"

namespace brindle::test {

Bytes Tokenise(std::string text, BasicDialect dialect) {
  ScriptedPrompter prompter;
  return ConvertBasic(text, BasicDirection::ToTokens, dialect, prompter);
}

Bytes Detokenise(Bytes program, BasicDialect dialect) {
  ScriptedPrompter prompter;
  return ConvertBasic(program, BasicDirection::ToText, dialect, prompter);
}

std::string HexText(std::string_view b) {
  std::string s;
  char buf[4];
  for (unsigned char c : b) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    s += buf;
  }
  return s;
}

namespace {

// The bytes of one tokenised CoCo line "10 <body>" as the only line of a
// program: the link and length follow from the body's size.
Bytes CocoProgramOf(unsigned number, const Bytes& body) {
  Bytes p = Hex({0xFF, 0, 0, 0, 0, static_cast<int>(number >> 8), static_cast<int>(number & 0xFF)});
  p += body;
  unsigned link = 0x25FF + static_cast<unsigned>(p.size());
  p[3] = static_cast<char>(link >> 8);
  p[4] = static_cast<char>(link & 0xFF);
  p += Hex({0, 0, 0});
  unsigned length = static_cast<unsigned>(p.size() - 3);
  p[1] = static_cast<char>(length >> 8);
  p[2] = static_cast<char>(length & 0xFF);
  return p;
}

TEST(TokeniseBasic, ShortestProgramsGiveTheirExactBytes) {
  EXPECT_EQ(HexText(Tokenise("10 PRINT", BasicDialect::Coco)),
            HexText(Hex({0xFF, 0x00, 0x08, 0x26, 0x07, 0x00, 0x0A, 0x87, 0x00, 0x00, 0x00})));
  EXPECT_EQ(HexText(Tokenise("10 PRINT", BasicDialect::Dragon)),
            HexText(Hex({0x55, 0x01, 0x24, 0x01, 0x00, 0x08, 0x8B, 0x8D, 0xAA, 0x24, 0x07, 0x00,
                         0x0A, 0x87, 0x00, 0x00, 0x00})));
}

TEST(TokeniseBasic, LinksAreTheAddressesOfTheNextLine) {
  // Lines of 9 and 6 bytes from 0x2601: the second starts at 0x260A, the
  // end mark at 0x2610.
  Bytes coco = Tokenise("10 PRINT\"A\"\r20 END\r", BasicDialect::Coco);
  EXPECT_EQ(HexText(coco),
            HexText(Hex({0xFF, 0x00, 0x11, 0x26, 0x0A, 0x00, 0x0A, 0x87, '"',  'A',
                         '"',  0x00, 0x26, 0x10, 0x00, 0x14, 0x8A, 0x00, 0x00, 0x00})));
  Bytes dragon = Tokenise("10 PRINT\"A\"\r20 END\r", BasicDialect::Dragon);
  EXPECT_EQ(BigEndian16(dragon, 9), 0x240Au);
  EXPECT_EQ(BigEndian16(dragon, 18), 0x2410u);
  EXPECT_EQ(BigEndian16(dragon, 4), dragon.size() - 9);
}

struct BodyCase {
  const char* text;  // one line of program text
  Bytes body;        // the tokenised body of line 10
};

class TokeniseBody : public ::testing::TestWithParam<BodyCase> {};

TEST_P(TokeniseBody, CocoLine) {
  const BodyCase& c = GetParam();
  EXPECT_EQ(HexText(Tokenise(c.text, BasicDialect::Coco)), HexText(CocoProgramOf(10, c.body)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokeniseBody,
    ::testing::Values(
        // "?" is PRINT outside quotes, a question mark inside them.
        BodyCase{"10 ?\"?\"", Hex({0x87, '"', '?', '"'})},
        // The apostrophe and ELSE are stored behind a colon.
        BodyCase{"10 'HI", Hex({':', 0x83, 'H', 'I'})},
        BodyCase{"10 IF A THEN 5 ELSE 7",
                 Hex({0x85, ' ', 'A', ' ', 0xA7, ' ', '5', ' ', ':', 0x84, ' ', '7'})},
        // Nothing after REM is tokenised, quotes or not.
        BodyCase{"10 REM PRINT \"TO",
                 Hex({0x82, ' ', 'P', 'R', 'I', 'N', 'T', ' ', '"', 'T', 'O'})},
        // DATA keeps its text up to a colon outside quotes.
        BodyCase{"10 DATA TO,\"A:TO\":TO",
                 Hex({0x86, ' ', 'T', 'O', ',', '"', 'A', ':', 'T', 'O', '"', ':', 0xA5})},
        // A keyword inside quotes stays text; lower case is never tokenised.
        BodyCase{"10 A$=\"PRINT\":print", Hex({'A', '$', 0xB3, '"', 'P', 'R', 'I', 'N', 'T', '"',
                                               ':', 'p', 'r', 'i', 'n', 't'})},
        // Keywords are found inside names, the first in list order winning.
        BodyCase{"10 ATOB:GOSUB9", Hex({'A', 0xA5, 'B', ':', 0x81, 0xA6, '9'})},
        // Functions are 0xFF and their number; the CoCo 3 ones start at A8.
        BodyCase{"10 X=LPEEK(1)+ERLIN",
                 Hex({'X', 0xB3, 0xFF, 0xA8, '(', '1', ')', 0xAB, 0xFF, 0xAC})},
        BodyCase{"10 X=AS+BUTTON(0)",
                 Hex({'X', 0xB3, 0xFF, 0xA7, 0xAB, 0xFF, 0xA9, '(', '0', ')'})},
        // The number ends at its last digit; blanks after it are skipped.
        BodyCase{"10CLS", Hex({0x9E})}, BodyCase{"10PRINT X", Hex({0x87, ' ', 'X'})},
        BodyCase{"10\tGOTO 10", Hex({0x81, 0xA5, ' ', '1', '0'})},
        BodyCase{"10 \t ?A", Hex({0x87, 'A'})}, BodyCase{"   10    PRINT", Hex({0x87})},
        BodyCase{"\t10\tEND", Hex({0x8A})}, BodyCase{"10.5", Hex({'.', '5'})}));

TEST(TokeniseBasic, DragonUsesItsOwnTokens) {
  Bytes p = Tokenise("10 LET A=HIMEM:SWAP\r", BasicDialect::Dragon);
  EXPECT_EQ(HexText(p.substr(13, p.size() - 13 - 3)),
            HexText(Hex({0x8E, ' ', 'A', 0xCB, 0xFF, 0xA6, ':', 0xE7})));
}

TEST(TokeniseBasic, LineNumbersAreUnsigned) {
  Bytes p = Tokenise("65535 END", BasicDialect::Coco);
  EXPECT_EQ(BigEndian16(p, 5), 65535u);
  EXPECT_EQ(Detokenise(p, BasicDialect::Coco), "\r65535 END\r");
}

TEST(TokeniseBasic, EveryLineEndingGivesTheSameProgram) {
  const Bytes expected = Tokenise("10 CLS\r20 END", BasicDialect::Coco);
  for (const char* text : {"10 CLS\n20 END\n", "10 CLS\r\n20 END\r\n", "\r10 CLS\r20 END\r",
                           "10 CLS\r\n\r\n\r\n20 END\r\n\r\n", "10 CLS\n   \n\n20 END"}) {
    EXPECT_EQ(HexText(Tokenise(text, BasicDialect::Coco)), HexText(expected)) << text;
  }
}

TEST(TokeniseBasic, StripsTrailingLineEndsFromTheCallersText) {
  ScriptedPrompter prompter;
  Bytes text = "10 END\r\n\r\n";
  ConvertBasic(text, BasicDirection::ToTokens, BasicDialect::Coco, prompter);
  EXPECT_EQ(text, "10 END");
}

TEST(TokeniseBasic, LineWithoutNumberIsReportedAndNotMergedWithTheNext) {
  ScriptedPrompter prompter;
  prompter.expectOk("PRINT X");
  Bytes text = "10 CLS\rPRINT X\r20 END\r99999 STOP\r";
  Bytes p = ConvertBasic(text, BasicDirection::ToTokens, BasicDialect::Coco, prompter);
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_NE(prompter.shown()[0].find(": 2 "), std::string::npos) << prompter.shown()[0];
  EXPECT_EQ(Detokenise(p, BasicDialect::Coco), "\r10 CLS\r20 END\r");
}

TEST(TokeniseBasic, RefusesAProgramTooLongForTheLengthField) {
  std::string text;
  for (int line = 1; line <= 700; ++line)
    text += std::to_string(line) + " " + std::string(100, 'A') + "\r";
  for (const auto& [section, said] :
       {std::pair{"Spanish", "demasiado largo"}, std::pair{"English", "Program too long"}}) {
    for (BasicDialect dialect : {BasicDialect::Coco, BasicDialect::Dragon}) {
      ScriptedPrompter prompter;
      prompter.expectOk(said);
      BasicMessages messages;
      messages.Language.Section = section;
      Bytes data = text;
      // Nothing to store or write: the length field could not hold it.
      EXPECT_TRUE(ConvertBasic(data, BasicDirection::ToTokens, dialect, prompter, messages).empty());
    }
  }
}

// The first keyword in list order whose text begins at p, every keyword of
// the list tried in turn.
int FirstKeywordByScan(const std::vector<std::string_view>& list, std::string_view text,
                       std::size_t p) {
  for (std::size_t k = 0; k < list.size(); ++k)
    if (!list[k].empty() && text.substr(p, list[k].size()) == list[k]) return static_cast<int>(k);
  return -1;
}

// Keywords, pieces of keywords and the characters around them run together
// at random: text in which many keywords begin, overlap and are cut short.
std::string KeywordSoup(BasicDialect d, unsigned seed, std::size_t length) {
  static constexpr std::string_view kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZprint0123456789 $(\":,'+-*/^<>=";
  std::minstd_rand random(seed);
  const auto& commands = CommandsOf(d);
  const auto& functions = FunctionsOf(d);
  std::string soup;
  while (soup.size() < length) {
    switch (random() % 4) {
      case 0:
        soup += commands[random() % commands.size()];
        break;
      case 1: {
        std::string_view f = functions[random() % functions.size()];
        soup += f.substr(0, 1 + random() % (f.size() + 1));  // perhaps cut short
        break;
      }
      default:
        soup += kChars[random() % kChars.size()];
    }
  }
  return soup;
}

TEST(TokeniseBasic, KeywordLookupFindsTheFirstKeywordInListOrder) {
  for (BasicDialect d : {BasicDialect::Coco, BasicDialect::Dragon}) {
    for (unsigned seed : {1u, 2u, 3u}) {
      const std::string soup = KeywordSoup(d, seed, 4000);
      for (std::size_t p = 0; p <= soup.size(); ++p) {
        ASSERT_EQ(FindStatementKeyword(d, soup, p), FirstKeywordByScan(CommandsOf(d), soup, p))
            << soup.substr(p, 12);
        ASSERT_EQ(FindFunctionKeyword(d, soup, p), FirstKeywordByScan(FunctionsOf(d), soup, p))
            << soup.substr(p, 12);
      }
    }
  }
}

TEST(TokeniseBasic, ListingATokenisedProgramGivesItsTextBack) {
  for (BasicDialect d : {BasicDialect::Coco, BasicDialect::Dragon}) {
    std::string text;
    for (unsigned line = 1; line <= 300; ++line)
      text += std::to_string(line * 10) + " X" + KeywordSoup(d, line, line % 60) + "\r";
    EXPECT_EQ(Detokenise(Tokenise(text, d), d), "\r" + text);
  }
}

TEST(TokeniseBasic, TextOfLineEndsOnlyIsAnEmptyProgram) {
  EXPECT_EQ(HexText(Tokenise("\r\n\r\n", BasicDialect::Coco)), HexText(Hex({0xFF, 0, 2, 0, 0})));
}

}  // namespace
}  // namespace brindle::test
