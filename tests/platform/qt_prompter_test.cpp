// The window's prompter: a question whose Yes (or OK) gives something up has
// No (or Cancel) as its default, so that Enter or Esc never gives it up.
#include "platform/qt_prompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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

}  // namespace
}  // namespace brindle
