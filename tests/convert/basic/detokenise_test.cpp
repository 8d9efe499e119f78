/*
 * Exercises ConvertBasic in the ToText direction on CoCo and Dragon tokenised programs. The checks
 * cover the listing it returns, how it trims or keeps the input bytes in place, and the messages
 * it sends through the prompter. Header, length and token problems are reported, and the listing
 * goes on after OK. Cancel on a token error empties the result. Message texts follow the chosen
 * language section or the session's messages. Further checks cover truncated input, the first-byte
 * detection in ConvertBasicAuto, and text to tokens to text round trips for both dialects.
 */
#include <gtest/gtest.h>

#include "convert/basic/basic_test_util.h"
#include "core/session.h"
#include "support/scripted_prompter.h"

namespace brindle::test {
namespace {

// Each of these constants is the tokenised form of the one-line program "10 PRINT", as the first
// test shows. The Dragon form is longer because of its header.
const Bytes kCocoPrint = Hex({0xFF, 0x00, 0x08, 0x26, 0x07, 0x00, 0x0A, 0x87, 0x00, 0x00, 0x00});
const Bytes kDragonPrint = Hex({0x55, 0x01, 0x24, 0x01, 0x00, 0x08, 0x8B, 0x8D, 0xAA, 0x24, 0x07,
                                0x00, 0x0A, 0x87, 0x00, 0x00, 0x00});

TEST(DetokeniseBasic, ListsTheShortestPrograms) {
  EXPECT_EQ(Detokenise(kCocoPrint, BasicDialect::Coco), "\r10 PRINT\r");
  EXPECT_EQ(Detokenise(kDragonPrint, BasicDialect::Dragon), "\r10 PRINT\r");
}

TEST(DetokeniseBasic, CutsACocoProgramToItsLengthField) {
  ScriptedPrompter prompter;
  // Appends a further line after the program. The CoCo conversion lists only up to the length
  // field and also cuts data in place, leaving just the first nine bytes of kCocoPrint.
  Bytes data = kCocoPrint + Hex({0x12, 0x34, 0x00, 0x14, 0x8A, 0x00});
  EXPECT_EQ(ConvertBasic(data, BasicDirection::ToText, BasicDialect::Coco, prompter),
            "\r10 PRINT\r");
  EXPECT_EQ(HexText(data), HexText(kCocoPrint.substr(0, 9)));
}

TEST(DetokeniseBasic, LeavesADragonProgramAsItIs) {
  ScriptedPrompter prompter;
  Bytes data = kDragonPrint;
  ConvertBasic(data, BasicDirection::ToText, BasicDialect::Dragon, prompter);
  EXPECT_EQ(data, kDragonPrint);
}

// The appended bytes form a line that would list as 20 if the walk went on. The expected text
// shows it stops at the program's own end mark.
TEST(DetokeniseBasic, ALinkOfZeroEndsTheWalkEvenWithMoreBytes) {
  // A Dragon program ignores its length field; the end mark is what counts.
  Bytes p = kDragonPrint + Hex({0x24, 0x20, 0x00, 0x14, 0x8A, 0x00, 0x00, 0x00});
  EXPECT_EQ(Detokenise(p, BasicDialect::Dragon), "\r10 PRINT\r");
}

TEST(DetokeniseBasic, ShowsTheColonBeforeRemarkAndElseOnlyAsTheKeyword) {
  Bytes p = Hex({0xFF, 0x00, 0x0E, 0x26, 0x0D, 0x00, 0x01, ':', ':', 0x84, ':', 0x83, 'X', ':',
                 0x00, 0x00, 0x00});
  // The bytes hold four colons, but the listing shows two. A colon directly before the ELSE or
  // remark token is folded into that keyword.
  EXPECT_EQ(Detokenise(p, BasicDialect::Coco), "\r1 :ELSE'X:\r");
}

TEST(DetokeniseBasic, KeepsNoQuoteStateAndPassesDragonBytesWithoutKeyword) {
  Bytes coco = Hex({0xFF, 0, 11, 0x26, 0x0A, 0, 1, '"', 0x87, '"', 0xE8, 0, 0, 0});
  // A token between quotes still lists as its keyword, so no quote state is kept. The Dragon bytes
  // that have no keyword pass through unchanged.
  EXPECT_EQ(Detokenise(coco, BasicDialect::Coco), "\r1 \"PRINT\"HPAINT\r");
  Bytes dragon =
      Hex({0x55, 1, 0x24, 1, 0, 8, 0x8B, 0x8D, 0xAA, 0x24, 0x07, 0, 1, 0xE8, 0xF8, 0, 0, 0});
  EXPECT_EQ(Detokenise(dragon, BasicDialect::Dragon), "\r1 \xE8\xF8\r");
}

// The conversion's own reports, in the language of its messages.
BasicMessages In(const char* section) {
  BasicMessages m;
  m.Language.Section = section;
  return m;
}

TEST(DetokeniseBasic, ReportsABadDragonHeaderAndGoesOn) {
  for (const auto& [section, text] : {std::pair{"Spanish", "&hAA en el Byte 9"},
                                      std::pair{"English", "does not hold &hAA in Byte 9"}}) {
    ScriptedPrompter prompter;
    prompter.expectOk(text);
    Bytes p = kDragonPrint;
    // Clears byte index 8, the "Byte 9" named in the report, which must hold &hAA. The program
    // still lists in full.
    p[8] = 0;
    EXPECT_EQ(ConvertBasic(p, BasicDirection::ToText, BasicDialect::Dragon, prompter, In(section)),
              "\r10 PRINT\r");
    // The report must be wholly in the chosen language, so each language's text must not contain
    // the other's word for header.
    EXPECT_EQ(
        prompter.shown().at(0).find(std::string(section) == "English" ? "encabezado" : "header"),
        std::string::npos);
  }
}

TEST(DetokeniseBasic, TokenErrorsNameThePositionAndOkGoesOn) {
  // Command byte 0xF9 at position 8, function 0xFF 0xAD at 9 (one past
  // ERLIN, the last CoCo function).
  Bytes p = Hex({0xFF, 0, 11, 0x26, 0x0B, 0, 1, 0xF9, 0xFF, 0xAD, 'A', 0, 0, 0});
  ScriptedPrompter prompter;
  // Positions are reported counting from one: the command byte at index 7 gives "Position: 8". The
  // function's second byte at index 9 gives 10. After OK each unknown token is dropped and only
  // "A" remains.
  prompter.expectOkCancel("Error in Destoken Comamnd, Position: 8 Command: 121 Max: 120", true)
      .expectOkCancel("Error in Destoken Function, Position: 10 Fn: 45 Max: 44", true);
  EXPECT_EQ(ConvertBasic(p, BasicDirection::ToText, BasicDialect::Coco, prompter), "\r1 A\r");
}

TEST(DetokeniseBasic, CancelOnATokenErrorEmptiesTheResult) {
  Bytes p = Hex({0x55, 1, 0x24, 1, 0, 8, 0x8B, 0x8D, 0xAA, 0x24, 0x07, 0, 1, 0xFF, 0x7F, 0, 0, 0});
  ScriptedPrompter prompter;
  BasicMessages messages;
  messages.FunctionTokenError = "Fehler: ";
  // The custom FunctionTokenError text replaces the default prefix of the report. Answering Cancel
  // makes the whole result empty.
  prompter.expectOkCancel("Fehler: 15 Fn: -1 Max: 40", false);
  EXPECT_EQ(ConvertBasic(p, BasicDirection::ToText, BasicDialect::Dragon, prompter, messages), "");
}

TEST(DetokeniseBasic, TakesItsTextsFromTheSessionLanguage) {
  ScriptedPrompter prompter;
  Session session(prompter);
  session.Messages[26] = "Error en Destoken Comando, Posici\xF3n: ";
  Bytes p = Hex({0xFF, 0, 8, 0x26, 0x07, 0, 1, 0xFE, 0, 0, 0});
  prompter.expectOkCancel("Error en Destoken Comando, Posici\xF3n: 8 Command: 126 Max: 120", true);
  EXPECT_EQ(ConvertBasic(p, BasicDirection::ToText, BasicDialect::Coco, session.prompter(),
                         BasicMessagesOf(session)),
            "\r1 \r");
  EXPECT_EQ(BasicMessagesOf(session).FunctionTokenError, BasicMessages{}.FunctionTokenError);
}

TEST(DetokeniseBasic, ReportsAProgramCutInsideALine) {
  for (const auto& [section, text] : {std::pair{"Spanish", "Final de archivo inesperado"},
                                      std::pair{"English", "Unexpected end of file"}}) {
    ScriptedPrompter prompter;
    prompter.expectOk(text);
    Bytes p = kCocoPrint;
    // The length field claims more bytes than remain, and the data is cut to eight bytes. The
    // partial line is returned without its closing CR, and the end-of-file report is shown.
    p[2] = 0x40;  // a length beyond the data
    p.resize(8);
    EXPECT_EQ(ConvertBasic(p, BasicDirection::ToText, BasicDialect::Coco, prompter, In(section)),
              "\r10 PRINT");
  }
}

TEST(DetokeniseBasic, ALengthFieldShortOfTheLinesIsReportedAndEveryLineListed) {
  const Bytes program = Tokenise("10 CLS\r20 PRINT \"HI\"\r30 END\r", BasicDialect::Coco);
  // Zero, the length of the first line alone (6 bytes and an end mark), and
  // a length that ends inside the second line.
  for (unsigned length : {0u, 8u, 12u}) {
    for (const auto& [section, said] : {std::pair{"Spanish", "campo de longitud"},
                                        std::pair{"English", "length field says"}}) {
      SCOPED_TRACE(testing::Message() << section << " " << length);
      ScriptedPrompter prompter;
      prompter.expectOk(said);
      Bytes p = program;
      // Writes the length big-endian into bytes 1 and 2. Every value tried is short of the whole
      // program, yet all three lines still list.
      p[1] = 0;
      p[2] = static_cast<char>(length);
      EXPECT_EQ(ConvertBasic(p, BasicDirection::ToText, BasicDialect::Coco, prompter, In(section)),
                "\r10 CLS\r20 PRINT \"HI\"\r30 END\r");
    }
  }
}

// Every prefix of a program (and of its Dragon form) lists without reading
// past the data; the sanitizers of the test build catch any stray read.
TEST(DetokeniseBasic, EveryPrefixOfAProgramIsSafe) {
  // Holds quotes, a remark, ELSE and function calls, so prefixes are cut inside every kind of
  // element.
  const std::string text =
      "10 CLS:PRINT\"HELLO\";X$:IF A>1 THEN 20 ELSE 30\r"
      "20 A=PEEK(65280)+LPEEK(1):'NOTE\r30 DATA 1,2,\"3\":GOTO 10\r";
  for (BasicDialect d : {BasicDialect::Coco, BasicDialect::Dragon}) {
    const Bytes full = Tokenise(text, d);
    for (std::size_t n = 1; n <= full.size(); ++n) {
      FirstChoicePrompter prompter;
      Bytes prefix = full.substr(0, n);
      std::string listed = ConvertBasic(prefix, BasicDirection::ToText, d, prompter);
      // A cut between a colon and the ELSE or apostrophe after it shows
      // the colon.
      if (n < full.size() && !listed.empty() && listed.back() == ':') listed.pop_back();
      EXPECT_EQ(listed, ("\r" + text).substr(0, listed.size())) << n;
      // Only the whole program lists without a message (a CoCo program is
      // cut before its end mark anyway).
      std::size_t whole = d == BasicDialect::Coco ? full.size() - 2 : full.size();
      // A message must appear for every prefix shorter than whole, and for none at or beyond it.
      EXPECT_EQ(prompter.shown().empty(), n >= whole) << n;
    }
  }
}

// The first byte decides the direction. 0xFF is read as CoCo tokens and 0x55 as Dragon tokens,
// whatever dialect is passed. Any other input is tokenised in the passed dialect, and empty input
// gives an empty result.
TEST(ConvertBasicAuto, FirstByteChoosesTheDirectionAndDialect) {
  ScriptedPrompter prompter;
  Bytes coco = kCocoPrint, dragon = kDragonPrint, text = "10 PRINT", empty;
  EXPECT_EQ(ConvertBasicAuto(coco, BasicDialect::Dragon, prompter), "\r10 PRINT\r");
  EXPECT_EQ(ConvertBasicAuto(dragon, BasicDialect::Coco, prompter), "\r10 PRINT\r");
  EXPECT_EQ(ConvertBasicAuto(text, BasicDialect::Dragon, prompter), kDragonPrint);
  EXPECT_EQ(ConvertBasicAuto(empty, BasicDialect::Coco, prompter), "");
  // A text starting with "U" is taken for a Dragon program.
  Bytes u = "U";
  prompter.expectOk("&hAA");
  // "U" is the byte 0x55, so it is listed as a Dragon program and fails the &hAA header check.
  EXPECT_EQ(ConvertBasicAuto(u, BasicDialect::Coco, prompter), "\r");
}

struct RoundTripCase {
  BasicDialect dialect;
  const char* text;
};

class BasicRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(BasicRoundTrip, TextToTokensAndBack) {
  const auto& c = GetParam();
  Bytes tokens = Tokenise(c.text, c.dialect);
  Bytes text = Detokenise(tokens, c.dialect);
  // Detokenising puts a CR before the first line, so the expected text gains one.
  EXPECT_EQ(text, std::string("\r") + c.text);
  // And the listing tokenises to the same bytes again.
  EXPECT_EQ(HexText(Tokenise(text, c.dialect)), HexText(tokens));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, BasicRoundTrip,
    ::testing::Values(RoundTripCase{BasicDialect::Coco,
                                    "10 CLS:PRINT@32,\"HELLO, WORLD\";\r"
                                    "20 FOR I=1 TO 10 STEP 2:X=SIN(I)*RND(0):NEXT I\r"
                                    "30 IF X<>0 THEN GOSUB 100 ELSE 40 'CHECK\r"
                                    "40 DATA 1,TO,\"A:B\":READ A$:REM ALL TEXT\r"
                                    "50 HSCREEN 2:HCOLOR 3:X=LPEEK(&HFF00)+BUTTON(0)+ERLIN\r"
                                    "100 DIR:RETURN\r"
                                    "63999 END\r"},
                      RoundTripCase{BasicDialect::Dragon,
                                    "10 CLS:PRINT@32,\"HELLO, WORLD\";\r"
                                    "20 FOR I=1 TO 10 STEP 2:X=SIN(I)*RND(0):NEXT I\r"
                                    "30 IF X<>0 THEN GOSUB 100 ELSE 40 'CHECK\r"
                                    "40 DATA 1,TO,\"A:B\":READ A$:REM ALL TEXT\r"
                                    "50 BEEP:WAIT 10:X=HIMEM+ERL+FRE$(0):SWAP A,B\r"
                                    "100 DIR:RETURN\r"
                                    "63999 END\r"}));

}  // namespace
}  // namespace brindle::test
