// image-inspect rom and picture run the ROM and picture conversions from
// outside; pnmtopng and pngtopnm (netpbm), when installed, referee the PNG
// files.
#include <gtest/gtest.h>

#include <random>

#include "convert/picture/coco_max_picture.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

// Single quotes keep paths with spaces as one shell word.
std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

TEST(InspectRom, ConvertsCccToPakAndBackAndRefusesAShortPak) {
  test::TempDir dir;
  Bytes rom(8192, '\0');
  // Using i % 251 means the pattern does not repeat on 256-byte boundaries.
  for (std::size_t i = 0; i < rom.size(); ++i) rom[i] = static_cast<char>(i % 251);
  test::WriteAll(dir / "game.ccc", rom);
  const test::ProgramRun toPak =
      test::RunImageInspect("rom " + Quote(dir / "game.ccc") + " --out " + Quote(dir / "out.pak"));
  ASSERT_EQ(toPak.Exit, 0);
  // 8192 + 39 = 8231. The lower-case stem is kept, and only the extension becomes PAK.
  EXPECT_EQ(toPak.Out, "PAK 8231 bytes, named game.PAK\n");
  const Bytes pak = test::ReadAll(dir / "out.pak");
  // 8192 is 0x2000, stored low byte first as 0x00 0x20.
  EXPECT_EQ(pak.substr(0, 4), Bytes("\x00\x20\x00\xC0", 4));
  const test::ProgramRun back =
      test::RunImageInspect("rom " + Quote(dir / "out.pak") + " --out " + Quote(dir / "back.ccc"));
  ASSERT_EQ(back.Exit, 0);
  EXPECT_EQ(test::ReadAll(dir / "back.ccc"), rom);

  test::WriteAll(dir / "short.pak", Bytes(20, '\0'));
  const test::ProgramRun refused = test::RunImageInspect(
      "rom " + Quote(dir / "short.pak") + " --out " + Quote(dir / "x.ccc"), test::Stderr::Merge);
  EXPECT_EQ(refused.Exit, 1);
  EXPECT_NE(refused.Out.find("too short"), std::string::npos) << refused.Out;
  // A refused conversion must not leave a partial output file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "x.ccc"));
}

Bytes RandomPictureFile(unsigned seed) {
  std::mt19937 random(seed);
  Bytes picture(kPictureByteCount, '\0');
  for (char& c : picture) c = static_cast<char>(random() & 0xFF);
  return Bytes("\x00\x30\x00\x0E\x00", 5) + picture + Bytes("\xFF\x00\x00\x0E\x00", 5);
}

TEST(InspectPicture, APictureGoesToPngAndBmpAndComesBackByteForByte) {
  test::TempDir dir;
  const Bytes file = RandomPictureFile(11);
  test::WriteAll(dir / "pic.max", file);
  for (const char* ext : {"png", "bmp", "PNG"}) {
    SCOPED_TRACE(ext);
    const std::filesystem::path drawn = dir / (std::string("pic.") + ext);
    // The output extension chooses the format, in upper or lower case.
    ASSERT_EQ(test::RunImageInspect("picture " + Quote(dir / "pic.max") + " --out " + Quote(drawn)).Exit, 0);
    // --frame names the original file, whose preamble and postamble surround the picture read back
    // from the image.
    ASSERT_EQ(test::RunImageInspect("picture " + Quote(drawn) + " --out " + Quote(dir / "back.max") +
                                    " --frame " + Quote(dir / "pic.max"))
                  .Exit,
              0);
    EXPECT_EQ(test::ReadAll(dir / "back.max"), file);
  }
  // A PNG signature starts with one byte followed by the letters PNG.
  EXPECT_EQ(test::ReadAll(dir / "pic.png").substr(1, 3), "PNG");

  // Another tool's PNG of the same picture (filtered rows) reads the same,
  // and ours reads in the other tool.
  if (!test::RunShell(dir.path(), "command -v pnmtopng && command -v pngtopnm")) GTEST_SKIP() << "no netpbm";
  // netpbm's round trip writes its own PNG encoding of the same pixels, which must decode to the
  // same bytes.
  ASSERT_TRUE(test::RunShell(dir.path(), "pngtopnm pic.png > pic.ppm && pnmtopng pic.ppm > other.png"));
  ASSERT_EQ(test::RunImageInspect("picture " + Quote(dir / "other.png") + " --out " + Quote(dir / "other.max") +
                                  " --frame " + Quote(dir / "pic.max"))
                .Exit,
            0);
  EXPECT_EQ(test::ReadAll(dir / "other.max"), file);
}

TEST(InspectPicture, RefusesAPictureOfAnotherSizeAndAFileThatIsNoPicture) {
  test::TempDir dir;
  test::WriteAll(dir / "pic.max", RandomPictureFile(3));
  ASSERT_EQ(test::RunImageInspect("picture " + Quote(dir / "pic.max") + " --out " + Quote(dir / "pic.bmp")).Exit, 0);
  Bytes wide = test::ReadAll(dir / "pic.bmp");
  // Offset 18 is the BMP width field.
  wide[18] = 64;  // 64 pixels wide: the rows are then read as twice as many
  // The original height 384 is 0x0180, stored at offsets 22 and 23; 0x00 and 0x03 make it 0x0300.
  wide[22] = static_cast<char>(0x00);
  wide[23] = 3;  // 768 rows
  test::WriteAll(dir / "wide.bmp", wide);
  struct Case {
    const char* In;
    const char* Out;
    const char* Says;
  };
  test::WriteAll(dir / "short.max", Bytes(100, '\0'));
  test::WriteAll(dir / "junk.png", "not a picture");
  // Each bad input must give exit 1 and its message, and must write no output file.
  for (const Case& c : std::vector<Case>{{"wide.bmp", "x.max", "128 x 384"},
                                          {"short.max", "x.bmp", "not a CoCo MAX picture"},
                                          {"junk.png", "x.max", "could not be read"}}) {
    const test::ProgramRun run = test::RunImageInspect(
        "picture " + Quote(dir / c.In) + " --out " + Quote(dir / c.Out), test::Stderr::Merge);
    EXPECT_EQ(run.Exit, 1) << c.In;
    EXPECT_NE(run.Out.find(c.Says), std::string::npos) << run.Out;
    EXPECT_FALSE(std::filesystem::exists(dir / c.Out)) << c.In;
  }
}

}  // namespace
}  // namespace brindle
