/*
 * Tests the cassette image code end to end. It covers single blocks with their checksums, PC files
 * laid out as tapes of leaders and name, data and end blocks, and tapes read back into files with
 * each file's damage told by block. It also covers ConvertCas, which wraps a plain file or unwraps
 * a tape image depending on the bytes it is given. The helpers build files with known framing, so
 * each test can check what reaches the tape and what comes back off it.
 */
#include "convert/cas/cas_container.h"
#include "support/byte_list.h"

#include <gtest/gtest.h>

#include <memory>

namespace brindle {
namespace {

constexpr auto& B = test::ByteList;

// The leader expected before a name block and before each block that follows a gap.
const Bytes kLeader(128, '\x55');

// Tokenised BASIC framing: 0xFF, the program length big-endian, then that many bytes; 297 gives FF
// 01 29 followed by 297 bytes.
Bytes Tokenised(std::size_t programLength) {
  Bytes file = B({0xFF, static_cast<int>(programLength >> 8), static_cast<int>(programLength & 0xFF)});
  for (std::size_t i = 0; i < programLength; ++i) file.push_back(static_cast<char>(i * 7 + 1));
  return file;
}

// One segment and its postamble: 00, body length, load address, the body, then FF 00 00 and the
// execution address. Body CODE at 0x3000 gives 14 bytes, with the postamble starting at offset 9.
Bytes MachineFile(unsigned load, unsigned exec, const Bytes& body) {
  Bytes f = B({0x00, static_cast<int>(body.size() >> 8), static_cast<int>(body.size() & 0xFF),
               static_cast<int>(load >> 8), static_cast<int>(load & 0xFF)});
  f += body;
  f += B({0xFF, 0x00, 0x00, static_cast<int>(exec >> 8), static_cast<int>(exec & 0xFF)});
  return f;
}

TEST(BuildCasBlock, WritesMarkTypeLengthDataChecksumAndCloser) {
  // A block is 0x55 0x3C, type, length, data, checksum and a closing 0x55. The checksum is type
  // plus length plus the data bytes: FF + 00 = FF here, and for AB 0x01 + 0x02 + 0x41 + 0x42 =
  // 0x86.
  EXPECT_EQ(BuildCasBlock({}, kCasEndBlock), B({0x55, 0x3C, 0xFF, 0x00, 0xFF, 0x55}));
  EXPECT_EQ(BuildCasBlock("AB", kCasDataBlock), B({0x55, 0x3C, 0x01, 0x02, 0x41, 0x42, 0x86, 0x55}));
  // The checksum wraps modulo 256.
  const Bytes block = BuildCasBlock(Bytes(255, '\xFF'), kCasDataBlock);
  ASSERT_EQ(block.size(), 261u);
  // 261 bytes are the two mark bytes, type, length, 255 data bytes, checksum and closer, so the
  // checksum sits at 259; 1 + 255 + 65025 = 65281, which is 0x01 modulo 256.
  EXPECT_EQ(static_cast<unsigned char>(block[259]), (1 + 255 + 255 * 255) & 0xFF);
  // Never more than 255 data bytes.
  EXPECT_EQ(BuildCasBlock(Bytes(300, 'x'), kCasDataBlock).size(), 261u);
}

TEST(ReadCasBlock, TakesTheFirstBlockAndChecksIt) {
  Bytes stream = "junk" + BuildCasBlock("HELLO", kCasDataBlock) + BuildCasBlock({}, kCasEndBlock);
  std::string_view s = stream;
  // Each call moves s past the block it returns, so the next call finds the end block and the one
  // after finds none.
  std::optional<CasBlock> first = ReadCasBlock(s);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Type, kCasDataBlock);
  EXPECT_EQ(first->Data, "HELLO");
  EXPECT_TRUE(first->ChecksumOk);
  std::optional<CasBlock> second = ReadCasBlock(s);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Type, kCasEndBlock);
  EXPECT_FALSE(ReadCasBlock(s));

  Bytes bad = BuildCasBlock("HELLO", kCasDataBlock);
  // Offset 9 is the checksum, after the two mark bytes, the type, the length and the five data
  // bytes.
  bad[9] ^= 1;  // checksum
  std::string_view b = bad;
  std::optional<CasBlock> damaged = ReadCasBlock(b);
  ASSERT_TRUE(damaged);
  EXPECT_FALSE(damaged->ChecksumOk);
  EXPECT_EQ(damaged->Data, "HELLO");  // still used
}

TEST(EncodeCas, LaysOutTokenisedBasicWithoutGaps) {
  // 297 program bytes need two data blocks, of 255 and 42 bytes. Tokenised BASIC gets one leader
  // after the name block and no more. The name block holds the name cut at its dot and padded to
  // eight, then seven zero bytes.
  const CasEncoding enc = EncodeCas(Tokenised(297), "PROGRAM.BAS");
  const Bytes contents = Tokenised(297).substr(3);
  Bytes expected = kLeader;
  expected += BuildCasBlock(Bytes("PROGRAM ") + B({0, 0, 0, 0, 0, 0, 0}), kCasNameBlock);
  expected += kLeader;
  expected += BuildCasBlock(contents.substr(0, 255), kCasDataBlock);
  expected += BuildCasBlock(contents.substr(255), kCasDataBlock);
  expected += BuildCasBlock({}, kCasEndBlock);
  EXPECT_EQ(enc.Cas, expected);
  EXPECT_EQ(enc.Contents, contents);
}

TEST(EncodeCas, PutsALeaderBeforeEveryLaterBlockOfAnAsciiText) {
  const Bytes text = "\r10 PRINT" + Bytes(600, 'A');
  // Text gets a leader before every block after the first data block, the end block included. Its
  // 610 bytes split 255, 255 and 100. The name block stores type 0 followed by 0xFF 0xFF, and
  // LONGERNAME is cut to its first eight characters.
  const CasEncoding enc = EncodeCas(text, "LONGERNAME.TXT");
  Bytes expected = kLeader;
  expected += BuildCasBlock(Bytes("LONGERNA") + B({0, 0xFF, 0xFF, 0, 0, 0, 0}), kCasNameBlock);
  expected += kLeader;
  expected += BuildCasBlock(text.substr(0, 255), kCasDataBlock);
  expected += kLeader + BuildCasBlock(text.substr(255, 255), kCasDataBlock);
  expected += kLeader + BuildCasBlock(text.substr(510), kCasDataBlock);
  expected += kLeader + BuildCasBlock({}, kCasEndBlock);
  EXPECT_EQ(enc.Cas, expected);
}

TEST(EncodeCas, EmptyFileIsNameBlockThenEnd) {
  // An empty file writes no data block; the given kind puts 1 and 0xFF after the name.
  const CasEncoding enc = EncodeCas({}, "E", CasKind{1, 0xFF});
  Bytes expected = kLeader + BuildCasBlock(Bytes("E       ") + B({1, 0xFF, 0xFF, 0, 0, 0, 0}), kCasNameBlock) +
                   kLeader + BuildCasBlock({}, kCasEndBlock);
  EXPECT_EQ(enc.Cas, expected);
}

TEST(EncodeCas, KeepsExecutionAddressFirstForCocoAndDragon) {
  const Bytes coco = MachineFile(0x3000, 0x3012, "CODE");
  // The same program in Dragon framing: 0x55, type 2, load 0x3000, length 4, execution 0x3012,
  // 0xAA, then the body.
  const Bytes dragon = B({0x55, 0x02, 0x30, 0x00, 0x00, 0x04, 0x30, 0x12, 0xAA}) + "CODE";
  for (const Bytes& file : {coco, dragon}) {
    const CasEncoding enc = EncodeCas(file, "M");
    // Skipping the leader, the block's four header bytes and the eight name bytes reaches type 2
    // and two zero bytes, then the execution address 0x3012 ahead of the load address 0x3000.
    EXPECT_EQ(enc.Cas.substr(128 + 4 + 8, 7), B({2, 0, 0, 0x30, 0x12, 0x30, 0x00}));
    EXPECT_EQ(enc.Contents, "CODE");
    EXPECT_TRUE(enc.Problems.empty());
  }
}

TEST(EncodeCas, LaysEverySegmentOfAMachineFileInMemoryOrder) {
  Bytes file = MachineFile(0x4010, 0x4000, "HIGH");
  file.erase(file.size() - 5);                     // drop its postamble
  file += MachineFile(0x4000, 0x4000, "LOW");      // second segment and the postamble
  const CasEncoding enc = EncodeCas(file, "SEG");
  EXPECT_EQ(enc.Header.LoadAddress, 0x4000);
  EXPECT_EQ(enc.Header.ExecAddress, 0x4000);
  // Laid out from the lowest address, 0x4000, LOW takes 0x4000 to 0x4002, 13 zero bytes fill
  // 0x4003 to 0x400F, and HIGH follows.
  EXPECT_EQ(enc.Contents, "LOW" + Bytes(13, '\0') + "HIGH");
}

TEST(EncodeCas, ReportsAnUnrecognisedMachineFileAndGoesOn) {
  // The preamble claims 0x10 bytes at 0x3000 but only two follow, so the problem is reported and
  // the file goes on tape unchanged.
  const CasEncoding cut = EncodeCas(B({0x00, 0x00, 0x10, 0x30, 0x00, 1, 2}), "X");
  EXPECT_EQ(cut.Problems, std::vector<CasProblem>{CasProblem::BadBinFile});
  EXPECT_EQ(cut.Contents, B({0x00, 0x00, 0x10, 0x30, 0x00, 1, 2}));
}

// The bytes begin 00 01 02 03 04, which read as a preamble claiming 0x0102 bytes at 0x0304, far
// more than the 27 that follow.
Bytes Counting(std::size_t n) {
  Bytes b;
  for (std::size_t i = 0; i < n; ++i) b.push_back(static_cast<char>(i));
  return b;
}

TEST(EncodeCas, TakesAFileForAKindOnlyWhenItsFramingChecksOut) {
  const Bytes machine = MachineFile(0x3000, 0x3002, "CODE");
  const Bytes dragon = B({0x55, 0x01, 0x1E, 0x01, 0x00, 0x02, 0x8B, 0x8D, 0xAA, 7, 8});
  struct Case {
    const char* What;
    Bytes File;
    std::optional<CasKind> Given;
    std::uint8_t Type;
    std::uint8_t Ascii;
    Bytes Contents;  // what goes on tape
    bool BadBin;
  };
  // Framing that fails, such as a wrong BASIC length, a postamble not at the end or not FF 00 00,
  // or a Dragon length one short, keeps the whole file as type-1 data. BadBinFile is reported only
  // when such a file starts with 0x00 and no type was given. A file whose framing checks out goes
  // on tape without it.
  const Case cases[] = {
      {"data starting with 0x00, type 1 given", Counting(32), CasKind{1, 0}, 1, 0, Counting(32), false},
      {"data starting with 0x00", Counting(32), std::nullopt, 1, 0, Counting(32), true},
      {"0xFF and a length that is not the file's", B({0xFF, 0, 9, 'A', 'B'}), std::nullopt, 1, 0,
       B({0xFF, 0, 9, 'A', 'B'}), false},
      {"a postamble that is not the end", machine + "X", std::nullopt, 1, 0, machine + "X", true},
      {"a postamble not 0xFF 00 00", MachineFile(0x3000, 0x3002, "CODE").replace(10, 2, "\x01\x00", 2),
       std::nullopt, 1, 0, MachineFile(0x3000, 0x3002, "CODE").replace(10, 2, "\x01\x00", 2), true},
      {"a Dragon header whose length is not the file's", dragon + "!", std::nullopt, 1, 0, dragon + "!", false},
      {"machine language, type 1 given", machine, CasKind{1, 0}, 1, 0, machine, false},
      {"ASCII text, type 3 given", "\rTEXT", CasKind{3, 0xFF}, 3, 0xFF, "\rTEXT", false},
      {"machine language", machine, std::nullopt, 2, 0, "CODE", false},
      {"machine language, type 2 given", machine, CasKind{2, 0}, 2, 0, "CODE", false},
      {"tokenised BASIC", Tokenised(5), std::nullopt, 0, 0, Tokenised(5).substr(3), false},
      {"Dragon BASIC, type 0 given", dragon, CasKind{0, 0}, 0, 0, B({7, 8}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const CasEncoding enc = EncodeCas(c.File, "F", c.Given);
    const CasTape tape = ReadCasTape(enc.Cas);
    ASSERT_EQ(tape.Files.size(), 1u);
    EXPECT_EQ(tape.Files[0].FileType, c.Type);
    EXPECT_EQ(tape.Files[0].AsciiFlag, c.Ascii);
    EXPECT_EQ(tape.Files[0].Contents, c.Contents);
    // A file kept whole took no framing, so none of its bytes may become load or execution
    // addresses.
    if (c.Contents == c.File) {
      EXPECT_EQ(tape.Files[0].LoadAddress, 0);  // no addresses taken from data bytes
      EXPECT_EQ(tape.Files[0].ExecAddress, 0);
    }
    EXPECT_EQ(enc.Problems, c.BadBin ? std::vector<CasProblem>{CasProblem::BadBinFile} : std::vector<CasProblem>{});
    if (c.Type == kCasTypeData) {
      const CasUnwrapping back = UnwrapCasTape(enc.Cas, "T", CasTarget::Decb);
      ASSERT_EQ(back.Files.size(), 1u);
      EXPECT_EQ(back.Files[0].Data, c.File);  // byte for byte both ways
    }
  }
}

TEST(EncodeCas, RefusesATypeGivenOrRecordedThatTheFileDoesNotFit) {
  // Taken off the tape, machine language gets its segments and tokenised
  // BASIC its 0xFF and length (a Dragon header on DragonDOS): a file
  // without them would come back longer. What goes on tape comes back byte
  // for byte.
  const Bytes machine = MachineFile(0x3000, 0x3002, "CODE");
  // Dragon BASIC framing: 0x55, type 1, two load bytes, length 2, two execution bytes, 0xAA, then
  // the two program bytes.
  const Bytes dragonBasic = B({0x55, 0x01, 0x1E, 0x01, 0x00, 0x02, 0x8B, 0x8D, 0xAA, 7, 8});
  const CasKind tokenised{kCasTypeBasic, 0x00}, asciiBasic{kCasTypeBasic, kCasAscii},
      machineCode{kCasTypeMachine, 0x00}, data{kCasTypeData, 0x00};
  const auto none = std::nullopt;
  struct Case {
    const char* What;
    Bytes File;
    std::optional<CasKind> Given;
    std::optional<CasKind> Recorded;
    std::vector<CasProblem> Problems;  // a refusal, or nothing
  };
  // A given kind is checked the same way as a recorded one. Type 0 without the ASCII flag needs
  // tokenised framing, type 2 needs machine framing, and an empty file passes neither; ASCII BASIC
  // and data accept any bytes.
  const Case cases[] = {
      {"text, type 0 given", "10 PRINT\r", tokenised, none, {CasProblem::NotTokenisedBasic}},
      {"data, type 0 given", Counting(32), tokenised, none, {CasProblem::NotTokenisedBasic}},
      {"machine language, type 0 given", machine, tokenised, none, {CasProblem::NotTokenisedBasic}},
      {"an empty file, type 0 given", {}, tokenised, none, {CasProblem::NotTokenisedBasic}},
      {"an empty file, type 2 given", {}, machineCode, none, {CasProblem::NotMachineFile}},
      {"tokenised BASIC, type 2 given", Tokenised(5), machineCode, none, {CasProblem::NotMachineFile}},
      {"Dragon BASIC, type 2 given", dragonBasic, machineCode, none, {CasProblem::NotMachineFile}},
      {"text recorded as tokenised BASIC", "10 PRINT\r", none, tokenised, {CasProblem::NotTokenisedBasic}},
      {"data recorded as machine language", Counting(32), none, machineCode, {CasProblem::NotMachineFile}},
      {"text, type 0 ASCII given", "10 PRINT\r", asciiBasic, none, {}},
      {"an empty file, type 1 given", {}, data, none, {}},
      {"text recorded as ASCII BASIC", "10 PRINT\r", none, asciiBasic, {}},
      {"data starting with 0x00 recorded as data", Counting(32), none, data, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const CasEncoding enc = EncodeCas(c.File, "F", c.Given, c.Recorded);
    EXPECT_EQ(enc.Problems, c.Problems);
    EXPECT_EQ(enc.Cas.empty(), !c.Problems.empty());
    if (!c.Problems.empty()) continue;
    // Accepted files come back byte for byte for both file systems.
    for (CasTarget target : {CasTarget::Decb, CasTarget::DragonDos}) {
      const CasUnwrapping back = UnwrapCasTape(enc.Cas, "T", target);
      ASSERT_EQ(back.Files.size(), 1u);
      EXPECT_EQ(back.Files[0].Data, c.File);
    }
  }
}

TEST(EncodeCas, LaysSegmentsOutAsOneBlockOnlyBelowTheIoPageAndSaysWhatWasFilled) {
  struct Case {
    std::vector<std::pair<unsigned, std::size_t>> Segments;  // address, length
    std::optional<CasProblem> Refusal;
    std::size_t Filled;
    const char* Message;  // part of the English message
  };
  // 0x0600 + 10 and 0x0700 + 10 span 0x0600 to 0x0709, 266 bytes of which 20 are data, so 246 are
  // filled. 0x4010 + 4 and 0x4000 + 3 span 20 bytes, so 13 are filled. Segments reaching 0xFF00 or
  // past 0xFFFF are refused, yet a single segment at 0xFE00 of 0x180 bytes is accepted.
  const Case cases[] = {
      {{{0x0600, 10}, {0xFF00, 10}}, CasProblem::MachineOverIoPage, 0,
       "$0600 (10 bytes), $FF00 (10 bytes) would fill memory from $0600 to $FF09"},
      {{{0x0600, 10}, {0xFEFA, 10}}, CasProblem::MachineOverIoPage, 0, "to $FF03"},
      {{{0xFFF0, 32}}, CasProblem::MachineWraps, 0, "runs past $FFFF ($FFF0)"},
      {{{0x0600, 10}, {0xFFFA, 10}}, CasProblem::MachineWraps, 0, "Its segments: $0600 (10 bytes), $FFFA (10 bytes)"},
      {{{0x0600, 10}, {0x0700, 10}}, std::nullopt, 246, "from $0600 to $0709: 246 bytes of gaps"},
      {{{0x4010, 4}, {0x4000, 3}}, std::nullopt, 13, "$4010 (4 bytes), $4000 (3 bytes)"},
      {{{0x0600, 10}, {0x060A, 10}}, std::nullopt, 0, nullptr},
      {{{0x0600, 10}, {0x0604, 10}}, std::nullopt, 0, nullptr},  // overlapping: nothing to fill
      {{{0xFE00, 0x180}}, std::nullopt, 0, nullptr},              // one segment is the file's own
  };
  LanguageState english;
  english.Section = "English";
  for (const Case& c : cases) {
    Bytes file;
    std::size_t length = 0;
    for (const auto& [address, n] : c.Segments) {
      // Each segment keeps its preamble but loses its postamble; one postamble with execution
      // address 0x0600 closes the file below.
      file += MachineFile(address, 0x0600, Bytes(n, 'x'));
      file.erase(file.size() - 5);
      length += n;
    }
    file += B({0xFF, 0x00, 0x00, 0x06, 0x00});
    SCOPED_TRACE(testing::PrintToString(c.Segments));
    const CasEncoding enc = EncodeCas(file, "M");
    const std::vector<std::string> messages = CasEncodingMessages(enc, english);
    if (c.Refusal) {
      EXPECT_TRUE(enc.Cas.empty());
      EXPECT_EQ(enc.Problems, std::vector<CasProblem>{*c.Refusal});
    } else {
      ASSERT_TRUE(IsCasImage(enc.Cas));
      EXPECT_EQ(enc.FilledBytes, c.Filled);
      // Filling is itself reported, so problems appear exactly when bytes were filled.
      EXPECT_EQ(enc.Problems.empty(), c.Filled == 0);
      // Overlap can make the contents shorter than the data: 0x0600 + 10 and 0x0604 + 10 cover
      // only 14 bytes.
      EXPECT_LE(enc.Contents.size(), length + c.Filled);
    }
    if (c.Message != nullptr) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_NE(messages[0].find(c.Message), std::string::npos) << messages[0];
    }
  }
}

TEST(CasNameOfPcFile, GivesTheWindows1252NameThatTheNameBlockCuts) {
  // Names go from UTF-8 to Windows-1252 with the folder dropped. A character with no Windows-1252
  // form becomes one ?, and a name that is not valid UTF-8 is kept as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"\xC3\x91" "and\xC3\xBA.bas", "\xD1" "and\xFA.bas"},
      {"/home/u/\xC3\x91" "and\xC3\xBA.bas", "\xD1" "and\xFA.bas"},
      {"\xE6\x97\xA5\xE6\x9C\xAC.bin", "??.bin"},  // no Windows-1252 form
      {"\xD1" "and\xFA.bas", "\xD1" "and\xFA.bas"},        // not UTF-8: kept
  };
  for (const auto& [pc, tape] : cases) EXPECT_EQ(CasNameOfPcFile(pc), tape) << pc;
  // Eight characters, never part of one.
  const CasEncoding enc = EncodeCas("\rX", CasNameOfPcFile("\xC3\x91" "and\xC3\xBA\xC3\x91" "and\xC3\xBA.bas"));
  EXPECT_EQ(enc.Header.Name, "\xD1" "and\xFA\xD1" "an");
}

TEST(UnwrapCasTape, GivesEveryFileAVisibleName) {
  // A blank name becomes the tape's own; leading dots would hide the file.
  const struct {
    const char* OnTape;
    const char* Stem;
    const char* Name;
  } cases[] = {
      {"        ", "tape", "tape.DAT"},
      {"        ", "", "_.DAT"},
      {"..", "tape", "__.DAT"},
      {".PROFILE", "tape", "_PROFILE.DAT"},
      {"A.B", "tape", "A.B.DAT"},
  };
  // Type-1 files get .DAT. A blank name takes the stem, an empty stem gives _, each leading dot
  // becomes _, and inner dots stay.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.OnTape);
    Bytes name = c.OnTape;
    // Short names are padded with blanks to the full name field.
    name.resize(kCasNameLength, ' ');
    const Bytes tape = kLeader + BuildCasBlock(name + B({1, 0xFF, 0xFF, 0, 0, 0, 0}), kCasNameBlock) + kLeader +
                       BuildCasBlock("\rHI", kCasDataBlock) + BuildCasBlock({}, kCasEndBlock);
    const CasUnwrapping out = UnwrapCasTape(tape, c.Stem, CasTarget::Decb);
    ASSERT_EQ(out.Files.size(), 1u);
    EXPECT_EQ(out.Files[0].Name, c.Name);
  }
}

// When the name block is short or missing, the type is unknown and the data comes off as read. The
// type passed in gives .TXT for text and .DAT for the others, and a name block too short to hold a
// name leaves the stem.
TEST(UnwrapCasTape, AFileWhoseTypeTheTapeDoesNotGiveComesOffByteForByte) {
  const Bytes body = kLeader + BuildCasBlock("AB", kCasDataBlock) + BuildCasBlock({}, kCasEndBlock);
  const struct {
    const char* What;
    Bytes Tape;
    std::uint8_t Type;  // given for a file whose type the tape does not give
    const char* Name;
    const char* Said;
  } cases[] = {
      {"an 8-byte name block", kLeader + BuildCasBlock("SHORT   ", kCasNameBlock) + body, kCasTypeBasic,
       "SHORT.DAT", "Tape file \"SHORT\": its name block holds only 8 of its 15 bytes, so its type is not known."},
      {"a 3-byte name block", kLeader + BuildCasBlock("SHO", kCasNameBlock) + body, kCasTypeData, "T.DAT",
       "A tape file whose name could not be read: its name block holds only 3 of its 15 bytes, so its type "
       "is not known."},
      {"no name block, from a tape kept as machine language", body, kCasTypeMachine, "T.DAT", ""},
      {"no name block, given as text", body, kCasTypeText, "T.TXT", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    for (CasTarget target : {CasTarget::Decb, CasTarget::DragonDos}) {
      const CasUnwrapping out = UnwrapCasTape(c.Tape, "T", target, c.Type);
      ASSERT_EQ(out.Files.size(), 1u);
      EXPECT_EQ(out.Files[0].Name, c.Name);
      EXPECT_EQ(out.Files[0].Data, "AB");
      // Only the short name blocks leave damage to report; a tape with no name block reports none.
      EXPECT_EQ(out.Damaged.empty() ? std::string() : CasFileDamageText(out.Damaged[0], true, LanguageState{}),
                c.Said);
    }
  }
}

// One file to wrap and unwrap: Type and Ascii are passed in for the wrap, and Name's extension is
// what unwrapping must give.
struct RoundTrip {
  const char* What;
  Bytes File;
  std::uint16_t Type;
  std::uint16_t Ascii;
  CasTarget Target;
  const char* Name;
};

TEST(ConvertCas, WrapThenUnwrapGivesTheSameFile) {
  const RoundTrip cases[] = {
      {"tokenised CoCo BASIC", Tokenised(600), 0, 0, CasTarget::Decb, "PROG.BAS"},
      {"ASCII BASIC", "\r10 PRINT \"HI\"\r", 0, 0, CasTarget::Decb, "PROG.BAS"},
      {"machine language", MachineFile(0x0E00, 0x0E10, Bytes(700, '\x12')), 0, 0, CasTarget::Decb, "PROG.BIN"},
      {"data", "1,2,3\r", 1, 0xFF, CasTarget::Decb, "PROG.DAT"},
      {"Dragon BASIC", B({0x55, 0x01, 0x1E, 0x01, 0x00, 0x03, 0x8B, 0x8D, 0xAA, 1, 2, 3}), 0, 0,
       CasTarget::DragonDos, "PROG.BAS"},
      {"Dragon machine code", B({0x55, 0x02, 0x30, 0x00, 0x00, 0x02, 0x30, 0x01, 0xAA, 9, 8}), 0, 0,
       CasTarget::DragonDos, "PROG.BIN"},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.What);
    Bytes data = c.File;
    std::string name = "prog.xyz.old";
    // type, ascii and gap are passed by reference; after wrapping, type holds the CAS type, and
    // the name keeps its text before the first dot with .CAS added.
    std::uint16_t type = c.Type, ascii = c.Ascii, gap = 0;
    std::vector<CasProblem> problems;
    Bytes cas = ConvertCas(data, name, type, ascii, gap, c.Target, problems);
    EXPECT_EQ(name, "prog.CAS");
    EXPECT_EQ(type, kCasTypeCas);
    EXPECT_TRUE(IsCasImage(cas));

    Bytes tape = cas;
    std::string back = "tape.cas";
    std::uint16_t t = 0, a = 0, g = 0;
    // The same call, given a CAS image, unwraps it and returns the file's bytes.
    Bytes file = ConvertCas(tape, back, t, a, g, c.Target, problems);
    EXPECT_EQ(file, c.File);
    EXPECT_EQ(tape, cas);  // decoding leaves its input alone
    // The unwrapped name is the tape name with an extension set by the file's type: .BAS, .BIN or
    // .DAT.
    EXPECT_EQ(back, std::string("prog") + (c.Name + 4));
    EXPECT_TRUE(problems.empty());
  }
}

TEST(ConvertCas, UnwrapsForTheOpenImagesFileSystem) {
  Bytes data = EncodeCas(Tokenised(4), "P").Cas;
  std::vector<CasProblem> problems;
  std::string name = "p.cas";
  std::uint16_t t = 0, a = 0, g = 0;
  EXPECT_EQ(ConvertCas(data, name, t, a, g, CasTarget::Decb, problems), Tokenised(4));
  EXPECT_EQ(ConvertCas(data, name, t, a, g, CasTarget::DragonDos, problems),
            B({0x55, 0x01, 0, 0, 0, 4, 0, 0, 0xAA}) + Tokenised(4).substr(3));
  EXPECT_TRUE(problems.empty());
  // The earlier calls renamed the file, so the name is reset before the refused call, which must
  // leave it alone.
  name = "p.cas";
  EXPECT_TRUE(ConvertCas(data, name, t, a, g, CasTarget::Other, problems).empty());
  EXPECT_EQ(problems, std::vector<CasProblem>{CasProblem::NoFileSystem});
  EXPECT_EQ(name, "p.cas");
}

TEST(ConvertCas, EncodesDataWithFewerThanFiveLeadingSyncBytes) {
  // Dropping 125 of the leader's 128 bytes leaves three 0x55 plus the block mark's. With so few,
  // the bytes are not taken as a tape image and are wrapped as a new file.
  Bytes data = EncodeCas("\rX", "A").Cas.substr(125);  // four 0x55 left
  std::string name = "a.cas";
  std::uint16_t t = 3, a = 0xFF, g = 0;
  std::vector<CasProblem> problems;
  const Bytes out = ConvertCas(data, name, t, a, g, CasTarget::Decb, problems);
  EXPECT_EQ(name, "a.CAS");
  EXPECT_EQ(t, kCasTypeCas);
  EXPECT_TRUE(IsCasImage(out));
}

TEST(ReadCasTape, ReadsEveryFileOfATapeAndReportsDamage) {
  Bytes tape = EncodeCas("\rONE", "ONE").Cas + EncodeCas(Tokenised(300), "TWO").Cas +
               EncodeCas(MachineFile(0x600, 0x600, "X"), "THREE").Cas;
  // Searching from the end of ONE's bytes passes its blocks. TWO's name block has type 0, so the
  // first type-1 mark starts TWO's first data block, and offset 10 is its seventh data byte.
  const std::size_t secondData = tape.find("\x55\x3C\x01", EncodeCas("\rONE", "ONE").Cas.size());
  tape[secondData + 10] ^= 0x40;  // inside TWO's first data block
  const CasTape read = ReadCasTape(tape);
  ASSERT_EQ(read.Files.size(), 3u);
  EXPECT_EQ(read.Files[0].Name, "ONE");
  EXPECT_EQ(read.Files[0].Contents, "\rONE");
  EXPECT_EQ(read.Files[1].Name, "TWO");
  EXPECT_EQ(read.Files[1].Contents.size(), 300u);
  EXPECT_EQ(read.Files[2].FileType, kCasTypeMachine);
  // One bad checksum is reported, yet all three files are read, TWO with its full 300 bytes.
  EXPECT_EQ(read.Problems, std::vector<CasProblem>{CasProblem::BadChecksum});

  EXPECT_EQ(ReadCasTape(Bytes(200, '\x55')).Problems, std::vector<CasProblem>{CasProblem::NoBlock});
}

TEST(ReadCasTape, EveryPrefixOfATapeIsReadWithinItsBytes) {
  const Bytes tape = EncodeCas(MachineFile(0x600, 0x610, Bytes(400, 'z')), "P").Cas;
  for (std::size_t n = 0; n <= tape.size(); ++n) {
    // A copy of exactly n bytes, so that the sanitizer sees any read past it.
    const std::unique_ptr<char[]> copy(new char[n]);
    std::copy(tape.begin(), tape.begin() + static_cast<std::ptrdiff_t>(n), copy.get());
    // No prefix may yield more than the body's 400 bytes, and each file read, however partial, is
    // also passed through WrapCasFile.
    const CasTape read = ReadCasTape(std::string_view(copy.get(), n));
    for (const CasFile& f : read.Files) {
      EXPECT_LE(f.Contents.size(), 400u);
      WrapCasFile(f, CasTarget::Decb);
    }
  }
  // Cut inside the data block: reported and the bytes read kept.
  const CasTape cut = ReadCasTape(std::string_view(tape).substr(0, 128 + 21 + 128 + 4 + 100));
  ASSERT_EQ(cut.Files.size(), 1u);
  EXPECT_EQ(cut.Files[0].Contents, Bytes(100, 'z'));
  EXPECT_EQ(cut.Problems, std::vector<CasProblem>{CasProblem::TruncatedBlock});
}

TEST(ReadCasTape, NamesTheDamageOfEachFileByBlock) {
  // DATA: a name block and three continuous data blocks.
  const Bytes sound = EncodeCas(Bytes(600, 'd'), "DATA", CasKind{kCasTypeData, 0}).Cas;
  const std::size_t name = sound.find("\x55\x3C\x00");
  std::vector<std::size_t> data;
  for (std::size_t at = sound.find("\x55\x3C\x01"); at != Bytes::npos; at = sound.find("\x55\x3C\x01", at + 1))
    data.push_back(at);
  // 600 bytes give data blocks of 255, 255 and 90 bytes.
  ASSERT_EQ(data.size(), 3u);
  const std::size_t end = sound.rfind("\x55\x3C\xFF");
  auto flipped = [&](std::vector<std::size_t> at) {
    Bytes t = sound;
    // Offset 6 is a data byte past the mark, type and length, so only the block's checksum fails.
    for (std::size_t p : at) t[p + 6] ^= 0x20;
    return t;
  };
  using F = CasFileFault;
  // Block numbers count data blocks from 1, with 0 meaning none. Cutting at name + 10 leaves 6 of
  // the name block's 15 bytes.
  const struct {
    const char* What;
    Bytes Tape;
    std::vector<CasLoss> Losses;
    std::vector<CasFileDamage> Expected;
    bool Missing;
  } cases[] = {
      {"sound", sound, {}, {}, false},
      {"bad name block", flipped({name}), {}, {{F::BadNameBlock, 0}}, false},
      {"name block cut in the audio", flipped({name}), {{name, true}}, {{F::ShortNameBlock, 0}}, false},
      {"cut inside the name block", sound.substr(0, name + 10), {}, {{F::ShortNameBlock, 6}, {F::NoEndBlock, 0}},
       true},
      {"bad data blocks", flipped({data[1], data[2]}), {}, {{F::BadDataBlock, 2}, {F::BadDataBlock, 3}}, false},
      {"cut after the name block", sound.substr(0, data[0]), {}, {{F::NoEndBlock, 0}}, true},
      {"cut inside data block 3", sound.substr(0, data[2] + 20), {}, {{F::CutDataBlock, 3}, {F::NoEndBlock, 3}}, true},
      {"another file before its end", sound.substr(0, end) + EncodeCas("\rB", "B").Cas, {},
       {{F::NoEndBlock, 3}}, true},
      {"audio lost between data blocks 1 and 2", sound, {{data[1] - 10, false}}, {{F::LostSignal, 1}}, true},
      {"data block 2 cut in the audio", flipped({data[1]}), {{data[1], true}}, {{F::CutDataBlock, 2}}, true},
      {"audio lost before the file", sound, {{0, false}}, {{F::LostBefore, 0}}, false},
      {"audio lost after the tape's last file", sound, {{sound.size(), false}}, {{F::LostAfter, 0}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const CasTape read = ReadCasTape(c.Tape, c.Losses);
    ASSERT_FALSE(read.Files.empty());
    EXPECT_EQ(read.Files[0].Damage, c.Expected);
    // Data counts as missing when no end block follows, audio was lost between blocks, or a data
    // block was cut.
    EXPECT_EQ(read.Files[0].DataMissing(), c.Missing);
    EXPECT_EQ(CasFileDamageText(read.Files[0], false, LanguageState{}).empty(), c.Expected.empty());
  }

  // The text names the file and its blocks, in the language chosen.
  const CasFile damaged = ReadCasTape(flipped({data[1], data[2]}).substr(0, end)).Files.at(0);
  LanguageState spanish;
  spanish.Section = "Spanish";
  EXPECT_EQ(CasFileDamageText(damaged, true, LanguageState{}),
            "Tape file \"DATA.DAT\": data blocks 2 and 3 failed their checksum (the data is kept as read); "
            "no end-of-file block follows its 3 data blocks, so its data may be incomplete. "
            "It was not taken off the tape: it would pass for the whole file.");
  // Passing false leaves out the sentence saying the file was not taken off the tape.
  EXPECT_EQ(CasFileDamageText(damaged, false, spanish),
            "Archivo de la cinta \"DATA.DAT\": los bloques de datos 2 y 3 fallaron el chequeo (los datos se "
            "guardan tal como se leyeron); ning\xFAn bloque de fin de archivo sigue a sus 3 bloques de datos, "
            "as\xED que sus datos pueden estar incompletos.");

  // A name block cut short names no file.
  const CasFile cut = ReadCasTape(sound.substr(0, name + 10)).Files.at(0);
  EXPECT_EQ(CasFileDamageText(cut, false, LanguageState{}),
            "A tape file whose name could not be read: its name block holds only 6 of its 15 bytes, so its "
            "type is not known; no end-of-file block follows its name block, so all its data is missing.");
  const CasFile cutInAudio = ReadCasTape(flipped({name}), std::vector<CasLoss>{{name, true}}).Files.at(0);
  EXPECT_EQ(CasFileDamageText(cutInAudio, false, spanish),
            "Un archivo de la cinta cuyo nombre no se pudo leer: su bloque de nombre qued\xF3 cortado, as\xED "
            "que no se saben su nombre ni su tipo.");
}

TEST(UnwrapCasTape, LeavesOutAFileWhoseDataIsMissingAndTellsEveryDamagedFile) {
  Bytes two = EncodeCas("\r20 END\r", "TWO").Cas;
  // Offset 6 is the third data byte of "\r20 END\r", the 0. Flipping its low bit makes it 1, so
  // the file reads back as 21 END.
  two[two.find("\x55\x3C\x01") + 6] ^= 0x01;  // its data block fails its checksum
  const Bytes three = EncodeCas(MachineFile(0x600, 0x600, "X"), "THREE").Cas;
  // THREE is cut just before its first data block, so only its leader and name block remain.
  const Bytes tape = EncodeCas("\r10 END\r", "ONE").Cas + two + three.substr(0, three.find("\x55\x3C\x01"));
  const CasUnwrapping out = UnwrapCasTape(tape, "T", CasTarget::Decb);
  // TWO comes off despite its bad checksum; THREE, with its data missing, is only listed as
  // damaged.
  ASSERT_EQ(out.Files.size(), 2u);  // no empty machine-language file for THREE
  EXPECT_EQ(out.Files[0].Name, "ONE.BAS");
  EXPECT_EQ(out.Files[1].Name, "TWO.BAS");
  EXPECT_EQ(out.Files[1].Data, "\r21 END\r");  // as read
  ASSERT_EQ(out.Damaged.size(), 2u);
  EXPECT_EQ(out.Damaged[0].Name, "TWO");
  EXPECT_EQ(out.Damaged[1].Name, "THREE");
  EXPECT_TRUE(out.Damaged[1].DataMissing());
  EXPECT_TRUE(out.Problems.empty());  // the damaged block is told with its file
}

TEST(ConvertCas, NamesAFileWithoutNameBlockFromTheCaller) {
  Bytes data = Bytes(5, '\x55') + BuildCasBlock("\rHI", kCasDataBlock) + BuildCasBlock({}, kCasEndBlock);
  std::string name = "folder.d/loose";
  std::uint16_t t = kCasTypeText, a = 0xFF, g = 0;
  std::vector<CasProblem> problems;
  EXPECT_EQ(ConvertCas(data, name, t, a, g, CasTarget::Decb, problems), "\rHI");
  // With no name block the file takes the caller's name, and the text type passed in adds .TXT;
  // the dot in the folder name is not treated as an extension.
  EXPECT_EQ(name, "folder.d/loose.TXT");  // the folder keeps its dot
}

}  // namespace
}  // namespace brindle
