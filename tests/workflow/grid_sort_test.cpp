// The header clicks that sort the directory grid: DECB images take the new
// order into their directory, other file systems only sort the view.
#include "workflow/grid_sort.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "disk/analysis.h"
#include "disk/edit_entry.h"
#include "disk/put_file.h"
#include "disk/writers/blank_images.h"
#include "support/decb_builder.h"
#include "support/scripted_prompter.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

using test::ScriptedPrompter;

constexpr std::size_t kDir = 78848, kFat = 78592;

std::vector<std::string> Names(const Session& s, const std::vector<int>& order) {
  std::vector<std::string> out;
  for (int r : order) out.push_back(s.DirEntries[static_cast<std::size_t>(r)].FullName);
  return out;
}

std::vector<std::string> RecordNames(const Session& s) {
  std::vector<std::string> out;
  for (int i = 0; i < s.Disk.EntryCount; ++i) out.push_back(s.DirEntries[i].FullName);
  return out;
}

class GridSortTest : public ::testing::Test {
 protected:
  // C.BIN, A\xE9.BIN and B.BIN in entries 0, 1 and 2, each in its own
  // granules, then a deleted entry.
  void OpenDecb() {
    test::DecbImageBuilder b;
    b.addFile({"C", "BIN", Bytes(300, 'c')});
    b.addFile({"A\xE9", "BIN", Bytes(5000, 'a')});
    b.addFile({"B", "BIN", Bytes(2400, 'b')});
    b.addFile({"GONE", "DAT", Bytes(10, 'g')});
    b.deleteEntry(3);
    OpenImage(s, b.image());
  }
  ScriptedPrompter p;
  Session s{p};
  GridOptions options;
  SortKeys keys;
};

TEST_F(GridSortTest, DecbHeaderClicksRewriteTheDirectoryThenRevertAfterAsking) {
  OpenDecb();
  const Bytes saved = s.Disk.DiskData;
  const Bytes fat = saved.substr(kFat, 256);
  auto entry = [&](const Bytes& img, int i) { return img.substr(kDir + 32 * i, 32); };

  // Ascending: the deleted entry's empty-looking name sorts first.
  auto out = ClickSortHeader(s, keys, GridColumn::Name, options);
  EXPECT_EQ(out.Result, SortClickResult::Sorted);
  EXPECT_EQ(out.Order, 1);
  EXPECT_TRUE(out.KeyAdded);
  const Bytes& now = s.Disk.DiskData;
  EXPECT_EQ(now.substr(kFat, 256), fat);
  EXPECT_EQ(entry(now, 0), entry(saved, 3));
  EXPECT_EQ(entry(now, 1), entry(saved, 1));  // the 0xE9 byte survives
  EXPECT_EQ(entry(now, 2), entry(saved, 2));
  EXPECT_EQ(entry(now, 3), entry(saved, 0));
  EXPECT_EQ(now.substr(0, kDir), saved.substr(0, kDir));
  EXPECT_EQ(now.substr(kDir + 32 * 4), saved.substr(kDir + 32 * 4));
  EXPECT_TRUE(IsDirty(s));

  // The records follow the image: reading it again gives the same records,
  // and every file still has its own bytes.
  ScriptedPrompter p2;
  Session again{p2};
  OpenImage(again, s.Disk.DiskData);
  ASSERT_EQ(again.Disk.EntryCount, 4);
  EXPECT_EQ(RecordNames(again), RecordNames(s));
  EXPECT_EQ(again.DirEntries[1].Data, Bytes(5000, 'a'));
  EXPECT_EQ(again.DirEntries[2].Data, Bytes(2400, 'b'));
  EXPECT_EQ(again.DirEntries[3].Data, Bytes(300, 'c'));
  EXPECT_EQ(s.DirEntries[3].Data, Bytes(300, 'c'));

  // Descending.
  out = ClickSortHeader(s, keys, GridColumn::Name, options);
  EXPECT_EQ(out.Order, 2);
  EXPECT_EQ(entry(s.Disk.DiskData, 0), entry(saved, 0));
  EXPECT_EQ(entry(s.Disk.DiskData, 2), entry(saved, 1));
  EXPECT_EQ(entry(s.Disk.DiskData, 3), entry(saved, 3));
  EXPECT_EQ(s.Disk.DiskData.substr(kFat, 256), fat);

  // Third click: declining keeps everything; agreeing restores the saved bytes.
  const Bytes sorted = s.Disk.DiskData;
  p.expectYesNoDefaultNo("unsaved changes", false);
  out = ClickSortHeader(s, keys, GridColumn::Name, options);
  EXPECT_EQ(out.Result, SortClickResult::Declined);
  EXPECT_EQ(s.Disk.DiskData, sorted);
  EXPECT_EQ(keys[0].Order, 2);
  p.expectYesNoDefaultNo("unsaved changes", true);
  out = ClickSortHeader(s, keys, GridColumn::Name, options);
  EXPECT_EQ(out.Result, SortClickResult::Reverted);
  EXPECT_EQ(s.Disk.DiskData, saved);
  EXPECT_FALSE(SortActive(keys));
  ASSERT_EQ(keys.size(), 1u);  // the key keeps its place
  EXPECT_FALSE(IsDirty(s));
}

// A directory of all 72 slots sorts whole: the last slot's entry moves to
// the first, the first slot's to the last.
TEST_F(GridSortTest, DecbSortTakesAllSeventyTwoSlots) {
  test::DecbImageBuilder b(40);
  for (int i = 0; i < 72; ++i)
    b.addFile(
        {"N" + std::to_string(99 - i), "BIN", Bytes(10, static_cast<char>(i)), 2, false, {i}});
  OpenImage(s, b.image());
  ASSERT_EQ(s.Disk.EntryCount, 72);
  const Bytes saved = s.Disk.DiskData;
  EXPECT_EQ(ClickSortHeader(s, keys, GridColumn::Name, options).Result, SortClickResult::Sorted);
  EXPECT_EQ(s.Disk.DiskData.substr(kDir, 32), saved.substr(kDir + 32 * 71, 32));
  EXPECT_EQ(s.Disk.DiskData.substr(kDir + 32 * 71, 32), saved.substr(kDir, 32));

  ScriptedPrompter p2;
  Session again{p2};
  OpenImage(again, s.Disk.DiskData);
  ASSERT_EQ(again.Disk.EntryCount, 72);
  EXPECT_EQ(again.DirEntries[0].FullName, "N28.BIN");
  EXPECT_EQ(again.DirEntries[0].Data, Bytes(10, '\x47'));
  EXPECT_EQ(again.DirEntries[71].FullName, "N99.BIN");
}

TEST_F(GridSortTest, ThirdClickOnACleanImageAsksNothing) {
  OpenDecb();
  keys.push_back({GridColumn::Size, 2});
  // Only the order of the keys was kept: the image equals its saved copy.
  EXPECT_EQ(ClickSortHeader(s, keys, GridColumn::Size, options).Result, SortClickResult::Reverted);
}

TEST_F(GridSortTest, SecondColumnSortsWithinEqualFirstKeys) {
  test::DecbImageBuilder b;
  b.addFile({"X", "B", Bytes(900, 'x')});
  b.addFile({"X", "A", Bytes(100, 'y')});
  b.addFile({"A", "C", Bytes(500, 'z')});
  OpenImage(s, b.image());
  ClickSortHeader(s, keys, GridColumn::Name, options);
  EXPECT_EQ(RecordNames(s), (std::vector<std::string>{"A.C", "X.B", "X.A"}));
  ClickSortHeader(s, keys, GridColumn::Size, options);
  EXPECT_EQ(RecordNames(s), (std::vector<std::string>{"A.C", "X.A", "X.B"}));
  // SIZE is compared as a number: 900 after 100 and 5000 after 900.
  keys = {{GridColumn::Size, 2}};
  EXPECT_EQ(Names(s, SortedRecordOrder(s, keys, options)),
            (std::vector<std::string>{"X.B", "A.C", "X.A"}));
}

// An image the program refuses to change (a damaged directory, two sides)
// is sorted in the view only: nothing that cannot be saved is changed.
TEST_F(GridSortTest, AnImageThatRefusesChangesSortsTheViewOnly) {
  OpenDecb();
  s.WriteRefusal = {WriteRefusalKind::kDamagedDirectory};
  const Bytes image = s.Disk.DiskData;
  const std::vector<std::string> records = RecordNames(s);
  ClickSortHeader(s, keys, GridColumn::Name, options);
  EXPECT_EQ(s.Disk.DiskData, image);
  EXPECT_EQ(RecordNames(s), records);
  EXPECT_FALSE(IsDirty(s));
}

TEST_F(GridSortTest, DragonDosSortsTheViewOnlyAndKeepsAPendingRename) {
  test::OpenBlankDragon(s);
  const Bytes big(900, 'b'), small(100, 's');
  ASSERT_EQ(PutFileIntoImage(s, "ZED.BIN", false, big), PutResult::Stored);
  ASSERT_EQ(PutFileIntoImage(s, "MID.BIN", false, small), PutResult::Stored);
  ASSERT_EQ(EditEntry(s, 0, EditField::Name, "ALPHA").Result, EditResult::Changed);
  const Bytes image = s.Disk.DiskData;
  ClickSortHeader(s, keys, GridColumn::Name, options);
  EXPECT_EQ(s.Disk.DiskData, image);
  EXPECT_EQ(RecordNames(s), (std::vector<std::string>{"ALPHA.BIN", "MID.BIN"}));
  EXPECT_TRUE(s.Disk.RecordsChanged);
  keys = {{GridColumn::Name, 2}};
  EXPECT_EQ(Names(s, SortedRecordOrder(s, keys, options)),
            (std::vector<std::string>{"MID.BIN", "ALPHA.BIN"}));
  EXPECT_EQ(s.Disk.DiskData, image);
}

// Reaching an order by as few clicks as it takes: an order the key has
// already takes none, and the way back from descending to ascending, which
// passes the click that reads the image again, is refused while the image
// holds unsaved changes, so that nothing put since is lost.
TEST_F(GridSortTest, SortingToAnOrderNeverRevertsUnsavedChanges) {
  OpenDecb();
  EXPECT_EQ(SortColumnTo(s, keys, GridColumn::Name, 1, options), SortToResult::Sorted);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].Order, 1);

  const Bytes added(700, 'n');
  ASSERT_EQ(PutFileIntoImage(s, "NEW.BIN", false, added), PutResult::Stored);
  const Bytes withNew = s.Disk.DiskData;
  EXPECT_EQ(SortColumnTo(s, keys, GridColumn::Name, 1, options), SortToResult::AlreadySorted);
  EXPECT_EQ(s.Disk.DiskData, withNew);
  EXPECT_EQ(keys[0].Order, 1);

  EXPECT_EQ(SortColumnTo(s, keys, GridColumn::Name, 2, options), SortToResult::Sorted);
  EXPECT_EQ(keys[0].Order, 2);
  EXPECT_EQ(SortColumnTo(s, keys, GridColumn::Name, 2, options), SortToResult::AlreadySorted);
  const Bytes descending = s.Disk.DiskData;
  const std::vector<std::string> records = RecordNames(s);

  // No question is asked: the refusal is shown and nothing changes.
  p.expectOk("unsaved changes");
  EXPECT_EQ(SortColumnTo(s, keys, GridColumn::Name, 1, options), SortToResult::WouldLoseChanges);
  EXPECT_TRUE(p.done());
  EXPECT_EQ(s.Disk.DiskData, descending);
  EXPECT_EQ(RecordNames(s), records);
  EXPECT_EQ(keys[0].Order, 2);
  EXPECT_TRUE(IsDirty(s));
  EXPECT_NE(std::find(records.begin(), records.end(), "NEW.BIN"), records.end());
}

// With nothing unsaved the way back passes the reading click, which loses
// nothing and asks nothing.
TEST_F(GridSortTest, SortingBackToAscendingOnACleanImage) {
  OpenDecb();
  keys.push_back({GridColumn::Size, 2});
  EXPECT_EQ(SortColumnTo(s, keys, GridColumn::Size, 1, options), SortToResult::Sorted);
  EXPECT_EQ(keys[0].Order, 1);
  // The directory holds the ascending order: sorting it again moves nothing.
  EXPECT_EQ(SortedRecordOrder(s, keys, options), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(IsDirty(s));
}

TEST(GridSortNames, StepColumnNames) {
  EXPECT_EQ(ColumnByKeyName("name"), GridColumn::Name);
  EXPECT_EQ(ColumnByKeyName("SIZE"), GridColumn::Size);
  EXPECT_EQ(ColumnByKeyName("7"), GridColumn::Size);
  EXPECT_EQ(ColumnByKeyName("bogus"), std::nullopt);
}

}  // namespace
}  // namespace brindle
