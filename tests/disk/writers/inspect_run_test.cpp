// image-inspect run: several steps on one open image, as the window runs its
// commands one after another, each step reported on its own JSON line; the
// image it was opened from is never written.
#include <gtest/gtest.h>

#include <sstream>

#include "disk/writers/blank_images.h"
#include "disk/writers/writer_roundtrip.h"
#include "support/decb_builder.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

using test::ProgramRun;
using test::TempDir;

std::string Q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// Splits the program's output at newlines; each step prints one JSON line, so element i is the
// report of step i. A final newline adds no empty element, and empty output gives an empty vector.
std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Plain substring test, used on single JSON lines; an empty part matches any text.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A blank image made by imgtool, written to dir/name.
std::filesystem::path ImgtoolBlank(const TempDir& dir, const std::string& format,
                                   const std::string& name) {
  // EXPECT rather than ASSERT: a failed create is recorded but the path is still returned, so the
  // test goes on and fails at the later checks on that image.
  EXPECT_TRUE(test::RunShell(dir.path(), "imgtool create " + format + " " + name));
  return dir / name;
}

// Pairs an imgtool format name with the program's file-system constant (kDecb or kDragonDos
// below), which ExpectImgtoolReadsFiles is given to name files as the program would.
struct Format {
  const char* Imgtool;
  int FileSystem;
};

// Fixture shared by most tests here: SetUp skips the test when imgtool is missing, and dir_ is a
// fresh temporary directory for each test.
class InspectRunDecb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (mame-tools) is not installed";
  }
  TempDir dir_;
};

// The parameterized suite reuses the fixture, so the imgtool skip and the temporary directory hold
// for each file system it runs on.
class InspectRun : public InspectRunDecb, public ::testing::WithParamInterface<Format> {};

TEST_P(InspectRun, PutDeleteAndSaveOnOneOpenImage) {
  const Format& f = GetParam();
  // The input image is read before the run so that the end of the test can show the run left it
  // byte for byte as it was.
  const auto image = ImgtoolBlank(dir_, f.Imgtool, "in.dsk");
  const Bytes before = test::ReadAll(image);
  const Bytes gone = test::Noise(700, 1), kept = test::Noise(2500, 2);
  test::WriteAll(dir_ / "gone.bin", gone);
  test::WriteAll(dir_ / "kept.dat", kept);

  // Steps run in order on one open image: a put with no ":NAME" stores under the file's own name
  // (GONE.BIN, deleted later), and put:PATH:NAME stores under NAME.
  ProgramRun run = test::RunImageInspect(
      "run " + Q(image) + " --out " + Q(dir_ / "out.dsk") + " put:" + Q(dir_ / "gone.bin") +
      " put:" + Q(dir_ / "kept.dat") + ":keep.bin delete:GONE.BIN save");
  ASSERT_EQ(run.Exit, 0) << run.Out;
  const auto lines = Lines(run.Out);
  // Four steps give four report lines: two puts, one delete and the save.
  ASSERT_EQ(lines.size(), 4u) << run.Out;
  EXPECT_TRUE(Has(lines[0], "\"ok\":true") && Has(lines[0], "\"result\":\"stored\"")) << lines[0];
  // The step is echoed as the program received it, without the quotes Q added around the path.
  EXPECT_TRUE(Has(lines[1], "\"step\":\"put:" + (dir_ / "kept.dat").string() + ":keep.bin\""))
      << lines[1];
  EXPECT_TRUE(Has(lines[2], "\"step\":\"delete:GONE.BIN\",\"ok\":true")) << lines[2];
  EXPECT_TRUE(Has(lines[3], "\"step\":\"save\",\"ok\":true")) << lines[3];

  EXPECT_TRUE(test::ReadAll(image) == before) << "the input image was written";
  // Only keep.bin is expected: gone.bin was put and deleted within the same run, before the save.
  test::ExpectImgtoolReadsFiles(dir_, f.Imgtool, "out.dsk", f.FileSystem, {{"keep.bin", kept}});
}

INSTANTIATE_TEST_SUITE_P(FileSystems, InspectRun,
                         ::testing::Values(Format{"coco_jvc_rsdos", kDecb},
                                           Format{"coco_jvc_dgndos", kDragonDos}),
                         [](const auto& info) {
                           return std::string(info.param.FileSystem == kDecb ? "Decb"
                                                                             : "DragonDos");
                         });

TEST_F(InspectRunDecb, TwoDeletesAndTwoSavesEachSaveWritingWhatCameBefore) {
  const auto image = ImgtoolBlank(dir_, "coco_jvc_rsdos", "in.dsk");
  // Three sizes so that the files take different amounts of space; each is put by imgtool under
  // the name MakePutName gives for DECB, which the delete steps below name as ONE.BIN and TWO.BIN.
  const std::vector<test::Sample> files = {
      {"one.bin", test::Noise(300, 3)}, {"two.bin", test::Noise(3000, 4)},
      {"three.bin", test::Noise(600, 5)}};
  for (const auto& file : files) {
    test::WriteAll(dir_ / file.Name, file.Data);
    ASSERT_TRUE(test::RunShell(dir_.path(), "imgtool put coco_jvc_rsdos in.dsk " + file.Name +
                                                " " + MakePutName(file.Name, kDecb).FullName));
  }
  const Bytes before = test::ReadAll(image);

  // Both saves write to the same --out path, so the file holds what the second save wrote: ONE.BIN
  // and TWO.BIN deleted, only three.bin left.
  ProgramRun both = test::RunImageInspect("run " + Q(image) + " --out " + Q(dir_ / "both.dsk") +
                                          " delete:ONE.BIN save delete:TWO.BIN save");
  ASSERT_EQ(both.Exit, 0) << both.Out;
  ASSERT_EQ(Lines(both.Out).size(), 4u) << both.Out;
  for (const std::string& line : Lines(both.Out)) EXPECT_TRUE(Has(line, "\"ok\":true")) << line;
  test::ExpectImgtoolReadsFiles(dir_, "coco_jvc_rsdos", "both.dsk", kDecb, {files[2]});

  // The image as the first save left it: a change after the last save is
  // not written.
  ProgramRun first = test::RunImageInspect("run " + Q(image) + " --out " + Q(dir_ / "first.dsk") +
                                           " delete:ONE.BIN save delete:TWO.BIN");
  ASSERT_EQ(first.Exit, 0) << first.Out;
  // The exit code is 0 although the last delete is dropped: a change left unsaved at the end of a
  // run is not counted as a failure.
  test::ExpectImgtoolReadsFiles(dir_, "coco_jvc_rsdos", "first.dsk", kDecb,
                                {files[1], files[2]});
  EXPECT_TRUE(test::ReadAll(image) == before) << "the input image was written";
}

// A step that is refused says so and shows the program's message; the
// steps after it still run, and the run ends with exit code 1.
TEST_F(InspectRunDecb, RefusedStepsAreNotOkAndSayWhy) {
  const auto decb = ImgtoolBlank(dir_, "coco_jvc_rsdos", "decb.dsk");
  const auto os9 = ImgtoolBlank(dir_, "coco_jvc_os9", "os9.dsk");
  // 200000 bytes is more than the whole of a 35-track DECB disk (35 × 18 × 256 = 161280 bytes), so
  // the put can only end in noSpace.
  test::WriteAll(dir_ / "huge.bin", test::Noise(200000, 6));
  test::WriteAll(dir_ / "small.bin", test::Noise(10, 7));

  struct Case {
    std::filesystem::path Image;
    std::string Step;
    std::string Result;
    bool Message;  // the program showed why
  };
  // missing.bin is never written, so its put is refused; the OS-9 image refuses a put even of a
  // 10-byte file.
  const Case cases[] = {
      {decb, "put:" + Q(dir_ / "huge.bin"), "noSpace", true},
      {decb, "put:" + Q(dir_ / "missing.bin"), "refused", true},
      {decb, "delete:NOPE.BIN", "notFound", true},
      {os9, "put:" + Q(dir_ / "small.bin"), "refused", true},
  };
  // Each case is a separate run on an input image that no case changes, with a refused step
  // followed by a save that still succeeds, yet the run exits 1.
  for (const Case& c : cases) {
    ProgramRun run = test::RunImageInspect("run " + Q(c.Image) + " --out " + Q(dir_ / "out.dsk") +
                                           " " + c.Step + " save");
    EXPECT_EQ(run.Exit, 1) << c.Step;
    const auto lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 2u) << run.Out;
    EXPECT_TRUE(Has(lines[0], "\"ok\":false,\"result\":\"" + c.Result + "\"")) << lines[0];
    // An empty messages array means the program showed nothing; each case here expects a message.
    EXPECT_EQ(Has(lines[0], "\"messages\":[]"), !c.Message) << lines[0];
    EXPECT_TRUE(Has(lines[1], "\"step\":\"save\",\"ok\":true")) << lines[1];
  }
}

// rename and type run the grid's editors: the new name survives the save and
// reopening, and imgtool reads the file under it with its bytes unchanged.
TEST_F(InspectRunDecb, RenameSurvivesSaveAndImgtoolAgrees) {
  struct Case {
    const char* Imgtool;
    const char* OldFullName;  // as `list` shows it
    const char* NewName;
    const char* NewImgtoolName;
  };
  // On DECB the lower-case new name is given and imgtool must list it upper-cased; on OS-9 the old
  // name is given as list shows it, which differs from the name imgtool put.
  const Case cases[] = {
      {"coco_jvc_rsdos", "FILE.BIN", "new.dat", "NEW.DAT"},
      {"coco_jvc_dgndos", "FILE.BIN", "NEW.DAT", "NEW.DAT"},
      {"coco_jvc_os9", "FILE.BIN.BIN", "NEWNAME.DAT", "NEWNAME.DAT"},
  };
  const Bytes data = test::Noise(3000, 8);
  test::WriteAll(dir_ / "file.bin", data);
  for (const Case& c : cases) {
    const std::string format = c.Imgtool;
    // Each format gets its own input and output file names, so no case reads an image another case
    // wrote.
    const auto image = ImgtoolBlank(dir_, format, format + ".dsk");
    ASSERT_TRUE(test::RunShell(dir_.path(),
                               "imgtool put " + format + " " + format + ".dsk file.bin FILE.BIN"));
    const std::string out = format + "_out.dsk";
    ProgramRun run = test::RunImageInspect("run " + Q(image) + " --out " + Q(dir_ / out) +
                                           " rename:" + c.OldFullName + ":" + c.NewName + " save");
    ASSERT_EQ(run.Exit, 0) << run.Out;
    const auto lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 2u) << run.Out;
    EXPECT_TRUE(Has(lines[0], "\"ok\":true,\"result\":\"changed\"")) << lines[0];

    const auto listed = test::ImgtoolDir(dir_, format, out);
    // The old name must be gone and the new one listed exactly once; the bytes are then read back
    // through imgtool under the new name.
    EXPECT_EQ(listed.count("FILE.BIN"), 0u) << format;
    ASSERT_EQ(listed.count(c.NewImgtoolName), 1u) << format << "\n" << run.Out;
    const std::optional<Bytes> got = test::ImgtoolGet(dir_, format, out, c.NewImgtoolName);
    ASSERT_TRUE(got) << format;
    EXPECT_TRUE(*got == data) << format;
  }
}

// A rename is refused, with nothing changed, when the new name is another
// live file's or (on DECB) begins with byte 0xFF, which would make the entry
// the end of the directory. A new name and extension are checked as a
// whole: the extension changes first where the new name with the old
// extension is another file's.
TEST_F(InspectRunDecb, RenameRefusesAnotherFilesNameAndAnEndMark) {
  test::WriteAll(dir_ / "file.bin", test::Noise(700, 14));
  const std::string endMark = "\xC3\xBFZ.BIN";  // UTF-8 for Windows-1252 0xFF
  for (const std::string format : {"coco_jvc_rsdos", "coco_jvc_dgndos"}) {
    SCOPED_TRACE(format);
    const auto image = ImgtoolBlank(dir_, format, format + ".dsk");
    // ZED.BIN is the file renamed; ALPHA.BAS and ALPHA.BIN exist only to be clashed with. All
    // three hold the same bytes.
    for (const char* name : {"ZED.BIN", "ALPHA.BAS", "ALPHA.BIN"})
      ASSERT_TRUE(test::RunShell(dir_.path(), "imgtool put " + format + " " + format +
                                                  ".dsk file.bin " + name));
    // A save with no other step gives the baseline: a refused rename followed by save must write
    // exactly these bytes, since the commit may change an imgtool image even with no edit.
    ASSERT_EQ(test::RunImageInspect("run " + Q(image) + " --out " + Q(dir_ / "plain.dsk") + " save")
                  .Exit,
              0);
    const Bytes plain = test::ReadAll(dir_ / "plain.dsk");
    const bool decb = format == "coco_jvc_rsdos";

    struct Case {
      std::string NewName;
      bool Refused;
      const char* Why;
    };
    // "alpha" keeps the old extension BIN and so becomes ALPHA.BIN, another file's name; the
    // end-mark name is refused only on DECB; ALPHA.DAT is accepted and comes last, so renamed.dsk
    // ends up holding it.
    const Case cases[] = {
        {"ALPHA.BAS", true, "\\\"ALPHA.BAS\\\" already exists on this disk"},
        {"alpha", true, "\\\"ALPHA.BIN\\\" already exists on this disk"},
        {endMark, decb, "cannot begin with byte 0 or 255"},
        {"ALPHA.DAT", false, ""},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.NewName);
      const auto out = dir_ / "renamed.dsk";
      // Removing the output first makes sure the bytes compared below come from this case's save
      // and not from an earlier case.
      std::filesystem::remove(out);
      ProgramRun run = test::RunImageInspect("run " + Q(image) + " --out " + Q(out) +
                                             " 'rename:ZED.BIN:" + c.NewName + "' save");
      const auto lines = Lines(run.Out);
      ASSERT_EQ(lines.size(), 2u) << run.Out;
      if (c.Refused) {
        EXPECT_TRUE(Has(lines[0], "\"ok\":false,\"result\":\"refused\"")) << lines[0];
        EXPECT_TRUE(Has(lines[0], c.Why)) << lines[0];
        EXPECT_TRUE(test::ReadAll(out) == plain);
        // A refused rename leaves all three files listed.
        EXPECT_EQ(test::ImgtoolDir(dir_, format, "renamed.dsk").size(), 3u);
      } else {
        // (imgtool cannot list a DragonDOS name that begins with 0xFF.)
        EXPECT_TRUE(Has(lines[0], "\"ok\":true,\"result\":\"changed\"")) << lines[0];
      }
    }
    // After the loop renamed.dsk is the last case's output, the accepted rename to ALPHA.DAT.
    const auto listed = test::ImgtoolDir(dir_, format, "renamed.dsk");
    EXPECT_EQ(listed.count("ALPHA.DAT"), 1u);
    EXPECT_EQ(listed.count("ZED.BIN"), 0u);
  }
}

TEST_F(InspectRunDecb, SortStepsOrderTheDecbDirectoryAndLeaveOtherImagesAlone) {
  const Bytes b = test::Noise(3000, 11), a = test::Noise(200, 12), c = test::Noise(5000, 13);
  test::WriteAll(dir_ / "b.bin", b);
  test::WriteAll(dir_ / "a.bin", a);
  test::WriteAll(dir_ / "c.bin", c);
  struct Case {
    const char* Imgtool;
    bool Reordered;
  };
  for (const Case& k : {Case{"coco_jvc_rsdos", true}, Case{"coco_jvc_dgndos", false}}) {
    const std::string format = k.Imgtool;
    const auto image = ImgtoolBlank(dir_, format, format + ".dsk");
    // Files are put in the order b, a, c so that imgtool's directory order B, A, C is not already
    // sorted.
    for (const char* f : {"b", "a", "c"}) {
      std::string upper(f);
      // Upper-cases the one letter by arithmetic: 'b' − 'a' + 'A' gives 'B', so the name put is
      // B.BIN.
      upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
      ASSERT_TRUE(test::RunShell(dir_.path(), "imgtool put " + format + " " + format + ".dsk " +
                                                  f + ".bin " + upper + ".BIN"));
    }
    // What a save alone makes of the image (the commit may tidy it).
    ASSERT_EQ(test::RunImageInspect("run " + Q(image) + " --out " + Q(dir_ / "plain.dsk") + " save")
                  .Exit,
              0);
    const Bytes plain = test::ReadAll(dir_ / "plain.dsk");
    for (const bool desc : {false, true}) {
      const std::string out = format + (desc ? "_desc.dsk" : "_asc.dsk");
      ProgramRun run = test::RunImageInspect("run " + Q(image) + " --out " + Q(dir_ / out) +
                                             (desc ? " sort:NAME:desc" : " sort:name") + " save");
      ASSERT_EQ(run.Exit, 0) << run.Out;
      EXPECT_TRUE(Has(Lines(run.Out)[0], "\"ok\":true,\"result\":\"sorted\"")) << run.Out;
      std::string text;
      ASSERT_TRUE(test::RunShell(dir_.path(), "imgtool dir " + format + " " + out, &text));
      std::vector<std::string> order;
      for (const auto& row : test::ImgtoolDirRows(text)) order.push_back(row[0]);
      // DragonDOS keeps the order the files were put in; only DECB is expected to be reordered.
      std::vector<std::string> expected = {"B.BIN", "A.BIN", "C.BIN"};
      if (k.Reordered) expected = desc ? std::vector<std::string>{"C.BIN", "B.BIN", "A.BIN"}
                                       : std::vector<std::string>{"A.BIN", "B.BIN", "C.BIN"};
      EXPECT_EQ(order, expected) << format << text;
      // On DragonDOS the sort step must change no byte: the output equals a save with no sort.
      if (!k.Reordered) EXPECT_TRUE(test::ReadAll(dir_ / out) == plain) << format;
      EXPECT_TRUE(test::ImgtoolGet(dir_, format, out, "A.BIN") == a) << format;
      EXPECT_TRUE(test::ImgtoolGet(dir_, format, out, "B.BIN") == b) << format;
      EXPECT_TRUE(test::ImgtoolGet(dir_, format, out, "C.BIN") == c) << format;
    }
  }
  // An unknown column is reported by name; only the report text is checked, not the exit code.
  ProgramRun bad = test::RunImageInspect("run " + Q(dir_ / "coco_jvc_rsdos.dsk") + " --out " +
                                         Q(dir_ / "x.dsk") + " sort:NOPE");
  EXPECT_TRUE(Has(bad.Out, "unknownColumn")) << bad.Out;
}

// A sort step after a put must not pass the header click that reads the
// image again: the file put would be lost while every step said ok.
TEST_F(InspectRunDecb, SortStepsKeepAFilePutBetweenThem) {
  const auto image = ImgtoolBlank(dir_, "coco_jvc_rsdos", "s.dsk");
  const Bytes a = test::Noise(3000, 21), b = test::Noise(5000, 22);
  test::WriteAll(dir_ / "a.bin", a);
  test::WriteAll(dir_ / "b.bin", b);
  ASSERT_TRUE(test::RunShell(dir_.path(), "imgtool put coco_jvc_rsdos s.dsk a.bin A.BIN"));
  // The put step with its leading space, used between the two sort steps of each run below.
  const std::string put = " put:" + Q(dir_ / "b.bin") + ":B.BIN";

  // The order asked for is there already: nothing to click.
  ProgramRun same = test::RunImageInspect("run " + Q(image) + " --out " + Q(dir_ / "s1.dsk") +
                                          " sort:NAME" + put + " sort:NAME save");
  ASSERT_EQ(same.Exit, 0) << same.Out;
  ASSERT_EQ(Lines(same.Out).size(), 4u) << same.Out;
  // The third line is the second sort: it reports sorted with no message, since the directory is
  // already in that order.
  EXPECT_TRUE(Has(Lines(same.Out)[2], "\"ok\":true,\"result\":\"sorted\",\"messages\":[]"))
      << same.Out;
  EXPECT_TRUE(test::ImgtoolGet(dir_, "coco_jvc_rsdos", "s1.dsk", "B.BIN") == b);
  EXPECT_TRUE(test::ImgtoolGet(dir_, "coco_jvc_rsdos", "s1.dsk", "A.BIN") == a);

  // Back to ascending would read the image again: refused, nothing lost.
  ProgramRun back = test::RunImageInspect("run " + Q(image) + " --out " + Q(dir_ / "s2.dsk") +
                                          " sort:NAME:desc" + put + " sort:NAME save");
  EXPECT_EQ(back.Exit, 1) << back.Out;
  const auto lines = Lines(back.Out);
  ASSERT_EQ(lines.size(), 4u) << back.Out;
  // The ascending sort is refused with its own result rather than dropping the file just put.
  EXPECT_TRUE(Has(lines[2], "\"ok\":false,\"result\":\"wouldLoseChanges\"")) << lines[2];
  EXPECT_TRUE(Has(lines[2], "unsaved changes")) << lines[2];
  // The save after the refused step still runs and writes the image with B.BIN in it.
  EXPECT_TRUE(Has(lines[3], "\"result\":\"saved\"")) << lines[3];
  EXPECT_TRUE(test::ImgtoolGet(dir_, "coco_jvc_rsdos", "s2.dsk", "B.BIN") == b);
  std::string text;
  ASSERT_TRUE(test::RunShell(dir_.path(), "imgtool dir coco_jvc_rsdos s2.dsk", &text));
  std::vector<std::string> order;
  for (const auto& row : test::ImgtoolDirRows(text)) order.push_back(row[0]);
  // B.BIN comes after A.BIN: the refused sort did not reorder the directory.
  EXPECT_EQ(order, (std::vector<std::string>{"A.BIN", "B.BIN"})) << text;
}

TEST_F(InspectRunDecb, TypeStepWritesTheEntryAndRefusesWhereNotStored) {
  const auto decb = ImgtoolBlank(dir_, "coco_jvc_rsdos", "decb.dsk");
  const auto dragon = ImgtoolBlank(dir_, "coco_jvc_dgndos", "dragon.dsk");
  test::WriteAll(dir_ / "file.bin", test::Noise(100, 9));
  for (const char* format : {"coco_jvc_rsdos decb.dsk", "coco_jvc_dgndos dragon.dsk"})
    ASSERT_TRUE(test::RunShell(dir_.path(),
                               std::string("imgtool put ") + format + " file.bin FILE.BIN"));

  // Six edit steps, then a save: a type change, the same change again, a missing file, an
  // out-of-range type, a bad format letter, and a rename whose extension is too long.
  ProgramRun run = test::RunImageInspect("run " + Q(decb) + " --out " + Q(dir_ / "out.dsk") +
                                         " type:FILE.BIN:1:A type:FILE.BIN:1:A type:NOPE.BIN:0:B"
                                         " type:FILE.BIN:9:A type:FILE.BIN:3:Q"
                                         " rename:FILE.BIN:LONGNAME.LONGEXT save");
  EXPECT_EQ(run.Exit, 1) << run.Out;
  const auto lines = Lines(run.Out);
  // Seven lines: one for each of the six edit steps and one for the save.
  ASSERT_EQ(lines.size(), 7u) << run.Out;
  EXPECT_TRUE(Has(lines[0], "\"ok\":true,\"result\":\"changed\"")) << lines[0];
  EXPECT_TRUE(Has(lines[1], "\"ok\":true,\"result\":\"unchanged\"")) << lines[1];
  EXPECT_TRUE(Has(lines[2], "\"ok\":false,\"result\":\"notFound\"")) << lines[2];
  // A refused step changes nothing, not even the fields before the refused
  // one: the type 3 and the name LONGNAME are not stored.
  for (std::size_t i : {3u, 4u, 5u})
    EXPECT_TRUE(Has(lines[i], "\"ok\":false,\"result\":\"refused\"")) << lines[i];
  EXPECT_TRUE(Has(lines[4], "The format is B (binary) or A (ASCII).")) << lines[4];
  EXPECT_TRUE(Has(lines[5], "An extension holds at most 3 characters.")) << lines[5];
  const Bytes saved = test::ReadAll(dir_ / "out.dsk");
  // The sectors of a 35-track disk are 35 × 18 × 256 = 161280 bytes; whatever the file holds
  // beyond that comes before them, so subtracting gives the offset of sector data.
  const std::size_t header = saved.size() - 35 * 18 * 256;
  // The first directory entry: an 8-character name padded with spaces, then the 3-character
  // extension, unchanged because the rename was refused.
  EXPECT_EQ(saved.substr(header + test::kDecbDir, 11), "FILE    BIN");
  // Byte 11 of the entry holds the type set by the first step; the refused type 3 step did not
  // change it.
  EXPECT_EQ(saved[header + test::kDecbDir + 11], 1);
  // Byte 12 holds the format, here 0xFF after the A given to the first type step.
  EXPECT_EQ(static_cast<unsigned char>(saved[header + test::kDecbDir + 12]), 0xFF);

  // A DragonDOS entry has no type field, so the same step is refused there.
  ProgramRun refused = test::RunImageInspect("run " + Q(dragon) + " --out " +
                                             Q(dir_ / "dragon_out.dsk") + " type:FILE.BIN:1:A");
  EXPECT_EQ(refused.Exit, 1) << refused.Out;
  EXPECT_TRUE(Has(refused.Out, "does not store the type")) << refused.Out;
}

// The convert step runs the grid's conversion commands by their numbers
// and nothing else: not the PC list's numbers, not the grid's other
// commands, not a number written otherwise.
TEST_F(InspectRunDecb, ConvertStepTakesOnlyTheGridsConversionNumbers) {
  test::WriteAll(dir_ / "hello.bas", "10 PRINT\r");
  const auto image = ImgtoolBlank(dir_, "coco_jvc_rsdos", "in.dsk");
  ASSERT_TRUE(test::RunShell(dir_.path(), "imgtool put coco_jvc_rsdos in.dsk hello.bas HELLO.BAS"));
  // Four numbers the grid does not take (the list above names why) and one, 121, it does; 0121 is
  // 121 written with a leading zero.
  ProgramRun run = test::RunImageInspect("run " + Q(image) + " --out " + Q(dir_ / "out.dsk") +
                                         " convert:HELLO.BAS:21 convert:HELLO.BAS:107"
                                         " convert:HELLO.BAS:125 convert:HELLO.BAS:0121"
                                         " convert:HELLO.BAS:121");
  const std::vector<std::string> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 5u) << run.Out;
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_TRUE(Has(lines[i], "\"ok\":false,\"result\":\"unknownCommand\"")) << lines[i];
  EXPECT_TRUE(Has(lines[4], "\"ok\":true,\"result\":\"converted\"")) << lines[4];
  // One refused step is enough for exit code 1, even though the last step converted the file.
  EXPECT_EQ(run.Exit, 1);
}

TEST_F(InspectRunDecb, ConvertStepUnwrapsEveryFileOfATapeAndStoresOverNoOtherFile) {
  // A tape of two files, ONE and GAME, wrapped by image-inspect itself.
  std::filesystem::create_directory(dir_ / "pc");
  // The file is given as raw bytes with an explicit length, 13, since it holds zero bytes that
  // would end a C string.
  test::WriteAll(dir_ / "pc" / "GAME.BIN", Bytes("\x00\x00\x03\x0E\x00\x86\x01\x39\xFF\x00\x00\x0E\x00", 13));
  test::WriteAll(dir_ / "pc" / "ONE.BAS", "\r10 END\r");
  // Each file is wrapped into its own tape image by the cas command.
  for (const char* name : {"GAME.BIN", "ONE.BAS"})
    ASSERT_EQ(test::RunImageInspect("cas " + Q(dir_ / "pc" / name) + " --out " + Q(dir_ / "pc" / (std::string(name) + ".cas"))).Exit, 0);
  // The two tapes joined end to end make one tape holding ONE.BAS first, then GAME.BIN.
  test::WriteAll(dir_ / "multi.cas", test::ReadAll(dir_ / "pc" / "ONE.BAS.cas") + test::ReadAll(dir_ / "pc" / "GAME.BIN.cas"));
  const Bytes mine = test::Noise(300, 3);
  test::WriteAll(dir_ / "mine.bin", mine);
  const auto image = ImgtoolBlank(dir_, "coco_jvc_rsdos", "in.dsk");
  // The disk already holds the user's own GAME.BIN, so unwrapping the tape meets a name clash.
  ASSERT_TRUE(test::RunShell(dir_.path(), "imgtool put coco_jvc_rsdos in.dsk mine.bin GAME.BIN"));
  ASSERT_TRUE(test::RunShell(dir_.path(), "imgtool put coco_jvc_rsdos in.dsk multi.cas MULTI.CAS"));

  // The clash with the user's GAME.BIN declined: ONE.BAS is stored, the tape kept.
  ProgramRun run = test::RunImageInspect("run " + Q(image) + " --out " + Q(dir_ / "kept.dsk") +
                                         " convert:MULTI.CAS:123 save --answers '<cancel>'");
  std::vector<std::string> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 2u) << run.Out;
  EXPECT_TRUE(Has(lines[0], "Already exist") && Has(lines[0], "not every file")) << lines[0];
  // The step says it did not convert the tape whole.
  EXPECT_TRUE(Has(lines[0], "\"ok\":false") && Has(lines[0], "convertedWithProblems")) << lines[0];
  EXPECT_NE(run.Exit, 0);
  auto listed = test::ImgtoolDir(dir_, "coco_jvc_rsdos", "kept.dsk");
  // Three files: the tape, ONE.BAS from it, and the user's GAME.BIN with its own bytes.
  EXPECT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed.count("MULTI.CAS"), 1u);
  EXPECT_EQ(listed.count("ONE.BAS"), 1u);
  EXPECT_TRUE(test::ImgtoolGet(dir_, "coco_jvc_rsdos", "kept.dsk", "GAME.BIN") == mine);

  // Another name given: both files stored, and only then the tape goes.
  run = test::RunImageInspect("run " + Q(image) + " --out " + Q(dir_ / "out.dsk") +
                              " convert:MULTI.CAS:123 save --answers GAME2.BIN");
  ASSERT_EQ(run.Exit, 0) << run.Out;
  listed = test::ImgtoolDir(dir_, "coco_jvc_rsdos", "out.dsk");
  // Still three files: the tape is gone, and ONE.BAS, GAME.BIN and GAME2.BIN remain.
  EXPECT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed.count("MULTI.CAS"), 0u);
  EXPECT_TRUE(test::ImgtoolGet(dir_, "coco_jvc_rsdos", "out.dsk", "GAME.BIN") == mine);
  EXPECT_TRUE(test::ImgtoolGet(dir_, "coco_jvc_rsdos", "out.dsk", "GAME2.BIN") ==
              test::ReadAll(dir_ / "pc" / "GAME.BIN"));
  EXPECT_TRUE(test::ImgtoolGet(dir_, "coco_jvc_rsdos", "out.dsk", "ONE.BAS") == "\r10 END\r");
}

TEST(InspectRunCommandLine, MalformedStepsAreRefusedBeforeAnythingRuns) {
  TempDir dir;
  test::WriteAll(dir / "in.dsk", test::DecbImageBuilder(35).image());
  const std::string head = "run " + Q(dir / "in.dsk") + " --out " + Q(dir / "out.dsk") + " ";
  // A word after save, an argument on save, an empty put path, delete without a name, an
  // upper-case step name, rename and type without arguments, and no steps at all: each exits 2
  // with no output file.
  for (const char* steps : {"save bogus", "save:now", "put:", "delete", "PUT:x save", "rename", "type:", ""}) {
    ProgramRun run = test::RunImageInspect(head + steps, test::Stderr::Merge);
    EXPECT_EQ(run.Exit, 2) << steps;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.dsk")) << steps;
  }
  // The report names the unknown step and shows the usage of the steps, delete:NAME among them.
  ProgramRun unknown = test::RunImageInspect(head + "save bogus", test::Stderr::Merge);
  EXPECT_TRUE(Has(unknown.Out, "unknown step \"bogus\"")) << unknown.Out;
  EXPECT_TRUE(Has(unknown.Out, "delete:NAME")) << unknown.Out;
  // A run with no --out is refused the same way.
  EXPECT_EQ(test::RunImageInspect("run " + Q(dir / "in.dsk") + " save").Exit, 2);  // no --out
}

}  // namespace
}  // namespace brindle
