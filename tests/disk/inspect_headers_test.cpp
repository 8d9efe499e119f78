// image-inspect vdk-header and os9-id edit a VDK header and an OS-9
// identification sector through the rules of their dialogs, and save the
// image as the program does.
#include <gtest/gtest.h>

#include "disk/os9/os9_layout.h"
#include "support/decb_builder.h"
#include "support/os9_builder.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// The builder's image holds one 300-byte file, HELLO.BAS, so the listing of the converted image at
// the end has a name to look for.
TEST(InspectHeaders, VdkHeaderGivesAPlainImageAHeaderOtherToolsRead) {
  TempDir dir;
  test::DecbImageBuilder b;
  b.addFile({"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}});
  WriteAll(dir / "plain.dsk", b.image());

  const auto shown = test::RunImageInspect("vdk-header '" + (dir / "plain.dsk").string() + "'");
  ASSERT_EQ(shown.Exit, 0);
  // A plain image shown without --set reports its VDK signature as -1.
  EXPECT_NE(shown.Out.find("\"signature\":-1"), std::string::npos) << shown.Out;

  const std::string out = (dir / "new.vdk").string();
  const auto edited = test::RunImageInspect("vdk-header '" + (dir / "plain.dsk").string() +
                                            "' --set name=GAMES --set flags=1 --out '" + out + "'");
  ASSERT_EQ(edited.Exit, 0) << edited.Out;
  EXPECT_NE(edited.Out.find("\"stored\":true"), std::string::npos) << edited.Out;
  const Bytes vdk = ReadAll(out);
  // The expected header is 17 bytes: 12 fixed bytes followed by the five characters of the name
  // GAMES set above.
  EXPECT_EQ(vdk.substr(0, 17), Bytes("dk\x11\x00\x10\x10\x00\x00\x23\x01\x01\x28GAMES", 17));
  // After those 17 bytes the plain image must follow unchanged, so adding a header rewrites no
  // disk data.
  EXPECT_EQ(vdk.substr(17), b.image());

  // The byte checks above have already run, so only imgtool's own reading of the new header is
  // skipped when the tool is missing.
  if (!test::HaveImgtool()) GTEST_SKIP() << "imgtool (Debian mame-tools) is not installed";
  std::string listing;
  ASSERT_TRUE(test::RunShell(dir.path(), "imgtool dir coco_vdk_rsdos new.vdk", &listing));
  EXPECT_NE(listing.find("HELLO"), std::string::npos) << listing;
}

TEST(InspectHeaders, Os9IdWritesOnlyTheFieldsSet) {
  TempDir dir;
  test::Os9ImageBuilder b(630);
  b.addFile(test::Os9ImageBuilder::kRoot, "startup", Bytes(40, 's'));
  const Bytes image = b.build();
  WriteAll(dir / "v.os9", image);
  const std::string in = "os9-id '" + (dir / "v.os9").string() + "'";

  // With no --set the saved image must match the input byte for byte, and tot is printed as the
  // string "630", the builder's size.
  const auto same = test::RunImageInspect(in + " --out '" + (dir / "same.os9").string() + "'");
  ASSERT_EQ(same.Exit, 0) << same.Out;
  EXPECT_NE(same.Out.find("\"tot\":\"630\""), std::string::npos) << same.Out;
  EXPECT_EQ(ReadAll(dir / "same.os9"), image);

  const auto edited = test::RunImageInspect(in + " --set nam=DISK2 --set dsk=65535 --out '" +
                                            (dir / "new.os9").string() + "'");
  ASSERT_EQ(edited.Exit, 0) << edited.Out;
  const Bytes saved = ReadAll(dir / "new.os9");
  // The name is stored with the top bit of its last character set ('2', 0x32, becomes 0xB2),
  // followed by a zero byte.
  EXPECT_EQ(saved.substr(os9::kDdNam, 6), Bytes("DISK\xB2\x00", 6));
  EXPECT_EQ(saved.substr(os9::kDdDsk, 2), Bytes("\xFF\xFF"));
  Bytes expected = image;
  // The expected image is the input with only the 32 name bytes and the two dsk bytes taken from
  // the saved one, so a change to any other byte fails the comparison.
  expected.replace(os9::kDdNam, 32, saved.substr(os9::kDdNam, 32));
  expected.replace(os9::kDdDsk, 2, "\xFF\xFF");
  EXPECT_EQ(saved, expected);

  // A DECB image has no identification sector to edit.
  test::DecbImageBuilder decb;
  WriteAll(dir / "d.dsk", decb.image());
  const auto refused = test::RunImageInspect("os9-id '" + (dir / "d.dsk").string() +
                                             "' --set tot=5 --out '" + (dir / "x.dsk").string() + "'");
  // An OS-9 edit of a DECB image exits with 1 and must not create the --out file.
  EXPECT_EQ(refused.Exit, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "x.dsk"));
}

}  // namespace
}  // namespace brindle
