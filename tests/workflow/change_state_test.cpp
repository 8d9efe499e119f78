// The change state of an opened image: every kind of change the program
// makes is seen, the saved copy stays the file as read whatever the change,
// and reverting or saving makes the image clean again.
#include <gtest/gtest.h>

#include "disk/blank_image.h"
#include "disk/commit.h"
#include "disk/delete_entry.h"
#include "disk/dragondos/dragon_allocator.h"
#include "disk/edit_entry.h"
#include "disk/put_file.h"
#include "support/decb_builder.h"
#include "support/os9_builder.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;

Bytes DecbFile() {
  test::DecbImageBuilder b;
  b.addFile({"HELLO", "BIN", Bytes(300, 'h')});
  b.addFile({"OTHER", "BAS", Bytes(700, 'o')});
  return b.image();
}

Bytes BlankFile(FileSystem fs, ImageFormat format) {
  NewDiskChoices c;
  c.FileSystem = fs;
  c.Format = format;
  c.Header = format == ImageFormat::Vdk;
  BlankImage blank = BuildBlankImage(c);
  EXPECT_TRUE(blank) << blank.Refusal;
  return blank.Image;
}

Bytes Os9File() {
  test::Os9ImageBuilder b(720);
  b.addFile(test::Os9ImageBuilder::kRoot, "program", Bytes(600, 'p'));
  b.addFile(test::Os9ImageBuilder::kRoot, "notes", Bytes(300, 'n'));
  return b.build();
}

int IndexOf(const Session& s, std::string_view fullName) {
  for (int i = 0; i < s.Disk.EntryCount; ++i)
    if (s.DirEntries[static_cast<std::size_t>(i)].FullName.starts_with(fullName)) return i;
  ADD_FAILURE() << "no record " << fullName;
  return -1;
}

struct Change {
  const char* what;
  const char* file;  // which image it is made on
  void (*make)(Session&);
};

const Change kChanges[] = {
    {"put a file", "decb.dsk",
     [](Session& s) {
       const Bytes data(5000, 'x');
       ASSERT_EQ(PutFileIntoImage(s, "NEW.BIN", false, data), PutResult::Stored);
     }},
    {"delete a file", "decb.dsk", [](Session& s) { ASSERT_TRUE(DeleteEntry(s, IndexOf(s, "HELLO"))); }},
    {"rename a record", "decb.dsk",
     [](Session& s) {
       ASSERT_EQ(EditEntry(s, IndexOf(s, "HELLO"), EditField::Name, "HOLA", false).Result, EditResult::Changed);
     }},
    {"retype a record", "decb.dsk",
     [](Session& s) { ASSERT_EQ(EditEntry(s, IndexOf(s, "HELLO"), EditField::Type, "3", false).Result, EditResult::Changed); }},
    {"edit a sector byte", "decb.dsk", [](Session& s) { s.Disk.DiskData.edit()[5] ^= 1; }},
    {"edit the granule table", "decb.dsk",
     [](Session& s) {
       s.Disk.AllocMap[60] = static_cast<char>(0xC1);
       s.Disk.RecordsChanged = true;  // as the granule table editor leaves it
       ASSERT_TRUE(CommitFileSystem(s).Written);
     }},
    {"put a file on DragonDOS", "dragon.vdk",
     [](Session& s) {
       const Bytes data(1000, 'd');
       ASSERT_EQ(PutFileIntoImage(s, "NEW.BIN", false, data), PutResult::Stored);
     }},
    {"edit the DragonDOS bitmap", "dragon.vdk",
     [](Session& s) {
       s.Disk.AllocMap[100] = static_cast<char>(s.Disk.AllocMap[100] ^ 0x0F);
       LoadOrSaveDragonBitmap(s, true);
     }},
    {"change the VDK header", "dragon.vdk", [](Session& s) { s.Disk.ImageHeader[9] ^= 1; }},
    {"rename an OS-9 file and commit", "os9.os9",
     [](Session& s) {
       ASSERT_EQ(EditEntry(s, IndexOf(s, "program"), EditField::Name, "PROG2", false).Result, EditResult::Changed);
       ASSERT_TRUE(CommitFileSystem(s).Written);
     }},
    {"delete an OS-9 file", "os9.os9", [](Session& s) { ASSERT_TRUE(DeleteEntry(s, IndexOf(s, "notes"))); }},
};

class ChangeState : public ::testing::Test {
 protected:
  // Writes the file afresh and opens it; it is clean and its saved copy is
  // the file as read.
  void Open(Session& s, const std::string& name) {
    WriteAll(dir_ / name, name == "decb.dsk"     ? DecbFile()
                          : name == "dragon.vdk" ? BlankFile(kDragonDos, ImageFormat::Vdk)
                                                 : Os9File());
    ASSERT_TRUE(OpenImageFile(s, dir_ / name));
    ASSERT_EQ(s.Disk.DiskData.saved(), ReadAll(dir_ / name));
    ASSERT_FALSE(IsDirty(s));
  }
  TempDir dir_;
  FirstChoicePrompter prompter_;
};

TEST_F(ChangeState, EveryChangeIsSeenAndRevertBringsBackTheFileAsRead) {
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.what);
    Session s(prompter_);
    Open(s, c.file);
    const Bytes file = ReadAll(dir_ / c.file);
    c.make(s);
    EXPECT_TRUE(IsDirty(s));
    EXPECT_TRUE(IsDirty(s));  // asked again with nothing changed since
    EXPECT_EQ(s.Disk.DiskData.saved(), file) << "the saved copy changed with the image";
    ASSERT_TRUE(RevertImage(s));
    EXPECT_FALSE(IsDirty(s));
    EXPECT_EQ(s.Disk.ImageHeader + s.Disk.DiskData, file);
    EXPECT_EQ(s.Disk.DiskData.saved(), file);
  }
}

TEST_F(ChangeState, EveryChangeIsSavedAndTheSavedImageIsClean) {
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.what);
    Session s(prompter_);
    Open(s, c.file);
    c.make(s);
    ASSERT_TRUE(SaveImage(s, CommitBeforeSaving));
    EXPECT_FALSE(IsDirty(s));
    const Bytes written = ReadAll(dir_ / c.file);
    EXPECT_EQ(s.Disk.ImageHeader + s.Disk.DiskData, written);
    EXPECT_EQ(s.Disk.DiskData.saved(), written);
    // A change after the save is seen against the file as saved.
    s.Disk.DiskData.edit()[3] ^= 1;
    EXPECT_TRUE(IsDirty(s));
    ASSERT_TRUE(RevertImage(s));
    EXPECT_EQ(s.Disk.ImageHeader + s.Disk.DiskData, written);
    EXPECT_FALSE(IsDirty(s));
  }
}

// The comparison is remembered between changes only: a change undone by
// hand, or made again after the image was found changed, is still seen.
TEST_F(ChangeState, AChangeUndoneOrRepeatedAfterACheckIsSeen) {
  Session s(prompter_);
  Open(s, "decb.dsk");
  s.Disk.DiskData.edit()[100] ^= 1;
  EXPECT_TRUE(IsDirty(s));
  s.Disk.DiskData.edit()[100] ^= 1;
  EXPECT_FALSE(IsDirty(s));
  s.Disk.DiskData.edit()[200] ^= 1;
  EXPECT_TRUE(IsDirty(s));
  s.Disk.DiskData = s.Disk.DiskData.saved();  // the whole image put back
  EXPECT_FALSE(IsDirty(s));
  s.Disk.ImageHeader = "H";  // a header given to a plain image
  EXPECT_TRUE(IsDirty(s));
}

// Opening keeps the bytes once: the working image is its own saved copy
// until the first change.
TEST_F(ChangeState, AnOpenedImageHoldsItsBytesOnce) {
  for (const char* name : {"decb.dsk", "os9.os9"}) {
    SCOPED_TRACE(name);
    Session s(prompter_);
    Open(s, name);
    EXPECT_EQ(s.Disk.DiskData.saved().data(), s.Disk.DiskData.data());
    s.Disk.DiskData.edit()[0] ^= 1;
    EXPECT_NE(s.Disk.DiskData.saved().data(), s.Disk.DiskData.data());
    ASSERT_TRUE(RevertImage(s));
    EXPECT_EQ(s.Disk.DiskData.saved().data(), s.Disk.DiskData.data());
  }
}

}  // namespace
}  // namespace brindle
