// Every conversion refuses, before reading it, a file larger than anything
// it can make sense of, and never a file that can be legitimate: the
// bounds' premises hold, and image-inspect's conversions refuse each kind of
// input just above its bound at once.
#include "convert/input_bounds.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "convert/basic/basic_test_util.h"
#include "convert/basic/keyword_tables.h"
#include "convert/cas/cas_container.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;

// A file of `size` bytes that starts with `head` and costs no disk.
void MakeSparseFile(const fs::path& p, std::uint64_t size, std::string_view head) {
  test::WriteAll(p, head);
  fs::resize_file(p, size);
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// image-inspect with a cap on single allocations where the build checks
// memory: a read that the bound did not stop ends at once instead of taking
// gigabytes.
test::ProgramRun InspectWithCappedMemory(const std::string& args, int capMb) {
  return test::RunProgram("ASAN_OPTIONS=detect_leaks=0:max_allocation_size_mb=" +
                              std::to_string(capMb) + " " + BRINDLE_IMAGE_INSPECT + " " + args,
                          test::Stderr::Merge);
}

TEST(InputBounds, NoKeywordIsLongerThanTheListingBoundAllows) {
  for (BasicDialect d : {BasicDialect::Coco, BasicDialect::Dragon})
    for (const auto* list : {&CommandsOf(d), &FunctionsOf(d)})
      for (std::string_view keyword : *list) EXPECT_LE(keyword.size(), kLongestKeyword) << keyword;
}

// The longest program, all of it the longest keyword, lists within the
// listing bound, and its text tokenises back.
TEST(InputBounds, TheLongestListingFitsItsBound) {
  constexpr int kPerLine = 240;
  constexpr std::uint64_t kLineBytes = 2 + 2 + kPerLine + 1;  // link, number, tokens, end
  std::string text;
  for (std::uint64_t line = 0; line < (kLongestProgram - 2) / kLineBytes; ++line) {
    text += std::to_string(10000 + line) + " ";
    for (int k = 0; k < kPerLine; ++k) text += "RESTORE";
    text += "\r";
  }
  const Bytes program = test::Tokenise(text, BasicDialect::Coco);
  ASSERT_LE(program.size(), kCocoHeaderSize + kLongestProgram);
  ASSERT_GT(program.size(), kLongestProgram - kLineBytes);
  EXPECT_LE(test::Detokenise(program, BasicDialect::Coco).size(), kLongestListing);
  EXPECT_LE(text.size(), kLargestProgramText);
}

// What the cassette command makes of the largest file it wraps, the tape
// command unwraps: a tape is never too large to read back.
TEST(InputBounds, TheTapeOfTheLargestFileIsReadBack) {
  const Bytes file(kLargestTapeFile, 'A');
  // ASCII: a leader before every block.
  const CasEncoding enc = EncodeCas(file, "BIG", CasKind{kCasTypeData, kCasAscii});
  ASSERT_EQ(enc.Header.GapFlag, kCasGapped);
  EXPECT_LE(enc.Cas.size(), kLargestCasImage);
  EXPECT_LE(enc.Cas.size(), LongestCasOfFile(file.size()));
  const CasUnwrapping tape = UnwrapCasTape(enc.Cas, "BIG", CasTarget::Decb);
  ASSERT_EQ(tape.Files.size(), 1u);
  EXPECT_TRUE(tape.Files[0].Data == file);
}

// Each conversion of image-inspect refuses a file just above its bound, and
// the 4 GiB files that once took all the memory, before reading them.
TEST(InspectInputBounds, EachConversionRefusesAFileAboveItsBound) {
  test::TempDir dir;
  const std::string wavHead("RIFF\xFF\xFF\xFF\xFFWAVEfmt ", 16);
  const std::string casHead(16, '\x55');
  const std::string decbHead("\x00\x00\x10\x0E\x00", 5);  // a machine-language file
  struct Case {
    std::string Command;  // IN and OUT stand for the files
    std::string In;
    std::uint64_t Size;
    std::string Head;
    std::string ReadAs;
  };
  const Case cases[] = {
      {"basic IN", "prog.txt", kLargestProgramText + 1, "10 PRINT", "the text of a BASIC program"},
      {"basic IN", "prog.bas", kLargestTokenisedProgram + 1, "\xFF\xFF\xFF",
       "a tokenised BASIC program"},
      {"rom IN --out OUT", "game.ccc", kLargestRomImage + 1, "", "a ROM pack image"},
      {"rom IN --out OUT", "game.pak", kLargestRomImage + 1, "", "a ROM pack image"},
      {"picture IN --out OUT.png", "pic.max", kLargestCocoMaxFile + 1, "", "a CoCo MAX picture"},
      {"picture IN --out OUT.max", "pic.bmp", kLargestPaintedPicture + 1, "BM",
       "a 128 x 384 picture"},
      {"cas IN --out OUT", "big.bin", kLargestTapeFile + 1, decbHead, "a file for a cassette"},
      {"cas IN --out OUT", "huge.dsk", std::uint64_t{4} << 30, decbHead, "a file for a cassette"},
      {"cas IN --out OUT", "long.wav", kLargestWavFile + 1, wavHead, "a WAV recording"},
      {"uncas IN --out OUT", "big.cas", kLargestCasImage + 1, casHead, "a CAS cassette image"},
      {"uncas IN --out OUT", "huge.cas", std::uint64_t{4} << 30, "", "a CAS cassette image"},
      {"wav IN --out OUT", "big.cas", kLargestCasImage + 1, casHead, "a CAS cassette image"},
  };
  fs::create_directory(dir / "out");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Command + " " + c.In);
    MakeSparseFile(dir / c.In, c.Size, c.Head);
    std::string args = c.Command;
    args.replace(args.find("IN"), 2, Quote(dir / c.In));
    if (const std::size_t out = args.find("OUT"); out != std::string::npos)
      args.replace(out, 3,
                   Quote(c.Command.rfind("uncas", 0) == 0 ? dir / "out" : dir / "out" / "result"));
    const test::ProgramRun run = InspectWithCappedMemory(args, 128);
    EXPECT_EQ(run.Exit, 1);
    EXPECT_NE(run.Out.find("Too large to be read as " + c.ReadAs + ": " + std::to_string(c.Size) +
                           " bytes"),
              std::string::npos)
        << run.Out;
    EXPECT_TRUE(fs::is_empty(dir / "out"));
    fs::remove(dir / c.In);
  }
  // In Spanish, as the program speaks it.
  MakeSparseFile(dir / "huge.cas", std::uint64_t{4} << 30, "");
  const test::ProgramRun spanish = InspectWithCappedMemory(
      "--language Spanish uncas " + Quote(dir / "huge.cas") + " --out " + Quote(dir / "out"), 128);
  EXPECT_NE(spanish.Out.find("Demasiado grande para leerse como una imagen de cassette CAS"),
            std::string::npos)
      << spanish.Out;
}

}  // namespace
}  // namespace brindle
