// Whether a control looks, and asks for room, as the plain standard control
// of the same font, palette, size and text: what the window's own line
// controls, which keep their layout between drawings, are held to.
#pragma once

#include <gtest/gtest.h>

#include <QLabel>

#include "platform/qt_canvas_bridge.h"
#include "support/same_pixels.h"

namespace brindle::test {

inline ::testing::AssertionResult LooksAsAPlainLabel(QLabel& shown) {
  QLabel plain;
  plain.setTextFormat(Qt::PlainText);
  plain.setFont(shown.font());
  plain.setPalette(shown.palette());
  plain.setEnabled(shown.isEnabled());
  plain.setAlignment(shown.alignment());
  plain.setText(shown.text());
  plain.resize(shown.size());
  if (plain.sizeHint() != shown.sizeHint())
    return ::testing::AssertionFailure()
           << "it asks for " << shown.sizeHint().width() << "x" << shown.sizeHint().height()
           << ", a plain label for " << plain.sizeHint().width() << "x" << plain.sizeHint().height();
  if (plain.minimumSizeHint().height() != shown.minimumSizeHint().height())
    return ::testing::AssertionFailure() << "its least height is not a plain label's";
  return SamePixels(FromQImage(shown.grab().toImage()), FromQImage(plain.grab().toImage()));
}

}  // namespace brindle::test
