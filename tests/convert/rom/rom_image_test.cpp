/*
 * Tests the conversion between a raw CCC cartridge ROM and the PAK form, in both directions. A PAK
 * is a 4-byte header, then the ROM, then 34 zero bytes and 0xC0, which makes it 39 bytes longer.
 * The header holds the ROM length low byte first, then 0x00 and 0xC0. The file name chooses the
 * direction, and the conversion rewrites only the name's extension. A PAK too short to hold any
 * ROM byte is refused and reported as a problem, with the message text in English or Spanish.
 */
#include "convert/rom/rom_image.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

Bytes Rom(std::size_t n) {
  Bytes rom(n, '\0');
  // A varying pattern, so that an offset slip in the wrapping shows up as a mismatch.
  for (std::size_t i = 0; i < n; ++i) rom[i] = static_cast<char>(i * 7 + 3);
  return rom;
}

TEST(ConvertCccPak, WrapsA16KRomAndUnwrapsItAgain) {
  const Bytes rom = Rom(16384);
  std::string name = "GAME.CCC";
  std::vector<RomProblem> problems;
  const Bytes pak = ConvertCccPak(rom, name, problems);
  EXPECT_EQ(name, "GAME.PAK");
  ASSERT_EQ(pak.size(), 16384u + 39);
  // 16384 is 0x4000, so the length bytes are 0x00 then 0x40, low byte first.
  EXPECT_EQ(pak.substr(0, 4), Bytes("\x00\x40\x00\xC0", 4));
  EXPECT_EQ(pak.substr(4, 16384), rom);
  EXPECT_EQ(pak.substr(4 + 16384), Bytes(34, '\0') + "\xC0");

  // The name now ends in .PAK, so the same call strips the header and trailer this time.
  const Bytes back = ConvertCccPak(pak, name, problems);
  EXPECT_EQ(name, "GAME.CCC");
  EXPECT_EQ(back, rom);
  EXPECT_TRUE(problems.empty());
}

TEST(ConvertCccPak, TheLengthFieldKeepsTheLow16Bits) {
  // The field keeps only the low 16 bits: 65536 becomes 0x0000, 65537 becomes 0x0001, and 0x1234
  // is stored as 0x34 0x12.
  for (auto [size, low, high] : {std::tuple{65536u, 0x00, 0x00}, {65537u, 0x01, 0x00}, {0u, 0x00, 0x00},
                                 {0x1234u, 0x34, 0x12}}) {
    std::string name = "big.ccc";
    std::vector<RomProblem> problems;
    const Bytes pak = ConvertCccPak(Rom(size), name, problems);
    ASSERT_EQ(pak.size(), size + 39) << size;
    EXPECT_EQ(ByteAt(pak, 0), low) << size;
    EXPECT_EQ(ByteAt(pak, 1), high) << size;
  }
}

// An extension of CCC in any case converts to PAK and is written as upper-case PAK; anything else
// converts to CCC. A name with no extension after its last folder keeps its name, whichever way it
// converts.
TEST(ConvertCccPak, TheNameChoosesTheDirectionAndOnlyTheFilesExtensionChanges) {
  struct Case {
    std::string In, Out;
    bool ToPak;
  };
  for (const Case& c : std::vector<Case>{
           {"GAME.CCC", "GAME.PAK", true},
           {"game.ccc", "game.PAK", true},
           {"/home/me/roms/Zaxxon.Ccc", "/home/me/roms/Zaxxon.PAK", true},
           {"GAME.PAK", "GAME.CCC", false},
           {"a.b.rom", "a.b.CCC", false},
           {"ROM", "ROM", false},          // no extension: taken as PAK, name kept
           {"MYCCC", "MYCCC", true},       // no ".", but ends in CCC
           {"/tmp/v1.2/ROM", "/tmp/v1.2/ROM", false},  // a dotted folder is no extension
           {"/tmp/v1.2/GAMECCC", "/tmp/v1.2/GAMECCC", true},
       }) {
    EXPECT_EQ(IsCccName(c.In), c.ToPak) << c.In;
    std::string name = c.In;
    std::vector<RomProblem> problems;
    const Bytes out = ConvertCccPak(Rom(100), name, problems);
    EXPECT_EQ(name, c.Out) << c.In;
    // 100 ROM bytes plus 39 make 139 going to PAK; reading 100 bytes as a PAK leaves 100 - 39 =
    // 61.
    EXPECT_EQ(out.size(), c.ToPak ? 139u : 61u) << c.In;
  }
}

TEST(ConvertCccPak, APakWithNoRomBytesIsRefusedAndNamed) {
  // A PAK of 39 bytes or fewer holds no ROM byte, so it converts to nothing, records ShortPak once
  // and leaves the name unchanged.
  for (std::size_t size : {0u, 1u, 4u, 38u, 39u}) {
    std::string name = "SHORT.PAK";
    std::vector<RomProblem> problems;
    EXPECT_TRUE(ConvertCccPak(Bytes(size, '\xC0'), name, problems).empty()) << size;
    EXPECT_EQ(problems, std::vector<RomProblem>{RomProblem::ShortPak}) << size;
    EXPECT_EQ(name, "SHORT.PAK");
  }
  std::string name = "ONE.PAK";
  std::vector<RomProblem> problems;
  // 40 bytes hold exactly one ROM byte, at offset 4.
  EXPECT_EQ(ConvertCccPak(Bytes(4, '\0') + "R" + Bytes(35, '\0'), name, problems), "R");
  EXPECT_TRUE(problems.empty());

  LanguageState language;
  EXPECT_NE(RomProblemText(RomProblem::ShortPak, language).find("too short"), std::string::npos);
  language.Section = "Spanish";
  EXPECT_NE(RomProblemText(RomProblem::ShortPak, language).find("demasiado corta"), std::string::npos);
}

}  // namespace
}  // namespace brindle
