#include "platform/clipped_line.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>

#include "support/qt/plain_controls.h"

namespace brindle {
namespace {

// In several fonts and sizes, for texts with leading and trailing spaces,
// accents, texts the one-line layout leaves to the label (two lines, a tab,
// right to left), disabled and aligned otherwise: the look and the room
// asked for are a plain label's, and stay so as the text changes.
TEST(ClippedLine, LooksAndAsksForRoomAsAPlainLabel) {
  const QString texts[] = {"Files:   2          36    4     5,300    9,216    3,916  57.51%",
                           "Max:    72         612   68  156,672  156,672      ",
                           "  lead and trail  ", "x", "\xC1gata \xF1 \xFF",
                           "two\nlines", "a\ttab", QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D")};
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  for (QFont font : {fixed, QApplication::font()}) {
    for (int pixels : {9, 11, 14}) {
      font.setPixelSize(pixels);
      ClippedLine line;
      line.setFont(font);
      line.resize(160, 24);  // cuts the long texts
      line.show();
      for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString() + " at " + std::to_string(pixels) + " px");
        line.setText(text);
        EXPECT_TRUE(test::LooksAsAPlainLabel(line));
      }
      line.setText(texts[0]);
      line.setEnabled(false);
      EXPECT_TRUE(test::LooksAsAPlainLabel(line));
      line.setEnabled(true);
      line.setAlignment(Qt::AlignRight | Qt::AlignBottom);
      EXPECT_TRUE(test::LooksAsAPlainLabel(line));
    }
  }
}

}  // namespace
}  // namespace brindle
