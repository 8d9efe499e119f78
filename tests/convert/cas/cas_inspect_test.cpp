// image-inspect cas and uncas run the cassette conversion from outside.
#include <gtest/gtest.h>

#include <algorithm>

#include "convert/cas/cas_container.h"
#include "convert/cas/wav_audio.h"
#include "core/text.h"
#include "support/shell.h"
#include "support/tape_recording.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

// The wrap report gives the tape name without its extension, type 0 and a length of 4 for this
// seven-byte file. The tape then gets two hand-built files whose names cannot be used as they
// stand, and uncas must write each of the three files under a name the folder can hold.
TEST(InspectCas, WrapsAFileAndUnwrapsEveryFileOfATapeUnderSafeNames) {
  test::TempDir dir;
  const Bytes program("\xFF\x00\x04\x1E\x01\x00\x0A", 7);
  test::WriteAll(dir / "GAME.BAS", program);
  const test::ProgramRun wrap = test::RunImageInspect(
      "cas '" + (dir / "GAME.BAS").string() + "' --out '" + (dir / "game.cas").string() + "'");
  ASSERT_EQ(wrap.Exit, 0);
  EXPECT_EQ(wrap.Out, "GAME type 0 ascii 00 gap 00 exec 0000 load 0000 length 4\n");

  // A file of type 9 (no extension) named "..", and one whose name holds "/".
  const Bytes dots = BuildCasBlock(Bytes("..      ") + Bytes("\x09\0\0\0\0\0\0", 7), kCasNameBlock) +
                     BuildCasBlock("A", kCasDataBlock) + BuildCasBlock({}, kCasEndBlock);
  const Bytes slash = BuildCasBlock(Bytes("a/b     ") + Bytes("\0\xFF\xFF\0\0\0\0", 7), kCasNameBlock) +
                      BuildCasBlock("\rB", kCasDataBlock) + BuildCasBlock({}, kCasEndBlock);
  // The wrapped GAME file is read back from disk and put first, so all three files follow one
  // another on a single tape.
  const Bytes tape = test::ReadAll(dir / "game.cas") + dots + slash;
  test::WriteAll(dir / "tape.cas", tape);
  // Here uncas is given a folder that already exists; the next test has it make one.
  std::filesystem::create_directory(dir / "out");
  const test::ProgramRun unwrap = test::RunImageInspect(
      "uncas '" + (dir / "tape.cas").string() + "' --out '" + (dir / "out").string() + "'");
  ASSERT_EQ(unwrap.Exit, 0);
  EXPECT_EQ(test::ReadAll(dir / "out" / "GAME.BAS"), program);
  // The name ".." is written as "__" and, being of type 9, gets no extension. A name holding "/"
  // has it turned into "-" and gains .BAS.
  EXPECT_EQ(test::ReadAll(dir / "out" / "__"), "A");
  EXPECT_EQ(test::ReadAll(dir / "out" / "a-b.BAS"), "\rB");
  // Counting the entries shows that nothing beyond the three expected files was written, for
  // example a file under a raw name.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir / "out")) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 3);
  // Unwrapping writes only into the --out folder, never beside the source with a doubled
  // extension.
  EXPECT_FALSE(std::filesystem::exists(dir / "GAME.BAS.BAS"));
}

// Each of two files is wrapped as type 1 into the same t.cas, which the second pass overwrites. It
// is then unwrapped into a folder under new/ that does not exist yet, and the copy taken off must
// match the source byte for byte.
TEST(InspectCas, WrapsByteForByteUnderTheWindows1252NameAndUnwrapsIntoANewFolder) {
  test::TempDir dir;
  Bytes counting;
  // Bytes 0 to 31 include NUL and CR, so any text conversion would change the contents.
  for (int i = 0; i < 32; ++i) counting.push_back(static_cast<char>(i));
  test::WriteAll(dir / "Z.DAT", counting);
  // This name is UTF-8 on disk; on the tape it must be held in Windows-1252.
  test::WriteAll(dir / "\xC3\x91" "and\xC3\xBA.bas", "\r10 PRINT\r");
  for (const char* file : {"Z.DAT", "\xC3\x91" "and\xC3\xBA.bas"}) {
    ASSERT_EQ(test::RunImageInspect("cas '" + (dir / file).string() + "' --type 1 --out '" +
                                    (dir / "t.cas").string() + "'").Exit, 0);
    const test::ProgramRun unwrap = test::RunImageInspect(
        "uncas '" + (dir / "t.cas").string() + "' --out '" + (dir / "new" / file).string() + "'");
    ASSERT_EQ(unwrap.Exit, 0) << file;
    const CasTape tape = ReadCasTape(test::ReadAll(dir / "t.cas"));
    ASSERT_EQ(tape.Files.size(), 1u);
    const std::string onTape = tape.Files[0].Name;
    // The unwrapped file is named from the tape name turned back into UTF-8, plus .DAT for type 1.
    EXPECT_EQ(test::ReadAll(dir / "new" / file / (Cp1252ToUtf8(onTape) + ".DAT")),
              test::ReadAll(dir / file));
    // Z is plain ASCII and reads the same in both encodings, so only the other name is checked
    // byte by byte.
    if (onTape != "Z") {
      EXPECT_EQ(onTape, "\xD1" "and\xFA");  // not the UTF-8 bytes
    }
  }
}

// Every case must fail with a nonzero exit, print its reason on stderr, and leave no out path
// behind, so a refused conversion writes nothing.
TEST(InspectCas, RefusesWhatItCannotWrapOrPlayAndSaysWhy) {
  test::TempDir dir;
  // These are two 10-byte segments followed by an ending record; the expected message lists both
  // segments with their sizes.
  const Bytes overIo = Bytes("\x00\x00\x0A\x06\x00", 5) + Bytes(10, 'A') + Bytes("\x00\x00\x0A\xFF\x00", 5) +
                       Bytes(10, 'B') + Bytes("\xFF\x00\x00\x06\x00", 5);
  test::WriteAll(dir / "M.BIN", overIo);
  // CODE.BIN, NOTES.TXT and EMPTY are each wrapped below as a type they do not match, so that the
  // header checks refuse them.
  test::WriteAll(dir / "CODE.BIN", Bytes("\x00\x00\x01\x06\x00\x39\xFF\x00\x00\x06\x00", 11));
  test::WriteAll(dir / "NOTES.TXT", "10 PRINT\r");
  test::WriteAll(dir / "EMPTY", "");
  test::WriteAll(dir / "A.CAS", EncodeCas("\rA", "A").Cas);
  // A Frec1200 of 1500 lies outside 1000 to 1200, so the wav command refuses these settings and
  // lists each offending key with its value.
  test::WriteAll(dir / "tones.ini", "[Audio Options]\r\nFrec1200=1500\r\nFrec2400=3000\r\n");
  std::vector<WavProblem> ignored;
  // The problems from synthesis are not examined; a.wav only has to be audio, which the wav
  // command refuses as input.
  test::WriteAll(dir / "a.wav", SynthesizeWav(EncodeCas("\rA", "A").Cas, AudioSettings{}, ignored));
  auto cas = [&](const char* file, const char* options) {
    return "cas '" + (dir / file).string() + "' " + options;
  };
  const std::pair<std::string, std::string> cases[] = {
      {cas("M.BIN", ""), "$0600 (10 bytes), $FF00 (10 bytes)"},
      {"wav '" + (dir / "a.wav").string() + "'", "wants a CAS image"},
      {"wav '" + (dir / "A.CAS").string() + "' --settings '" + (dir / "tones.ini").string() + "'",
       "would not read back:\nFrec1200: \"1500\" (it takes 1000 to 1200)\nFrec2400: \"3000\""},
      // Taken off the tape again these would gain a header they never had.
      {cas("NOTES.TXT", "--type 0"), "start with 0xFF and the length of the program"},
      {cas("CODE.BIN", "--type 0"), "start with 0xFF and the length of the program"},
      {cas("EMPTY", "--type 2"), "would have to be a DECB machine-language file"},
      {"--language Spanish " + cas("NOTES.TXT", "--type 0"), "empezar con 0xFF y la longitud del programa"},
  };
  for (const auto& [command, why] : cases) {
    // The shell redirect in the command collects stderr in err.txt, which the check below
    // searches.
    const test::ProgramRun run = test::RunImageInspect(
        command + " --out '" + (dir / "out").string() + "' 2>'" + (dir / "err.txt").string() + "'",
        test::Stderr::Keep);
    EXPECT_NE(run.Exit, 0) << command;
    EXPECT_NE(test::ReadAll(dir / "err.txt").find(why), std::string::npos) << test::ReadAll(dir / "err.txt");
    // out is never created beforehand, so its existence would mean that output was written despite
    // the refusal.
    EXPECT_FALSE(std::filesystem::exists(dir / "out")) << command;
  }
}

// A CAS image of two files is played to audio at both ends of the tone settings, 8 kHz and 96 kHz
// in 16 bits, and then decoded by cas. Each file must come back with the same contents, the same
// data block count and no damage.
TEST(InspectCas, WhatWavWritesAtTheEndsOfItsTonesCasReadsBack) {
  test::TempDir dir;
  const Bytes tape = EncodeCas("\r10 PRINT \"HELLO\"\r", "HELLO").Cas + EncodeCas(Bytes(300, '\xA5'), "DATA").Cas;
  test::WriteAll(dir / "t.cas", tape);
  for (const char* settings : {"SampleRate=8000\r\nFrec1200=1000\r\nFrec2400=2000",
                               "SampleRate=96000\r\nFrec1200=1200\r\nFrec2400=2600\r\nBitsPerSample=16"}) {
    SCOPED_TRACE(settings);
    // Every settings text gets the section header and the same SilenceBlock line.
    test::WriteAll(dir / "s.ini", "[Audio Options]\r\n" + std::string(settings) + "\r\nSilenceBlock=300\r\n");
    ASSERT_EQ(test::RunImageInspect("wav '" + (dir / "t.cas").string() + "' --settings '" +
                                    (dir / "s.ini").string() + "' --out '" + (dir / "t.wav").string() + "'")
                  .Exit,
              0);
    // Given a WAV, cas decodes it back into a CAS image, the reverse of the wav command.
    ASSERT_EQ(test::RunImageInspect("cas '" + (dir / "t.wav").string() + "' --out '" + (dir / "back.cas").string() +
                                    "'")
                  .Exit,
              0);
    const CasTape back = ReadCasTape(test::ReadAll(dir / "back.cas"));
    const CasTape sent = ReadCasTape(tape);
    ASSERT_EQ(back.Files.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
      EXPECT_EQ(back.Files[k].Contents, sent.Files[k].Contents);
      EXPECT_EQ(back.Files[k].DataBlocks, sent.Files[k].DataBlocks);
      EXPECT_TRUE(back.Files[k].Damage.empty());
    }
  }
}

// Playing a damaged tape succeeds and keeps the bad block as it is. Decoding that audio then exits
// nonzero and names the file and the block, yet still writes the CAS image it heard.
TEST(InspectCas, AudioWithDamagedBlocksIsWrittenAsReadButFails) {
  test::TempDir dir;
  Bytes tape = EncodeCas("\r10 PRINT \"HELLO\"\r", "HELLO").Cas;
  // Flipping the lowest bit of this one byte breaks the block's checksum without changing the
  // block's length.
  tape[tape.find(Bytes("\x55\x3C\x01", 3)) + 5] ^= 0x01;  // the data block's checksum fails
  test::WriteAll(dir / "bad.cas", tape);
  ASSERT_EQ(test::RunImageInspect("wav '" + (dir / "bad.cas").string() + "' --out '" +
                                  (dir / "bad.wav").string() + "'").Exit, 0);
  const test::ProgramRun decode = test::RunImageInspect(
      "cas '" + (dir / "bad.wav").string() + "' --out '" + (dir / "back.cas").string() + "' 2>'" +
      (dir / "err.txt").string() + "'", test::Stderr::Keep);
  EXPECT_NE(decode.Exit, 0);
  EXPECT_NE(test::ReadAll(dir / "err.txt").find("damaged"), std::string::npos);
  EXPECT_NE(test::ReadAll(dir / "err.txt").find("\"HELLO.BAS\": data block 1 failed its checksum"), std::string::npos);
  // back.cas exists and is a CAS image even though the exit reports failure.
  EXPECT_TRUE(IsCasImage(test::ReadAll(dir / "back.cas")));
}

// The audio stops six bytes into the second file's name block, so the first file is whole and the
// second has no readable name. The message must say so without printing an empty name or a bare
// .BAS.
TEST(InspectCas, AudioCutInsideANameBlockNamesNoFile) {
  test::TempDir dir;
  const Bytes one = EncodeCas("\r10 END\r", "ONE").Cas;
  const Bytes tape = one + EncodeCas("\r20 END\r", "TWO").Cas;
  // Searching from one.size() skips the first file, so the match found is the second file's name
  // block.
  const std::size_t cut = tape.find("\x55\x3C\x00", one.size()) + 6;  // in the second file's name
  std::vector<WavProblem> ignored;
  test::WriteAll(dir / "cut.wav", SynthesizeWav(tape.substr(0, cut), AudioSettings{}, ignored));
  const test::ProgramRun run = test::RunImageInspect("cas '" + (dir / "cut.wav").string() + "' --out '" +
                                                     (dir / "cut.cas").string() + "' 2>'" +
                                                     (dir / "err.txt").string() + "'",
                                                     test::Stderr::Keep);
  EXPECT_NE(run.Exit, 0);
  const Bytes said = test::ReadAll(dir / "err.txt");
  EXPECT_NE(said.find("A tape file whose name could not be read: its name block was cut short"), std::string::npos)
      << said;
  EXPECT_EQ(said.find("\"\""), std::string::npos) << said;
  EXPECT_EQ(said.find("\".BAS\""), std::string::npos) << said;
}

// Decoding audio is a success only when every file of a tape was heard
// whole: otherwise the exit is 1 and stderr names what was lost. A tape of
// two files, its blocks joined by one 0x55, is recorded, and then:
TEST(InspectCas, AudioIsNoSuccessUnlessEveryFileWasHeardWhole) {
  const test::TapeMachine machine;
  const Bytes one = EncodeCas(Bytes(100, '1'), "ONE", CasKind{kCasTypeData, 0}).Cas;
  const Bytes two = EncodeCas(Bytes(3000, '2'), "TWO", CasKind{kCasTypeData, 0}).Cas;
  // Pauses come before, between and after the two files, as a recorder would leave them.
  const Bytes whole = test::TapeRecording(machine).pause(200).play(test::JoinedTape(one)).pause(500)
                          .play(test::JoinedTape(two)).pause(200).wav();
  // Each case gives the audio, the exit expected from both cas and uncas, text that stderr must
  // contain, and the sorted names uncas must write.
  const struct {
    const char* What;
    Bytes Wav;
    int Exit;
    std::string Said;
    std::vector<std::string> Unwrapped;  // none: no CAS image was made
  } cases[] = {
      {"heard whole", whole, 0, "", {"ONE.DAT", "TWO.DAT"}},
      // The header still says the full length.
      {"cut inside the second file", whole.substr(0, whole.size() * 52 / 100 / 2 * 2), 1,
       "\"TWO.DAT\": data block 5 was cut short; no end-of-file block follows its 5 data blocks", {"ONE.DAT"}},
      {"a lone end-of-file block",
       test::TapeRecording(machine).play(Bytes(kCasLeaderLength, '\x55') + BuildCasBlock({}, kCasEndBlock)).wav(), 1,
       "No file of a tape was found in the audio", {}},
  };
  // The cut case keeps 52 % of the bytes, rounded down to an even count, which ends inside TWO's
  // fifth data block. ONE still unwraps, while TWO is reported again and left out.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    test::TempDir dir;
    test::WriteAll(dir / "t.wav", c.Wav);
    const test::ProgramRun decode = test::RunImageInspect(
        "cas '" + (dir / "t.wav").string() + "' --out '" + (dir / "t.cas").string() + "' 2>'" +
            (dir / "err.txt").string() + "'",
        test::Stderr::Keep);
    EXPECT_EQ(decode.Exit, c.Exit);
    EXPECT_NE(test::ReadAll(dir / "err.txt").find(c.Said), std::string::npos) << test::ReadAll(dir / "err.txt");
    // When no file is heard, cas must not write t.cas at all.
    if (c.Unwrapped.empty()) {
      EXPECT_FALSE(std::filesystem::exists(dir / "t.cas"));
      continue;
    }
    // The tape made holds what was heard: a file cut short is told again,
    // and not taken off it.
    const test::ProgramRun unwrap = test::RunImageInspect(
        "uncas '" + (dir / "t.cas").string() + "' --out '" + (dir / "out").string() + "'");
    // uncas exits as cas did: 0 for the whole tape, and 1 when the cut file is read again.
    EXPECT_EQ(unwrap.Exit, c.Exit);
    std::vector<std::string> written;
    for (const auto& e : std::filesystem::directory_iterator(dir / "out")) written.push_back(e.path().filename().string());
    // The order of directory_iterator is unspecified, so the names are sorted before comparing.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, c.Unwrapped);
  }
}

// uncas must exit 1 on each damaged tape and print the reason. A file whose name block is followed
// by no end-of-file block is not written, while a file with a failed checksum still is.
TEST(InspectCas, UnwrappingADamagedTapeFailsAndWritesNoFileWhoseDataIsMissing) {
  const Bytes code = EncodeCas(Bytes("\x00\x00\x01\x06\x00\x39\xFF\x00\x00\x06\x00", 11), "CODE").Cas;
  Bytes hello = EncodeCas("\r10 PRINT \"HELLO\"\r", "HELLO").Cas;
  hello[hello.find("\x55\x3C\x01") + 5] ^= 0x01;  // the data block's checksum fails
  // The first tape is cut just before its first data block, leaving only CODE's name block.
  const struct {
    const char* What;
    Bytes Tape;
    std::vector<std::string> Written;
    std::string Said;
  } cases[] = {
      {"cut after its name block", code.substr(0, code.find("\x55\x3C\x01")), {},
       "\"CODE.BIN\": no end-of-file block follows its name block"},
      {"a bad checksum", hello, {"HELLO.BAS"}, "\"HELLO.BAS\": data block 1 failed its checksum"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    test::TempDir dir;
    test::WriteAll(dir / "t.cas", c.Tape);
    // out exists beforehand, so an empty listing shows that nothing was written into it.
    std::filesystem::create_directory(dir / "out");
    const test::ProgramRun run = test::RunImageInspect("uncas '" + (dir / "t.cas").string() + "' --out '" +
                                                       (dir / "out").string() + "' 2>'" + (dir / "err.txt").string() + "'",
                                                       test::Stderr::Keep);
    EXPECT_EQ(run.Exit, 1);
    EXPECT_NE(test::ReadAll(dir / "err.txt").find(c.Said), std::string::npos) << test::ReadAll(dir / "err.txt");
    std::vector<std::string> written;
    // Each case writes at most one file, so the unsorted listing can be compared directly.
    for (const auto& e : std::filesystem::directory_iterator(dir / "out")) written.push_back(e.path().filename().string());
    EXPECT_EQ(written, c.Written);
  }
}

}  // namespace
}  // namespace brindle
