// The window's prompter: a question whose Yes (or OK) gives something up has
// No (or Cancel) as its default, so that Enter or Esc never gives it up.
#include "platform/qt_prompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

namespace brindle {
namespace {

TEST(QtPrompter, AQuestionWithDefaultNoAnswersNoToEnterAndEsc) {
  QtPrompter prompter(nullptr, "Brindlemark");
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    for (const bool okCancel : {false, true}) {
      QMessageBox::StandardButton offered = QMessageBox::NoButton;
      QTimer::singleShot(0, [&offered, key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        offered = box->standardButton(box->defaultButton());
        QTest::keyClick(box, key);
      });
      if (okCancel) {
        EXPECT_FALSE(prompter.okCancelDefaultCancel("Lose it?", {}, PromptIcon::Question)) << key;
        EXPECT_EQ(offered, QMessageBox::Cancel);
      } else {
        EXPECT_FALSE(prompter.yesNoDefaultNo("Overwrite?", {}, PromptIcon::Question)) << key;
        EXPECT_EQ(offered, QMessageBox::No);
      }
    }
  }
  // A plain Yes/No question keeps Yes as its default.
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_Return);
  });
  EXPECT_TRUE(prompter.yesNo("Go on?", {}, PromptIcon::Question));
}

// A report too long for the screen keeps the box and its buttons on the
// screen: the first line above a scrollable area holding the rest. Keys
// answer as in any box: Enter the default, Esc Cancel, else No, else OK.
TEST(QtPrompter, ALongReportScrollsInsideABoxThatFitsTheScreen) {
  QtPrompter prompter(nullptr, "Brindlemark");
  std::string text = "Error!!!... In the allocation map:";
  for (int i = 0; i < 400; ++i) text += "\r\nLSN " + std::to_string(i) + " -> used, no file";
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

  struct Case {
    const char* what;
    Qt::Key key;
    std::function<bool()> ask;
    bool answer;
  };
  const Case cases[] = {
      {"ok, Enter", Qt::Key_Return, [&] { prompter.ok(text, {}, PromptIcon::Exclamation); return true; }, true},
      {"default No, Enter", Qt::Key_Return,
       [&] { return prompter.yesNoDefaultNo(text + "\r\nEdit it?", {}, PromptIcon::Question); }, false},
      {"yes/no, Enter", Qt::Key_Return, [&] { return prompter.yesNo(text, {}, PromptIcon::Question); }, true},
      {"yes/no, Esc", Qt::Key_Escape, [&] { return prompter.yesNo(text, {}, PromptIcon::Question); }, false},
      {"ok/cancel, Esc", Qt::Key_Escape, [&] { return prompter.okCancel(text, {}, PromptIcon::Question); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool shown = false;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      EXPECT_LE(box->frameGeometry().height(), screen.height());
      EXPECT_LE(box->frameGeometry().width(), screen.width());
      auto* heading = box->findChild<QLabel*>("Heading");
      ASSERT_NE(heading, nullptr);
      EXPECT_EQ(heading->text(), "Error!!!... In the allocation map:");
      auto* detail = box->findChild<QPlainTextEdit*>("Detail");
      ASSERT_NE(detail, nullptr);
      EXPECT_TRUE(detail->toPlainText().contains("LSN 399 -> used, no file"));
      EXPECT_GT(detail->verticalScrollBar()->maximum(), 0);
      // Every button lies inside the box, and so on the screen.
      for (QPushButton* b : box->findChildren<QPushButton*>())
        EXPECT_TRUE(box->rect().contains(QRect(b->mapTo(box, QPoint(0, 0)), b->size())));
      shown = true;
      QTest::keyClick(box, c.key);
    });
    EXPECT_EQ(c.ask(), c.answer);
    EXPECT_TRUE(shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

}  // namespace
}  // namespace brindle
