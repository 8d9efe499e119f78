// The colour picker of the running program: Qt's own colour dialog, modal
// and owned by a parent window.
#pragma once

#include <QColor>
#include <QWidget>

#include "core/colour_picker.h"

namespace brindle {

class QtColourPicker : public ColourPicker {
 public:
  explicit QtColourPicker(QWidget* parent) : parent_(parent) {}
  long pick(long start) override;

 private:
  QWidget* parent_;
};

// A colour value (red in the lowest byte) as a QColor, and back.
QColor QColorOfValue(long value);
long ValueOfQColor(const QColor& colour);

}  // namespace brindle
