// The progress dialog of long work: nothing for work that ends within the
// delay; then a dialog that keeps the window alive and whose Cancel, by
// mouse or Esc, stops the work.
#include "platform/progress_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace brindle {
namespace {

TEST(ProgressDialog, ShortWorkShowsNothing) {
  QWidget window;
  ProgressDialog progress(&window, "Reading...");
  for (std::uint64_t k = 0; k < 1000; ++k) EXPECT_TRUE(progress.advance(k, 1000));
  EXPECT_EQ(progress.dialog(), nullptr);
}

TEST(ProgressDialog, LongWorkShowsTheDialogKeepsTheWindowAliveAndStopsOnCancel) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Esc" : "Cancel clicked");
    QWidget window;
    window.show();
    ProgressDialog progress(&window, "Leyendo el audio de la cinta...", {0, 0});
    bool handled = false;
    QTimer::singleShot(0, &window, [&] { handled = true; });
    EXPECT_TRUE(progress.advance(250, 1000));
    QProgressDialog* d = progress.dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->isModal());
    EXPECT_EQ(d->labelText(), QString::fromUtf8("Leyendo el audio de la cinta..."));
    EXPECT_EQ(d->value(), 250);
    EXPECT_TRUE(handled);  // the window's events were handled as the work went on

    if (byKey) {
      QTest::keyClick(d, Qt::Key_Escape);
    } else {
      auto* cancel = d->findChild<QPushButton*>();
      ASSERT_NE(cancel, nullptr);
      QTest::mouseClick(cancel, Qt::LeftButton);
    }
    EXPECT_FALSE(progress.advance(500, 1000));
    EXPECT_FALSE(progress.advance(600, 1000));  // stopped for good
  }
}

}  // namespace
}  // namespace brindle
