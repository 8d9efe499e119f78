/*
 * Checks the caption texts of the context menus built for the PC file list and for the image's
 * record grid, and which conversion menu entries actually run. Captions join each base caption to
 * the selection with a separator: two spaces before a PC file name or a count, one space before a
 * single grid record's name. The Convert and Save entries gain a target suffix. The fixture fills
 * the session's directory records directly, so the grid tests run without any disk image.
 */
#include "commands/menu_captions.h"

#include <gtest/gtest.h>

#include "commands/command_table.h"
#include "support/scripted_prompter.h"

namespace brindle {
namespace {

const std::vector<std::string> kEnglish = {"View", "Edit",    "Edit HEX", "Paint",
                                           "-",    "Convert", "Save",     "Delete"};

class MenuCaptions : public ::testing::Test {
 protected:
  // Appends each named record at index Disk.EntryCount and then advances that count, so calls add
  // to the records already there. A true flag marks the record with kDeletedFlag.
  void records(std::initializer_list<std::pair<const char*, bool>> names) {
    for (auto [name, deleted] : names) {
      DirEntry& e = session.DirEntries[static_cast<std::size_t>(session.Disk.EntryCount++)];
      e.FullName = name;
      e.Flags = deleted ? kDeletedFlag : 0;
    }
  }
  // Declared before session so that it is built first and still alive when session receives it.
  test::ScriptedPrompter prompter;
  Session session{prompter};
};

TEST_F(MenuCaptions, PcListWithOneFileShowsItsName) {
  // A single PC file puts two spaces and its name after each caption, and the separator "-" stays
  // bare. Convert gains " To" and Save gains " To Virtual".
  EXPECT_EQ(PcListMenuCaptions(session, kEnglish, {"FOO.BAS"}),
            (std::vector<std::string>{"View  FOO.BAS", "Edit  FOO.BAS", "Edit HEX  FOO.BAS",
                                      "Paint  FOO.BAS", "-", "Convert  FOO.BAS To",
                                      "Save  FOO.BAS To Virtual", "Delete  FOO.BAS"}));
}

// With several files the count takes the file name's place, followed by session.Messages[5].
// Messages[40] takes the place of "To", so three files give "Convertir  3 Archivos a". An empty
// selection builds no menu at all.
TEST_F(MenuCaptions, PcListWithSeveralFilesShowsTheCountInTheLanguage) {
  session.Messages[5] = " Archivos";
  session.Messages[40] = "a";
  std::vector<std::string> c = PcListMenuCaptions(
      session, {"Ver", "Editar", "Editar HEX", "Pintar", "-", "Convertir", "Grabar", "Eliminar"},
      {"a.bas", "b.bas", "c.bin"});
  EXPECT_EQ(c[0], "Ver  3 Archivos");
  EXPECT_EQ(c[5], "Convertir  3 Archivos a");
  EXPECT_EQ(c[6], "Grabar  3 Archivos a Virtual");
  EXPECT_TRUE(PcListMenuCaptions(session, kEnglish, {}).empty());
}

TEST_F(MenuCaptions, PcFileNamesAreShownInWindows1252) {
  // The UTF-8 bytes C3 A9 for é come out as the single byte E9.
  EXPECT_EQ(PcListMenuCaptions(session, kEnglish, {"caf\xC3\xA9.txt"})[0], "View  caf\xE9.txt");
}

// The selection {0, 1} holds one live record and one deleted one, so it counts as a single file.
// The grid's Save caption targets "PC" instead of "Virtual".
TEST_F(MenuCaptions, GridCountsOnlyLiveRecords) {
  records({{"ONE.BAS", false}, {"?WO.BAS", true}, {"THREE.BIN", false}});
  // One live record among the selection: its name, after a single space.
  std::vector<std::string> one = GridMenuCaptions(session, kEnglish, {0, 1});
  EXPECT_EQ(one[0], "View ONE.BAS");
  EXPECT_EQ(one[5], "Convert ONE.BAS To");
  EXPECT_EQ(one[6], "Save ONE.BAS To PC");
  EXPECT_EQ(one[4], "-");
  // Two live and one deleted: "2 Files".
  std::vector<std::string> two = GridMenuCaptions(session, kEnglish, {0, 1, 2});
  EXPECT_EQ(two[7], "Delete  2 Files");
  // Only deleted records, or indices that are no record: no menu.
  EXPECT_TRUE(GridMenuCaptions(session, kEnglish, {1}).empty());
  // The indices -1, 3, 1700 and 5000 all fall outside the three records made here, so none of them
  // counts.
  EXPECT_TRUE(GridMenuCaptions(session, kEnglish, {-1, 3, 1700, 5000}).empty());
}

// Whether an entry runs depends on where the menu was opened. Entry 8 runs from the PC list but
// not from the grid.
TEST_F(MenuCaptions, ConversionEntriesThatRunNothingAreKnown) {
  EXPECT_TRUE(ConversionEntryRuns(0, kPcListOrigin));
  EXPECT_TRUE(ConversionEntryRuns(4, kGridOrigin));
  EXPECT_FALSE(ConversionEntryRuns(2, kPcListOrigin));  // a separator
  EXPECT_TRUE(ConversionEntryRuns(5, kGridOrigin));    // "-> WAV"
  EXPECT_FALSE(ConversionEntryRuns(6, kPcListOrigin));  // "-> Audio" plays nothing yet
  EXPECT_TRUE(ConversionEntryRuns(8, kPcListOrigin));   // "CCC <-> PAK" converts PC files
  EXPECT_FALSE(ConversionEntryRuns(8, kGridOrigin));
}

}  // namespace
}  // namespace brindle
