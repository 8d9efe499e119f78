#include "view/bitmap_editor.h"

#include <gtest/gtest.h>

#include "core/disk_record.h"
#include "support/scripted_prompter.h"

namespace brindle {
namespace {

class BitmapEditor : public ::testing::Test {
 protected:
  BitmapEditor() : s(prompter) { dragon(40, 18); }
  void dragon(int tracks, int spt) {
    s.Disk.FileSystemType = kDragonDos;
    s.Disk.Tracks = tracks;
    s.Disk.SectorsPerTrack = spt;
    s.Disk.AllocMap = Bytes(360, '\0');
    s.Disk.ComputedAllocMap = Bytes(360, '\0');
  }
  test::ScriptedPrompter prompter;
  Session s;
};

TEST_F(BitmapEditor, LinesFor40By18) {
  s.Disk.AllocMap[0] = '\x05';          // sectors 0 and 2 free
  s.Disk.ComputedAllocMap[0] = '\x06';  // sectors 1 and 2 free
  BitmapEditorModel m(s);
  ASSERT_FALSE(m.empty());
  const auto& l = m.lines();
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[kTrackLine].size(), 720u);
  EXPECT_EQ(l[kTrackLine].substr(0, 36), "|---Track 00-----||---Track 01-----|");
  EXPECT_EQ(l[kTrackLine].substr(702), "|---Track 39-----|");
  EXPECT_EQ(l[kSectorLine].substr(0, 36), "1-------||------181-------||------18");
  EXPECT_EQ(l[kOriginalLine].substr(0, 8), "10100000");
  EXPECT_EQ(l[kCorrectLine].substr(0, 8), "01100000");
  EXPECT_EQ(l[kErrorLine].substr(0, 8), "||      ");
  EXPECT_EQ(m.bits(), 720);
  s.Language.Section = "Spanish";
  EXPECT_EQ(BitmapEditorModel(s).lines()[kTrackLine].substr(0, 18), "|---Pista 00-----|");
}

TEST_F(BitmapEditor, ThirtySixSectorsAndOddGeometries) {
  dragon(80, 36);
  BitmapEditorModel wide(s);
  EXPECT_EQ(wide.lines()[kSectorLine].substr(0, 36), "1-------||------1819-----||-------36");
  EXPECT_EQ(wide.lines()[kTrackLine].substr(36 * 79 + 13, 9), "Track 79-");
  // 80 x 36 sectors need 360 bytes: all of the map, no further.
  EXPECT_EQ(wide.bits(), 2880);

  // More sectors than the map holds: the bit lines stop at its end.
  dragon(160, 36);
  BitmapEditorModel big(s);
  EXPECT_EQ(big.bits(), 2880);
  EXPECT_EQ(big.lines()[kTrackLine].substr(36 * 120 + 13, 9), "Track 120");
  EXPECT_FALSE(big.type(2880, '1'));
  Bytes map = s.Disk.AllocMap;
  big.applyTo(map);
  EXPECT_EQ(map.size(), 360u);

  // 35 x 18 = 630 sectors: 78 whole bytes.
  dragon(35, 18);
  BitmapEditorModel odd(s);
  EXPECT_EQ(odd.bits(), 624);
  EXPECT_EQ(odd.lines()[kOriginalLine].size(), 624u);
  EXPECT_EQ(odd.lines()[kErrorLine].size(), 624u);

  // Tiny tracks: the label and ruler are cut to the segment.
  dragon(2, 4);
  BitmapEditorModel tiny(s);
  EXPECT_EQ(tiny.lines()[kTrackLine], "TracTrac");
  EXPECT_EQ(tiny.lines()[kSectorLine], "1---1---");
  EXPECT_EQ(tiny.bits(), 8);
}

TEST_F(BitmapEditor, TypingCopyAndApply) {
  s.Disk.ComputedAllocMap[1] = '\xF0';
  s.Disk.AllocMap[359] = '\x77';
  BitmapEditorModel m(s);
  EXPECT_TRUE(m.type(0, '1'));
  EXPECT_FALSE(m.type(1, 'x'));
  EXPECT_FALSE(m.type(-1, '1'));
  EXPECT_EQ(m.lines()[kErrorLine][0], '|');
  Bytes map = s.Disk.AllocMap;
  m.applyTo(map);
  EXPECT_EQ(map[0], '\x01');
  EXPECT_EQ(map[359], '\x77');

  m.copyCorrect();
  EXPECT_EQ(m.lines()[kErrorLine], std::string(720, ' '));
  m.applyTo(map);
  // The 90 bytes of 40 x 18 sectors; the rest of the map stays as read.
  EXPECT_EQ(map.substr(0, 90), s.Disk.ComputedAllocMap.substr(0, 90));
  EXPECT_EQ(map[359], '\x77');
}

// The files OK would free sectors under: live files using a sector that
// was used when the editor opened and is now typed free. Deleted records,
// sectors already free before and sectors no live file uses concern no one.
TEST_F(BitmapEditor, NamesTheLiveFilesWhoseSectorsOkWouldFree) {
  const auto record = [&](int i, const char* name, int lsn, int count, std::uint8_t flags = 0) {
    DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    e = DirEntry{};
    e.FullName = name;
    e.Flags = flags;
    e.Chain = Bytes{static_cast<char>(lsn >> 8), static_cast<char>(lsn & 0xFF),
                    static_cast<char>(count)};
  };
  record(0, "GAME.BIN", 100, 3);
  record(1, "OLD.BIN", 200, 1, kDeletedFlag);
  record(2, "DATA.DAT", 300, 1);
  s.Disk.EntryCount = 3;
  s.Disk.AllocMap[500 / 8] = '\x10';  // sector 500 free already
  struct Case {
    std::vector<int> Typed;  // columns typed "1"
    std::vector<std::string> Files;
  };
  for (const Case& c : std::vector<Case>{
           {{}, {}},
           {{102}, {"GAME.BIN"}},
           {{300, 101, 100}, {"GAME.BIN", "DATA.DAT"}},
           {{200, 400, 500}, {}},
       }) {
    BitmapEditorModel m(s);
    for (int column : c.Typed) ASSERT_TRUE(m.type(column, '1'));
    EXPECT_EQ(m.liveFilesFreed(s), c.Files) << c.Typed.size();
  }
  // A sector of a live file that the bitmap already said was free, left
  // as it is, is no new loss.
  s.Disk.AllocMap[100 / 8] = '\x10';
  EXPECT_TRUE(BitmapEditorModel(s).liveFilesFreed(s).empty());
  BitmapEditorModel typedBack(s);
  typedBack.type(102, '1');
  typedBack.type(102, '0');
  EXPECT_TRUE(typedBack.liveFilesFreed(s).empty());

  for (const char* language : {"English", "Spanish"}) {
    s.Language.Section = language;
    const std::string q = FreesLiveSectorsQuestion({"GAME.BIN", "DATA.DAT"}, s.Language);
    EXPECT_NE(q.find("GAME.BIN"), std::string::npos) << q;
    EXPECT_NE(q.find("DATA.DAT"), std::string::npos) << q;
    EXPECT_NE(q.find(std::string(language) == "English" ? "Mark them free anyway?"
                                                        : "Marcarlos como libres"),
              std::string::npos)
        << q;
  }
}

TEST_F(BitmapEditor, EmptyUnlessDragonWithMatchingMaps) {
  s.Disk.FileSystemType = kOs9;
  EXPECT_TRUE(BitmapEditorModel(s).empty());
  s.Disk.FileSystemType = kFlex;
  EXPECT_TRUE(BitmapEditorModel(s).empty());
  dragon(40, 18);
  s.Disk.ComputedAllocMap.resize(10);
  EXPECT_TRUE(BitmapEditorModel(s).empty());
  s.Disk.AllocMap.clear();
  s.Disk.ComputedAllocMap.clear();
  BitmapEditorModel none(s);
  EXPECT_TRUE(none.empty());
  Bytes map("\x12", 1);
  none.applyTo(map);
  EXPECT_FALSE(none.type(0, '1'));
  EXPECT_EQ(map, Bytes("\x12", 1));
}

}  // namespace
}  // namespace brindle
