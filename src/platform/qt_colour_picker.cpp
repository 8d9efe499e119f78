/*
 * Shows Qt's colour dialog seeded with a packed colour value, and packs the choice back the same
 * way.
 */
#include "platform/qt_colour_picker.h"

#include <QColorDialog>

namespace brindle {

QColor QColorOfValue(long value) {
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

long ValueOfQColor(const QColor& colour) {
  return static_cast<long>(colour.red()) + 256L * colour.green() + 65536L * colour.blue();
}

long QtColourPicker::pick(long start) {
  const QColor chosen = QColorDialog::getColor(QColorOfValue(start), parent_);
  // Cancelling gives an invalid colour, so the start value comes back unchanged.
  return chosen.isValid() ? ValueOfQColor(chosen) : start;
}

}  // namespace brindle
