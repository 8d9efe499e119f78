// Editing a record in place as the grid's editors do: the record edited is
// the one named by its index, a DECB change writes exactly the entry's first
// 16 bytes, a DragonDOS or OS-9 change stays in the record until the commit
// and counts as unsaved, and every refusal changes nothing.
#include <gtest/gtest.h>

#include "disk/delete_entry.h"
#include "disk/edit_entry.h"
#include "core/text.h"
#include "disk/put_file.h"
#include "disk/writers/blank_images.h"
#include "disk/writers/writer_roundtrip.h"
#include "support/os9_builder.h"
#include "support/scripted_prompter.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

using test::OpenBlankDecb;
using test::OpenBlankDragon;
using test::ScriptedPrompter;

// Offsets of the bytes of a that differ from b.
std::vector<std::size_t> Differences(const Bytes& a, const Bytes& b) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) at.push_back(i);
  return at;
}

class EditDecb : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenBlankDecb(s_);
    const Bytes data = "0123456789";
    for (const char* name : {"first.bin", "file.bin"})
      ASSERT_EQ(PutFileIntoImage(s_, name, false, data), PutResult::Stored);
    s_.Disk.DiskData.keepAsSaved();
    s_.CurrentEntryIndex = 0;  // another row than the one edited
  }
  Bytes Entry(int i) const { return s_.Disk.DiskData.substr(test::kDecbDir + 32u * i, 32); }
  ScriptedPrompter p_;
  Session s_{p_};
};

TEST_F(EditDecb, RenameWritesTheEditedRowsSixteenBytes) {
  const Bytes before = s_.Disk.DiskData;
  const Bytes tail = Entry(1).substr(16);
  EXPECT_EQ(EditEntry(s_, 1, EditField::Name, "ab").Result, EditResult::Changed);
  EXPECT_EQ(Entry(1).substr(0, 11), "AB      BIN");
  EXPECT_EQ(Entry(1).substr(16), tail);
  for (std::size_t at : Differences(s_.Disk.DiskData, before)) {
    EXPECT_GE(at, test::kDecbDir + 32);
    EXPECT_LT(at, test::kDecbDir + 32 + 16);
  }
  EXPECT_EQ(Entry(0).substr(0, 8), "FIRST   ") << "the current row is not the edited one";
  EXPECT_EQ(s_.DirEntries[1].FullName, "AB.BIN");
  EXPECT_TRUE(IsDirty(s_));

  EXPECT_EQ(EditEntry(s_, 1, EditField::Ext, "dat").Result, EditResult::Changed);
  EXPECT_EQ(s_.DirEntries[1].FullName, "AB.DAT");
  EXPECT_EQ(EditEntry(s_, 1, EditField::Ext, " DAT ").Result, EditResult::Unchanged);
}

TEST_F(EditDecb, TypeAndFormatTakeTheFirstCharacter) {
  EXPECT_EQ(EditEntry(s_, 1, EditField::Type, "3=Data text editor").Result, EditResult::Changed);
  EXPECT_EQ(Entry(1)[11], 3);
  EXPECT_EQ(EditEntry(s_, 1, EditField::Format, "a").Result, EditResult::Changed);
  EXPECT_EQ(static_cast<unsigned char>(Entry(1)[12]), 0xFF);
  EXPECT_EQ(EditEntry(s_, 1, EditField::Format, "B=Binary").Result, EditResult::Changed);
  EXPECT_EQ(Entry(1)[12], 0);
  EXPECT_EQ(EditText(s_, 1, EditField::Type), "3");
  EXPECT_EQ(EditText(s_, 1, EditField::Format), "B");
}

TEST_F(EditDecb, RefusalsChangeNothing) {
  struct Case {
    int Index;
    EditField Field;
    std::string_view Text;
    const char* Shown;
  };
  using namespace std::string_view_literals;
  const Case cases[] = {
      {1, EditField::Name, "", "Please enter some text"},
      {1, EditField::Name, "   ", "Please enter some text"},
      {1, EditField::Name, "NINECHARS", "at most 8"},
      {1, EditField::Ext, "LONG", "at most 3"},
      {1, EditField::Type, "7", "0 to 3"},
      {1, EditField::Type, "X", "0 to 3"},
      {1, EditField::Format, "C", "B (binary) or A"},
      // A first byte that would make the entry a deleted one or the end of
      // the directory, and the name of another live file.
      {1, EditField::Name, "\xFFZ", "cannot begin with byte 0 or 255"},
      {1, EditField::Name, "\0Z"sv, "cannot begin with byte 0 or 255"},
      {1, EditField::Name, "first", "\"FIRST.BIN\" already exists"},
      // One past the last record: the end mark of the directory.
      {2, EditField::Name, "NEW", "No file is selected"},
      {-1, EditField::Name, "NEW", "No file is selected"},
  };
  const Bytes before = s_.Disk.DiskData;
  for (const Case& c : cases) {
    p_.expectOk(c.Shown);
    const EditOutcome o = EditEntry(s_, c.Index, c.Field, c.Text);
    EXPECT_EQ(o.Result, EditResult::Refused) << c.Text;
    EXPECT_TRUE(s_.Disk.DiskData == before) << c.Text;
    EXPECT_EQ(s_.DirEntries[1].Name, "FILE    ") << c.Text;
  }
  EXPECT_TRUE(p_.done());
  EXPECT_EQ(s_.DirEntries[1].FullName, "FILE.BIN");
  EXPECT_FALSE(IsDirty(s_));
}

TEST_F(EditDecb, DeletedRecordsRefuseAndLiveQuestionMarkNamesEdit) {
  ASSERT_TRUE(DeleteEntry(s_, 0));
  s_.Disk.DiskData.keepAsSaved();
  p_.expectOk("deleted");
  EXPECT_EQ(EditEntry(s_, 0, EditField::Name, "BACK").Result, EditResult::Refused);
  EXPECT_EQ(Entry(0)[0], '\0');

  // A live file whose name begins with "?" is a file like any other.
  ASSERT_EQ(EditEntry(s_, 1, EditField::Name, "?ODD").Result, EditResult::Changed);
  EXPECT_EQ(EditEntry(s_, 1, EditField::Name, "EVEN").Result, EditResult::Changed);
  EXPECT_EQ(Entry(1).substr(0, 8), "EVEN    ");
}

TEST_F(EditDecb, FlexImagesAreReadOnly) {
  s_.Disk.FileSystemType = kFlex;
  const Bytes before = s_.Disk.DiskData;
  p_.expectOk("read-only");
  EXPECT_EQ(EditEntry(s_, 1, EditField::Name, "NEW").Result, EditResult::Refused);
  EXPECT_TRUE(s_.Disk.DiskData == before);
  EXPECT_FALSE(s_.Disk.RecordsChanged);
}

TEST(EditDragon, RenameStaysInTheRecordsUntilTheCommit) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s);
  // Every even sector used: the file needs a continuation entry.
  for (int lsn = 0; lsn < 40 * 18; lsn += 2) test::SetDragonBit(s.Disk.AllocMap, lsn, false);
  test::StoreDragonBitmap(s.Disk.DiskData.edit(), s.Disk.AllocMap);
  const Bytes data(8 * 256, 'x');
  ASSERT_EQ(PutFileIntoImage(s, "frag.bin", false, data), PutResult::Stored);
  ASSERT_EQ(s.Disk.EntryCount, 2);
  s.Disk.DiskData.keepAsSaved();
  ASSERT_FALSE(IsDirty(s));

  const Bytes before = s.Disk.DiskData;
  EXPECT_EQ(EditEntry(s, 0, EditField::Ext, "bas").Result, EditResult::Changed);
  EXPECT_TRUE(s.Disk.DiskData == before);
  EXPECT_TRUE(IsDirty(s)) << "a change to the records alone is unsaved";
  EXPECT_EQ(s.DirEntries[0].FullName, "FRAG.BAS");
  EXPECT_EQ(s.DirEntries[0].FileType, 0) << "as the reader derives it from the extension";
  EXPECT_EQ(s.DirEntries[1].FullName, "FRAG.BAS") << "the continuation follows";

  p.expectOk("continuation");
  EXPECT_EQ(EditEntry(s, 1, EditField::Name, "OTHER").Result, EditResult::Refused);
  p.expectOk("does not store the type");
  EXPECT_EQ(EditEntry(s, 0, EditField::Type, "2").Result, EditResult::Refused);
  EXPECT_EQ(s.DirEntries[0].Name, "FRAG    ");
}

// The same rule as a put: no two live files share a name. A first byte of
// 0xFF is an ordinary character on DragonDOS, whose flags lie in a byte of
// their own.
TEST(EditDragon, RenameRefusesAnotherLiveFilesName) {
  ScriptedPrompter p;
  Session s(p);
  OpenBlankDragon(s);
  const Bytes data(300, 'x');
  for (const char* name : {"zed.bin", "alpha.bin", "gone.bin"})
    ASSERT_EQ(PutFileIntoImage(s, name, false, data), PutResult::Stored);
  ASSERT_TRUE(DeleteEntry(s, 2));
  s.Disk.DiskData.keepAsSaved();
  s.Disk.RecordsChanged = false;
  const Bytes before = s.Disk.DiskData;

  p.expectOk("\"ALPHA.BIN\" already exists");
  EXPECT_EQ(EditEntry(s, 0, EditField::Name, "alpha").Result, EditResult::Refused);
  EXPECT_TRUE(s.Disk.DiskData == before);
  EXPECT_EQ(s.DirEntries[0].FullName, "ZED.BIN");
  EXPECT_EQ(TrimRight(s.DirEntries[0].Name.c_str()), "ZED");
  EXPECT_FALSE(IsDirty(s));
  EXPECT_TRUE(p.done());

  // A deleted file's name is free, and so is another extension.
  EXPECT_EQ(EditEntry(s, 0, EditField::Name, "gone").Result, EditResult::Changed);
  EXPECT_EQ(EditEntry(s, 1, EditField::Ext, "bas").Result, EditResult::Changed);
  EXPECT_EQ(EditEntry(s, 1, EditField::Name, "\xFFZ").Result, EditResult::Changed);
  EXPECT_EQ(s.DirEntries[1].FullName, "\xFFZ.BAS");
}

// An OS-9 name must read back as written: a byte with bit 7 would end it,
// "/" splits a path, "." and ".." are every directory's own entries, and a
// name may be used once per directory only (in any case), but again in
// another directory.
TEST(EditOs9, RenameRefusesNamesOs9CannotReadBack) {
  test::Os9ImageBuilder b(720);
  b.addFile(test::Os9ImageBuilder::kRoot, "A", "aa");
  b.addFile(test::Os9ImageBuilder::kRoot, "beta", "bb");
  const int d = b.addDir(test::Os9ImageBuilder::kRoot, "D");
  b.addFile(d, "X", "xx");
  ScriptedPrompter p;
  Session s(p);
  test::OpenImageBytes(s, b.build());
  ASSERT_EQ(s.Disk.FileSystemType, kOs9);
  auto index = [&](const char* name) {
    for (int i = 0; i < s.Disk.EntryCount; ++i)
      if (s.DirEntries[static_cast<std::size_t>(i)].Name == name) return i;
    return -1;
  };
  const int a = index("A");
  ASSERT_GE(a, 0);
  for (const char* bad : {"CAF\xC9", "A/B", "A B", ".", ".."}) {
    SCOPED_TRACE(bad);
    p.expectOk("An OS-9 name");
    EXPECT_EQ(EditEntry(s, a, EditField::Name, bad).Result, EditResult::Refused);
  }
  p.expectOk("\"BETA\" already exists in this directory");
  EXPECT_EQ(EditEntry(s, a, EditField::Name, "Beta").Result, EditResult::Refused);
  EXPECT_EQ(s.DirEntries[static_cast<std::size_t>(a)].Name, "A");
  EXPECT_FALSE(IsDirty(s));
  EXPECT_TRUE(p.done());

  const int x = index("X");
  EXPECT_EQ(EditEntry(s, a, EditField::Name, "x").Result, EditResult::Changed);  // X lives in D
  EXPECT_EQ(EditEntry(s, x, EditField::Name, "D").Result, EditResult::Changed);
}

}  // namespace
}  // namespace brindle
