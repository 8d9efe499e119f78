// The window and files too large or too hostile for an ordinary read: a file
// chosen in the PC list is read whole unless it is an image's file, which
// alone may be a hard disk and asks for its drive; a command that runs out
// of memory is stopped with a message and the window goes on.
#include <gtest/gtest.h>

#include <fstream>
#include <new>

#include "disk/file_io.h"
#include "principal_fixture.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using test::WriteAll;

class LargeFilesTest : public test::WindowTest {};

TEST_F(LargeFilesTest, OnlyAnImageFileAsksForAHardDiskDrive) {
  const std::uint64_t size = kHardDiskThreshold + 2 * kHardDiskDriveBytes;
  // A recording larger than the hard-disk threshold, and a hard disk whose
  // drive 1 holds a DECB disk with one file.
  WriteAll(files / "long.wav", "RIFF");
  fs::resize_file(files / "long.wav", size);
  test::DecbImageBuilder drive;
  drive.addFile({"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}});
  WriteAll(files / "hd.vhd", "");
  fs::resize_file(files / "hd.vhd", kHardDiskThreshold + kHardDiskDriveBytes);
  std::ofstream(files / "hd.vhd", std::ios::binary | std::ios::app) << drive.image();
  auto w = started();

  ASSERT_TRUE(w->pcBrowser()->selectFile("long.wav"));
  EXPECT_EQ(w->session().CurrentFileData.size(), size);
  EXPECT_TRUE(prompter.shown().empty());

  prompter.expectInput("Choose the drive", "1");
  ASSERT_TRUE(w->pcBrowser()->selectFile("hd.vhd"));
  EXPECT_TRUE(prompter.done());
  EXPECT_TRUE(w->session().Source.IsPartOfHardDisk);
  EXPECT_EQ(w->session().Source.Offset, kHardDiskThreshold + kHardDiskDriveBytes);
  EXPECT_EQ(w->session().Disk.EntryCount > 0 ? w->session().DirEntries[0].Name : "", "HELLO   ");
}

// Stands for a command that asks for more memory than there is.
class OutOfMemoryLauncher : public ProgramLauncher {
 public:
  std::string open(ExternalProgram, const std::string&) override { throw std::bad_alloc(); }
};

TEST_F(LargeFilesTest, ACommandThatRunsOutOfMemoryIsStoppedAndSaysSo) {
  WriteAll(files / "NOTES.TXT", "notes\r");
  OutOfMemoryLauncher outOfMemory;
  PrincipalExternals externals;
  externals.Launcher = &outOfMemory;
  externals.Dialogs = &dialogs;
  externals.Colours = &colourPicker;
  Principal w(prompter, externals);
  ASSERT_TRUE(w.start());
  ASSERT_TRUE(w.pcBrowser()->showFolder(folder()));
  ASSERT_TRUE(w.pcBrowser()->selectFile("NOTES.TXT"));
  prompter.expectOk("There was not enough memory to finish: the command was stopped.");
  w.contextMenu().run(ContextEntry::Edit);  // the text editor on the PC file
  EXPECT_TRUE(prompter.done());
  // The window goes on: the next command runs.
  prompter.expectInput("Already exist", (files / "NOTES.TXT").string());
  w.contextMenu().runConversion(ConversionEntry::LineEnds);  // line ends, CR to CR LF
  EXPECT_EQ(test::ReadAll(files / "NOTES.TXT"), "notes\r\n");
}

}  // namespace
}  // namespace brindle
