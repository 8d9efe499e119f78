// The main window as a user meets it: long paths, other locales, the ways of
// closing, a kept image after Cancel, names holding control bytes, the
// keyboard, and Qt's own texts in the chosen language.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLibraryInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "platform/dir_grid.h"
#include "platform/elided_label.h"
#include "platform/qt_translations.h"
#include "support/os9_builder.h"
#include "ui/preview_panel.h"
#include "ui/principal_fixture.h"
#include "workflow/image_workflow.h"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using test::DecbImageBuilder;
using test::ReadAll;
using test::WriteAll;

class PrincipalWindowTest : public test::WindowTest {
 protected:
  // HELLO.BAS (300 bytes, one granule) and GAME.BIN (5000 bytes, three).
  static Bytes SampleImage() {
    DecbImageBuilder b;
    b.addFile({"HELLO", "BAS", Bytes(300, 'x'), 0, false, {}});
    b.addFile({"GAME", "BIN", Bytes(5000, 'y'), 2, false, {}});
    return b.image();
  }

  static QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

  static int RowOf(Principal& w, const std::string& name) {
    for (int r = 1; r <= w.directory()->grid()->rowCount(); ++r)
      if (w.directory()->grid()->cellText(r, 1).trimmed().toStdString() == name) return r;
    return 0;
  }

  // The file the PC list has chosen ("" when none).
  static std::string Chosen(Principal& w) {
    auto* list = w.findChild<QListWidget*>("File1");
    QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->text().toStdString() : std::string();
  }

  static std::string PathBox(Principal& w) {
    return w.findChild<QLineEdit*>("FilePath")->text().toStdString();
  }

  // Chooses a file of the PC list as a click on it does.
  static void Click(Principal& w, const QString& name) {
    auto* list = w.findChild<QListWidget*>("File1");
    const auto items = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    list->setCurrentItem(items.front(), QItemSelectionModel::ClearAndSelect);
    w.pcBrowser()->File1_Click();
  }

  // Makes an unsaved change to the open image.
  static void Change(Principal& w) {
    w.session().Disk.DiskData.edit()[0] = static_cast<char>(w.session().Disk.DiskData.edit()[0] ^ 1);
    w.refreshDirtyState();
    ASSERT_TRUE(IsDirty(w.session()));
  }
};

// ---------------------------------------------------------------------------
// Long paths

TEST_F(PrincipalWindowTest, ALongPathNeverWidensTheWindow) {
  const fs::path deep = files / std::string(150, 'd');
  fs::create_directory(deep);
  WriteAll(files / "GAME.DSK", SampleImage());
  WriteAll(deep / "GAME.DSK", SampleImage());
  auto w = started();
  w->show();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  w->layout()->activate();
  const int shortPath = w->minimumSizeHint().width();

  ASSERT_TRUE(w->pcBrowser()->showFolder(Q(deep)));
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  w->layout()->activate();
  EXPECT_EQ(w->minimumSizeHint().width(), shortPath);
  EXPECT_LT(w->minimumSizeHint().width(), 1000);
  w->resize(900, 700);
  QApplication::processEvents();
  EXPECT_LE(w->width(), 900);

  // The label keeps the whole path, draws what fits with an ellipsis in the
  // middle and shows the whole path as its tooltip.
  auto* pathDsk = w->findChild<ElidedLabel*>("PathDsk");
  ASSERT_NE(pathDsk, nullptr);
  const QString path = Q(deep / "GAME.DSK");
  EXPECT_EQ(pathDsk->text(), path);
  EXPECT_TRUE(pathDsk->isCut());
  EXPECT_TRUE(pathDsk->shownText().contains(QChar(0x2026)));
  EXPECT_TRUE(pathDsk->shownText().endsWith("GAME.DSK"));
  QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), pathDsk->mapToGlobal(QPoint(2, 2)));
  QCoreApplication::sendEvent(pathDsk, &tip);
  EXPECT_EQ(pathDsk->toolTip(), path);
}

// ---------------------------------------------------------------------------
// Locale: one digit-group separator and one decimal mark in the cells, the
// totals lines and the geometry line.

TEST_F(PrincipalWindowTest, NumbersFollowTheLocaleAlikeEverywhere) {
  struct Case {
    QLocale Locale;
    const char* Size;     // GAME.BIN's size, 5000 bytes
    const char* Percent;  // its efficiency, 5000 / 6912
    const char* Bytes;    // the whole disk, 161280 bytes
  };
  const Case cases[] = {
      // French groups with a narrow no-break space, which Windows-1252 has
      // not: the groups fall back to ",".
      {QLocale(QLocale::French, QLocale::France), "5,000", "72,34%", "161,280"},
      {QLocale(QLocale::German, QLocale::Germany), "5.000", "72,34%", "161.280"},
      {QLocale(QLocale::English, QLocale::UnitedStates), "5,000", "72.34%", "161,280"},
  };
  WriteAll(files / "GAME.DSK", SampleImage());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Locale.name().toStdString());
    QLocale::setDefault(c.Locale);
    auto w = started();
    ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
    const int row = RowOf(*w, "GAME");
    ASSERT_GT(row, 0);
    EXPECT_EQ(w->directory()->grid()->cellText(row, 7).toStdString(), c.Size);
    EXPECT_EQ(w->directory()->grid()->cellText(row, 10).toStdString(), c.Percent);
    // Line 0 sums the two files: 5300 bytes of 9216 used, 57.51%.
    const std::string& files0 = w->directory()->totalsLines()[0];
    const std::string sum = std::string("5") + c.Size[1] + "300";
    EXPECT_NE(files0.find("|" + sum + "|"), std::string::npos) << files0;
    EXPECT_NE(files0.find(std::string("|57") + c.Percent[2] + "51%"), std::string::npos)
        << files0;
    // Line 1: 612 data sectors, 156672 bytes.
    const std::string data = std::string("|156") + c.Size[1] + "672|";
    EXPECT_NE(w->directory()->totalsLines()[1].find(data), std::string::npos) << w->directory()->totalsLines()[1];
    EXPECT_EQ(w->controls().registry().caption("Info"),
              std::string("35 Tracks X 18 SecXTracks = 630 Sectors = ") + c.Bytes + " Bytes");
    w->close();
  }
}

// ---------------------------------------------------------------------------
// Closing

TEST_F(PrincipalWindowTest, ExitRemembersTheFileAndTheNextStartReopensIt) {
  WriteAll(files / "GAME.DSK", SampleImage());
  {
    auto w = started();
    w->show();
    ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
    w->fileMenu().exit();
    EXPECT_FALSE(w->isVisible());
  }
  const std::string path = (files / "GAME.DSK").string();
  EXPECT_NE(ReadAll(config.ini()).find("ArchivoActual=" + path + "\r\n"), std::string::npos);

  Principal again(prompter);
  ASSERT_TRUE(again.start());
  EXPECT_EQ(again.pcBrowser()->currentFolder(), folder());
  EXPECT_EQ(again.controls().registry().caption("PathDsk"), path);
  EXPECT_EQ(again.directory()->grid()->rowCount(), 2);
  EXPECT_TRUE(prompter.done());
}

TEST_F(PrincipalWindowTest, ExitAndTheCloseButtonAskTheSameOnceAndCancelKeepsAll) {
  WriteAll(files / "GAME.DSK", SampleImage());
  auto w = started();
  w->show();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  Change(*w);
  prompter.expectOkCancelDefaultCancel("unsaved changes", false);
  w->fileMenu().exit();
  EXPECT_TRUE(w->isVisible());
  prompter.expectOkCancelDefaultCancel("unsaved changes", false);
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(ReadAll(config.ini()).find("ArchivoActual=" + (files / "GAME.DSK").string()),
            std::string::npos);
  prompter.expectOkCancelDefaultCancel("unsaved changes", true);
  w->fileMenu().exit();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(prompter.done());  // one question each time
  EXPECT_NE(ReadAll(config.ini()).find("ArchivoActual=" + (files / "GAME.DSK").string()),
            std::string::npos);
}

// ---------------------------------------------------------------------------
// Cancel on the unsaved-changes question

TEST_F(PrincipalWindowTest, CancelPutsTheListPathAndPreviewBackOnTheOpenImage) {
  const Bytes game = SampleImage();
  DecbImageBuilder other;
  other.addFile({"OTHER", "TXT", Bytes(10, 'o'), 3, true, {}});
  WriteAll(files / "GAME.DSK", game);
  fs::create_directory(files / "sub");
  WriteAll(files / "sub" / "OTHER.DSK", other.image());
  WriteAll(files / "NEAR.DSK", other.image());
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  Change(*w);
  const std::string gamePath = (files / "GAME.DSK").string();

  // Another image of the same folder.
  prompter.expectOkCancelDefaultCancel("you lose any changes", false);
  Click(*w, "NEAR.DSK");
  EXPECT_EQ(Chosen(*w), "GAME.DSK");
  EXPECT_EQ(PathBox(*w), gamePath);
  EXPECT_EQ(w->session().CurrentFileData, game);
  EXPECT_GT(RowOf(*w, "GAME"), 0);
  EXPECT_TRUE(IsDirty(w->session()));

  // An image of another folder: the panes go back to the open image's.
  ASSERT_TRUE(w->pcBrowser()->showFolder(Q(files / "sub")));
  prompter.expectOkCancelDefaultCancel("you lose any changes", false);
  Click(*w, "OTHER.DSK");
  EXPECT_EQ(w->pcBrowser()->currentFolder(), folder());
  EXPECT_EQ(Chosen(*w), "GAME.DSK");
  EXPECT_EQ(PathBox(*w), gamePath);
  EXPECT_EQ(w->session().CurrentFileData, game);
  EXPECT_EQ(w->controls().registry().caption("PathDsk"), gamePath);
  EXPECT_TRUE(IsDirty(w->session()));
  EXPECT_TRUE(prompter.done());

  // OK still opens the other image.
  ASSERT_TRUE(w->pcBrowser()->showFolder(Q(files / "sub")));
  prompter.expectOkCancelDefaultCancel("you lose any changes", true);
  Click(*w, "OTHER.DSK");
  EXPECT_EQ(Chosen(*w), "OTHER.DSK");
  EXPECT_GT(RowOf(*w, "OTHER"), 0);
  EXPECT_TRUE(prompter.done());
}

// ---------------------------------------------------------------------------
// Names holding control bytes

TEST_F(PrincipalWindowTest, ControlBytesInNamesShowAsDots) {
  test::Os9ImageBuilder b(630);
  b.setVolumeName(std::string(1, '\0'));
  b.addFile(test::Os9ImageBuilder::kRoot, std::string("A\x01Z", 3), Bytes(10, 'a'));
  WriteAll(files / "NUL.OS9", b.build());
  auto w = started();
  ASSERT_TRUE(w->pcBrowser()->selectFile("NUL.OS9"));
  const std::string title = w->controls().registry().caption("Label3");
  EXPECT_EQ(title.find('\0'), std::string::npos);
  EXPECT_NE(title.find("  \xB7"), std::string::npos) << title;
  int row = 0;
  for (int r = 1; r <= w->directory()->grid()->rowCount(); ++r)
    if (w->directory()->grid()->cellText(r, 1).startsWith("A")) row = r;
  ASSERT_GT(row, 0);
  EXPECT_EQ(w->directory()->grid()->cellText(row, 1), QString::fromUtf8("A\u00B7Z"));
  // The context menu names the file the same way.
  w->directory()->grid()->setCurrentRow(row);
  ASSERT_TRUE(w->contextMenu().prepare(100));
  EXPECT_NE(w->controls().menus().entryCaption("PopMenu", 0).find("A\xB7Z"), std::string::npos)
      << w->controls().menus().entryCaption("PopMenu", 0);
}

// ---------------------------------------------------------------------------
// The keyboard

TEST_F(PrincipalWindowTest, TabLeavesTheGridForTheNextControl) {
  WriteAll(files / "GAME.DSK", SampleImage());
  auto w = started();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  w->activateWindow();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  DirGrid* grid = w->directory()->grid();
  grid->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(grid->hasFocus());
  grid->setCurrentRow(1);

  QTest::keyClick(grid, Qt::Key_Tab);
  QWidget* next = QApplication::focusWidget();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, grid);
  EXPECT_FALSE(grid->isAncestorOf(next));
  EXPECT_EQ(grid->currentRow(), 1);  // Tab did not walk the cells

  // Shift+Tab from the next control comes back to the grid.
  QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), grid);
}

// Every control that takes the focus is reached by Tab, and Tab comes back
// round to where it started.
TEST_F(PrincipalWindowTest, TabGoesRoundEveryControl) {
  WriteAll(files / "GAME.DSK", SampleImage());
  auto w = started();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  w->activateWindow();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  auto* list = w->findChild<QListWidget*>("File1");
  list->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(list->hasFocus());
  std::vector<QWidget*> seen;
  for (int i = 0; i < 60; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* now = QApplication::focusWidget();
    ASSERT_NE(now, nullptr);
    if (now == list) break;
    seen.push_back(now);
  }
  EXPECT_EQ(QApplication::focusWidget(), list);
  auto reached = [&](QWidget* target) {
    for (QWidget* s : seen)
      if (s == target || target->isAncestorOf(s)) return true;
    return false;
  };
  EXPECT_TRUE(reached(w->directory()->grid()));
  EXPECT_TRUE(reached(w->findChild<QLineEdit*>("FilePath")));
  EXPECT_TRUE(reached(w->findChild<QLineEdit*>("Sector")));
}

TEST_F(PrincipalWindowTest, TheGridFramesTheCellThatHasTheFocus) {
  WriteAll(files / "GAME.DSK", SampleImage());
  auto w = started();
  w->resize(1100, 760);
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  w->activateWindow();
  ASSERT_TRUE(w->pcBrowser()->selectFile("GAME.DSK"));
  DirGrid* grid = w->directory()->grid();
  grid->setCurrentRow(2);  // the row is selected, its first cell current
  const QRect cell = grid->cellRect(2, 1);
  ASSERT_TRUE(cell.isValid());
  auto shot = [&](bool focused) {
    // As a click gives it: styles that frame the focus only after a Tab
    // draw nothing then.
    if (focused) {
      grid->setFocus(Qt::MouseFocusReason);
    } else {
      w->findChild<QLineEdit*>("FilePath")->setFocus(Qt::MouseFocusReason);
    }
    QApplication::processEvents();
    return grid->viewport()->grab().toImage();
  };
  const QImage without = shot(false);
  const QImage with = shot(true);
  // The cell's edges stand out plainly, on the selected row's highlight too;
  // the cells around it do not change.
  auto differing = [&](int y, int left, int right) {
    int n = 0;
    for (int x = left; x <= right; ++x) {
      const QColor a = with.pixelColor(x, y), b = without.pixelColor(x, y);
      if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
              std::abs(a.blue() - b.blue()) >
          150)
        ++n;
    }
    return n;
  };
  EXPECT_GT(differing(cell.top(), cell.left() + 2, cell.right() - 2), 4);
  EXPECT_GT(differing(cell.bottom(), cell.left() + 2, cell.right() - 2), 4);
  const QRect above = grid->cellRect(1, 1);
  EXPECT_EQ(differing(above.center().y(), above.left() + 2, above.right() - 2), 0);
}

// ---------------------------------------------------------------------------
// Qt's own texts

TEST_F(PrincipalWindowTest, QtsOwnButtonsFollowTheChosenLanguage) {
  auto w = started();
  const int spanish = 1;  // the language menu lists English, then Spanish
  ASSERT_EQ(w->controls().menus().entryBase("LanguageMenu", spanish), "Spanish");
  w->chooseLanguage(spanish);
  const bool installed =
      QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_es.qm");
  const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
  if (installed) {
    EXPECT_EQ(cancel, "Cancelar");
  } else {
    EXPECT_EQ(cancel, "Cancel");  // without Qt's translations nothing fails
  }
  w->chooseLanguage(0);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

}  // namespace
}  // namespace brindle
