// The identification sector dialog's rules without the dialog: LSN0 shown
// as box texts, the check of a box the user leaves, and what OK writes.
#include "disk/os9/os9_id_fields.h"

#include <gtest/gtest.h>

#include <functional>

#include "disk/os9/os9_layout.h"
#include "support/byte_list.h"
#include "support/decb_builder.h"
#include "support/os9_builder.h"
#include "support/scripted_prompter.h"
#include "support/shell.h"
#include "support/temp_dir.h"
#include "workflow/image_workflow.h"

namespace brindle::os9 {
namespace {

using test::ScriptedPrompter;

const NumberMarks kComma{',', '.'};

constexpr auto& Hex = test::ByteList;

class Os9IdFieldsTest : public ::testing::Test {
 protected:
  // A 630-sector volume made by this program's test builder; lsn0 edits
  // applied before it is opened.
  void openVolume(const std::function<void(Bytes&)>& lsn0 = {}) {
    test::Os9ImageBuilder b(630);
    b.addFile(test::Os9ImageBuilder::kRoot, "startup", Bytes(40, 's'));
    b.setVolumeName("SYSDISK");
    Bytes image = b.build();
    if (lsn0) lsn0(image);
    OpenImage(session, std::move(image));
    ASSERT_EQ(session.Disk.FileSystemType, kOs9);
    shown = IdFieldTextsOf(session.Disk.DiskData, kComma);
  }
  // OK after typing the given texts into their boxes.
  bool ok(std::initializer_list<std::pair<int, std::string>> typed) {
    IdFieldTexts edited = shown;
    for (const auto& [field, text] : typed) edited[static_cast<std::size_t>(field)] = text;
    return StoreIdFields(session, shown, edited, kComma);
  }
  Bytes lsn0() const { return session.Disk.DiskData.substr(0, 256); }

  ScriptedPrompter prompter;
  Session session{prompter};
  IdFieldTexts shown;
};

TEST(Os9IdFields, ShowsEveryFieldOfTheSector) {
  test::Os9ImageBuilder b(630);
  b.setVolumeName("SYSDISK");
  Bytes image = b.build();
  PutBigEndian(image, kDdOwn, 0x0102, 2);
  image[kDdAtt] = static_cast<char>(0x83);
  PutBigEndian(image, kDdDsk, 0xFFFF, 2);
  PutBigEndian(image, kDdBt, 1224, 3);
  PutBigEndian(image, kDdBsz, 0x9000, 2);
  image.replace(kDdDat, 5, Hex({103, 2, 1, 13, 45}));
  const IdFieldTexts shown = IdFieldTextsOf(image, kComma);
  EXPECT_EQ(shown[kTotField], "630");
  EXPECT_EQ(shown[kTksField], "18");
  EXPECT_EQ(shown[kOwnField], "258");
  EXPECT_EQ(shown[kAttField], "131");
  EXPECT_EQ(shown[kDskField], "65,535");  // unsigned, grouped
  EXPECT_EQ(shown[kBtField], "1,224");
  EXPECT_EQ(shown[kBszField], "36,864");
  EXPECT_EQ(shown[kDatField], "01/02/2003 13:45:00");
  EXPECT_EQ(shown[kNamField], "SYSDISK");
  EXPECT_EQ(shown[kResField], "");  // 0 shows as an empty box
  for (int i = kNamField + 1; i < kIdFieldCount; ++i) EXPECT_EQ(shown[static_cast<std::size_t>(i)], "");
  EXPECT_EQ(IdFieldTextsOf(Hex({0, 2, 0xD0}), NumberMarks{'.', ','})[kTotField], "720");
  EXPECT_EQ(AttributeLetters(131), "rwD");
  EXPECT_EQ(AttributeLetters(0xFF), "rweRWESD");
}

// OK writes only what the user changed: bytes that would not come back the
// same from their text (a date that is no date, a name of no characters)
// stay as they were, and so do 16-bit values of 32,768 and more.
TEST_F(Os9IdFieldsTest, OkKeepsEveryFieldTheUserLeftAlone) {
  openVolume([](Bytes& image) {
    image.replace(kDdDat, 5, Hex({0x45, 13, 40, 99, 99}));  // no date
    PutBigEndian(image, kDdDsk, 0xFFFF, 2);
    PutBigEndian(image, kDdBsz, 0x9000, 2);
    PutBigEndian(image, kDdRes, 0x8001, 2);
    image.replace(kDdNam, 32, Hex({0x80}) + Bytes(31, '\0'));  // as imgtool names none
  });
  const Bytes before = lsn0();
  ASSERT_TRUE(ok({}));
  EXPECT_EQ(lsn0(), before);
  EXPECT_FALSE(IsDirty(session));

  ASSERT_TRUE(ok({{kTotField, "720"}}));
  Bytes expected = before;
  PutBigEndian(expected, kDdTot, 720, 3);
  EXPECT_EQ(lsn0(), expected);
  EXPECT_TRUE(IsDirty(session));
}

TEST_F(Os9IdFieldsTest, NumbersAreWrittenUnsignedAndKeptToTheirField) {
  openVolume();
  ASSERT_TRUE(ok({{kDskField, "65,535"},
                  {kSptField, "40000"},
                  {kMapField, "65536"},
                  {kBszField, "32,768"},
                  {kTotField, "16,777,216"},
                  {kTksField, "-3"},
                  {kOwnField, "1.5"}}));
  const Bytes s = lsn0();
  EXPECT_EQ(s.substr(kDdDsk, 2), Hex({0xFF, 0xFF}));
  EXPECT_EQ(s.substr(kDdSpt, 2), Hex({0x9C, 0x40}));
  EXPECT_EQ(s.substr(kDdMap, 2), Hex({0xFF, 0xFF}));
  EXPECT_EQ(s.substr(kDdBsz, 2), Hex({0x80, 0x00}));
  EXPECT_EQ(s.substr(kDdTot, 3), Hex({0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(s[kDdTks], 0);
  EXPECT_EQ(s.substr(kDdOwn, 2), Hex({0, 15}));

  EXPECT_EQ(LeftBoxText(kTotField, "16,777,216", kComma), "16,777,215");
  EXPECT_EQ(LeftBoxText(kTksField, "-3", kComma), "");
  EXPECT_EQ(LeftBoxText(kTksField, "255", kComma), "255");
  EXPECT_EQ(LeftBoxText(kDskField, "70000", NumberMarks{'.', ','}), "65.535");
}

// Whatever the locale groups digits with, a number reads the same.
TEST(Os9IdNumbers, ReadTheSameWhateverTheDigitGrouping) {
  const struct {
    const char* text;
    NumberMarks marks;
    std::int64_t value;
  } cases[] = {
      {"1.440", kComma, 1440},
      {"1,440", kComma, 1440},
      {"1.5", kComma, 15},
      {"16 777 215", {' ', ','}, 16777215},
      {"16\xA0" "777\xA0" "215", {'\xA0', ','}, 16777215},
      {"16'777'215", {'\'', '.'}, 16777215},
      {"1 440", kComma, 1440},
      {"-3", kComma, -3},
      {"abc", kComma, 0},
      {"12345678901234", kComma, 1234567890},  // the first 10 characters
  };
  for (const auto& c : cases) EXPECT_EQ(ReadBoxNumber(c.text, c.marks), c.value) << c.text;
}

TEST_F(Os9IdFieldsTest, NameAndDateAreWrittenInTheirMediaForms) {
  openVolume();
  ASSERT_TRUE(ok({{kNamField, "DISK2"}, {kDatField, "01/02/2003"}}));
  EXPECT_EQ(lsn0().substr(kDdNam, 32), Hex({0x44, 0x49, 0x53, 0x4B, 0xB2}) + Bytes(27, '\0'));
  EXPECT_EQ(lsn0().substr(kDdDat, 5), Hex({103, 2, 1, 0, 0}));
  // Years before 1970 would read back a century later: 1970 is the first.
  ASSERT_TRUE(ok({{kDatField, "02/01/1970 08:15"}}));
  EXPECT_EQ(lsn0().substr(kDdDat, 5), Hex({70, 1, 2, 8, 15}));
  ASSERT_TRUE(ok({{kDatField, "01/01/1970"}}));
  EXPECT_EQ(lsn0().substr(kDdDat, 5), Hex({70, 1, 1, 0, 0}));
  ASSERT_TRUE(ok({{kDatField, "31/12/2155 23:59"}}));
  EXPECT_EQ(lsn0().substr(kDdDat, 5), Hex({255, 12, 31, 23, 59}));
  ASSERT_TRUE(ok({{kDatField, ""}}));
  EXPECT_EQ(lsn0().substr(kDdDat, 5), Bytes(5, '\0'));
}

// A blank volume name (a lone 0x80, as imgtool creates it, or nothing but
// NULs) shows as an empty box, and a name typed into it is written from the
// field's first byte: no NUL before it.
TEST_F(Os9IdFieldsTest, AVolumeNameIsWrittenFromTheFieldsFirstByte) {
  const Bytes testvol = Hex({'T', 'E', 'S', 'T', 'V', 'O', 0xCC}) + Bytes(25, '\0');
  struct Case {
    const char* What;
    Bytes Field;
    std::string Shown;
    std::string Typed;  // the box's text at OK
  };
  for (const Case& c : std::vector<Case>{
           {"as imgtool names none", Hex({0x80}) + Bytes(31, '\0'), "", "TESTVOL"},
           {"nothing but NULs", Bytes(32, '\0'), "", "TESTVOL"},
           {"a NUL left in the box", Hex({0x80}) + Bytes(31, '\0'), "", std::string(1, '\0') + "TESTVOL"},
           {"a name", Hex({'O', 'L', 0xC4}) + Bytes(29, '\0'), "OLD", "TESTVOL"},
       }) {
    SCOPED_TRACE(c.What);
    openVolume([&](Bytes& image) { image.replace(kDdNam, 32, c.Field); });
    EXPECT_EQ(shown[kNamField], c.Shown);
    ASSERT_TRUE(ok({{kNamField, c.Typed}}));
    EXPECT_EQ(lsn0().substr(kDdNam, 32), testvol);
    EXPECT_EQ(IdFieldTextsOf(session.Disk.DiskData, kComma)[kNamField], "TESTVOL");
  }
}

TEST_F(Os9IdFieldsTest, ADateBoxThatHoldsNoDateIsRefusedAndNothingIsWritten) {
  openVolume();
  const Bytes before = lsn0();
  for (const char* typed : {"31/04/2003", "yesterday", "01/01/1899", "15/03/1965 10:30", "31/12/1969", "01/01/2156", "1/1/2003 25:00"}) {
    prompter.expectOk("is not a date");
    EXPECT_FALSE(ok({{kTotField, "700"}, {kDatField, typed}})) << typed;
    EXPECT_EQ(lsn0(), before) << typed;
  }
  EXPECT_EQ(ReadBoxDate("13:45"), TimeOfDayOnly(13, 45));
  EXPECT_EQ(ReadBoxDate("01/02/2003 13:45:10"), MakeDateTime(2003, 2, 1, 13, 45));
}

TEST_F(Os9IdFieldsTest, OnlyAnOpenOs9ImageCanBeChanged) {
  EXPECT_FALSE(IdDialogFilled(session));
  EXPECT_NE(IdSectorRefusal(session), "");
  test::DecbImageBuilder decb;
  OpenImage(session, decb.image());
  const Bytes before = session.Disk.DiskData;
  prompter.expectOk("OS-9");
  EXPECT_FALSE(StoreIdFields(session, {}, IdFieldTexts{"700"}, kComma));
  EXPECT_EQ(session.Disk.DiskData, before);

  session.Language.Section = "Spanish";
  EXPECT_EQ(IdSectorRefusal(session), "No hay ninguna imagen de disco OS-9 abierta.");
}

// The Save button commits the directory first; the sector's edits survive
// it, and other tools still read the volume.
TEST(Os9IdImgtool, AnEditedFieldSurvivesTheSaveButtonAndImgtoolReadsTheVolume) {
  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (Debian mame-tools) is not installed";
  test::TempDir dir;
  test::WriteAll(dir / "put.bin", Bytes(700, 'q'));
  ASSERT_TRUE(test::RunShell(dir.path(), "imgtool create coco_os9_os9 v.os9 && "
                                         "imgtool put coco_os9_os9 v.os9 put.bin DATA"));
  ScriptedPrompter prompter;
  Session s(prompter);
  ASSERT_TRUE(OpenImageFile(s, dir / "v.os9"));
  ASSERT_EQ(s.Disk.FileSystemType, kOs9);
  const Bytes original = s.Disk.DiskData.substr(0, 256);
  const IdFieldTexts shown = IdFieldTextsOf(s.Disk.DiskData, kComma);
  EXPECT_EQ(shown[kTotField], "630");
  EXPECT_EQ(shown[kTksField], "18");
  EXPECT_EQ(shown[kMapField], "79");
  EXPECT_EQ(shown[kBitField], "1");

  ASSERT_TRUE(StoreIdFields(s, shown, shown, kComma));
  EXPECT_EQ(s.Disk.DiskData.substr(0, 256), original);
  EXPECT_FALSE(IsDirty(s));

  IdFieldTexts edited = shown;
  edited[kNamField] = "WORK";
  edited[kOwnField] = "7";
  ASSERT_TRUE(StoreIdFields(s, shown, edited, kComma));
  ASSERT_TRUE(SaveImage(s, CommitBeforeSaving));
  const Bytes saved = test::ReadAll(dir / "v.os9");
  EXPECT_EQ(saved.substr(kDdNam, 5), Hex({'W', 'O', 'R', 0xCB, 0}));
  EXPECT_EQ(saved.substr(kDdOwn, 2), Hex({0, 7}));
  EXPECT_EQ(saved.substr(kDdRest, 256 - kDdRest), original.substr(kDdRest));

  std::string listing;
  ASSERT_TRUE(test::RunShell(dir.path(), "imgtool dir coco_os9_os9 v.os9", &listing));
  EXPECT_NE(listing.find("DATA"), std::string::npos) << listing;
  ASSERT_TRUE(test::RunShell(dir.path(), "imgtool get coco_os9_os9 v.os9 DATA got.bin"));
  EXPECT_EQ(test::ReadAll(dir / "got.bin"), Bytes(700, 'q'));
}

}  // namespace
}  // namespace brindle::os9
