// image-inspect basic converts a PC file as the conversion command does.
#include <gtest/gtest.h>

#include "convert/basic/basic_test_util.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle::test {
namespace {

// What image-inspect basic prints; its messages go to err.txt in dir.
Bytes Inspect(const std::string& args, const TempDir& dir) {
  // The shell redirect sends stderr into err.txt, replacing anything an earlier call left there.
  // The command is streamed into the exit check, so a failure names its arguments.
  const std::string command = "basic " + args + " 2>" + (dir / "err.txt").string();
  const ProgramRun run = RunImageInspect(command, Stderr::Keep);
  EXPECT_EQ(run.Exit, 0) << command;
  return run.Out;
}

TEST(InspectBasic, TokenisesTextForTheDialectAndListsTokensInTheirOwn) {
  TempDir dir;
  const std::string text = "10 PRINT \"HI\":GOTO 10\r\n";
  WriteAll(dir / "p.txt", text);
  const std::string file = (dir / "p.txt").string();
  // Without --dialect the output must match the CoCo tokenisation.
  const Bytes coco = Inspect(file, dir);
  EXPECT_EQ(coco, Tokenise(text, BasicDialect::Coco));
  const Bytes dragon = Inspect(file + " --dialect dragon", dir);
  EXPECT_EQ(dragon, Tokenise(text, BasicDialect::Dragon));

  WriteAll(dir / "p.bin", dragon);
  // The Dragon bytes, listed with --dialect coco, still give the original line, with the CR LF
  // ending stored as a single CR.
  EXPECT_EQ(Inspect((dir / "p.bin").string() + " --dialect coco", dir),
            "\r10 PRINT \"HI\":GOTO 10\r");
}

TEST(InspectBasic, ReportsProblemsOnStderrAndKeepsGoing) {
  TempDir dir;
  WriteAll(dir / "cut.bin", Hex({0xFF, 0x00, 0x40, 0x26, 0x07, 0x00, 0x0A, 0x87}));
  EXPECT_EQ(Inspect((dir / "cut.bin").string(), dir), "\r10 PRINT");
  EXPECT_NE(ReadAll(dir / "err.txt").find("Unexpected end of file"), std::string::npos);
  // In the language chosen.
  const std::string command =
      "--language Spanish basic " + (dir / "cut.bin").string() + " 2>" + (dir / "err.txt").string();
  EXPECT_EQ(RunImageInspect(command, Stderr::Keep).Out, "\r10 PRINT");
  EXPECT_NE(ReadAll(dir / "err.txt").find("Final de archivo inesperado"), std::string::npos);
}

TEST(InspectBasic, AProgramTooLongToTokeniseWritesNothingAndFails) {
  TempDir dir;
  std::string text;
  // 700 lines of at least 103 characters come to more than 72000 bytes, beyond what a 16-bit
  // length can hold.
  for (int line = 1; line <= 700; ++line) text += std::to_string(line) + " " + std::string(100, 'A') + "\r";
  WriteAll(dir / "long.txt", text);
  const ProgramRun run = RunImageInspect(
      "basic " + (dir / "long.txt").string() + " 2>" + (dir / "err.txt").string(), Stderr::Keep);
  EXPECT_NE(run.Exit, 0);
  EXPECT_TRUE(run.Out.empty());
  EXPECT_NE(ReadAll(dir / "err.txt").find("Program too long"), std::string::npos);
}

}  // namespace
}  // namespace brindle::test
