// The Header Info dialog: the VDK container header of the open image, field
// by field, or a new header for a plain image. Its rules (the boxes' texts,
// how each box is checked, the header built on OK) are the plain functions
// of disk/vdk_header_fields.h; the dialog only shows them and ties the
// boxes together as the user types.
//
// Controls keep the names the dialog's fields have (objectName): the
// frames Frame1 and Frame2, the lists Signature, SourceID, Tracks and Sides,
// the boxes HeaderLength, Version, CompatibilityVersion, ID, SourceVersion,
// Flags, Compresion, DiskNameLength, DiskName and CompresionVaribles, the
// check boxes Check(0) to Check(3) and the buttons Aceptar and Cancelar.
//
// OK stores the new header in the session; the file changes only when the
// image is saved.
#pragma once

#include <QDialog>
#include <array>

#include "core/session.h"
#include "disk/vdk_header_fields.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace brindle {

class WindowMenus;

class VdkHeaderDialog : public QDialog {
  Q_OBJECT
 public:
  explicit VdkHeaderDialog(Session& session, QWidget* parent = nullptr);

  // Shows a fresh dialog modally over the open image's header; says why
  // instead when the header cannot be changed. True when a header was
  // stored.
  static bool Open(Session& session, QWidget* parent);

  // The boxes as they stand.
  VdkHeaderFields fields() const;

  // Handlers, named after their controls.
  void Signature_Change();
  void SourceID_Click(int item);
  void SourceID_LostFocus();
  void ID_LostFocus();
  void Flags_Change();
  void Check_Click(int index);
  void DiskName_Change();
  void Version_LostFocus(QLineEdit* box);
  void Aceptar_Click();
  void Cancelar_Click();

 private:
  void showFields(const VdkHeaderFields& f);
  QLineEdit* addBox(const char* name, int maxLength);
  void selectSourceItem(int item, const QString& textWhenNone);

  Session& session_;
  bool flagsUpdating_ = false;
  int unusedFlagBits_ = 0;  // bits 4-7 of the loaded flags, kept as they were
  QComboBox* signature_ = nullptr;
  QLineEdit* headerLength_ = nullptr;
  QLineEdit* version_ = nullptr;
  QLineEdit* compatibility_ = nullptr;
  QComboBox* sourceId_ = nullptr;
  QLineEdit* id_ = nullptr;
  QLineEdit* sourceVersion_ = nullptr;
  QComboBox* tracks_ = nullptr;
  QComboBox* sides_ = nullptr;
  QLineEdit* flags_ = nullptr;
  std::array<QCheckBox*, kVdkFlagBits> checks_{};
  QLineEdit* compression_ = nullptr;
  QLineEdit* nameLength_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* variables_ = nullptr;
};

// The Options menu's entries of the two header dialogs are enabled only
// while they have something to show: Header Info with an open image, the
// identification sector dialog with an open OS-9 image.
void EnableHeaderDialogEntries(WindowMenus& menus, const Session& session);

}  // namespace brindle
