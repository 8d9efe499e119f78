/*
 * Tests the free functions behind the PC file browser. They cover recognising image and BASIC
 * names, turning a pattern list entry into name filters, listing a folder case-insensitively,
 * resolving a typed path to an existing folder, and working with drive roots and path pieces. The
 * listing test builds a temporary folder; the rest check fixed strings, apart from DriveRoots,
 * which reads the running system.
 */
#include "ui/pc_browser.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace brindle {
namespace {

TEST(PcBrowserTest, ImageNamesAreTheLastThreeCharactersInTheExtensionText) {
  struct Case {
    const char* name;
    bool image;
  } cases[] = {{"NOTES.DSK", true},  {"game.vdk", true},  {"x.Os9", true}, {"HD.VHD", true},
               {"t.dmk", true},      {"A.K.V", true},     {"D", true},     {"X.DS", true},
               {"FILE.DSK2", false}, {"PROG.BAS", false}, {"", false},     {"A.CAS", false}};
  // The cases pin the rule by example: "A.K.V", "D" and "X.DS" count as images, while "FILE.DSK2"
  // and an empty name do not, and letter case is ignored.
  for (const Case& c : cases) EXPECT_EQ(IsImageName(c.name), c.image) << c.name;
  EXPECT_TRUE(IsBasicName("hello.bas"));
  EXPECT_FALSE(IsBasicName("hello.bin"));
}

TEST(PcBrowserTest, PatternEntriesAndFilters) {
  // The pattern is the text after the colon and its space, or the whole entry when there is none.
  EXPECT_EQ(PatternOfEntry("All files: *.*"), "*.*");
  EXPECT_EQ(PatternOfEntry("Disks: *.DSK;*.VDK"), "*.DSK;*.VDK");
  EXPECT_EQ(PatternOfEntry("*.BAS"), "*.BAS");
  EXPECT_EQ(PatternFilters("*.DSK;*.VDK"), QStringList({"*.DSK", "*.VDK"}));
  // "*.*" becomes "*", so names without an extension also match.
  EXPECT_EQ(PatternFilters("*.*"), QStringList({"*"}));
}

TEST(PcBrowserTest, ListingIgnoresCaseAndResolvesTypedPaths) {
  test::TempDir dir;
  test::WriteAll(dir / "a.dsk", "x");
  test::WriteAll(dir / "B.DSK", "x");
  test::WriteAll(dir / "c.bas", "x");
  test::WriteAll(dir / "README", "x");
  std::filesystem::create_directory(dir / "sub");
  const QString folder = QString::fromStdString(dir.path().string());

  FolderListing l = ListFolder(folder, PatternFilters("*.DSK;*.VDK"));
  ASSERT_TRUE(l.Ok);
  // "a.dsk" matches the upper-case filter, and names keep their listing order. "c.bas", "README"
  // and the "sub" folder are left out of Files.
  EXPECT_EQ(l.Files, QStringList({"a.dsk", "B.DSK"}));
  EXPECT_EQ(l.Folders, QStringList({"sub"}));
  // Four files, a.dsk, B.DSK, c.bas and README, match "*", and the folder is not counted among
  // them.
  EXPECT_EQ(ListFolder(folder, PatternFilters("*.*")).Files.size(), 4);
  EXPECT_FALSE(ListFolder(folder + "/missing", {"*"}).Ok);

  EXPECT_EQ(ResolvePathBox("sub", folder), folder + "/sub");
  // A trailing slash is dropped, and an absolute path ignores the base folder.
  EXPECT_EQ(ResolvePathBox(folder + "/sub/", "/"), folder + "/sub");
  EXPECT_EQ(ResolvePathBox("nothing", folder), "");
  EXPECT_EQ(ResolvePathBox(folder + "/c.bas", "/"), "");  // a file is not a folder
}

TEST(PcBrowserTest, DrivesAndPaths) {
  QStringList roots = DriveRoots();
  ASSERT_FALSE(roots.isEmpty());
  EXPECT_EQ(roots.front(), "/");
  EXPECT_EQ(roots.count("/"), 1);
  EXPECT_EQ(DriveOf("/media/usb/x", {"/", "/media/usb", "/home/u"}), "/media/usb");
  // A root only matches on a whole path component, so "/media/usbstick" falls back to "/".
  EXPECT_EQ(DriveOf("/media/usbstick", {"/", "/media/usb"}), "/");
  // Joining onto "/" gives no doubled slash.
  EXPECT_EQ(JoinPath("/", "a"), "/a");
  EXPECT_EQ(JoinPath("/x", "a"), "/x/a");
  EXPECT_EQ(FolderOf("/a/b.dsk"), "/a");
  EXPECT_EQ(FolderOf("/b.dsk"), "/");
  EXPECT_EQ(NameOf("/a/b.dsk"), "b.dsk");
}

}  // namespace
}  // namespace brindle
