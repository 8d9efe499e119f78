// The questions whose Yes (or OK) would throw unsaved work away, asked by
// the window's own message boxes: Enter, or Esc, answers them with No (or
// Cancel), so that a key pressed out of habit keeps the work.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/dir_grid.h"
#include "platform/qt_prompter.h"
#include "ui/principal_fixture.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

using test::DecbImageBuilder;
using test::WriteAll;

// What the next message box showed before a key answered it.
struct BoxSeen {
  bool Shown = false;
  QString Text;
  QMessageBox::StandardButton Default = QMessageBox::NoButton;
};

// Presses key on the next message box as soon as it shows.
void AnswerNextBox(Qt::Key key, BoxSeen& seen) {
  QTimer::singleShot(0, [&seen, key] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen.Shown = true;
    seen.Text = box->text();
    seen.Default = box->standardButton(box->defaultButton());
    QTest::keyClick(box, key);
  });
}

class DiscardingQuestionsTest : public test::WindowTest {
 protected:
  std::unique_ptr<Principal> opened() {
    DecbImageBuilder image;
    image.addFile({"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}});
    image.addFile({"GAME", "BIN", Bytes(3000, 'y'), 2, false, {}});
    WriteAll(files / "GAME.DSK", image.image());
    WriteAll(files / "OTHER.DSK", DecbImageBuilder().image());
    WriteAll(files / "NEW.TXT", "THE WORK\r");
    PrincipalExternals externals;
    externals.Launcher = &launcher;
    externals.Dialogs = &dialogs;
    auto w = std::make_unique<Principal>(boxes, externals);
    boxes.setParent(w.get());
    EXPECT_TRUE(w->start());
    EXPECT_TRUE(w->pcBrowser()->showFolder(folder()));
    w->show();
    EXPECT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
    // The work: a PC file dropped into the image.
    EXPECT_TRUE(w->pcBrowser()->selectFile("NEW.TXT"));
    w->contextMenu().droppedOnGrid("File1");
    EXPECT_TRUE(HoldsTheWork(*w));
    return w;
  }

  static bool HoldsTheWork(Principal& w) {
    const Session& s = w.session();
    bool put = false;
    for (int i = 0; i < s.Disk.EntryCount; ++i)
      put = put || (!s.DirEntries[static_cast<std::size_t>(i)].deleted() &&
                    s.DirEntries[static_cast<std::size_t>(i)].FullName == "NEW.TXT");
    return put && IsDirty(s) && s.Source.Path.filename() == "GAME.DSK";
  }

  static void ClickHeader(Principal& w, int column) {
    QHeaderView* header = w.directory()->grid()->horizontalHeader();
    const int x = header->sectionViewportPosition(column - 1) + 4;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    QApplication::processEvents();
  }

  QtPrompter boxes{nullptr, "Brindlemark"};
};

TEST_F(DiscardingQuestionsTest, EnterOnAQuestionThatWouldDiscardTheWorkKeepsIt) {
  struct Case {
    const char* Name;
    std::function<void(Principal&)> Prepare;  // steps that ask nothing
    std::function<void(Principal&)> Ask;
    QMessageBox::StandardButton Default;
  };
  const Case cases[] = {
      {"Esc in the grid",
       {},
       [](Principal& w) { QTest::keyClick(w.directory()->grid(), Qt::Key_Escape); },
       QMessageBox::No},
      {"the third click on a sorted header",
       [](Principal& w) {
         ClickHeader(w, 1);
         ClickHeader(w, 1);
       },
       [](Principal& w) { ClickHeader(w, 1); }, QMessageBox::No},
      {"opening another image",
       {},
       [](Principal& w) { w.pcBrowser()->selectFile("OTHER.DSK"); },
       QMessageBox::Cancel},
      {"Exit", {}, [](Principal& w) { w.fileMenu().exit(); }, QMessageBox::Cancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto w = opened();
    if (c.Prepare) c.Prepare(*w);
    ASSERT_TRUE(HoldsTheWork(*w));
    BoxSeen seen;
    AnswerNextBox(Qt::Key_Return, seen);
    c.Ask(*w);
    QApplication::processEvents();
    ASSERT_TRUE(seen.Shown);
    EXPECT_FALSE(seen.Text.isEmpty());
    EXPECT_EQ(seen.Default, c.Default);
    EXPECT_TRUE(HoldsTheWork(*w));
    EXPECT_TRUE(w->isVisible());
  }
}

}  // namespace
}  // namespace brindle
