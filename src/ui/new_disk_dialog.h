// The New disk dialog: the geometry and kind of a blank image, chosen before
// the File menu's New builds it. The dialog only collects and checks the
// choices; its rules (which choice sets which, the ranges, what can be
// built) are the plain functions of disk/new_disk_choices.h.
//
// Controls keep the names the settings file's language sections use for
// them (objectName): VDiskF(0)..VDiskF(3) in FrameVDF, DOS(0)..DOS(3) in
// FrameDOS, the boxes Sides, Tracks, Sectors, Bytes, Interleave and
// FirstSector in Parameters, the check boxes Header and Format, and the
// buttons Aceptar, Cancelar and Command1.
//
// The numeric boxes are checked when the user leaves them (or presses
// Return, or OK), not at every keystroke, so that values such as 40 or 80
// can be typed as well as chosen from the list. The Header box shows whether
// the chosen format has a header (a VDK image always, a DSK-JVC image
// never) and cannot be changed by hand.
#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "core/prompter.h"
#include "disk/new_disk_choices.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace brindle {

class NewDiskDialog : public QDialog {
  Q_OBJECT
 public:
  explicit NewDiskDialog(Prompter& prompter, QWidget* parent = nullptr,
                         LanguageState language = {});

  // Shows a fresh dialog modally: the choices, or nothing when it was
  // cancelled or closed. Refusals follow the language given.
  static std::optional<NewDiskChoices> Ask(Prompter& prompter, QWidget* parent,
                                           const LanguageState& language = {});

  // The choices as the controls show them (each box's text checked).
  NewDiskChoices choices() const;
  void showChoices(const NewDiskChoices& c);
  // True when the dialog was cancelled or closed, false after OK.
  bool cancelled() const { return cancelled_; }

  // Handlers, named after their controls.
  void VDiskF_Click(int index);
  void DOS_Click(int index);
  void Format_Click();
  void Sides_Change();
  void RangedBox_Finished(QComboBox* box);
  void Aceptar_Click();
  void Cancelar_Click();

  QComboBox* box(const char* name) const;

 private:
  QComboBox* addBox(QWidget* parent, const char* name, const QStringList& items, bool editable);
  const RangedBox* rangeOf(const QComboBox* box) const;

  Prompter& prompter_;
  LanguageState language_;
  bool cancelled_ = true;
  std::array<QRadioButton*, 4> formats_{};
  std::array<QRadioButton*, 4> fileSystems_{};
  QGroupBox* fileSystemFrame_ = nullptr;  // FrameDOS
  QComboBox* sides_ = nullptr;
  QComboBox* tracks_ = nullptr;
  QComboBox* sectors_ = nullptr;
  QComboBox* bytes_ = nullptr;
  QComboBox* interleave_ = nullptr;
  QComboBox* firstSector_ = nullptr;
  QCheckBox* header_ = nullptr;
  QCheckBox* format_ = nullptr;
  QPushButton* okButton_ = nullptr;          // Aceptar
  QPushButton* cancelButton_ = nullptr;      // Cancelar
  QPushButton* headerInfoButton_ = nullptr;  // Command1
};

}  // namespace brindle
