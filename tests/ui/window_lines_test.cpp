// The window's long lines of text, the totals under the grid and the
// allocation line, look as the standard controls draw them, whatever keeps
// their layout between drawings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "platform/dir_grid.h"
#include "platform/qt_canvas_bridge.h"
#include "support/same_pixels.h"
#include "view/disk_map.h"
#include "support/os9_builder.h"
#include "support/qt/plain_controls.h"
#include "ui/principal_fixture.h"

namespace brindle::test {
namespace {

class WindowLinesTest : public WindowTest {
 protected:
  // A 1,440 KB OS-9 volume of a few files: its totals hold fields of four
  // digits and more.
  static Bytes Os9Volume() {
    Os9ImageBuilder b(5760, 18);
    for (int i = 0; i < 12; ++i)
      b.addFile(Os9ImageBuilder::kRoot, "file" + std::to_string(i),
                Bytes(static_cast<std::size_t>(1000 + 4000 * i), 'x'));
    return b.build();
  }
  static Bytes DecbFloppy() {
    DecbImageBuilder b;
    b.addFile({"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}});
    b.addFile({"GAME", "BIN", Bytes(5000, 'y'), 2, false, {}});
    return b.image();
  }
};

TEST_F(WindowLinesTest, TheTotalsLinesLookAsPlainLabels) {
  WriteAll(files / "GAME.DSK", DecbFloppy());
  WriteAll(files / "BIG.OS9", Os9Volume());
  auto w = started();
  w->resize(900, 700);
  w->show();
  for (const char* image : {"GAME.DSK", "BIG.OS9"}) {
    SCOPED_TRACE(image);
    ASSERT_TRUE(w->pcBrowser()->selectFile(image));
    QApplication::processEvents();
    DirGrid* grid = w->directory()->grid();
    // As opened, then with the grid scrolled to the right (the lines move
    // with it), then with a column widened.
    for (int step = 0; step < 3; ++step) {
      if (step == 1) grid->horizontalScrollBar()->setValue(40);
      if (step == 2) grid->horizontalHeader()->resizeSection(6, 120);
      QApplication::processEvents();
      for (const char* name : {"totales0", "totales1", "totales2"}) {
        SCOPED_TRACE(name);
        auto* line = w->findChild<QLabel*>(name);
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(line->text().isEmpty());
        EXPECT_TRUE(LooksAsAPlainLabel(*line));
      }
    }
  }
}

// Every field of the totals lines shows whole, apart from its neighbours by
// a space at least: on a 1,440 KB volume the sector counts have four digits,
// as many as their column holds, and used to run into the field before.
TEST_F(WindowLinesTest, TheTotalsFieldsShowWholeAndApart) {
  WriteAll(files / "BIG.OS9", Os9Volume());
  auto w = started();
  w->resize(900, 700);
  w->show();
  ASSERT_TRUE(w->pcBrowser()->selectFile("BIG.OS9"));
  QApplication::processEvents();
  const DirGrid* grid = w->directory()->grid();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The words of the fields whose columns show, in order.
    QStringList expected;
    const QStringList fields =
        QString::fromStdString(w->directory()->totalsLines()[static_cast<std::size_t>(i)]).split('|');
    for (int j = 0; j < fields.size(); ++j)
      if (j >= 18 || grid->columnVisible(j + 1))
        expected << fields[j].split(' ', Qt::SkipEmptyParts);
    const QString shown = w->findChild<QLabel*>(QString("totales%1").arg(i))->text();
    EXPECT_EQ(shown.split(' ', Qt::SkipEmptyParts).join(' ').toStdString(),
              expected.join(' ').toStdString())
        << shown.toStdString();
  }
}

// The allocation line shows, and lets the user choose and copy, what a plain
// read-only line box holding the whole table does: as the image opens, when
// clicked into, at the end of the line, and with all of it chosen.
TEST_F(WindowLinesTest, TheAllocationLineActsAsAPlainBoxOfTheWholeTable) {
  WriteAll(files / "GAME.DSK", DecbFloppy());
  WriteAll(files / "BIG.OS9", Os9Volume());
  const int flashTime = QApplication::cursorFlashTime();
  QApplication::setCursorFlashTime(0);  // the cursor shows steadily
  auto w = started();
  w->resize(900, 700);
  w->show();
  w->activateWindow();
  QApplication::processEvents();
  for (const char* image : {"GAME.DSK", "BIG.OS9", "GAME.DSK"}) {
    SCOPED_TRACE(image);
    w->directory()->grid()->setFocus();
    ASSERT_TRUE(w->pcBrowser()->selectFile(image));
    QApplication::processEvents();
    auto* shown = w->findChild<QLineEdit*>("EditFAT");
    ASSERT_NE(shown, nullptr);
    PixelCanvas map;
    const QString whole = QString::fromLatin1(DrawDiskMap(map, w->session(), -1).value_or(""));
    ASSERT_GT(whole.size(), 200);
    QLineEdit plain(shown->parentWidget());
    plain.setReadOnly(true);
    plain.setFont(shown->font());
    plain.setPalette(shown->palette());
    plain.setGeometry(shown->geometry());
    plain.setText(whole);
    plain.setCursorPosition(0);
    plain.show();
    QApplication::processEvents();
    const auto same = [&] {
      return SamePixels(FromQImage(shown->grab().toImage()), FromQImage(plain.grab().toImage()));
    };
    EXPECT_TRUE(same());
    // Each step done to the plain box, then to the window's; each drawn
    // while it has the focus.
    const auto step = [&](const std::function<void(QLineEdit*)>& act) {
      act(&plain);
      QApplication::processEvents();
      const PixelCanvas want = FromQImage(plain.grab().toImage());
      const QString chosen = plain.selectedText();
      act(shown);
      QApplication::processEvents();
      EXPECT_EQ(shown->selectedText().toStdString(), chosen.toStdString());
      return SamePixels(FromQImage(shown->grab().toImage()), want);
    };
    const QPoint inside(60, shown->height() / 2);
    EXPECT_TRUE(step([&](QLineEdit* box) { QTest::mouseClick(box, Qt::LeftButton, {}, inside); }));
    EXPECT_TRUE(step([&](QLineEdit* box) {
      QTest::mouseClick(box, Qt::LeftButton, {}, inside);
      QTest::keyClick(box, Qt::Key_End);
    }));
    EXPECT_TRUE(step([&](QLineEdit* box) {
      QTest::mouseClick(box, Qt::LeftButton, {}, inside);
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    }));
    EXPECT_EQ(shown->selectedText().toStdString(), whole.toStdString());
    QTest::keyClick(shown, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), whole.toStdString());
  }
  QApplication::setCursorFlashTime(flashTime);
}

}  // namespace
}  // namespace brindle::test
