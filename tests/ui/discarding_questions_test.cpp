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

#include "core/version.h"
#include "platform/dir_grid.h"
#include "platform/qt_prompter.h"
#include "settings/default_settings.h"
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
  // A settings file of this version whose [General] lines Languages and
  // CurrentLanguage have these values.
  void settingsWith(const std::string& languages, const std::string& current) {
    std::string text = DefaultSettingsText(kVersionText);
    auto set = [&text](const std::string& key, const std::string& value) {
      const std::size_t at = text.find(key + "=");
      text.replace(at, text.find("\r\n", at) - at, key + "=" + value);
    };
    set("Languages", languages);
    set("CurrentLanguage", current);
    std::filesystem::create_directories(config.ini().parent_path());
    WriteAll(config.ini(), text);
  }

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

// A language chosen whose section the settings file lacks, or none chosen
// at all: the Language menu lists every language, and the question asked
// before another image replaces unsaved work has its words (the built-in
// English) and Cancel as its answer to Enter.
TEST_F(DiscardingQuestionsTest, ALanguageWithoutItsSectionStillAsksInWords) {
  struct Case {
    const char* Name;
    const char* Current;
    std::vector<std::string> Listed;
  };
  const Case cases[] = {
      {"French, without a section", "French", {"English", "Spanish", "French"}},
      {"no language named", "", {"English", "Spanish", "French"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    settingsWith("English,Spanish,French", c.Current);
    auto w = opened();
    const WindowMenus& menus = w->controls().menus();
    ASSERT_EQ(menus.entryCount("LanguageMenu"), static_cast<int>(c.Listed.size()));
    for (int j = 0; j < menus.entryCount("LanguageMenu"); ++j) {
      EXPECT_EQ(menus.entryBase("LanguageMenu", j), c.Listed[static_cast<std::size_t>(j)]);
      EXPECT_FALSE(menus.entryCaption("LanguageMenu", j).empty());
    }
    EXPECT_EQ(menus.entryCaption("FilesMenu", 0), "New");
    BoxSeen seen;
    AnswerNextBox(Qt::Key_Return, seen);
    w->pcBrowser()->selectFile("OTHER.DSK");
    QApplication::processEvents();
    ASSERT_TRUE(seen.Shown);
    EXPECT_EQ(FromQString(seen.Text),
              "If you select another file without saving first, you lose any changes, continue?");
    EXPECT_TRUE(HoldsTheWork(*w));
  }
}

}  // namespace
}  // namespace brindle
