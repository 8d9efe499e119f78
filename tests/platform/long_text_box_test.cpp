#include "platform/long_text_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "platform/qt_canvas_bridge.h"
#include "support/same_pixels.h"

namespace brindle {
namespace {

QString Table(int bytes) {
  QString text;
  for (int i = 0; i < bytes; ++i) text += QString::number((i * 37) % 256) + ' ';
  return text;
}

// A plain read-only box holding the whole text and the long-text box, side
// by side in one active window, and a button that holds the focus while
// neither box has it.
struct TwoBoxes {
  QWidget window;
  QLineEdit* plain = new QLineEdit(&window);
  LongTextBox* box = new LongTextBox(&window);
  QPushButton* elsewhere = new QPushButton("x", &window);

  TwoBoxes() {
    plain->setReadOnly(true);
    auto* row = new QHBoxLayout(&window);
    row->addWidget(plain);
    row->addWidget(box);
    row->addWidget(elsewhere);
    window.resize(360, 40);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    elsewhere->setFocus();
    QApplication::processEvents();
  }
  void show(const QString& text) {
    plain->setText(text);
    plain->setCursorPosition(0);
    box->showText(text);
    QApplication::processEvents();
  }
  ::testing::AssertionResult sameLook() {
    QApplication::processEvents();
    return test::SamePixels(FromQImage(box->grab().toImage()), FromQImage(plain->grab().toImage()));
  }
};

// Until the user reaches into it, the box holds only the beginning of a
// long text, and still shows what a box of the whole text shows: when
// widened, in a larger font, and with a short text.
TEST(LongTextBox, HoldsOnlyWhatFillsItAndLooksAsABoxOfTheWholeText) {
  TwoBoxes boxes;
  const QString whole = Table(720);
  boxes.show(whole);
  EXPECT_EQ(boxes.box->wholeText(), whole);
  EXPECT_LT(boxes.box->text().size(), whole.size() / 10);
  EXPECT_TRUE(whole.startsWith(boxes.box->text()));
  EXPECT_TRUE(boxes.sameLook());
  boxes.window.resize(1200, 40);
  EXPECT_TRUE(boxes.sameLook());
  QFont large = boxes.box->font();
  large.setPointSize(large.pointSize() * 2);
  boxes.plain->setFont(large);
  boxes.box->setFont(large);
  EXPECT_TRUE(boxes.sameLook());
  boxes.show("255 1 2");
  EXPECT_TRUE(boxes.box->holdsWholeText());
  EXPECT_TRUE(boxes.sameLook());
}

// Reaching into the box by the keyboard chooses the whole text, as it does
// in a plain box; leaving it and being given a new text holds only the
// beginning again.
TEST(LongTextBox, TheKeyboardFocusTakesTheWholeText) {
  TwoBoxes boxes;
  const QString whole = Table(500);
  boxes.show(whole);
  boxes.plain->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(boxes.plain->selectedText().toStdString(), whole.toStdString());
  boxes.box->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_TRUE(boxes.box->holdsWholeText());
  EXPECT_EQ(boxes.box->selectedText().toStdString(), whole.toStdString());
  boxes.elsewhere->setFocus(Qt::TabFocusReason);
  boxes.show(Table(600));
  EXPECT_FALSE(boxes.box->holdsWholeText());
  EXPECT_TRUE(boxes.sameLook());
}

}  // namespace
}  // namespace brindle
