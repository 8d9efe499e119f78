// The copy, delete and conversion commands with the real image writers: PC
// files copied into a blank DECB or DragonDOS image come back out byte for
// byte, deleting them leaves the allocation table as the blank disk had it,
// and a conversion in the image never stores over a file it was not run on.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "command_fixture.h"
#include "commands/image_writers.h"
#include "convert/cas/cas_container.h"
#include "disk/analysis.h"
#include "disk/dragondos/dragon_image.h"
#include "disk/dragondos/dragondos_layout.h"
#include "disk/edit_entry.h"
#include "support/decb_builder.h"
#include "workflow/image_workflow.h"

namespace brindle::test {
namespace {

namespace fs = std::filesystem;

// One image kind under test, built fresh by its factory: the name used in traces, the file-system
// code OpenImage should detect, and the blank image whose table range the full delete must
// restore.
struct Disk {
  const char* Name;
  int FileSystem;
  Bytes Blank;
  // The allocation table's bytes, which the deletes must bring back.
  std::size_t TableOffset;
  std::size_t TableLength;
};

// A 35-track DECB blank; its table is taken as 68 bytes from the builder's FAT offset, one byte
// per granule of that disk.
Disk BlankDecb() {
  return {"DECB", kDecb, DecbImageBuilder(35).image(), DecbImageBuilder::kFatOffset, 68};
}

// A 40-track DragonDOS blank, with syncBackup run before bytes() is read; its table range is 180
// bytes from the start of the bitmap sector that dragondos::BitmapLsn gives for this track
// geometry.
Disk BlankDragon() {
  DragonImage image(40);
  image.syncBackup();
  return {"DragonDOS", kDragonDos, image.bytes(),
          dragondos::SectorOffset(dragondos::BitmapLsn(dragondos::kSectorsPerTrack)), 180};
}

// Filler bytes that vary with seed and position: (i*13 + i/253 + seed) & 0xFF. Bytes 256 apart
// always differ by 1 or 2 through the i/253 term, so data landing a whole sector off cannot match.
// For seed 2 the bytes start 2, 15, 28, and at i = 253 the sum 3289 + 1 + 2 = 3292 gives 220.
Bytes Pattern(std::size_t n, int seed) {
  Bytes b(n, '\0');
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<char>((i * 13 + i / 253 + seed) & 0xFF);
  return b;
}

// Fixture for tests that run commands on an opened image and then check the image's bytes through
// a fresh analysis rather than through the session's own records.
class ImageCommandTest : public CommandTest {
 protected:
  // OpenImage analyses the bytes first. The PC folder is set afterwards so that copies out of the
  // image land in a folder of this test, which is created here because the drop writes into it.
  void open(const Bytes& image) {
    OpenImage(session, image);
    session.Disk.PcFolder = (dir / "image-folder").string();
    fs::create_directories(session.Disk.PcFolder);
  }

  // The live records of the image as a fresh analysis of its bytes reads
  // them: full name to contents.
  std::map<std::string, Bytes> reread() {
    FirstChoicePrompter quiet;
    Session fresh(quiet);
    // Only the disk bytes are carried over, so what is read back is what the writers stored, not
    // what the session believes it stored.
    fresh.Disk.DiskData = session.Disk.DiskData;
    AnalyseImage(fresh);
    // The quiet prompter answers every question with its first choice; any message it showed means
    // the analysis found something wrong with the written image.
    EXPECT_TRUE(quiet.shown().empty()) << quiet.shown().front();
    std::map<std::string, Bytes> files;
    // Deleted records are skipped, and a second live record with the same name would overwrite the
    // first in the map, so the size checks count distinct names.
    for (int i = 0; i < fresh.Disk.EntryCount; ++i)
      if (!fresh.DirEntries[i].deleted())
        files[fresh.DirEntries[i].FullName] = fresh.DirEntries[i].Data;
    return files;
  }

  int recordOf(const std::string& fullName) {
    // Searches the session's records, not a fresh analysis, since those indices are what the
    // runner takes as a selection; returns -1 when no live record has the name.
    for (int i = 0; i < session.Disk.EntryCount; ++i)
      if (!session.DirEntries[i].deleted() && session.DirEntries[i].FullName == fullName) return i;
    return -1;
  }
};

// The parameter is a factory, so each test builds its own blank image.
class DiskRoundTrip : public ImageCommandTest, public ::testing::WithParamInterface<Disk (*)()> {};

TEST_P(DiskRoundTrip, PcFilesGoInAndComeBackOutByteForByteAndDeleteCleanly) {
  const Disk disk = GetParam()();
  SCOPED_TRACE(disk.Name);
  open(disk.Blank);
  CommandRunner runner(session, host, launcher, DiskImageWriters());

  // 300 bytes spans more than one sector, 2304 is exactly one DECB granule, and 5000 needs three
  // granules.
  const std::map<std::string, Bytes> pcFiles = {
      {"one.bin", Pattern(1, 1)},
      {"two.dat", Pattern(300, 2)},
      {"three.bin", Pattern(2304, 3)},
      {"four.txt", Pattern(5000, 4)},
  };
  for (const auto& [name, bytes] : pcFiles) {
    writePcFile(name, bytes);
    host.SelectedFiles.push_back(name);
  }
  // The copy stores names in upper case, as the lookups below expect.
  runner.run(kPcListOrigin, kCopyMenuIndex);
  // At least one grid refill per copied file.
  EXPECT_GE(host.GridRefills, 4);

  const std::map<std::string, Bytes> stored = reread();
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored.at("ONE.BIN"), pcFiles.at("one.bin"));
  EXPECT_EQ(stored.at("TWO.DAT"), pcFiles.at("two.dat"));
  EXPECT_EQ(stored.at("THREE.BIN"), pcFiles.at("three.bin"));
  EXPECT_EQ(stored.at("FOUR.TXT"), pcFiles.at("four.txt"));

  // Back out to the PC, from the records the grid rows carry.
  host.SelectedRecords = {recordOf("FOUR.TXT"), recordOf("ONE.BIN"), recordOf("TWO.DAT"),
                          recordOf("THREE.BIN")};
  // Writes each selected record into the PC folder under its stored full name.
  runner.dropRecordsOnPcList();
  const fs::path out = session.Disk.PcFolder;
  EXPECT_EQ(ReadAll(out / "ONE.BIN"), pcFiles.at("one.bin"));
  EXPECT_EQ(ReadAll(out / "TWO.DAT"), pcFiles.at("two.dat"));
  EXPECT_EQ(ReadAll(out / "THREE.BIN"), pcFiles.at("three.bin"));
  EXPECT_EQ(ReadAll(out / "FOUR.TXT"), pcFiles.at("four.txt"));

  // Delete one file, then the other three.
  host.SelectedRecords = {recordOf("TWO.DAT")};
  // A single-file delete names the file in its confirmation.
  prompter.expectOkCancel("TWO.DAT", true);
  runner.deleteKey(kGridOrigin);
  std::map<std::string, Bytes> left = reread();
  EXPECT_EQ(left.size(), 3u);
  EXPECT_EQ(left.count("TWO.DAT"), 0u);
  EXPECT_EQ(left.at("FOUR.TXT"), pcFiles.at("four.txt"));

  // TWO.DAT is already deleted, so recordOf gives -1 for it. The confirmation still counts three
  // files, so that entry is passed over.
  host.SelectedRecords = {recordOf("ONE.BIN"), recordOf("TWO.DAT"), recordOf("THREE.BIN"),
                          recordOf("FOUR.TXT")};
  prompter.expectOkCancel("3 files", true);
  runner.deleteKey(kGridOrigin);
  EXPECT_TRUE(reread().empty());
  // With every file gone, the allocation table must read as it did in the blank image: each unit
  // the files held has been given back.
  EXPECT_EQ(session.Disk.DiskData.substr(disk.TableOffset, disk.TableLength),
            disk.Blank.substr(disk.TableOffset, disk.TableLength));
}

INSTANTIATE_TEST_SUITE_P(Images, DiskRoundTrip, ::testing::Values(&BlankDecb, &BlankDragon));

TEST_F(ImageCommandTest, BasicConversionInTheImageReplacesTheEntryUnderItsName) {
  open(BlankDecb().Blank);
  CommandRunner runner(session, host, launcher, DiskImageWriters());
  // The text uses CR line ends only.
  writePcFile("prog.bas", "10 PRINT \"HI\"\r20 GOTO 10\r");
  host.SelectedFiles = {"prog.bas"};
  runner.run(kPcListOrigin, kCopyMenuIndex);
  ASSERT_EQ(reread().size(), 1u);

  host.SelectedRecords = {recordOf("PROG.BAS")};
  runner.PopupOrigin = kGridOrigin;
  runner.popMenuClick(24);  // 124: BASIC conversion with replacement
  std::map<std::string, Bytes> files = reread();
  ASSERT_EQ(files.size(), 1u);
  const Bytes tokens = files.at("PROG.BAS");
  ASSERT_FALSE(tokens.empty());
  // A tokenised program starts with 0xFF, where the text started with '1'.
  EXPECT_EQ(static_cast<unsigned char>(tokens[0]), 0xFF);

  host.SelectedRecords = {recordOf("PROG.BAS")};
  // Position 0 of the grid's conversions turns the tokens back into text, stored under the same
  // name.
  runner.convMenuClick(0);  // and back to text
  files = reread();
  ASSERT_EQ(files.size(), 1u);
  // The listing comes back with a leading CR that the text given had not.
  EXPECT_EQ(files.at("PROG.BAS"), "\r10 PRINT \"HI\"\r20 GOTO 10\r");
}

// The edit cycle stores into the record it was run on, under its name as
// stored. A put by that name would reshape it ("M L.BIN", legal in Disk
// BASIC, becomes "M-L.BIN"; "A.B.BIN" becomes "A.B") and leave the original
// beside the new file.
TEST_F(ImageCommandTest, AnEditCycleReplacesTheRecordItWasRunOnWhateverItsName) {
  struct Case {
    int FileSystem;
    const char* Name;  // as stored, without padding
    const char* FullName;
  };
  // Names with a space or a dot inside the name part, which the put path would reshape.
  for (const Case& c : std::vector<Case>{{kDecb, "M L", "M L.BIN"},
                                         {kDecb, "A.B", "A.B.BIN"},
                                         {kDragonDos, "M L", "M L.BIN"},
                                         {kDragonDos, "A.B", "A.B.BIN"}}) {
    SCOPED_TRACE(c.FullName);
    Bytes original;
    std::size_t nameAt = 0;
    if (c.FileSystem == kDecb) {
      DecbImageBuilder b(35);
      original = "hello";
      b.addFile({c.Name, "BIN", original});
      open(b.image());
      nameAt = DecbImageBuilder::EntryOffset(0);
    } else {
      DragonImage b(40);
      // The DragonDOS name field is eight bytes, padded here with NULs and followed directly by
      // the extension; the record's contents are the first 10 bytes of the extent it lists.
      b.mainEntry(0, std::string(c.Name) + std::string(8 - std::strlen(c.Name), '\0') + "BIN",
                  {{100, 1}}, 10);
      b.syncBackup();
      original = b.sectors({{100, 1}}).substr(0, 10);
      open(b.bytes());
      nameAt = dragondos::EntryOffset(0, dragondos::kSectorsPerTrack) + dragondos::kNameByte;
    }
    ASSERT_EQ(session.DirEntries[0].FullName, c.FullName);
    // The 11 name bytes as stored, compared after the edit to show the record kept its name byte
    // for byte.
    const Bytes storedName = session.Disk.DiskData.substr(nameAt, 11);
    CommandRunner runner(session, host, launcher, DiskImageWriters());
    launcher.Program = [](const std::string& path) { WriteAll(path, ReadAll(path) + "XY"); };
    host.SelectedRecords = {0};
    prompter.expectOk("done editing");
    runner.PopupOrigin = kGridOrigin;
    runner.popMenuClick(2);  // 102: the hex editor
    const std::map<std::string, Bytes> files = reread();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.begin()->first, c.FullName);
    EXPECT_EQ(files.begin()->second, original + "XY");
    EXPECT_EQ(session.Disk.DiskData.substr(nameAt, 11), storedName);
  }
}

// An edited file that does not fit stays on the PC, and the image as it was.
TEST_F(ImageCommandTest, AnEditedFileThatDoesNotFitIsKeptOnThePc) {
  // 200000 bytes is more than the 68 granules of 2304 bytes (156,672) a 35-track disk holds, so
  // the store is refused.
  DecbImageBuilder b(35);
  b.addFile({"M L", "BIN", "hello"});
  open(b.image());
  const Bytes before = session.Disk.DiskData;
  CommandRunner runner(session, host, launcher, DiskImageWriters());
  std::string edited;
  launcher.Program = [&](const std::string& path) {
    edited = path;
    WriteAll(path, Bytes(200000, 'z'));
  };
  host.SelectedRecords = {0};
  // After the editing prompt comes one about the failed store, then the one saying where the file
  // was kept.
  prompter.expectOk("done editing").expectOk().expectOk("kept in");
  runner.PopupOrigin = kGridOrigin;
  runner.popMenuClick(2);
  EXPECT_EQ(session.Disk.DiskData, before);
  EXPECT_EQ(ReadAll(edited), Bytes(200000, 'z'));
  EXPECT_NE(prompter.shown().back().find(edited), std::string::npos);
  // The cycle leaves the kept file and its folder behind, so the test removes them.
  fs::remove_all(fs::path(edited).parent_path());
}

TEST_F(ImageCommandTest, ANameClashAsksForAnotherNameAndCancelEndsTheRun) {
  open(BlankDragon().Blank);
  CommandRunner runner(session, host, launcher, DiskImageWriters());
  writePcFile("a.bin", "first");
  // The first run stores A.BIN with no clash.
  host.SelectedFiles = {"a.bin"};
  runner.run(kPcListOrigin, kCopyMenuIndex);

  writePcFile("b.bin", "second");
  host.SelectedFiles = {"a.bin", "b.bin"};
  // a.bin clashes with the stored A.BIN; the name given instead stores its bytes as C.BIN, and
  // b.bin goes in under its own name.
  prompter.expectInput("Already exist", "C.BIN");
  runner.run(kPcListOrigin, kCopyMenuIndex);
  std::map<std::string, Bytes> files = reread();
  EXPECT_EQ(files.size(), 3u);
  EXPECT_EQ(files.at("C.BIN"), "first");
  EXPECT_EQ(files.at("B.BIN"), "second");

  writePcFile("d.bin", "third");
  host.SelectedFiles = {"a.bin", "d.bin"};
  // Cancel at the clash ends the whole run, so d.bin, next in the selection, is not stored either.
  prompter.expectInputCancel("Already exist");
  runner.run(kPcListOrigin, kCopyMenuIndex);
  EXPECT_EQ(reread().count("D.BIN"), 0u);
}

TEST_F(ImageCommandTest, APcFileWithoutANamePartIsStoredOnlyUnderANameTheUserGives) {
  open(BlankDecb().Blank);
  CommandRunner runner(session, host, launcher, DiskImageWriters());
  writePcFile(".profile", "settings");
  host.SelectedFiles = {".profile"};
  // A name that is only an extension has no name part; cancelling the prompt stores nothing.
  prompter.expectInputCancel("has no name part");
  runner.run(kPcListOrigin, kCopyMenuIndex);
  EXPECT_TRUE(reread().empty());

  prompter.expectInput("has no name part", "profile.txt");
  runner.run(kPcListOrigin, kCopyMenuIndex);
  const std::map<std::string, Bytes> files = reread();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files.at("PROFILE.TXT"), "settings");
  // The default offered was the PC name without its leading dot, in upper case.
  EXPECT_EQ(prompter.defaults().back(), "PROFILE");
}

TEST_F(ImageCommandTest, AnImageThatTakesNoFilesSaysSoOnceForTheWholeSelection) {
  // 161280 bytes is 35 tracks of 18 sectors of 256 bytes, all zero, with the file-system type set
  // directly rather than by analysis.
  session.Disk.DiskData.edit().assign(161280, '\0');
  session.Disk.FileSystemType = kOs9;
  session.Disk.PcFolder = dir.path().string();
  CommandRunner runner(session, host, launcher, DiskImageWriters());
  for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
    writePcFile(name, name);
    host.SelectedFiles.push_back(name);
  }
  // Only one OS-9 message appears for the three selected files.
  prompter.expectOk("OS-9");
  runner.dropPcFilesOnGrid();
  EXPECT_EQ(session.Disk.EntryCount, 0);

  session.Disk.FileSystemType = kFlex;
  // A Flex image is refused as read-only, and the grid is never refilled.
  prompter.expectOk("read-only");
  runner.dropPcFilesOnGrid();
  EXPECT_EQ(host.GridRefills, 0);
}


// A machine-language file of one segment, as DECB keeps it.
Bytes MachineFile(std::string_view code) {
  // The length is code.size(), written big-endian after a zero byte: three bytes of code give 00
  // 00 03.
  Bytes b("\x00", 1);
  b += static_cast<char>(code.size() >> 8);
  b += static_cast<char>(code.size() & 0xFF);
  b += Bytes("\x0E\x00", 2);
  b += code;
  b += Bytes("\xFF\x00\x00\x0E\x00", 5);
  return b;
}

class ImageConversionTest : public ImageCommandTest {
 protected:
  // runner is built from the base fixture's session, host and launcher, which already exist when
  // this initialiser runs; the image is opened afterwards, in the body.
  ImageConversionTest() : runner(session, host, launcher, DiskImageWriters()) {
    open(BlankDecb().Blank);
  }

  // Copies these PC files into the image.
  void put(const std::vector<std::pair<std::string, Bytes>>& files) {
    // The selection is replaced, not added to, so each put copies only the files given.
    host.SelectedFiles.clear();
    for (const auto& [name, bytes] : files) {
      writePcFile(name, bytes);
      host.SelectedFiles.push_back(name);
    }
    runner.run(kPcListOrigin, kCopyMenuIndex);
  }

  // Runs the "-> CAS" entry of the grid's conversions on one file.
  void convertToCas(const std::string& fullName, int entry = 3) {
    host.SelectedRecords = {recordOf(fullName)};
    // An ASSERT here returns only from this helper; the test body goes on.
    ASSERT_GE(host.SelectedRecords[0], 0) << fullName;
    runner.PopupOrigin = kGridOrigin;
    runner.convMenuClick(entry);
  }

  CommandRunner runner;
};

TEST_F(ImageConversionTest, UnwrappingATapeNeverStoresOverAnUnrelatedFile) {
  // The tape holds a machine-language file named GAME, which comes off as GAME.BIN and clashes
  // with the file already there.
  const Bytes mine = MachineFile("\x39\x39\x39");
  const Bytes tape = EncodeCas(MachineFile("\x86\x01\x39"), "GAME").Cas;
  put({{"game.bin", mine}, {"tape.cas", tape}});

  // Declined: nothing is stored and the tape stays.
  prompter.expectInputCancel("Already exist");
  convertToCas("TAPE.CAS");
  std::map<std::string, Bytes> files = reread();
  EXPECT_EQ(files.size(), 2u);
  EXPECT_EQ(files.at("GAME.BIN"), mine);
  EXPECT_EQ(files.at("TAPE.CAS"), tape);

  // Another name: stored under it, and only then the tape goes.
  prompter.expectInput("Already exist", "GAME2.BIN");
  // Once the file is stored under the new name, the tape is removed, so two files remain.
  convertToCas("TAPE.CAS");
  files = reread();
  EXPECT_EQ(files.size(), 2u);
  EXPECT_EQ(files.at("GAME.BIN"), mine);
  EXPECT_EQ(files.at("GAME2.BIN"), MachineFile("\x86\x01\x39"));
}

TEST_F(ImageConversionTest, WrappingAFileNeverStoresOverAnUnrelatedTape) {
  const Bytes code = MachineFile("\x86\x02\x39");
  const Bytes theirs = EncodeCas("\r10 PRINT\r", "OTHER").Cas;
  put({{"game.bin", code}, {"game.cas", theirs}});

  // The wrapped file would be GAME.CAS, which is already taken by a tape of another program.
  for (int entry : {3, 4}) {  // 123 and "-> CAS"
    SCOPED_TRACE(entry);
    prompter.expectInputCancel("Already exist");
    convertToCas("GAME.BIN", entry);
    const std::map<std::string, Bytes> files = reread();
    EXPECT_EQ(files.size(), 2u);
    EXPECT_EQ(files.at("GAME.BIN"), code);
    EXPECT_EQ(files.at("GAME.CAS"), theirs);
  }

  // A file whose own name is the tape's name is still replaced in place.
  put({{"solo.cas", "\r10 END\r"}});
  // Entry 4 on a .CAS file wraps it into a tape of the same name, which replaces it in place
  // without asking.
  convertToCas("SOLO.CAS", 4);
  EXPECT_TRUE(IsCasImage(reread().at("SOLO.CAS")));
}

TEST_F(ImageConversionTest, UnwrappingATapeStoresEveryFileAndDropsTheTapeOnlyWhenAllWentIn) {
  const Bytes first = "\r10 PRINT \"ONE\"\r";
  const Bytes second = MachineFile("\x86\x03\x39");
  // Two tape files are named ONE: the second comes off as ONE_2.BAS rather than clashing.
  const Bytes multi = EncodeCas(first, "ONE").Cas + EncodeCas(second, "TWO").Cas +
                      EncodeCas("\r20 END\r", "ONE").Cas;
  put({{"multi.cas", multi}});
  convertToCas("MULTI.CAS");
  std::map<std::string, Bytes> files = reread();
  EXPECT_EQ(files.size(), 3u);
  EXPECT_EQ(files.at("ONE.BAS"), first);
  EXPECT_EQ(files.at("TWO.BIN"), second);
  EXPECT_EQ(files.at("ONE_2.BAS"), "\r20 END\r");
  EXPECT_EQ(files.count("MULTI.CAS"), 0u);

  // One file declined: the others are stored, the tape is kept, and why is said.
  const Bytes again = EncodeCas("\r30 END\r", "THREE").Cas + EncodeCas("\r40 END\r", "ONE").Cas;
  put({{"again.cas", again}});
  prompter.expectInputCancel("Already exist");
  prompter.expectOk("not every file");
  convertToCas("AGAIN.CAS");
  files = reread();
  EXPECT_EQ(files.at("AGAIN.CAS"), again);
  EXPECT_EQ(files.at("THREE.BAS"), "\r30 END\r");
  EXPECT_EQ(files.at("ONE.BAS"), first);
}

TEST_F(ImageConversionTest, ADamagedTapeIsUnwrappedButKept) {
  Bytes tape = EncodeCas("\r10 PRINT \"HELLO\"\r", "HELLO").Cas;
  // One byte past the searched sequence is flipped, so a checksum fails while the name block stays
  // intact.
  tape[tape.find(Bytes("\x55\x3C\x01", 3)) + 5] ^= 0x01;  // a byte of the data block: its checksum fails
  put({{"bad.cas", tape}});
  prompter.expectOk("checksum");
  prompter.expectOk("damaged");
  convertToCas("BAD.CAS");
  const std::map<std::string, Bytes> files = reread();
  EXPECT_EQ(files.size(), 2u);
  EXPECT_EQ(files.at("BAD.CAS"), tape);
  // The damaged file is still stored, beside the tape, which is kept.
  EXPECT_EQ(files.count("HELLO.BAS"), 1u);

  // In Spanish too.
  Bytes hola = EncodeCas("\r10 PRINT \"HOLA\"\r", "HOLA").Cas;
  hola[hola.find(Bytes("\x55\x3C\x01", 3)) + 5] ^= 0x01;
  put({{"bad2.cas", hola}});
  session.Language.Section = "Spanish";
  prompter.expectOk("chequeo");
  // The Spanish text is split into two literals so that the hex escape ends before "ada".
  prompter.expectOk("BAD2.CAS: est\xE1 da\xF1" "ada");
  convertToCas("BAD2.CAS");
  EXPECT_EQ(reread().count("BAD2.CAS"), 1u);

  // A tape cut after its name block: nothing is stored, and the tape stays.
  const Bytes code = EncodeCas(MachineFile("\x86\x01\x39"), "CODE").Cas;
  // The cut keeps everything before the first match of the sequence searched above; the expected
  // message shows that a name block survives with no end-of-file block.
  put({{"cut.cas", code.substr(0, code.find("\x55\x3C\x01"))}});
  session.Language.Section = "English";
  prompter.expectOk("\"CODE.BIN\": no end-of-file block follows its name block");
  convertToCas("CUT.CAS");
  EXPECT_EQ(reread().count("CUT.CAS"), 1u);
  EXPECT_EQ(reread().count("CODE.BIN"), 0u);
  // The runner records that the run met a problem.
  EXPECT_TRUE(runner.MetProblem);
}

TEST_F(ImageConversionTest, ABasicProgramWithAShortLengthFieldIsNotReplaced) {
  // 10 PRINT, 20 END and the end mark, but a length field that counts the
  // first line alone.
  const Bytes program("\xFF\x00\x08\x26\x07\x00\x0A\x87\x00\x26\x0D\x00\x14\x8A\x00\x00\x00", 17);
  put({{"prog.bas", program}});
  // Entry 24 of the popup is the BASIC conversion with replacement, and entry 0 of the grid's
  // conversions stores under the same name; each must refuse this program.
  for (int entry : {24, 0}) {  // 124, and the conversion stored under the same name
    SCOPED_TRACE(entry);
    // First a message about the length field, then one saying the file was left as it was.
    prompter.expectOk("length field");
    prompter.expectOk("PROG.BAS was not replaced");
    host.SelectedRecords = {recordOf("PROG.BAS")};
    runner.PopupOrigin = kGridOrigin;
    if (entry == 24) runner.popMenuClick(entry);
    else runner.convMenuClick(entry);
    const std::map<std::string, Bytes> files = reread();
    EXPECT_EQ(files.size(), 1u);
    EXPECT_EQ(files.at("PROG.BAS"), program);
  }
}

TEST_F(ImageConversionTest, AFileGoesOnTapeAndComesOffWithItsBytesTypeAndAsciiFlag) {
  Bytes counting;
  // 300 bytes counting up from 0, so every byte value appears.
  for (int i = 0; i < 300; ++i) counting.push_back(static_cast<char>(i));
  const struct {
    const char* Name;
    Bytes File;
    const char* Type;
    const char* Format;
  } cases[] = {
      {"DATA.DAT", counting, "1", "B"},  // no word about machine language
      {"TABLE.DAT", "1,2,3\r", "1", "A"},
      {"NOTES.TXT", "plain", "3", "B"},
      {"PROG.BAS", "\r10 PRINT\r", "0", "A"},
      {"CODE.BIN", MachineFile("\x86\x01\x39"), "2", "B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    put({{c.Name, c.File}});
    const int record = recordOf(c.Name);
    // Type and format are set in the record before wrapping; once the tape comes off they must
    // read the same.
    EditEntry(session, record, EditField::Type, c.Type);
    EditEntry(session, record, EditField::Format, c.Format);
    convertToCas(c.Name, 4);  // "-> CAS"
    // The tape's name is CasStem of the file name plus .CAS.
    const std::string tape = CasStem(c.Name) + ".CAS";
    ASSERT_GE(recordOf(tape), 0);
    convertToCas(tape, 3);  // "-> .BAS.DAT.BIN.TXT"
    // Unwrapping removes the tape once its file is stored.
    EXPECT_LT(recordOf(tape), 0);
    const int back = recordOf(c.Name);
    ASSERT_GE(back, 0);
    EXPECT_EQ(EditText(session, back, EditField::Type), c.Type);
    EXPECT_EQ(EditText(session, back, EditField::Format), c.Format);
    EXPECT_EQ(reread().at(c.Name), c.File);
  }
}

TEST_F(ImageConversionTest, AnEntryWhoseTypeItsBytesDoNotFitIsNotPutOnTape) {
  // Taken off the tape again it would gain a header it never had.
  const struct {
    const char* Name;
    const char* Type;
    const char* Said;
  } cases[] = {
      {"TEXT.BAS", "0", "start with 0xFF and the length of the program"},
      {"TEXT.BIN", "2", "would have to be a DECB machine-language file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    put({{c.Name, "10 PRINT\r"}});
    // "10 PRINT\r", given type 0 or 2, lacks the bytes that type needs.
    EditEntry(session, recordOf(c.Name), EditField::Type, c.Type);
    EditEntry(session, recordOf(c.Name), EditField::Format, "B");
    const Bytes image = session.Disk.DiskData;
    // Each of the three entries refuses with the same message before writing anything.
    for (int entry : {4, 3, 5}) {  // "-> CAS", "-> .BAS.DAT.BIN.TXT", "-> WAV"
      prompter.expectOk(c.Said);
      convertToCas(c.Name, entry);
    }
    EXPECT_EQ(session.Disk.DiskData, image);
    // Nothing was written to the PC folder either.
    EXPECT_TRUE(fs::is_empty(session.Disk.PcFolder));
  }
}

TEST_F(ImageConversionTest, AWholeTapeOnThePcBecomesOneFilePerTapeFile) {
  const Bytes multi = EncodeCas("\r10 A\r", "ONE").Cas + EncodeCas("\r10 B\r", "TWO").Cas;
  writePcFile("multi.cas", multi);
  host.SelectedFiles = {"multi.cas"};
  runner.PopupOrigin = kPcListOrigin;
  // From the PC list, position 3 turns each file on the tape into its own PC file, read back from
  // the test's folder.
  runner.convMenuClick(3);
  EXPECT_EQ(ReadAll(dir / "ONE.BAS"), "\r10 A\r");
  EXPECT_EQ(ReadAll(dir / "TWO.BAS"), "\r10 B\r");
}

}  // namespace
}  // namespace brindle::test
