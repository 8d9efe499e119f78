// Header clicks in the window: a DECB directory takes the sorted order into
// the image, a DragonDOS image keeps its bytes and its pending changes while
// the rows sort, the third click reverts only after asking, and commands on
// sorted rows act on the records those rows show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "disk/edit_entry.h"
#include "disk/put_file.h"
#include "disk/writers/blank_images.h"
#include "platform/dir_grid.h"
#include "support/decb_builder.h"
#include "support/os9_builder.h"
#include "disk/file_system_table.h"
#include "ui/disk_map_panel.h"
#include "ui/preview_panel.h"
#include "ui/principal_fixture.h"
#include "workflow/column_settings.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

using test::DecbImageBuilder;
using test::WriteAll;

constexpr std::size_t kDirectory = 78848, kFat = 78592;

class GridSortWindowTest : public test::WindowTest {
 protected:
  std::unique_ptr<Principal> openedFile(const char* name, const Bytes& image) {
    WriteAll(files / name, image);
    auto w = started();
    EXPECT_TRUE(w->pcBrowser()->selectFile(name));
    return w;
  }
  // Records 0 HELLO.BAS, 1 GAME.BIN, 2 deleted (OLD.TXT).
  std::unique_ptr<Principal> openedDecb() {
    DecbImageBuilder b;
    b.addFile({"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}});
    b.addFile({"GAME", "BIN", Bytes(5000, 'y'), 2, false, {}});
    b.addFile({"OLD", "TXT", Bytes(100, 'z'), 3, true, {}});
    b.deleteEntry(2);
    return openedFile("GAME.DSK", b.image());
  }
  static void ClickHeader(Principal& w, int column) {
    emit w.directory()->grid()->horizontalHeader()->sectionClicked(column - 1);
    QApplication::processEvents();
  }
  static std::vector<QString> Column(Principal& w, int column) {
    std::vector<QString> out;
    DirGrid* g = w.directory()->grid();
    for (int r = 1; r <= g->rowCount(); ++r)
      if (g->rowVisible(r)) out.push_back(g->cellText(r, column).trimmed());
    return out;
  }
  static Bytes Entry(Principal& w, int i) {
    return w.session().Disk.DiskData.substr(kDirectory + 32u * static_cast<std::size_t>(i), 32);
  }
  static int RowShowing(Principal& w, const QString& name) {
    DirGrid* g = w.directory()->grid();
    for (int r = 1; r <= g->rowCount(); ++r)
      if (g->rowVisible(r) && g->cellText(r, 1).trimmed() == name) return r;
    return 0;
  }
};

TEST_F(GridSortWindowTest, ThreeClicksOnADecbHeader) {
  // Records 0 GAME.BIN, 1 HELLO.BAS, 2 deleted (OLD.TXT): neither order is
  // the directory's own.
  DecbImageBuilder b;
  b.addFile({"GAME", "BIN", Bytes(5000, 'y'), 2, false, {}});
  b.addFile({"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}});
  b.addFile({"OLD", "TXT", Bytes(100, 'z'), 3, true, {}});
  b.deleteEntry(2);
  auto w = openedFile("SORT.DSK", b.image());
  DirGrid* g = w->directory()->grid();
  const Bytes saved = w->session().Disk.DiskData;
  const int width = g->columnWidthPx(1);

  ClickHeader(*w, 1);
  EXPECT_EQ(Column(*w, 1), (std::vector<QString>{"GAME", "HELLO"}));
  EXPECT_EQ(Entry(*w, 0), saved.substr(kDirectory + 64, 32));  // the deleted entry first
  EXPECT_EQ(Entry(*w, 1), saved.substr(kDirectory, 32));
  EXPECT_EQ(Entry(*w, 2), saved.substr(kDirectory + 32, 32));
  EXPECT_EQ(w->session().Disk.DiskData.substr(kFat, 256), saved.substr(kFat, 256));
  EXPECT_EQ(w->session().DirEntries[1].Data, Bytes(5000, 'y'));
  EXPECT_EQ(g->headerPicture(1), 17);
  EXPECT_EQ(g->columnWidthPx(1), width + 25);
  EXPECT_TRUE(IsDirty(w->session()));

  ClickHeader(*w, 1);
  EXPECT_EQ(Column(*w, 1), (std::vector<QString>{"HELLO", "GAME"}));
  EXPECT_EQ(Entry(*w, 0), saved.substr(kDirectory + 32, 32));
  EXPECT_EQ(Entry(*w, 2), saved.substr(kDirectory + 64, 32));
  EXPECT_EQ(g->headerPicture(1), 17);
  EXPECT_EQ(g->columnWidthPx(1), width + 25);

  prompter.expectYesNoDefaultNo("unsaved changes", false);
  ClickHeader(*w, 1);
  EXPECT_EQ(Column(*w, 1), (std::vector<QString>{"HELLO", "GAME"}));
  EXPECT_TRUE(IsDirty(w->session()));

  prompter.expectYesNoDefaultNo("unsaved changes", true);
  ClickHeader(*w, 1);
  EXPECT_TRUE(prompter.done());
  EXPECT_TRUE(w->session().Disk.DiskData == saved);
  EXPECT_EQ(Column(*w, 1), (std::vector<QString>{"GAME", "HELLO"}));
  EXPECT_EQ(g->headerPicture(1), -1);
  EXPECT_EQ(g->columnWidthPx(1), width);
  EXPECT_FALSE(IsDirty(w->session()));
}

// A DECB image that refuses changes (here one that ends inside a sector)
// keeps its directory as it is: the rows are sorted in the view, as on the
// other file systems.
TEST_F(GridSortWindowTest, ADecbImageThatRefusesChangesSortsItsRowsOnly) {
  DecbImageBuilder b;
  b.addFile({"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}});
  b.addFile({"GAME", "BIN", Bytes(5000, 'y'), 2, false, {}});
  prompter.expectOk("ends 100 bytes into a sector");
  auto w = openedFile("PART.DSK", b.image() + Bytes(100, '\0'));
  EXPECT_TRUE(prompter.done());
  ASSERT_FALSE(w->session().WriteRefusal.empty());
  const Bytes before = w->session().Disk.DiskData;
  ClickHeader(*w, 1);
  EXPECT_EQ(Column(*w, 1), (std::vector<QString>{"GAME", "HELLO"}));
  ClickHeader(*w, 1);
  EXPECT_EQ(Column(*w, 1), (std::vector<QString>{"HELLO", "GAME"}));
  ClickHeader(*w, 7);
  EXPECT_EQ(Column(*w, 7), (std::vector<QString>{"300", "5,000"}));
  EXPECT_TRUE(w->session().Disk.DiskData == before);
  EXPECT_FALSE(IsDirty(w->session()));
}

TEST_F(GridSortWindowTest, ASortedColumnStoresItsWidthWithoutTheSortMark) {
  auto w = openedDecb();
  DirGrid* g = w->directory()->grid();
  const int width = g->columnWidthPx(1);
  ClickHeader(*w, 1);
  g->horizontalHeader()->resizeSection(0, width + 25 + 10);  // the user's drag
  EXPECT_EQ(ColumnWidthOf(w->session().Language, 1), width + 10);
  w->directory()->fill();
  EXPECT_EQ(g->columnWidthPx(1), width + 25 + 10);
}

// The shipped NAME and EXT widths show a whole 8-letter name and 3-letter
// extension in the grid's font; a width the user chose is kept.
TEST_F(GridSortWindowTest, DefaultNameAndExtWidthsFitAFullName) {
  auto w = openedDecb();
  DirGrid* g = w->directory()->grid();
  const QFontMetrics m(g->font());
  EXPECT_GE(g->columnWidthPx(1), m.horizontalAdvance("WWWWWWWW"));
  EXPECT_GE(g->columnWidthPx(2), m.horizontalAdvance("WWW"));
  g->horizontalHeader()->resizeSection(0, 40);
  w->directory()->fill();
  EXPECT_EQ(g->columnWidthPx(1), 40);
}

TEST_F(GridSortWindowTest, NameThenSize) {
  DecbImageBuilder b;
  b.addFile({"X", "B", Bytes(900, 'x'), 2, false, {}});
  b.addFile({"X", "A", Bytes(100, 'y'), 2, false, {}});
  b.addFile({"A", "C", Bytes(500, 'z'), 2, false, {}});
  auto w = openedFile("MULTI.DSK", b.image());
  ClickHeader(*w, 1);
  EXPECT_EQ(Column(*w, 2), (std::vector<QString>{"C", "B", "A"}));
  ClickHeader(*w, 7);
  EXPECT_EQ(Column(*w, 2), (std::vector<QString>{"C", "A", "B"}));
  EXPECT_EQ(w->session().DirEntries[1].FullName, "X.A");
}

TEST_F(GridSortWindowTest, DeleteAfterADecbSortDeletesTheRowsRecord) {
  auto w = openedDecb();
  ClickHeader(*w, 1);
  const int row = RowShowing(*w, "GAME");
  ASSERT_GT(row, 0);
  w->directory()->grid()->setCurrentRow(row);
  prompter.expectOkCancel("Are you sure you want to delete the file", true);
  QTest::keyClick(w->directory()->grid(), Qt::Key_Delete);
  EXPECT_TRUE(prompter.done());
  EXPECT_EQ(RowShowing(*w, "GAME"), 0);
  EXPECT_GT(RowShowing(*w, "HELLO"), 0);
  for (int i = 0; i < w->session().Disk.EntryCount; ++i) {
    const DirEntry& e = w->session().DirEntries[static_cast<std::size_t>(i)];
    if (e.FullName == "HELLO.BAS") EXPECT_FALSE(e.deleted());
  }
}

TEST_F(GridSortWindowTest, DragonDosSortChangesNoByteAndKeepsAPendingRename) {
  Bytes image;
  {
    test::ScriptedPrompter p;
    Session s{p};
    test::OpenBlankDragon(s);
    const Bytes big(900, 'b'), small(100, 's');
    ASSERT_EQ(PutFileIntoImage(s, "ZED.BIN", false, big), PutResult::Stored);
    ASSERT_EQ(PutFileIntoImage(s, "MID.BIN", false, small), PutResult::Stored);
    ASSERT_TRUE(CommitBeforeSaving(s).Written);
    image = s.Disk.DiskData;
  }
  auto w = openedFile("DRAGON.DSK", image);
  ASSERT_EQ(w->session().Disk.FileSystemType, kDragonDos);
  DirGrid* g = w->directory()->grid();
  const int zed = RowShowing(*w, "ZED");
  ASSERT_GT(zed, 0);
  ASSERT_TRUE(g->beginEdit(zed, 1));
  g->setEditText("ALPHA");
  g->endEdit();
  QApplication::processEvents();
  const Bytes before = w->session().Disk.DiskData;

  ClickHeader(*w, 1);
  EXPECT_EQ(Column(*w, 1), (std::vector<QString>{"ALPHA", "MID"}));
  ClickHeader(*w, 1);
  EXPECT_EQ(Column(*w, 1), (std::vector<QString>{"MID", "ALPHA"}));
  EXPECT_TRUE(w->session().Disk.DiskData == before);
  EXPECT_TRUE(w->session().Disk.RecordsChanged);

  // Delete the top row: MID goes, the renamed record stays.
  g->setCurrentRow(RowShowing(*w, "MID"));
  prompter.expectOkCancel("Are you sure you want to delete the file", true);
  QTest::keyClick(g, Qt::Key_Delete);
  EXPECT_TRUE(prompter.done());
  EXPECT_EQ(RowShowing(*w, "MID"), 0);
  ASSERT_GT(RowShowing(*w, "ALPHA"), 0);
  const int alpha = static_cast<int>(g->rowData(RowShowing(*w, "ALPHA")));
  EXPECT_FALSE(w->session().DirEntries[static_cast<std::size_t>(alpha)].deleted());
  EXPECT_EQ(w->session().DirEntries[static_cast<std::size_t>(alpha)].FullName, "ALPHA.BIN");
}

// Selecting a row makes its record current, chooses the preview's character
// set by a whole upper-case extension and shows the file's first sector.
TEST_F(GridSortWindowTest, SelectingARowShowsItsFirstSectorAndCharacterSet) {
  Bytes image;
  {
    test::ScriptedPrompter p;
    Session s{p};
    test::OpenBlankDragon(s);
    const Bytes data(900, 'd');
    ASSERT_EQ(PutFileIntoImage(s, "ONE.BIN", false, data), PutResult::Stored);
    ASSERT_TRUE(CommitBeforeSaving(s).Written);
    image = s.Disk.DiskData;
  }
  WriteAll(files / "DRAGON.DSK", image);
  DecbImageBuilder b;
  b.addFile({"FAR", "BIN", Bytes(300, 'f'), 2, false, {34}});
  b.addFile({"LOW", "DAT", Bytes(300, 'l'), 2, false, {3}});
  auto w = openedFile("FAR.DSK", b.image());
  auto box = [&](const char* name) { return w->findChild<QLineEdit*>(name)->text(); };
  auto charSet = [&] {
    return w->findChild<QComboBox*>(QString::fromUtf8("Opci\xC3\xB3nChar"))->currentIndex();
  };
  w->directory()->grid()->setCurrentRow(1);
  EXPECT_EQ(w->session().CurrentEntryIndex, 0);
  EXPECT_EQ(box("Granulo"), "34");
  EXPECT_EQ(box("Track"), "18");
  EXPECT_EQ(box("Sector"), "1");
  EXPECT_EQ(charSet(), static_cast<int>(RowMode::Coco));
  w->findChild<QComboBox*>(QString::fromUtf8("Opci\xC3\xB3nChar"))->setCurrentIndex(2);
  w->directory()->grid()->setCurrentRow(2);
  EXPECT_EQ(charSet(), static_cast<int>(RowMode::CocoBas));  // DAT leaves it
  EXPECT_EQ(box("Granulo"), "3");

  ASSERT_TRUE(w->pcBrowser()->selectFile("DRAGON.DSK"));
  w->directory()->grid()->setCurrentRow(RowShowing(*w, "ONE"));
  const Extents where = RecordExtents(w->session(), 0);
  ASSERT_FALSE(where.empty());
  EXPECT_EQ(box("Track"), QString::number(where.front().FirstLsn / 18));
  EXPECT_EQ(box("Sector"), QString::number(where.front().FirstLsn % 18 + 1));
}

// On an OS-9 volume the sector view shows where a file's data begins (its
// descriptor comes before it on the map); a file without data shows its
// descriptor.
TEST_F(GridSortWindowTest, SelectingAnOs9FileShowsTheFirstSectorOfItsData) {
  test::Os9ImageBuilder b(630);
  const int one = b.addFile(test::Os9ImageBuilder::kRoot, "ONE", Bytes(600, 'o'), 2);
  const int empty = b.addFile(test::Os9ImageBuilder::kRoot, "EMPTY", Bytes());
  auto w = openedFile("VOL.OS9", b.build());
  ASSERT_EQ(w->session().Disk.FileSystemType, kOs9);
  auto box = [&](const char* name) { return w->findChild<QLineEdit*>(name)->text().toInt(); };
  for (const auto& [name, lsn] : {std::pair<QString, std::uint32_t>{"ONE", b.firstDataLsn(one)},
                                  {"EMPTY", b.descriptorLsn(empty)}}) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_NE(lsn, 0u);
    w->directory()->grid()->setCurrentRow(RowShowing(*w, name));
    EXPECT_EQ(box("Track"), static_cast<int>(lsn / 18));
    EXPECT_EQ(box("Sector"), static_cast<int>(lsn % 18 + 1));
  }
  EXPECT_NE(b.firstDataLsn(one), b.descriptorLsn(one));
}

// Everything the grid shows of its rows, in row order.
struct ShownRow {
  qint64 Record = 0;
  bool Visible = true;
  std::vector<QString> Texts;
  std::vector<qint64> Colours;  // back and fore of each cell
  std::vector<int> Looks;       // bold and indent of each cell
  bool operator==(const ShownRow&) const = default;
};

std::vector<ShownRow> Shown(DirGrid& g) {
  std::vector<ShownRow> out;
  for (int r = 1; r <= g.rowCount(); ++r) {
    ShownRow& row = out.emplace_back();
    row.Record = g.rowData(r);
    row.Visible = g.rowVisible(r);
    for (int n = 1; n <= kGridColumns; ++n) {
      row.Texts.push_back(g.cellText(r, n));
      row.Colours.push_back(g.cellBackColor(r, n));
      row.Colours.push_back(g.cellForeColor(r, n));
      row.Looks.push_back(g.cellBold(r, n) ? 1 : 0);
      row.Looks.push_back(g.cellIndent(r, n));
    }
  }
  return out;
}

// A header click puts the rows the grid holds in order: every row shows what
// the grid filled afresh from the records in the same order shows, for each
// kind of column (names, numbers, sizes, percentages, dates, texts). Where
// the sort changes no byte, the grid is not filled again and the map is not
// drawn again.
TEST_F(GridSortWindowTest, AHeaderClickShowsWhatAFillInTheSameOrderShows) {
  test::Os9ImageBuilder b(1260);
  const int dir = b.addDir(test::Os9ImageBuilder::kRoot, "SRC");
  b.addFile(dir, "main.c", Bytes(3000, 'm'), 2);
  b.addFile(test::Os9ImageBuilder::kRoot, "Zeta", Bytes(10, 'z'));
  b.addFile(test::Os9ImageBuilder::kRoot, "alpha", Bytes(700, 'a'), 3);
  b.addFile(test::Os9ImageBuilder::kRoot, "Beta", Bytes(256, 'b'));
  b.addFile(test::Os9ImageBuilder::kRoot, "empty", Bytes());
  auto w = openedFile("SORT.OS9", b.build());
  ASSERT_EQ(w->session().Disk.FileSystemType, kOs9);
  // Dates as a volume's files carry them, some equal, some missing.
  for (int i = 0; i < w->session().Disk.EntryCount; ++i) {
    DirEntry& e = w->session().DirEntries[static_cast<std::size_t>(i)];
    e.Created = i % 3 == 0 ? 0 : 600'000'000 + (i % 2) * 86'400 * 40;
    e.Modified = 700'000'000 - i * 3'600;
  }
  DirGrid* g = w->directory()->grid();
  w->directory()->fill();
  const Bytes before = w->session().Disk.DiskData;
  QSignalSpy resets(g->model(), &QAbstractItemModel::modelReset);
  QSignalSpy mapDrawn(w->diskMap(), &DiskMapPanel::allocationText);
  using enum GridColumn;
  for (const GridColumn c : {Name, Extension, UsedSectors, Size, Efficiency, Attributes, Created,
                             Modified, Start, Sequence, UsedBytes}) {
    for (int click = 1; click <= 2; ++click) {
      SCOPED_TRACE(testing::Message() << "column " << ColumnNumber(c) << " click " << click);
      resets.clear();
      mapDrawn.clear();
      ClickHeader(*w, ColumnNumber(c));
      EXPECT_EQ(resets.count(), 0);
      EXPECT_EQ(mapDrawn.count(), 0);
      const std::vector<ShownRow> sorted = Shown(*g);
      w->directory()->fill();
      EXPECT_EQ(sorted, Shown(*g));
    }
  }
  EXPECT_TRUE(w->session().Disk.DiskData == before);
  EXPECT_FALSE(IsDirty(w->session()));
}

// On DECB the sorted order is written into the directory; the grid's rows
// then show the records at their new places, as a fill does, and the map is
// drawn again.
TEST_F(GridSortWindowTest, ADecbHeaderClickShowsWhatAFillShows) {
  DecbImageBuilder b;
  b.addFile({"GAME", "BIN", Bytes(5000, 'y'), 2, false, {}});
  b.addFile({"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}});
  b.addFile({"OLD", "TXT", Bytes(100, 'z'), 3, true, {}});
  b.addFile({"ABC", "DAT", Bytes(2000, 'd'), 1, false, {}});
  b.deleteEntry(2);
  auto w = openedFile("SORT.DSK", b.image());
  DirGrid* g = w->directory()->grid();
  QSignalSpy mapDrawn(w->diskMap(), &DiskMapPanel::allocationText);
  using enum GridColumn;
  for (const GridColumn c : {Name, Size, Type, Start}) {
    for (int click = 1; click <= 2; ++click) {
      SCOPED_TRACE(testing::Message() << "column " << ColumnNumber(c) << " click " << click);
      mapDrawn.clear();
      ClickHeader(*w, ColumnNumber(c));
      EXPECT_GE(mapDrawn.count(), 1);
      EXPECT_TRUE(IsDirty(w->session()));
      const std::vector<ShownRow> sorted = Shown(*g);
      w->directory()->fill();
      EXPECT_EQ(sorted, Shown(*g));
    }
  }
}

// The rows chosen before a header click stay chosen, and the current record
// is the same file afterwards, on DECB at its new place in the directory
// (GAME moves from the second entry to the third).
TEST_F(GridSortWindowTest, TheSelectionFollowsItsRecordsThroughASort) {
  for (const bool decb : {false, true}) {
    SCOPED_TRACE(decb ? "DECB" : "OS-9");
    std::unique_ptr<Principal> w;
    if (decb) {
      DecbImageBuilder b;
      b.addFile({"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}});
      b.addFile({"GAME", "BIN", Bytes(5000, 'y'), 2, false, {}});
      b.addFile({"ABC", "DAT", Bytes(2000, 'd'), 1, false, {}});
      b.addFile({"DOG", "DAT", Bytes(700, 'g'), 1, false, {}});
      w = openedFile("SEL.DSK", b.image());
    } else {
      test::Os9ImageBuilder b(630);
      b.addFile(test::Os9ImageBuilder::kRoot, "HELLO", Bytes(300, 'x'));
      b.addFile(test::Os9ImageBuilder::kRoot, "GAME", Bytes(5000, 'y'));
      b.addFile(test::Os9ImageBuilder::kRoot, "ABC", Bytes(2000, 'd'));
      b.addFile(test::Os9ImageBuilder::kRoot, "DOG", Bytes(700, 'g'));
      w = openedFile("SEL.OS9", b.build());
    }
    DirGrid* g = w->directory()->grid();
    g->setCurrentRow(RowShowing(*w, "GAME"));
    ASSERT_EQ(w->session().DirEntries[static_cast<std::size_t>(w->session().CurrentEntryIndex)]
                  .Name.substr(0, 4),
              "GAME");
    ClickHeader(*w, 1);
    const int row = RowShowing(*w, "GAME");
    EXPECT_EQ(g->currentRow(), row);
    const std::vector<int> chosen = w->directory()->selectedRecords();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], g->rowData(row));
    EXPECT_EQ(w->session().CurrentEntryIndex, chosen[0]);
    EXPECT_EQ(
        w->session().DirEntries[static_cast<std::size_t>(chosen[0])].Name.substr(0, 4), "GAME");
  }
}

}  // namespace
}  // namespace brindle
