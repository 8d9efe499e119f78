// The colour picker the colours dialog opens, behind an interface so that
// tests answer for it and no modal picker waits for a user. The interface
// needs no Qt; QtColourPicker (platform/qt_colour_picker.h) is the real one.
#pragma once

namespace brindle {

// Colours are red + 256 * green + 65536 * blue.
class ColourPicker {
 public:
  virtual ~ColourPicker() = default;
  // Shows the picker modally, starting at start: the colour chosen, or
  // start when the user cancels.
  virtual long pick(long start) = 0;
};

}  // namespace brindle
