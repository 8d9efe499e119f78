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
  ChooseFileSystem(d, NewDiskFileSystem::DragonDos);
  d.Header = false;
  d.Tracks = 40;
  EXPECT_EQ(ReadAll(out), BuildBlankImage(d).Image);
}

TEST(InspectNew, RefusedOrMalformedChoicesWriteNothing) {
  TempDir dir;
  const std::string out = (dir / "x.img").string();
  for (const char* args : {"--dos os9", "--image mdk", "--bytes 512", "--tracks 300", "--sides 3",
                           "--image floppy", "--tracks", "--bogus 1"}) {
    EXPECT_NE(InspectNew("--out " + out + " " + args), 0) << args;
    EXPECT_FALSE(std::filesystem::exists(out)) << args;
  }
  EXPECT_NE(InspectNew(""), 0);  // no --out
}

}  // namespace
}  // namespace brindle
