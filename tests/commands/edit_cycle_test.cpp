#include "commands/edit_cycle.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "command_fixture.h"
#include "convert/basic/convert_basic.h"
#include "convert/picture/bmp_file.h"
#include "convert/picture/coco_max_picture.h"
#include "support/shell.h"

namespace brindle::test {
namespace {

namespace fs = std::filesystem;

constexpr int kTextEditorEntry = 1;  // 101
constexpr int kHexEditorEntry = 2;   // 102
constexpr int kPaintEntry = 3;       // 103

class EditCycleTest : public CommandTest {
 protected:
  // The stand-in program: a shell script run on the file ($1).
  void standIn(const std::string& script) {
    WriteAll(dir / "stand-in.sh", script);
    launcher.Program = [this](const std::string& path) {
      editedPaths.push_back(path);
      seen.push_back(ReadAll(path));
      ASSERT_TRUE(RunShell(dir.path(), "sh stand-in.sh '" + path + "'"));
    };
  }

  void run(int entry) {
    runner().PopupOrigin = kGridOrigin;
    runner().popMenuClick(entry);
  }

  // Every file handed over is gone once the cycle is over.
  void expectNoTemporaryFiles() {
    for (const std::string& p : editedPaths) {
      EXPECT_FALSE(fs::exists(p)) << p;
      EXPECT_FALSE(fs::exists(fs::path(p).parent_path())) << p;
    }
  }

  Bytes tokenised(Bytes text) {
    return ConvertBasicAuto(text, BasicDialect::Coco, prompter, BasicMessagesOf(session));
  }

  std::vector<std::string> editedPaths;
  std::vector<Bytes> seen;  // what the program was given
};

TEST_F(EditCycleTest, AnUnchangedFileLeavesTheImageAloneAndTheHexEditorAsksNothing) {
  // Bit-7 text goes out in its CR form: saved back as it was given, it is
  // not a change, although it differs from the entry's bytes.
  const Bytes bit7("\xEF\x41\xC2\x43", 4);
  openImage({{"DATA.BIN", Bytes("\x00\x01\x02\xFF", 4)}, {"NOTES.TXT", bit7}});
  host.SelectedRecords = {0, 1};
  standIn("cp \"$1\" \"$1.new\" && mv \"$1.new\" \"$1\"\n");
  prompter.expectOk("done editing").expectOk("done editing");
  run(kHexEditorEntry);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], Bytes("\x00\x01\x02\xFF", 4));
  EXPECT_EQ(seen[1], "\roA\rBC");
  EXPECT_TRUE(fakeWriters.Replaces.empty());
  EXPECT_EQ(host.GridRefills, 0);
  EXPECT_EQ(launcher.Calls.at(0).Program, ExternalProgram::HexEditor);
  expectNoTemporaryFiles();
}

TEST_F(EditCycleTest, AChangedFileIsStoredOnceInPlaceOfTheEntry) {
  openImage({{"OTHER.BIN", "o"}, {"DATA.BIN", "abc"}});
  host.SelectedRecords = {1};
  standIn("printf 'XY' >> \"$1\"\n");
  prompter.expectOk("done editing");
  run(kHexEditorEntry);
  ASSERT_EQ(fakeWriters.Replaces.size(), 1u);
  EXPECT_EQ(fakeWriters.Replaces[0].Index, 1);  // the record, not a put by its name
  EXPECT_EQ(fakeWriters.Replaces[0].Data, "abcXY");
  EXPECT_TRUE(fakeWriters.Puts.empty());
  EXPECT_EQ(host.GridRefills, 1);
  expectNoTemporaryFiles();
}

// Whatever stops the store, the user's work is not deleted with the
// temporary folder: the edited file stays where the editor saved it, and
// the message names that place, in the chosen language.
TEST_F(EditCycleTest, AStoreThatIsRefusedKeepsTheEditedFileAndSaysWhereItIs) {
  struct Case {
    const char* Language;
    PutOutcome Outcome;
    const char* Kept;
    std::size_t Launched;  // a locked image ends the run
  };
  for (const Case& c : std::vector<Case>{
           {"English", PutOutcome::NotStored, "Your changes are kept in:", 2},
           {"Spanish", PutOutcome::ImageLocked, "Sus cambios se conservan en:", 1},
       }) {
    SCOPED_TRACE(c.Language);
    session.Language.Section = c.Language;
    openImage({{"A.BIN", "a"}, {"B.BIN", "b"}});
    host.SelectedRecords = {0, 1};
    launcher.Calls.clear();
    editedPaths.clear();
    fakeWriters.Replaces.clear();
    fakeWriters.ReplaceOutcomes = {c.Outcome};
    standIn("printf 'X' >> \"$1\"\n");
    prompter.expectOk().expectOk(c.Kept);
    if (c.Launched == 2) prompter.expectOk();
    run(kHexEditorEntry);
    EXPECT_EQ(launcher.Calls.size(), c.Launched);
    ASSERT_FALSE(editedPaths.empty());
    const fs::path kept = editedPaths[0];
    EXPECT_EQ(ReadAll(kept), "aX");
    const std::string& message = prompter.shown().at(prompter.shown().size() - c.Launched);
    EXPECT_NE(message.find(kept.string()), std::string::npos) << message;
    if (c.Launched == 2) {
      EXPECT_FALSE(fs::exists(fs::path(editedPaths[1]).parent_path()));
    }
    fs::remove_all(kept.parent_path());
  }
}

TEST_F(EditCycleTest, TokenisedBasicGoesOutAsTextAndComesBackAsTheAnswersSay) {
  const Bytes program = tokenised("10 PRINT\"HI\"\r");
  const Bytes longer = tokenised("10 PRINT\"HI\"\r20 END\r");
  ASSERT_EQ(ByteAt(program, 0), 0xFF);
  struct Case {
    const char* What;
    Answer LineFeeds;
    std::string Script;  // what the editor does
    Bytes Given;         // what the editor sees
    Bytes Stored;        // empty: nothing stored
  };
  for (const Case& c : std::vector<Case>{
           {"CR LF, a line added", Answer::Yes, "printf '20 END\\r\\n' >> \"$1\"\n",
            "\r\n10 PRINT\"HI\"\r\n", longer},
           {"CR LF, saved with LF only", Answer::Yes,
            "printf '\\n10 PRINT\"HI\"\\n20 END\\n' > \"$1\"\n", "\r\n10 PRINT\"HI\"\r\n", longer},
           {"CR LF, saved unchanged", Answer::Yes, "true\n", "\r\n10 PRINT\"HI\"\r\n", ""},
           {"CR only, a line added", Answer::No, "printf '20 END\\r' >> \"$1\"\n", "\r10 PRINT\"HI\"\r",
            "\r10 PRINT\"HI\"\r20 END\r"},
           {"CR only, an editor that turns CR into LF", Answer::No,
            "printf '\\n10 PRINT\"HI\"\\n' > \"$1\"\n", "\r10 PRINT\"HI\"\r", ""},
       }) {
    SCOPED_TRACE(c.What);
    openImage({{"PROG.BAS", program}});
    session.DirEntries[0].FileType = 0;
    session.DirEntries[0].Format = 'B';
    host.SelectedRecords = {0};
    fakeWriters.Replaces.clear();
    seen.clear();
    standIn(c.Script);
    prompter.expectYesNoCancel("ASCII", Answer::Yes)
        .expectYesNoCancel("CR LF", c.LineFeeds)
        .expectOk("done editing");
    run(kTextEditorEntry);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], c.Given);
    if (c.Stored.empty()) {
      EXPECT_TRUE(fakeWriters.Replaces.empty());
    } else {
      ASSERT_EQ(fakeWriters.Replaces.size(), 1u);
      EXPECT_EQ(fakeWriters.Replaces[0].Data, c.Stored);
    }
    EXPECT_EQ(launcher.Calls.back().Program, ExternalProgram::TextEditor);
  }
  expectNoTemporaryFiles();
}

TEST_F(EditCycleTest, ACancelledOrRefusedConversionNeverStoresAnEmptyFile) {
  // A function token past the end of the table: the listing asks whether
  // to go on; Cancel leaves nothing to edit.
  const Bytes bad("\xFF\x00\x0A\x26\x0A\x00\x0A\xFF\xFE\x00\x00\x00", 12);
  openImage({{"BAD.BAS", bad}, {"NEXT.BAS", bad}});
  session.DirEntries[0].Format = 'B';
  session.DirEntries[1].Format = 'B';
  host.SelectedRecords = {0, 1};
  standIn("true\n");
  prompter.expectYesNoCancel("ASCII", Answer::Yes).expectOkCancel("", false);
  prompter.expectYesNoCancel("ASCII", Answer::Cancel);  // ends the run
  run(kTextEditorEntry);
  EXPECT_TRUE(launcher.Calls.empty());
  EXPECT_TRUE(fakeWriters.Replaces.empty());
}

TEST_F(EditCycleTest, AProgramThatCannotStartSaysSoInTheChosenLanguageAndEndsTheRun) {
  for (const char* language : {"English", "Spanish"}) {
    SCOPED_TRACE(language);
    session.Language.Section = language;
    openImage({{"A.BIN", "a"}, {"B.BIN", "b"}});
    host.SelectedRecords = {0, 1};
    launcher.Calls.clear();
    launcher.Failure = "not found";
    const bool spanish = std::string(language) == "Spanish";
    prompter.expectOk(spanish ? "No se pudo iniciar el editor hexadecimal" : "The hex editor could not be started");
    prompter.expectOk(spanish ? "No se pudo iniciar el programa de dibujo" : "The paint program could not be started");
    run(kHexEditorEntry);
    EXPECT_EQ(launcher.Calls.size(), 1u);
    session.DirEntries[0].Data = Bytes(kPictureFileSize, '\0');
    run(kPaintEntry);
    EXPECT_EQ(launcher.Calls.size(), 2u);
    EXPECT_TRUE(fakeWriters.Replaces.empty());
    for (const auto& call : launcher.Calls) EXPECT_FALSE(fs::exists(fs::path(call.Path).parent_path()));
  }
}

TEST_F(EditCycleTest, AnImageThatTakesNoFilesIsRefusedBeforeAnyProgramStarts) {
  for (const auto& [fileSystem, refusal] :
       std::vector<std::pair<int, const char*>>{{kFlex, "read-only"}, {kOs9, "OS-9"}}) {
    SCOPED_TRACE(refusal);
    openImage({{"A.BIN", "a"}}, fileSystem);
    host.SelectedRecords = {0};
    standIn("printf 'X' >> \"$1\"\n");
    for (int entry : {kTextEditorEntry, kHexEditorEntry, kPaintEntry}) {
      prompter.expectOk(refusal);
      run(entry);
    }
    EXPECT_TRUE(launcher.Calls.empty());
    EXPECT_TRUE(fakeWriters.Replaces.empty());
  }
}

Bytes PictureFile(char fill) {
  return Bytes("\x00\x30\x00\x0E\x00", 5) + Bytes(kPictureByteCount, fill) +
         Bytes("\xFF\x00\x00\x0E\x00", 5);
}

TEST_F(EditCycleTest, PaintingOnePixelStoresThePictureWithItsFrame) {
  Bytes old = PictureFile('\x55');  // red everywhere
  old[1] = '\x12';                  // a length the stored file corrects
  openImage({{"PIC.MAX", old}});
  host.SelectedRecords = {0};
  // The top-left pixel turned white: in a bottom-up 24-bit bitmap of
  // 128 x 384 it is the first pixel of the last row stored.
  standIn("printf '\\377\\377\\377' | dd of=\"$1\" bs=1 seek=" + std::to_string(54 + 383 * 384) +
          " conv=notrunc 2>/dev/null\n");
  prompter.expectOk("done editing");
  run(kPaintEntry);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(PictureToBytes(*DecodeBmp(seen[0])), Bytes(kPictureByteCount, '\x55'));
  EXPECT_EQ(fs::path(editedPaths[0]).filename(), "PIC.MAX.bmp");
  ASSERT_EQ(fakeWriters.Replaces.size(), 1u);
  const Bytes& stored = fakeWriters.Replaces[0].Data;
  Bytes expected = PictureFile('\x55');
  expected[5] = '\xD5';  // 11 01 01 01
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(fakeWriters.Replaces[0].Index, 0);
  expectNoTemporaryFiles();
}

TEST_F(EditCycleTest, PaintingStoresNothingUnlessAWholePictureCameBackChanged) {
  struct Case {
    const char* What;
    Bytes Entry;
    std::string Script;
    std::string Message;  // empty: none besides the waiting message
    bool Launched;
    bool Kept = false;  // the bitmap the user saved stays, and the message says where
  };
  PixelCanvas wide(256, 384);
  WriteAll(dir / "wide.bmp", EncodeBmp(wide));
  // A header that promises 32768 x 32768 pixels, with none behind it: its
  // size is refused from the header alone, before any pixel is made.
  Bytes huge = EncodeBmp(PixelCanvas(1, 1));
  for (int at : {18, 22}) {
    huge[static_cast<std::size_t>(at)] = '\0';
    huge[static_cast<std::size_t>(at) + 1] = '\x80';
  }
  WriteAll(dir / "huge.bmp", huge);
  for (const Case& c : std::vector<Case>{
           {"saved unchanged", PictureFile('\x1B'), "true\n", "", true},
           {"a picture of another size", PictureFile('\x1B'), "cp wide.bmp \"$1\"\n", "128 x 384", true, true},
           {"a huge picture", PictureFile('\x1B'), "cp huge.bmp \"$1\"\n", "128 x 384", true, true},
           {"saved as no bitmap", PictureFile('\x1B'), "printf 'GIF89a' > \"$1\"\n", "could not be read back", true, true},
           {"deleted", PictureFile('\x1B'), "rm \"$1\"\n", "could not be read back", true},
           // Larger than any disk holds: never read, and the user's file stays.
           {"larger than a disk", PictureFile('\x1B'), "truncate -s 100M \"$1\"\n", "too large to be stored", true, true},
           {"a file too short", Bytes(5 + 12288, '\0'), "true\n", "not a CoCo MAX picture", false},
           {"a file too long", PictureFile('\0') + "x", "true\n", "not a CoCo MAX picture", false},
       }) {
    SCOPED_TRACE(c.What);
    openImage({{"PIC.MAX", c.Entry}});
    host.SelectedRecords = {0};
    launcher.Calls.clear();
    standIn(c.Script);  // run in the test's folder, beside wide.bmp
    editedPaths.clear();
    if (c.Launched) prompter.expectOk("done editing");
    if (!c.Message.empty()) prompter.expectOk(c.Message);
    if (c.Kept) prompter.expectOk("kept in");
    run(kPaintEntry);
    EXPECT_EQ(launcher.Calls.size(), c.Launched ? 1u : 0u);
    EXPECT_TRUE(fakeWriters.Replaces.empty());
    for (const std::string& p : editedPaths) {
      EXPECT_EQ(fs::exists(p), c.Kept) << p;
      fs::remove_all(fs::path(p).parent_path());
    }
  }
}

TEST(EditCycleRules, EditedTextKeepsTheLineEndsOfWhatWasSent) {
  struct Case {
    Bytes Edited, Sent, Expected;
  };
  for (const Case& c : std::vector<Case>{
           {"A\nB\n", "A\rB\r", "A\rB\r"},
           {"A\r\nB\r\n", "A\rB\r", "A\rB\r"},
           {"A\rB\r", "A\rB\r", "A\rB\r"},
           {"A\rB\n", "A\rB", "A\rB"},        // a final line end the editor added
           {"A\rB\n\n", "A\rB", "A\rB\r"},    // only one of them
           {"A\nB\n", "A\r\nB\r\n", "A\nB\n"},  // LF was in the text: left as saved
           {"", "", ""},
       }) {
    EXPECT_EQ(NormaliseEditedText(c.Edited, c.Sent), c.Expected) << c.Edited;
  }
  EXPECT_EQ(AddLineFeeds("A\rB\r"), "A\r\nB\r\n");
  EXPECT_EQ(RemoveLineFeeds("A\r\nB\r\r\n\n"), "A\rB\r\r\n");
  EXPECT_EQ(CycleFileName("GAME.BAS", ExternalProgram::TextEditor), "GAME.BAS.txt");
  EXPECT_EQ(CycleFileName("A/B", ExternalProgram::HexEditor), "A-B");
  EXPECT_EQ(CycleFileName("A\xF1O", ExternalProgram::HexEditor), "A\xC3\xB1O");  // UTF-8 once
  EXPECT_EQ(CycleFileName("..", ExternalProgram::Paint), "FILE.bmp");
}

}  // namespace
}  // namespace brindle::test
