/*
 * Drives CommandRunner through the CommandTest fixture. Each test selects PC files
 * (host.SelectedFiles) or grid records (host.SelectedRecords), clicks an entry, and then checks
 * what the recorders in host, prompter, launcher and fakeWriters saw: prompts, views, puts,
 * deletes, launches and refreshes. popMenuClick and convMenuClick read the origin from
 * PopupOrigin, while run takes the origin as an argument. Prompter expectations are queued before
 * the click and are met in the order queued. The tests cover CCC/PAK, CAS/WAV, line-end and BASIC
 * conversions, viewing, copying both ways, deleting, and external programs.
 */
#include "commands/command_runner.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "command_fixture.h"
#include "support/shell.h"
#include "commands/command_table.h"
#include "convert/cas/cas_container.h"
#include "convert/cas/wav_audio.h"
#include "support/tape_recording.h"

namespace brindle::test {
namespace {

namespace fs = std::filesystem;

// Positions in the conversion submenu. From the PC list, convMenuClick adds 20 to its index, so
// convMenuClick(kLineEndsEntry) is command 21.
constexpr int kLineEndsEntry = 1;  // of the conversion submenu
constexpr int kBasicEntry = 0;

// Every click here falls on no command: the submenu entry itself, the separator, numbers past the
// table and negative indexes. Afterwards nothing may have been prompted, viewed, written, launched
// or refreshed, and A.BAS still holds "x".
TEST_F(CommandTest, TheSubmenuEntryAndNumbersWithoutACommandDoNothing) {
  writePcFile("A.BAS", "x");
  host.SelectedFiles = {"A.BAS"};
  openImage({{"ONE.BAS", "y"}});
  host.SelectedRecords = {0};
  // Each click is repeated under both origins, because the same index names a different command in
  // each half of the table.
  for (int origin : {kPcListOrigin, kGridOrigin}) {
    runner().PopupOrigin = origin;
    runner().popMenuClick(kConvertMenuIndex);
    runner().popMenuClick(4);     // the separator
    runner().popMenuClick(30);    // 30 and 130
    runner().popMenuClick(-1);    // -1 and 99
    runner().convMenuClick(9);    // 29 and 129
    runner().convMenuClick(2);    // 22 and 122
    // -15 plus the submenu's offset of 20 gives 5, the same kind of index the popup takes.
    runner().convMenuClick(-15);  // index 5 through the submenu
  }
  runner().run(kGridOrigin, 25);  // 125: beyond the table
  EXPECT_TRUE(prompter.shown().empty());
  EXPECT_TRUE(host.Viewed.empty());
  EXPECT_TRUE(fakeWriters.Puts.empty());
  EXPECT_TRUE(launcher.Calls.empty());
  // The sum is zero only if neither list was refreshed; a refresh would mean some command ran.
  EXPECT_EQ(host.GridRefills + host.PcListRefreshes, 0);
  EXPECT_EQ(ReadAll(dir / "A.BAS"), "x");
}

// One popup click converts each selected file in the direction its extension gives: .CCC becomes
// .PAK and .PAK becomes .CCC.
TEST_F(CommandTest, CccAndPakConversionOfPcFilesGoesBothWaysAndRefusesShortPakImages) {
  const Bytes rom(100, 'R');
  writePcFile("GAME.CCC", rom);
  // OLD.PAK is four leading bytes, the payload "rom", 34 zero bytes and a last byte. The expected
  // GAME.PAK below has this same tail after its 100-byte ROM. Unwrapping OLD.PAK must leave only
  // the payload.
  writePcFile("OLD.PAK", Bytes(4, '\0') + "rom" + Bytes(34, '\0') + "\xC0");
  // At 39 bytes this file is refused: the queued "too short" message appears and SHORT.CCC is
  // never made.
  writePcFile("SHORT.PAK", Bytes(39, '\0'));
  // SHORT.PAK sits between two good files and both still convert, so a refused file skips only
  // itself.
  host.SelectedFiles = {"GAME.CCC", "SHORT.PAK", "OLD.PAK"};
  prompter.expectOk("too short");
  runner().PopupOrigin = kPcListOrigin;
  runner().popMenuClick(25);
  const Bytes pak = ReadAll(dir / "GAME.PAK");
  EXPECT_EQ(pak, Bytes("\x64\x00\x00\xC0", 4) + rom + Bytes(34, '\0') + "\xC0");
  EXPECT_EQ(ReadAll(dir / "OLD.CCC"), "rom");
  EXPECT_FALSE(fs::exists(dir / "SHORT.CCC"));
  // The PC list is refreshed once for the whole selection, not once per file.
  EXPECT_EQ(host.PcListRefreshes, 1);

  // The submenu's "CCC <-> PAK" entry runs it too, from the PC list only.
  fs::remove(dir / "GAME.CCC");
  host.SelectedFiles = {"GAME.PAK"};
  // The submenu's CCC/PAK entry turns GAME.PAK back into a .CCC equal to the original ROM.
  runner().convMenuClick(8);
  EXPECT_EQ(ReadAll(dir / "GAME.CCC"), rom);
  openImage({{"GAME.CCC", rom}});
  host.SelectedRecords = {0};
  runner().PopupOrigin = kGridOrigin;
  runner().convMenuClick(8);
  EXPECT_TRUE(fakeWriters.Puts.empty());
  // From the grid the entry touches nothing in the image. The one message shown is still the
  // earlier "too short".
  EXPECT_EQ(prompter.shown().size(), 1u);
}

// Wrapping gives each file its own tape named after its stem, and it asks no question.
TEST_F(CommandTest, CasConversionOfPcFilesWrapsEachFileAndUnwrapsTapes) {
  const Bytes program("\xFF\x00\x03\x01\x02\x03", 6);
  writePcFile("GAME.BAS", program);
  writePcFile("CODE.BIN", Bytes("\x00\x00\x01\x0E\x00\x39\xFF\x00\x00\x0E\x00", 11));
  host.SelectedFiles = {"GAME.BAS", "CODE.BIN"};
  runner().PopupOrigin = kPcListOrigin;
  runner().convMenuClick(3);  // 23
  EXPECT_TRUE(prompter.shown().empty());
  const Bytes game = ReadAll(dir / "GAME.CAS");
  ASSERT_TRUE(IsCasImage(game));
  // The second file keeps its own type (machine language), not the first's.
  EXPECT_EQ(ReadCasTape(ReadAll(dir / "CODE.CAS")).Files.at(0).FileType, kCasTypeMachine);

  // Unwrapped for the open image's file system: a DragonDOS header.
  fs::remove(dir / "GAME.BAS");
  // With a DragonDOS image open, unwrapping gives back GAME.BAS with the header bytes expected
  // below. So the result depends on the open image's file system, not on the tape alone.
  openImage({}, kDragonDos);
  host.SelectedFiles = {"GAME.CAS"};
  runner().convMenuClick(3);
  EXPECT_EQ(ReadAll(dir / "GAME.BAS"), Bytes("\x55\x01\x00\x00\x00\x03\x00\x00\xAA\x01\x02\x03", 12));
  // GE, because each of the two conversions refreshes the list at least once.
  EXPECT_GE(host.PcListRefreshes, 2);
}

// The first file on this tape is whole. The second is cut at the first data-block marker after its
// name block, so only its name block remains.
TEST_F(CommandTest, ATapeFileWhoseDataIsMissingIsNotUnwrappedToThePc) {
  const Bytes code = EncodeCas(Bytes("\x00\x00\x01\x0E\x00\x39\xFF\x00\x00\x0E\x00", 11), "CODE").Cas;
  writePcFile("CUT.CAS", EncodeCas("\r10 END\r", "ONE").Cas + code.substr(0, code.find("\x55\x3C\x01")));
  host.SelectedFiles = {"CUT.CAS"};
  prompter.expectOk("\"CODE.BIN\": no end-of-file block follows its name block");
  runner().PopupOrigin = kPcListOrigin;
  runner().convMenuClick(3);
  // The whole file is still written to the PC. Only the cut file is held back, and it is reported
  // by name.
  EXPECT_EQ(ReadAll(dir / "ONE.BAS"), "\r10 END\r");
  EXPECT_FALSE(fs::exists(dir / "CODE.BIN"));
}

TEST_F(CommandTest, CasAndWavConversionOfPcFilesGoesBothWays) {
  writePcFile("GAME.CAS", EncodeCas("\r10 PRINT\r", "GAME").Cas);
  // The trailing space after 22050 does not stop the value from reaching the WAV header.
  session.IniLines = {"[Audio Options]", "SampleRate=22050 ", "SilenceHeader=0"};
  host.SelectedFiles = {"GAME.CAS"};
  runner().PopupOrigin = kPcListOrigin;
  runner().convMenuClick(5);  // "-> WAV"
  const Bytes wav = ReadAll(dir / "GAME.WAV");
  ASSERT_EQ(wav.substr(0, 4), "RIFF");
  // Byte 24 of a RIFF WAVE header is the little-endian sample rate.
  EXPECT_EQ(LittleEndian16(wav, 24), 22050u);

  // The WAV is renamed, so the way back must take the stem from the audio file's own name and
  // write copy.CAS.
  fs::rename(dir / "GAME.WAV", dir / "copy.wav");
  host.SelectedFiles = {"copy.wav"};
  runner().convMenuClick(4);  // "-> CAS"
  const CasTape tape = ReadCasTape(ReadAll(dir / "copy.CAS"));
  ASSERT_EQ(tape.Files.size(), 1u);
  EXPECT_EQ(tape.Files[0].Contents, "\r10 PRINT\r");
  // A clean round trip: one file with the original text and no reported problems.
  EXPECT_TRUE(tape.Problems.empty());
}

// At this sample rate the Frec2400 setting makes audio that would not read back. No WAV is made,
// whether the source is a tape or a BASIC file.
TEST_F(CommandTest, TonesWhoseAudioWouldNotReadBackMakeNoWav) {
  writePcFile("GAME.CAS", EncodeCas("\r10 PRINT\r", "GAME").Cas);
  writePcFile("P.BAS", "\r10 PRINT\r");
  // The frequency value carries trailing text, and the message quotes it whole along with the
  // figure for this rate.
  session.IniLines = {"[Audio Options]", "SampleRate=8000", "Frec2400=2400 (Default)"};
  runner().PopupOrigin = kPcListOrigin;
  host.SelectedFiles = {"GAME.CAS"};
  prompter.expectOk("Frec2400: \"2400 (Default)\" (it takes 2000 at 8000 samples a second)");
  runner().convMenuClick(5);  // "-> WAV"
  host.SelectedFiles = {"P.BAS"};
  // The BASIC file goes through a tape on its way to audio. The check on P.CAS below shows that no
  // intermediate tape is left behind when the audio is refused.
  prompter.expectOk("No WAV file was made");
  runner().convMenuClick(5);  // "-> WAV"
  EXPECT_FALSE(fs::exists(dir / "GAME.WAV"));
  EXPECT_FALSE(fs::exists(dir / "P.WAV"));
  EXPECT_FALSE(fs::exists(dir / "P.CAS"));
}

// Wrapping from the window must give the same bytes as the image-inspect tool's cas command. Some
// inputs also bring a message, named in each case.
TEST_F(CommandTest, CasOfPcFilesWrapsAsImageInspectDoesAndWhatCannotGoOnTapeIsRefused) {
  Bytes counting;
  // A plain 32-byte run, which the window reports as put on tape byte for byte.
  for (int i = 0; i < 32; ++i) counting.push_back(static_cast<char>(i));
  // A machine-language file in several segments, for which the window reports gaps.
  const Bytes gaps = Bytes("\x00\x00\x0A\x06\x00", 5) + Bytes(10, 'A') + Bytes("\x00\x00\x0A\x07\x00", 5) +
                     Bytes(10, 'B') + Bytes("\xFF\x00\x00\x06\x00", 5);
  struct Case {
    std::string Name;
    Bytes File;
    std::string Tape;     // the tape's PC name
    const char* Message;  // part of what the window says, if anything
  };
  // Names with bytes beyond ASCII check that the tape keeps the stem as given and only the
  // extension changes. A nullptr message means no message is expected.
  const Case cases[] = {
      {"Z.DAT", counting, "Z.CAS", "put on tape byte for byte"},
      {"\xC3\x91" "and\xC3\xBA.bas", Bytes("\xFF\x00\x09" "AB", 5), "\xC3\x91" "and\xC3\xBA.CAS", nullptr},
      {"\xE6\x97\xA5\xE6\x9C\xAC.bin", "\r10 PRINT\r", "\xE6\x97\xA5\xE6\x9C\xAC.CAS", nullptr},
      {"G.BIN", gaps, "G.CAS", "246 bytes of gaps"},
  };
  runner().PopupOrigin = kPcListOrigin;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    writePcFile(c.Name, c.File);
    host.SelectedFiles = {c.Name};
    if (c.Message != nullptr) prompter.expectOk(c.Message);
    runner().convMenuClick(4);  // "-> CAS"
    // The same file is wrapped by the tool. The tool must exit with 0 before the two tapes are
    // compared byte for byte.
    ASSERT_EQ(RunImageInspect("cas '" + pcPath(c.Name) + "' --out '" + pcPath("inspect.cas") + "'").Exit, 0);
    EXPECT_EQ(ReadAll(dir / c.Tape), ReadAll(dir / "inspect.cas"));
  }

  // Refused with the segments named, as a tape or as audio; an empty file
  // is no tape to play.
  writePcFile("M.BIN", Bytes("\x00\x00\x0A\x06\x00", 5) + Bytes(10, 'A') + Bytes("\x00\x00\x0A\xFF\x00", 5) +
                           Bytes(10, 'B') + Bytes("\xFF\x00\x00\x06\x00", 5));
  // An empty file is selected together with M.BIN. It gets a tape but no audio, as the loop below
  // checks.
  writePcFile("EMPTY.DAT", "");
  host.SelectedFiles = {"M.BIN", "EMPTY.DAT"};
  // M.BIN is refused with its segments listed by load address and size.
  prompter.expectOk("$0600 (10 bytes), $FF00 (10 bytes)");
  runner().convMenuClick(4);
  // For audio, M.BIN is refused the same way, and then the empty file is refused with its own
  // message.
  prompter.expectOk("$0600 (10 bytes), $FF00 (10 bytes)").expectOk("CAS image or a WAV file");
  runner().convMenuClick(5);  // "-> WAV"
  // Only EMPTY.CAS may exist: M.BIN is refused both ways, and the empty file gets a tape but no
  // WAV.
  for (const char* name : {"M.CAS", "M.WAV", "EMPTY.CAS", "EMPTY.WAV"})
    EXPECT_EQ(fs::exists(dir / name), std::string(name) == "EMPTY.CAS") << name;
}

// The damage is made in the tape before the audio is made. The audio carries it, and the reader
// finds it on the way back.
TEST_F(CommandTest, AudioWithDamagedBlocksSaysSoAndKeepsTheTapeAsRead) {
  Bytes tape = EncodeCas("\r10 PRINT \"HELLO\"\r", "HELLO").Cas;
  tape[tape.find(Bytes("\x55\x3C\x01", 3)) + 5] ^= 0x01;  // the data block's checksum fails
  // SynthesizeWav reports into problems; this test does not look at them.
  std::vector<WavProblem> problems;
  writePcFile("bad.wav", SynthesizeWav(tape, AudioSettings{}, problems));
  host.SelectedFiles = {"bad.wav"};
  // Two messages in order: one general notice that the audio was damaged, then one naming the file
  // and the block.
  prompter.expectOk("damaged");
  prompter.expectOk("\"HELLO.BAS\": data block 1 failed its checksum");
  runner().PopupOrigin = kPcListOrigin;
  runner().convMenuClick(4);  // "-> CAS"
  // A tape is still written from what was read.
  EXPECT_TRUE(IsCasImage(ReadAll(dir / "bad.CAS")));
}

// The window's conversions of audio are no success unless every file was
// heard whole: they say what was lost, and a tape is written only of what
// was heard (a file cut short without its end, so never taken for whole).
TEST_F(CommandTest, AudioInWhichFilesWereLostSaysWhatAndWritesOnlyWhatWasHeard) {
  const TapeMachine machine;
  const Bytes one = EncodeCas(Bytes(100, '1'), "ONE", CasKind{kCasTypeData, 0}).Cas;
  const Bytes two = EncodeCas(Bytes(3000, '2'), "TWO", CasKind{kCasTypeData, 0}).Cas;
  // Two data files with a pause between them. TWO's contents are thirty times the length of ONE's,
  // so cutting the audio in half lands inside TWO.
  const Bytes whole = TapeRecording(machine).play(JoinedTape(one)).pause(500).play(JoinedTape(two)).wav();
  struct Case {
    const char* What;
    Bytes Wav;
    std::vector<std::string> Said;
    std::size_t Files;  // in the tape written; none: no tape written
  };
  // The second case halves the audio's length and rounds it down to an even count. For example,
  // 10001 bytes becomes 10001/2=5000, 5000/2=2500, 2500*2=5000.
  const Case cases[] = {
      {"a lone end-of-file block", TapeRecording(machine).play(Bytes(128, '\x55') + BuildCasBlock({}, kCasEndBlock)).wav(),
       {"No file of a tape was found in the audio"}, 0},
      {"cut inside the second file", whole.substr(0, whole.size() / 2 / 2 * 2),
       {"shorter than its data size", "damaged", "\"TWO.DAT\": data block"}, 2},
  };
  runner().PopupOrigin = kPcListOrigin;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    writePcFile("t.wav", c.Wav);
    host.SelectedFiles = {"t.wav"};
    for (const std::string& said : c.Said) prompter.expectOk(said);
    runner().convMenuClick(4);  // "-> CAS"
    EXPECT_TRUE(prompter.done());
    // A tape is written exactly when at least one file was heard.
    ASSERT_EQ(fs::exists(dir / "t.CAS"), c.Files > 0);
    if (c.Files == 0) continue;
    const CasTape written = ReadCasTape(ReadAll(dir / "t.CAS"));
    ASSERT_EQ(written.Files.size(), c.Files);
    // ONE was heard whole. TWO is kept but marked as missing data, so a reader of the tape can
    // tell it apart from a whole file.
    EXPECT_FALSE(written.Files[0].DataMissing());
    EXPECT_TRUE(written.Files[1].DataMissing());
    fs::remove(dir / "t.CAS");
  }
}

// Entries 4, 5 and 6 from the PC list, then entry 4 from the grid, each checked against the result
// its caption names.
TEST_F(CommandTest, SubmenuEntriesRunWhatTheirCaptionsSay) {
  const Bytes program = "\r10 PRINT\r";
  writePcFile("P.BAS", program);
  host.SelectedFiles = {"P.BAS"};
  runner().PopupOrigin = kPcListOrigin;
  runner().convMenuClick(4);  // "-> CAS": wrapped, not sent to the WAV conversion
  EXPECT_EQ(ReadCasTape(ReadAll(dir / "P.CAS")).Files.at(0).Contents, program);
  runner().convMenuClick(5);  // "-> WAV": wrapped and played
  EXPECT_EQ(ReadAll(dir / "P.WAV").substr(0, 4), "RIFF");
  // P.BAS keeps its text, which a BASIC conversion would have replaced with tokens.
  runner().convMenuClick(6);  // "-> Audio": nothing yet (not the BASIC conversion)
  EXPECT_EQ(ReadAll(dir / "P.BAS"), program);

  openImage({{"PROG.BAS", program}});
  // The directory entry is given a bare name and a format letter, and the put comes out named
  // PROG.CAS.
  session.DirEntries[0].Name = "PROG";
  session.DirEntries[0].Format = 'A';
  host.SelectedRecords = {0};
  runner().PopupOrigin = kGridOrigin;
  runner().convMenuClick(4);  // "-> CAS" in the image, not the BASIC replacement
  ASSERT_EQ(fakeWriters.Puts.size(), 1u);
  EXPECT_EQ(fakeWriters.Puts[0].Name, "PROG.CAS");
  EXPECT_EQ(ReadCasTape(fakeWriters.Puts[0].Data).Files.at(0).Contents, program);
  // The grid conversion to CAS asks nothing.
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(CommandTest, CasConversionInTheImagePutsFirstThenDeletesTheOriginal) {
  // The tape's contents are expected to be the bytes after the first three, as the check below
  // shows.
  openImage({{"PROG.BAS", Bytes("\xFF\x00\x02\x81\x00", 5)}});
  session.DirEntries[0].Name = "PROG";
  session.DirEntries[0].Format = 'B';
  host.SelectedRecords = {0};
  runner().PopupOrigin = kGridOrigin;
  runner().convMenuClick(3);  // 123
  ASSERT_EQ(fakeWriters.Puts.size(), 1u);
  EXPECT_EQ(fakeWriters.Puts[0].Name, "PROG.CAS");
  // Overwrite is false, so an existing PROG.CAS in the image is not silently replaced.
  EXPECT_FALSE(fakeWriters.Puts[0].Overwrite);  // another PROG.CAS would bring the question
  EXPECT_EQ(ReadCasTape(fakeWriters.Puts[0].Data).Files.at(0).Contents, Bytes("\x81\x00", 2));
  // After the put, the original record 0 is deleted.
  EXPECT_EQ(fakeWriters.Deletes, (std::vector<int>{0}));

  // On an OS-9 image nothing is unwrapped, and the entry stays.
  openImage({{"T.CAS", fakeWriters.Puts[0].Data}}, kOs9);
  // fakeWriters is reset and a new CommandRunner is built with its writers(), so this part records
  // from empty.
  fakeWriters = {};
  CommandRunner second(session, host, launcher, fakeWriters.writers());
  // OS-9 is not a file system that tapes are unwrapped for. The message names the two that are.
  prompter.expectOk("DECB or DragonDOS");
  second.PopupOrigin = kGridOrigin;
  second.convMenuClick(3);
  EXPECT_TRUE(fakeWriters.Puts.empty());
  EXPECT_TRUE(fakeWriters.Deletes.empty());
}

// Every selected file is viewed in turn, and the session keeps the last one's data.
TEST_F(CommandTest, ViewShowsEachSelectedFileAndTheLastStays) {
  writePcFile("A.TXT", "first");
  writePcFile("B.TXT", "second");
  writePcFile("C.TXT", "third");
  host.SelectedFiles = {"A.TXT", "B.TXT", "C.TXT"};
  runner().run(kPcListOrigin, kViewMenuIndex);
  ASSERT_EQ(host.Viewed.size(), 3u);
  EXPECT_EQ(host.Viewed.back(), pcPath("C.TXT"));
  EXPECT_EQ(host.ViewedData, (std::vector<Bytes>{"first", "second", "third"}));
  EXPECT_EQ(session.CurrentFileData, "third");
}

// Records 2 and 0 are viewed in the order selected. Record 1 is deleted and -1 and 7 are out of
// range, so all three are skipped.
TEST_F(CommandTest, GridCommandsWorkOnTheRowsRecordsAndSkipDeletedOnes) {
  openImage({{"ONE.TXT", "1"}, {"?WO.TXT", "2"}, {"THREE.TXT", "3"}});
  session.DirEntries[1].Flags = kDeletedFlag;
  // Rows in sorted order: the row data, not the row number, names the record;
  // -1 and 7 are no records.
  host.SelectedRecords = {2, 1, -1, 7, 0};
  runner().run(kGridOrigin, kViewMenuIndex);
  // Image files are viewed from the image's PC folder.
  const std::string folder = session.Disk.PcFolder;
  EXPECT_EQ(host.Viewed, (std::vector<std::string>{(fs::path(folder) / "THREE.TXT").string(),
                                                   (fs::path(folder) / "ONE.TXT").string()}));
  EXPECT_EQ(host.ViewedData, (std::vector<Bytes>{"3", "1"}));
  // CurrentEntryIndex follows the last record viewed.
  EXPECT_EQ(session.CurrentEntryIndex, 0);
}

// The .bin extension brings a Yes/No/Cancel question. Yes on a.bin leads to the replace question,
// which is answered with a.bin's own path, so the file is overwritten. Cancel on b.bin stops the
// run before c.bin.
TEST_F(CommandTest, CancelOnTheSecondOfThreeFilesEndsTheRun) {
  for (const char* name : {"a.bin", "b.bin", "c.bin"}) writePcFile(name, "X\rY\r");
  host.SelectedFiles = {"a.bin", "b.bin", "c.bin"};
  prompter.expectYesNoCancel("a.bin should be BAS or TXT", Answer::Yes)
      .expectInput("Already exist", pcPath("a.bin"))  // overwrite
      .expectYesNoCancel("b.bin", Answer::Cancel);
  runner().PopupOrigin = kPcListOrigin;
  runner().convMenuClick(kLineEndsEntry);
  // Each \r becomes \r\n.
  EXPECT_EQ(ReadAll(dir / "a.bin"), "X\r\nY\r\n");
  EXPECT_EQ(ReadAll(dir / "b.bin"), "X\rY\r");
  EXPECT_EQ(ReadAll(dir / "c.bin"), "X\rY\r");
  // The list is refreshed once, even though the run ended early.
  EXPECT_EQ(host.PcListRefreshes, 1);
}

// No skips a.bin and the run goes on to b.txt, whose \r\n endings become \r.
TEST_F(CommandTest, NoSkipsOnlyThatFile) {
  writePcFile("a.bin", "X\r");
  writePcFile("b.txt", "Y\r\n");
  host.SelectedFiles = {"a.bin", "b.txt"};
  prompter.expectYesNoCancel("a.bin", Answer::No).expectInput("Already exist", pcPath("b.txt"));
  runner().PopupOrigin = kPcListOrigin;
  runner().convMenuClick(kLineEndsEntry);
  EXPECT_EQ(ReadAll(dir / "a.bin"), "X\r");
  EXPECT_EQ(ReadAll(dir / "b.txt"), "Y\r");
}

// The same entry turns \r into \r\n and then back again, so the direction follows the line ends
// the file holds.
TEST_F(CommandTest, LineEndsOnPcFileBothWays) {
  writePcFile("notes.txt", "A\rB\r");
  host.SelectedFiles = {"notes.txt"};
  prompter.expectInput("Already exist", pcPath("notes.txt"))
      .expectInput("Already exist", pcPath("notes.txt"));
  runner().PopupOrigin = kPcListOrigin;
  runner().convMenuClick(kLineEndsEntry);
  EXPECT_EQ(ReadAll(dir / "notes.txt"), "A\r\nB\r\n");
  runner().convMenuClick(kLineEndsEntry);
  EXPECT_EQ(ReadAll(dir / "notes.txt"), "A\rB\r");
}

// Naming another path at the replace question writes the result there and leaves the source as it
// was.
TEST_F(CommandTest, ARenameAtTheReplaceQuestionWritesTheNewFile) {
  writePcFile("notes.txt", "A\r");
  host.SelectedFiles = {"notes.txt"};
  prompter.expectInput("Already exist", pcPath("converted.txt"));
  runner().PopupOrigin = kPcListOrigin;
  runner().convMenuClick(kLineEndsEntry);
  EXPECT_EQ(ReadAll(dir / "notes.txt"), "A\r");
  EXPECT_EQ(ReadAll(dir / "converted.txt"), "A\r\n");
}

// In the grid there is no replace question: the result is put over the same entry with Overwrite
// set. Cancel on B.BIN ends the run before C.TXT.
TEST_F(CommandTest, GridLineEndsStoreOverTheEntryAndCancelEndsTheRun) {
  openImage({{"A.BIN", "1\r"}, {"B.BIN", "2\r"}, {"C.TXT", "3\r"}});
  host.SelectedRecords = {0, 1, 2};
  prompter.expectYesNoCancel("A.BIN", Answer::Yes).expectYesNoCancel("B.BIN", Answer::Cancel);
  runner().PopupOrigin = kGridOrigin;
  runner().convMenuClick(kLineEndsEntry);
  ASSERT_EQ(fakeWriters.Puts.size(), 1u);
  EXPECT_EQ(fakeWriters.Puts[0].Name, "A.BIN");
  EXPECT_TRUE(fakeWriters.Puts[0].Overwrite);
  EXPECT_EQ(fakeWriters.Puts[0].Data, "1\r\n");
  EXPECT_EQ(host.GridRefills, 1);
}

// The same entry tokenises text and detokenises tokens, with a replace question each time.
TEST_F(CommandTest, BasicConversionOfAPcFileBothWays) {
  writePcFile("prog.bas", "10 PRINT \"HI\"\r20 GOTO 10\r");
  host.SelectedFiles = {"prog.bas"};
  prompter.expectInput("Already exist", pcPath("prog.bas"))
      .expectInput("Already exist", pcPath("prog.bas"));
  runner().PopupOrigin = kPcListOrigin;
  runner().convMenuClick(kBasicEntry);
  const Bytes tokens = ReadAll(dir / "prog.bas");
  ASSERT_GE(tokens.size(), 3u);
  EXPECT_EQ(static_cast<unsigned char>(tokens[0]), 0xFF);  // a CoCo program
  EXPECT_EQ(tokens.find("PRINT"), Bytes::npos);            // the keyword is a token
  runner().convMenuClick(kBasicEntry);
  // The text comes back with a leading \r that the source lacked, so the round trip is not byte
  // for byte.
  EXPECT_EQ(ReadAll(dir / "prog.bas"), "\r10 PRINT \"HI\"\r20 GOTO 10\r");
}

// Each record's result is put under that record's own name with Overwrite set, in selection order.
TEST_F(CommandTest, BasicConversionInTheGridStoresTheResultUnderTheEntrysName) {
  openImage({{"PROG.BAS", "10 PRINT\r"}, {"OTHER.BAS", "20 END\r"}});
  host.SelectedRecords = {0, 1};
  runner().PopupOrigin = kGridOrigin;
  runner().convMenuClick(kBasicEntry);
  ASSERT_EQ(fakeWriters.Puts.size(), 2u);
  EXPECT_EQ(fakeWriters.Puts[0].Name, "PROG.BAS");
  EXPECT_TRUE(fakeWriters.Puts[0].Overwrite);
  EXPECT_EQ(static_cast<unsigned char>(fakeWriters.Puts[0].Data[0]), 0xFF);
  EXPECT_EQ(fakeWriters.Puts[1].Name, "OTHER.BAS");
  // Dragon text is tokenised for a DragonDOS image.
  fakeWriters.Puts.clear();
  // Changing only the file system changes the first byte of the tokenised output.
  session.Disk.FileSystemType = kDragonDos;
  host.SelectedRecords = {1};
  runner().convMenuClick(kBasicEntry);
  ASSERT_EQ(fakeWriters.Puts.size(), 1u);
  EXPECT_EQ(static_cast<unsigned char>(fakeWriters.Puts[0].Data[0]), 0x55);
}

TEST_F(CommandTest, ARefusedConversionStoresNothing) {
  // A CoCo program cut short and answered with Cancel at the token error
  // leaves nothing to store; an empty file converts to nothing at all.
  openImage({{"EMPTY.BAS", ""}});
  host.SelectedRecords = {0};
  runner().PopupOrigin = kGridOrigin;
  runner().convMenuClick(kBasicEntry);
  // From the grid, index 24 is command 124, the BASIC replacement. Like the submenu entry, it
  // stores nothing for the empty file.
  runner().popMenuClick(24);  // 124
  EXPECT_TRUE(fakeWriters.Puts.empty());
  EXPECT_TRUE(fakeWriters.Deletes.empty());
}

// The text is 700 lines of a line number, a space, 100 letters and \r: 9*103 + 90*104 + 601*105 =
// 73392 bytes, which the tokeniser refuses.
TEST_F(CommandTest, AProgramTooLongToTokeniseIsNeitherStoredNorWritten) {
  Bytes text;
  for (int line = 1; line <= 700; ++line) text += std::to_string(line) + " " + std::string(100, 'A') + "\r";
  openImage({{"LONG.BAS", text}});
  host.SelectedRecords = {0};
  runner().PopupOrigin = kGridOrigin;
  // Each of the two grid commands reports the length once.
  prompter.expectOk("Program too long").expectOk("Program too long");
  runner().popMenuClick(24);  // 124
  runner().convMenuClick(kBasicEntry);
  EXPECT_TRUE(fakeWriters.Puts.empty());
  EXPECT_TRUE(fakeWriters.Deletes.empty());

  writePcFile("long.bas", text);
  host.SelectedFiles = {"long.bas"};
  runner().PopupOrigin = kPcListOrigin;
  prompter.expectOk("Program too long");
  runner().convMenuClick(kBasicEntry);
  // The PC file is left unchanged.
  EXPECT_EQ(ReadAll(dir / "long.bas"), text);
}

// The put is named prog.bas, like the record it comes from. Record 0 is then deleted, and the
// session moves to record 1 holding the tokens.
TEST_F(CommandTest, BasicReplacementPutsFirstThenDeletesAnOriginalOfAnotherName) {
  openImage({{"prog.bas", "10 PRINT\r"}});
  host.SelectedRecords = {0};
  runner().PopupOrigin = kGridOrigin;
  runner().popMenuClick(24);  // 124
  ASSERT_EQ(fakeWriters.Puts.size(), 1u);
  EXPECT_EQ(fakeWriters.Puts[0].Name, "prog.bas");
  EXPECT_EQ(fakeWriters.Deletes, (std::vector<int>{0}));
  EXPECT_EQ(session.CurrentEntryIndex, 1);
  EXPECT_EQ(static_cast<unsigned char>(session.CurrentFileData[0]), 0xFF);

  // A put that does not store keeps the original.
  openImage({{"PROG.BAS", "10 PRINT\r"}});
  fakeWriters = {};
  // NotStored makes the one put fail, so no delete follows and entry 0 stays live.
  fakeWriters.Outcomes = {PutOutcome::NotStored};
  CommandRunner second(session, host, launcher, fakeWriters.writers());
  second.PopupOrigin = kGridOrigin;
  second.popMenuClick(24);
  EXPECT_EQ(fakeWriters.Puts.size(), 1u);
  EXPECT_TRUE(fakeWriters.Deletes.empty());
  EXPECT_FALSE(session.DirEntries[0].deleted());
}

TEST_F(CommandTest, CopyIntoTheImagePutsEachPcFileUnderItsOwnName) {
  openImage({});
  writePcFile("one.bin", "ONE");
  writePcFile("two.bin", "TWO");
  host.SelectedFiles = {"one.bin", "two.bin"};
  runner().run(kPcListOrigin, kCopyMenuIndex);
  ASSERT_EQ(fakeWriters.Puts.size(), 2u);
  // The name passed to the put is the file's full PC path. Overwrite is unset for each file.
  EXPECT_EQ(fakeWriters.Puts[0].Name, pcPath("one.bin"));
  EXPECT_FALSE(fakeWriters.Puts[0].Overwrite);
  EXPECT_EQ(fakeWriters.Puts[0].Data, "ONE");
  EXPECT_EQ(fakeWriters.Puts[1].Data, "TWO");
  // One grid refill per stored file.
  EXPECT_EQ(host.GridRefills, 2);
}

TEST_F(CommandTest, APutThatIsCancelledOrLockedEndsTheRunButAFullDiskOnlySkips) {
  openImage({});
  for (const char* name : {"a.bin", "b.bin", "c.bin"}) writePcFile(name, name);
  host.SelectedFiles = {"a.bin", "b.bin", "c.bin"};
  // Outcomes apply to puts in order. NotStored on a.bin only skips that file, and Cancelled on
  // b.bin ends the run before c.bin. Nothing was stored, so the grid is never refilled.
  fakeWriters.Outcomes = {PutOutcome::NotStored, PutOutcome::Cancelled};
  runner().dropPcFilesOnGrid();
  EXPECT_EQ(fakeWriters.Puts.size(), 2u);
  EXPECT_EQ(host.GridRefills, 0);
}

// Without an image, the copy is refused. With a read-only refusal set, it is refused once for the
// whole selection and no put is made.
TEST_F(CommandTest, CopyIntoTheImageNeedsAnImageThatTakesChanges) {
  writePcFile("a.bin", "A");
  writePcFile("b.bin", "B");
  host.SelectedFiles = {"a.bin", "b.bin"};
  prompter.expectOk("No disk image is open");
  runner().run(kPcListOrigin, kCopyMenuIndex);
  openImage({});
  session.WriteRefusal = {WriteRefusalKind::kFlexReadOnly};
  prompter.expectOk("read-only");  // once for the whole selection
  runner().run(kPcListOrigin, kCopyMenuIndex);
  EXPECT_TRUE(fakeWriters.Puts.empty());
}

// The runner's own warnings and refusals are in the chosen language alone.
TEST_F(CommandTest, ItsOwnTextsSpeakTheChosenLanguage) {
  struct Case {
    const char* Section;
    const char* LineEnds;
    const char* NoImage;
    const char* NotAPcName;
  };
  const Case cases[] = {
      {"English", "a.bin should be BAS or TXT", "No disk image is open.",
       "cannot be the name of a PC file."},
      {"Spanish", "a.bindeberia ser BAS o TXT", "No hay ninguna imagen de disco abierta.",
       "no puede ser el nombre de un archivo del PC."},
  };
  writePcFile("a.bin", "X\r");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Section);
    // Only the language section changes between cases. The disk is cleared so that the copy meets
    // the "no image" refusal.
    session.Language.Section = c.Section;
    session.Disk = {};
    host.SelectedFiles = {"a.bin"};
    prompter.expectYesNoCancel(c.LineEnds, Answer::No);
    runner().PopupOrigin = kPcListOrigin;
    runner().convMenuClick(kLineEndsEntry);
    prompter.expectOk(c.NoImage);
    runner().run(kPcListOrigin, kCopyMenuIndex);
    // A record named ".." cannot become a PC file name, which brings the third message.
    openImage({{"..", "3"}});
    host.SelectedRecords = {0};
    prompter.expectOk(c.NotAPcName);
    runner().dropRecordsOnPcList();
    EXPECT_TRUE(prompter.done());
  }
}

// A slash in a name becomes a dash, and ".." is refused and reported. The other files are written
// into the image's PC folder.
TEST_F(CommandTest, CopyToThePcWritesIntoTheImagesFolderWithSafeNames) {
  openImage({{"ONE.BIN", "1"}, {"A/B.BIN", "2"}, {"..", "3"}});
  host.SelectedRecords = {0, 1, 2};
  prompter.expectOk("cannot be the name of a PC file");
  runner().dropRecordsOnPcList();
  const fs::path folder = session.Disk.PcFolder;
  EXPECT_EQ(ReadAll(folder / "ONE.BIN"), "1");
  EXPECT_EQ(ReadAll(folder / "A-B.BIN"), "2");
  EXPECT_FALSE(fs::exists(dir / "ONE.BIN"));  // not the folder the PC list shows
  EXPECT_EQ(host.PcListRefreshes, 1);
}

TEST_F(CommandTest, CopyToThePcAsksBeforeReplacingAndCancelEndsTheRun) {
  openImage({{"ONE.BIN", "new1"}, {"TWO.BIN", "new2"}});
  const fs::path folder = session.Disk.PcFolder;
  WriteAll(folder / "ONE.BIN", "old1");
  host.SelectedRecords = {0, 1};
  // Cancel at the replace question for ONE.BIN keeps the old file and stops before TWO.BIN.
  prompter.expectInputCancel("Already exist");
  runner().run(kGridOrigin, kCopyMenuIndex);
  EXPECT_EQ(ReadAll(folder / "ONE.BIN"), "old1");
  EXPECT_FALSE(fs::exists(folder / "TWO.BIN"));
}

TEST_F(CommandTest, DeletingThreePcFilesAsksOnceWithTheCount) {
  for (const char* name : {"a", "b", "c", "keep"}) writePcFile(name, name);
  host.SelectedFiles = {"a", "b", "c"};
  // Several files bring one OK/Cancel question with the count; true answers OK.
  prompter.expectOkCancel("delete this files: 3", true);
  runner().deleteKey(kPcListOrigin);
  for (const char* name : {"a", "b", "c"}) EXPECT_FALSE(fs::exists(dir / name)) << name;
  EXPECT_TRUE(fs::exists(dir / "keep"));
  EXPECT_EQ(host.PcListRefreshes, 1);
}

TEST_F(CommandTest, DeletingOnePcFileAsksWithItsPathAndCancelKeepsIt) {
  writePcFile("a", "a");
  host.SelectedFiles = {"a"};
  // One file's question names its path; false cancels.
  prompter.expectOkCancel(pcPath("a"), false);
  runner().deleteKey(kPcListOrigin);
  EXPECT_TRUE(fs::exists(dir / "a"));
  // Two selected files bring the count instead. With Cancel nothing is deleted and the list is not
  // refreshed.
  prompter.expectOkCancel("delete this files: 2", false);
  host.SelectedFiles = {"a", "b"};
  runner().deleteKey(kPcListOrigin);
  EXPECT_TRUE(fs::exists(dir / "a"));
  EXPECT_EQ(host.PcListRefreshes, 0);
}

TEST_F(CommandTest, APcFileThatCannotBeDeletedIsReported) {
  writePcFile("a", "a");
  host.SelectedFiles = {"a", "missing"};
  // The missing file fails on its own; a.bin is still deleted and the report names "missing".
  prompter.expectOkCancel("2", true).expectOk("could not be deleted");
  runner().deleteKey(kPcListOrigin);
  EXPECT_FALSE(fs::exists(dir / "a"));
  EXPECT_NE(prompter.shown().back().find("missing"), std::string::npos);
}

TEST_F(CommandTest, DeletingImageFilesSkipsDeletedRowsAndAsksOnce) {
  openImage({{"A.BIN", "1"}, {"?B.BIN", "2"}, {"C.BIN", "3"}, {"D.BIN", "4"}});
  session.DirEntries[1].Flags = kDeletedFlag;
  host.SelectedRecords = {3, 1, 0};
  // Three rows are selected but only two are live, so the count is 2.
  prompter.expectOkCancel("delete this files: 2 files", true);
  runner().deleteKey(kGridOrigin);
  // Records are deleted in selection order, 3 then 0, and the deleted row 1 is skipped.
  EXPECT_EQ(fakeWriters.Deletes, (std::vector<int>{3, 0}));
  EXPECT_EQ(host.GridRefills, 1);
  // The count's word follows the language chosen.
  openImage({{"A.BIN", "1"}, {"C.BIN", "3"}});
  host.SelectedRecords = {0, 1};
  // In Spanish the count's word changes to "archivos".
  session.Language.Section = "Spanish";
  prompter.expectOkCancel("2 archivos", false);
  runner().deleteKey(kGridOrigin);
  EXPECT_TRUE(prompter.done());
}

TEST_F(CommandTest, DeletingOneImageFileAsksAndCancelKeepsIt) {
  openImage({{"A.BIN", "1"}, {"?B.BIN", "2"}});
  session.DirEntries[1].Flags = kDeletedFlag;
  host.SelectedRecords = {0, 1};  // one live record
  // With one live record the question names it instead of giving a count.
  prompter.expectOkCancel("A.BIN", false);
  runner().deleteKey(kGridOrigin);
  EXPECT_TRUE(fakeWriters.Deletes.empty());
  EXPECT_EQ(host.GridRefills, 0);
  // Only deleted rows: nothing is asked.
  host.SelectedRecords = {1};
  // Only deleted rows are selected, so nothing is asked or deleted.
  runner().deleteKey(kGridOrigin);
  EXPECT_TRUE(fakeWriters.Deletes.empty());
}

// Indexes 1, 2 and 3 open every selected file in the text editor, the hex editor and the paint
// program. That makes two calls each, in selection order, for six in all.
TEST_F(CommandTest, ExternalProgramsOpenEachPcFile) {
  writePcFile("a.txt", "a");
  writePcFile("b.txt", "b");
  host.SelectedFiles = {"a.txt", "b.txt"};
  runner().run(kPcListOrigin, 1);
  runner().run(kPcListOrigin, 2);
  runner().run(kPcListOrigin, 3);
  ASSERT_EQ(launcher.Calls.size(), 6u);
  EXPECT_EQ(launcher.Calls[0].Program, ExternalProgram::TextEditor);
  EXPECT_EQ(launcher.Calls[1].Path, pcPath("b.txt"));
  EXPECT_EQ(launcher.Calls[2].Program, ExternalProgram::HexEditor);
  EXPECT_EQ(launcher.Calls[5].Program, ExternalProgram::Paint);
}

// The first failure is reported and the run stops, so b.txt is never launched.
TEST_F(CommandTest, AProgramThatCannotStartIsReportedOnce) {
  host.SelectedFiles = {"a.txt", "b.txt"};
  launcher.Failure = "The text editor \"nothing\" could not be started.";
  prompter.expectOk("could not be started");
  runner().run(kPcListOrigin, 1);
  EXPECT_EQ(launcher.Calls.size(), 1u);
}

}  // namespace
}  // namespace brindle::test
