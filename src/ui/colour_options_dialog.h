// The colours dialog (object name Opciones): the three colours of the
// directory grid, each shown as a number in a box whose background is that
// colour, with a "..." button that opens the colour picker and the button
// Normal that restores the built-in colours. Every change is stored at
// once; the dialog has no OK button. Its rules are the plain functions of
// settings/colour_options.h; the picker is whatever ColourPicker it is
// given, so tests answer for it.
//
// Controls keep their names: the boxes Color0 .. Color2, the labels
// Label0 .. Label2, the buttons BtnColores0 .. BtnColores2 and Normal.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "core/colour_picker.h"
#include "core/session.h"
#include "settings/colour_options.h"

class QLabel;
class QLineEdit;

namespace brindle {

class ColourOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  // alternateRowColour sets the grid's alternate-row background; picker
  // null means Qt's own colour dialog.
  ColourOptionsDialog(Session& session, ColourPicker* picker,
                      std::function<void(long)> alternateRowColour, QWidget* parent = nullptr);
  ~ColourOptionsDialog() override;

  // Opens a fresh dialog modally.
  static void Open(Session& session, ColourPicker* picker,
                   std::function<void(long)> alternateRowColour, QWidget* parent);

  QLineEdit* colourBox(int entry) const;
  QLabel* label(int entry) const;
  // The colour a box shows as its background.
  long boxColour(int entry) const;

  // Handlers, named after their controls.
  void Color_Change(int entry);
  void BtnColores_Click(int entry) { Color_Change(entry); }
  void Normal_Click();

 private:
  void showColour(int entry, long colour);

  Session& session_;
  std::unique_ptr<ColourPicker> ownPicker_;  // when none was given
  ColourPicker* picker_ = nullptr;
  std::function<void(long)> alternateRowColour_;
  std::array<QLineEdit*, kColourOptionCount> boxes_{};
  std::array<QLabel*, kColourOptionCount> labels_{};
  // Set while the dialog itself writes the boxes, so that their change
  // handler does nothing.
  bool ColorsUpdating = false;
};

}  // namespace brindle
