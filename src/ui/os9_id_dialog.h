// The OS-9 identification sector dialog (caption "Header OS9/NitrOS-9"):
// LSN0 of the open OS-9 image field by field. Its rules (the boxes' texts,
// the check of a box the user leaves, what OK writes) are the plain
// functions of disk/os9/os9_id_fields.h; the dialog only shows them and
// ties the attribute and format boxes to their check boxes and lists.
//
// Controls keep the names of the dialog's fields (objectName): the boxes
// Text(0) to Text(19) with their captions Label(0) to Label(19) and the note
// Label(20); the frame Frame1 with the box Attr and the check boxes Att(0)
// to Att(7); the frame Frame2 with the lists DiskFormat(0) to DiskFormat(2)
// and their captions Label1(0) to Label1(2); the buttons Aceptar and
// Cancelar.
//
// OK writes the fields the user changed into the image's LSN0 and nothing
// else; the image file changes only when it is saved.
#pragma once

#include <QDialog>
#include <array>

#include "core/number_format.h"
#include "core/session.h"
#include "disk/os9/os9_id_fields.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace brindle {

class Os9IdDialog : public QDialog {
  Q_OBJECT
 public:
  // marks: the digit-group mark the number boxes show (the locale's when
  // not given).
  explicit Os9IdDialog(Session& session, QWidget* parent = nullptr);
  Os9IdDialog(Session& session, NumberMarks marks, QWidget* parent = nullptr);

  // Shows a fresh dialog modally over the open OS-9 image; says why instead
  // when there is none or its sector may not be changed. True when OK wrote
  // the sector.
  static bool Open(Session& session, QWidget* parent);

  // The boxes' texts as they stand.
  os9::IdFieldTexts texts() const;

  // Handlers, named after their controls.
  void Text_LostFocus(int index);
  void Att_Click();
  void DiskFormat_Click();
  void Aceptar_Click();
  void Cancelar_Click();

 private:
  Session& session_;
  NumberMarks marks_;
  bool filled_ = false;
  os9::IdFieldTexts shown_;
  std::array<QLineEdit*, os9::kIdFieldCount> text_{};
  QLineEdit* attr_ = nullptr;
  std::array<QCheckBox*, os9::kAttributeBits> att_{};
  std::array<QComboBox*, os9::kFormatBits> format_{};
};

}  // namespace brindle
