// Checks the BASIC conversion against an independent tool: MAME's imgtool
// lists our tokenised programs and tokenises our texts (its cocobas and
// dragonbas filters). imgtool writes its own values into the line links,
// which are not real addresses, and counts the header in its length field, so
// links and length are masked when bytes are compared.
#include <gtest/gtest.h>

#include <string>

#include "convert/basic/basic_test_util.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle::test {
namespace {

// The exit code of an imgtool command, its output and messages discarded.
int RunQuietly(const std::string& command) { return RunProgram(command).Exit; }

struct Dialect {
  BasicDialect dialect;
  const char* format;  // imgtool image format
  const char* filter;
  std::size_t header;
};

const Dialect kCoco{BasicDialect::Coco, "coco_jvc_rsdos", "cocobas", 3};
const Dialect kDragon{BasicDialect::Dragon, "coco_jvc_dgndos", "dragonbas", 9};

const std::string kCommonLines =
    "10 CLS:PRINT@32,\"HELLO\";:FOR I=1 TO 10 STEP 2\r"
    "20 X=SIN(I)*RND(0)+LEN(A$)-ABS(-3)/2:NEXT I\r"
    "30 IF X>=0 AND NOT Y THEN GOSUB 100\r"
    "40 POKE 65496,0:A=PEEK(&HFF00):PMODE 4,1:PCLS:SCREEN 1,1\r"
    "100 A$=MID$(B$,2,1)+CHR$(65)+STRING$(3,\"*\"):RETURN\r";

std::string ProgramText(const Dialect& d) {
  if (d.dialect == BasicDialect::Coco)
    return kCommonLines + "110 X=LPEEK(1)+BUTTON(0)+ERNO:HSCREEN 2:WIDTH 80\r";
  return kCommonLines + "110 X=VARPTR(A)+FIX(2.5):DIR\r";
}

// Zeroes the length field and the link of every line of a tokenised program.
Bytes MaskLinks(Bytes program, std::size_t header) {
  PutBigEndian(program, header == 3 ? 1 : 4, 0, 2);
  std::size_t i = header;
  while (i + 4 <= program.size() && BigEndian16(program, i) != 0) {
    program[i] = program[i + 1] = 0;
    std::size_t end = program.find('\0', i + 4);
    if (end == Bytes::npos) break;
    i = end + 1;
  }
  return program;
}

std::string WithCr(std::string s) {
  for (char& c : s)
    if (c == '\n') c = '\r';
  return s;
}

class ImgtoolBasic : public ::testing::TestWithParam<Dialect> {
 protected:
  void SetUp() override {
    if (!HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
    image_ = (dir_ / "disk.dsk").string();
    ASSERT_EQ(RunQuietly("imgtool create " + std::string(GetParam().format) + " " + image_), 0);
  }
  // imgtool's filter and our tokeniser make the same bytes of text.
  void ExpectSameTokens(const std::string& text) {
    const Dialect& d = GetParam();
    WriteAll(dir_ / "prog.txt", text);
    ASSERT_EQ(RunQuietly("imgtool put " + std::string(d.format) + " " + image_ + " " +
                         (dir_ / "prog.txt").string() + " PROG.BAS --filter=" + d.filter),
              0);
    ASSERT_EQ(RunQuietly("imgtool get " + std::string(d.format) + " " + image_ + " PROG.BAS " +
                         (dir_ / "prog.bin").string()),
              0);
    Bytes theirs = ReadAll(dir_ / "prog.bin");
    Bytes ours = Tokenise(text, d.dialect);
    EXPECT_EQ(HexText(MaskLinks(theirs, d.header)), HexText(MaskLinks(ours, d.header)));
  }
  TempDir dir_;
  std::string image_;
};

TEST_P(ImgtoolBasic, ListsOurTokenisedProgramAsWeDo) {
  const Dialect& d = GetParam();
  const std::string text = ProgramText(d);
  Bytes tokens = Tokenise(text, d.dialect);
  WriteAll(dir_ / "prog.bin", tokens);
  ASSERT_EQ(RunQuietly("imgtool put " + std::string(d.format) + " " + image_ + " " +
                       (dir_ / "prog.bin").string() + " PROG.BAS"),
            0);
  ASSERT_EQ(RunQuietly("imgtool get " + std::string(d.format) + " " + image_ + " PROG.BAS " +
                       (dir_ / "list.txt").string() + " --filter=" + d.filter),
            0);
  EXPECT_EQ(WithCr(ReadAll(dir_ / "list.txt")), text);
  EXPECT_EQ(Detokenise(tokens, d.dialect), "\r" + text);
}

TEST_P(ImgtoolBasic, TokenisesOurTextAsWeDo) { ExpectSameTokens(ProgramText(GetParam())); }

// A line number ends at its last digit: the statement right after it, or
// after a tab, is kept and tokenised.
TEST_P(ImgtoolBasic, KeepsTheStatementRightAfterTheLineNumber) {
  ExpectSameTokens("10CLS\r20PRINT X\r30\tGOTO 10\r40 \t PRINT\r50X=1:GOTO50\r");
}

INSTANTIATE_TEST_SUITE_P(Dialects, ImgtoolBasic, ::testing::Values(kCoco, kDragon),
                         [](const auto& info) {
                           return std::string(info.param.dialect == BasicDialect::Coco ? "Coco"
                                                                                       : "Dragon");
                         });

}  // namespace
}  // namespace brindle::test
