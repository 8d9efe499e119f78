// image-inspect new builds the same images as the New disk dialog, with its
// options acting like the dialog's controls.
#include <gtest/gtest.h>

#include <filesystem>

#include "disk/blank_image.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

using test::ReadAll;
using test::TempDir;

// The exit code of image-inspect new; what it prints is not looked at.
int InspectNew(const std::string& args) { return test::RunImageInspect("new " + args).Exit; }

TEST(InspectNew, OptionsActLikeTheDialogsControls) {
  TempDir dir;
  const std::string out = (dir / "x.img").string();

  // "--image vdk" ticks the header, picks DragonDOS and 40 tracks, as the
  // VDK option does; the later "--tracks 80" then changes the tracks.
  ASSERT_EQ(InspectNew("--out " + out + " --image vdk --tracks 80"), 0);
  NewDiskChoices c;
  ChooseImageFormat(c, ImageFormat::Vdk);
  c.Tracks = 80;
  EXPECT_EQ(ReadAll(out), BuildBlankImage(c).Image);

  ASSERT_EQ(InspectNew("--out " + out), 0);
  EXPECT_EQ(ReadAll(out), BuildBlankImage(NewDiskChoices{}).Image);

  ASSERT_EQ(InspectNew("--out " + out + " --dos dragondos --no-header --tracks 40"), 0);
  NewDiskChoices d;
  ChooseFileSystem(d, kDragonDos);
  d.Header = false;
  d.Tracks = 40;
  EXPECT_EQ(ReadAll(out), BuildBlankImage(d).Image);

  // Two sides for DragonDOS: 36 sectors per track, in a VDK whose header
  // says two sides, or in a DSK that starts with the JVC bytes 18, 2.
  ASSERT_EQ(InspectNew("--out " + out + " --image vdk --sides 2 --tracks 80"), 0);
  NewDiskChoices v;
  ChooseImageFormat(v, ImageFormat::Vdk);
  ChooseSides(v, 2);
  v.Tracks = 80;
  const Bytes vdk = ReadAll(out);
  EXPECT_EQ(vdk, BuildBlankImage(v).Image);
  ASSERT_EQ(vdk.size(), 12u + 80 * 36 * 256);
  EXPECT_EQ(vdk[9], 2);

  ASSERT_EQ(InspectNew("--out " + out + " --dos dragondos --sides 2 --tracks 40"), 0);
  const Bytes dsk = ReadAll(out);
  ASSERT_EQ(dsk.size(), 2u + 40 * 36 * 256);
  EXPECT_EQ(dsk.substr(0, 2), Bytes("\x12\x02"));
  // The geometry sector at LSN 720: 40 tracks, 36 sectors and complements.
  EXPECT_EQ(dsk.substr(2 + 720 * 256 + 252, 4), Bytes("\x28\x24\xD7\xDB"));
}

TEST(InspectNew, RefusedOrMalformedChoicesWriteNothing) {
  TempDir dir;
  const std::string out = (dir / "x.img").string();
  for (const char* args : {"--dos os9", "--image mdk", "--bytes 512", "--tracks 300", "--sides 3",
                           "--image floppy", "--tracks", "--bogus 1", "--image vdk --no-header",
                           "--image vdk --sides 2 --tracks 81", "--dos decb --tracks 98"}) {
    EXPECT_NE(InspectNew("--out " + out + " " + args), 0) << args;
    EXPECT_FALSE(std::filesystem::exists(out)) << args;
  }
  EXPECT_NE(InspectNew(""), 0);  // no --out
}

}  // namespace
}  // namespace brindle
