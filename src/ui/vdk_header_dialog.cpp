/*
 * Builds the Header Info form from session.Disk.ImageHeader, keeps related boxes in step while the
 * user edits, and on OK hands the boxes' contents to StoreVdkHeader. The constructor creates and
 * connects every control. showFields then loads the values that VdkHeaderFieldsOf derives, and
 * fields reads them back into a VdkHeaderFields. Flags_Change and Check_Click mirror the flags box
 * and the four check boxes into each other under the flagsUpdating_ guard. The source list and the
 * ID box are resynced whenever either loses focus, and Open refuses with a message, before any
 * dialog is built, when VdkHeaderRefusal gives a reason.
 */
#include "ui/vdk_header_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui_text.h"
#include "disk/os9/os9_id_fields.h"
#include "disk/containers/vdk_container.h"
#include "platform/qt_prompter.h"
#include "ui/window_menus.h"

namespace brindle {
namespace {

// Picks the English or the Spanish text by the session's language and turns it into a QString for
// a control.
QString TrQ(const Session& s, std::string_view english, std::string_view spanish) {
  return ToQString(Tr(s.Language, english, spanish));
}

QString VersionTip(const Session& s) { return TrQ(s, "Max 15.15", "M\xE1x 15.15"); }

}  // namespace

VdkHeaderDialog::VdkHeaderDialog(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
  setObjectName(QStringLiteral("HeaderInfo"));
  setWindowTitle(TrQ(session, "Header Info", "Informaci\xF3n de cabecera"));
  setModal(true);

  auto* frame1 = new QGroupBox(TrQ(session, "HEADER", "CABECERA"), this);
  frame1->setObjectName(QStringLiteral("Frame1"));
  auto* form = new QFormLayout(frame1);

  signature_ = new QComboBox(frame1);
  signature_->setObjectName(QStringLiteral("Signature"));
  for (const auto& item : kVdkSignatureItems) signature_->addItem(TrQ(session, item[0], item[1]));
  // Every change of index runs Signature_Change, including the one showFields makes.
  connect(signature_, &QComboBox::currentIndexChanged, this, [this] { Signature_Change(); });
  form->addRow(TrQ(session, "Signature:", "Firma:"), signature_);

  headerLength_ = addBox("HeaderLength", 0);
  // The header length follows the disk name through DiskName_Change and cannot be typed.
  headerLength_->setReadOnly(true);
  form->addRow(TrQ(session, "Header length:", "Longitud de cabecera:"), headerLength_);

  version_ = addBox("Version", 6);
  compatibility_ = addBox("CompatibilityVersion", 6);
  sourceVersion_ = addBox("SourceVersion", 6);
  for (QLineEdit* box : {version_, compatibility_, sourceVersion_}) {
    box->setToolTip(VersionTip(session));
    // editingFinished comes on Return or when focus leaves the box. The box itself is captured, so
    // one handler serves all three.
    connect(box, &QLineEdit::editingFinished, this, [this, box] { Version_LostFocus(box); });
  }
  form->addRow(TrQ(session, "VDK version:", "Versi\xF3n VDK:"), version_);
  form->addRow(TrQ(session, "Compatibility:", "Compatibilidad:"), compatibility_);

  sourceId_ = new QComboBox(frame1);
  sourceId_->setObjectName(QStringLiteral("SourceID"));
  sourceId_->setEditable(true);
  // NoInsert keeps typed text out of the list, so the list holds only the fixed items and an
  // unknown ID stays as edit text.
  sourceId_->setInsertPolicy(QComboBox::NoInsert);
  for (int i = 0; i < static_cast<int>(kVdkSourceIdItems.size()); ++i)
    sourceId_->addItem(ToQString(SourceIdItemText(i, session.Language)));
  // activated fires only for the user's pick, not for setCurrentIndex, so the ID box is
  // overwritten only when the user chooses an item.
  connect(sourceId_, &QComboBox::activated, this, [this](int item) { SourceID_Click(item); });
  connect(sourceId_->lineEdit(), &QLineEdit::editingFinished, this,
          [this] { SourceID_LostFocus(); });
  id_ = addBox("ID", 3);
  connect(id_, &QLineEdit::editingFinished, this, [this] { ID_LostFocus(); });
  auto* source = new QHBoxLayout;
  source->addWidget(sourceId_, 1);
  source->addWidget(id_);
  form->addRow(TrQ(session, "Source ID:", "ID de origen:"), source);
  form->addRow(TrQ(session, "Source version:", "Versi\xF3n de origen:"), sourceVersion_);

  tracks_ = new QComboBox(frame1);
  tracks_->setObjectName(QStringLiteral("Tracks"));
  sides_ = new QComboBox(frame1);
  sides_->setObjectName(QStringLiteral("Sides"));
  const auto fillList = [](QComboBox* box, auto items) {
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    for (std::string_view item : items) box->addItem(ToQString(item));
    // Index -1 leaves no item selected until showFields puts the loaded text in.
    box->setCurrentIndex(-1);
  };
  fillList(tracks_, kVdkTrackItems);
  fillList(sides_, kVdkSideItems);
  form->addRow(TrQ(session, "Number of tracks:", "N\xFAmero de pistas:"), tracks_);
  form->addRow(TrQ(session, "Number of sides:", "N\xFAmero de caras:"), sides_);

  auto* frame2 = new QGroupBox(TrQ(session, "Flags", "Indicadores"), frame1);
  frame2->setObjectName(QStringLiteral("Frame2"));
  auto* flagsLayout = new QFormLayout(frame2);
  flags_ = addBox("Flags", 2);
  // textChanged also fires for the dialog's own setText calls, which is why Flags_Change and
  // Check_Click share a guard.
  connect(flags_, &QLineEdit::textChanged, this, [this] { Flags_Change(); });
  flagsLayout->addRow(TrQ(session, "Value::", "Valor:"), flags_);
  const std::array<std::array<std::string_view, 4>, kVdkFlagBits> checkTexts = {{
      {"Write protect", "Protegido contra escritura", "Bit 0", "Bit 0"},
      {"Lock (advisory)", "Bloqueo (aviso)",
       "Bit 1: Lock Disk (Warning: No Open) Already Open in multi-task o network",
       "Bit 1: disco bloqueado (aviso: no abrir), ya abierto en multitarea o red"},
      {"Lock (mandatory)", "Bloqueo (obligatorio)",
       "Bit 2: Lock Disk (No Open) Already Open in multi-task o network",
       "Bit 2: disco bloqueado (no abrir), ya abierto en multitarea o red"},
      {"Disk-set not last Disk", "Juego de discos, no el \xFAltimo",
       "Bit 3:  [0=last disk, 1=not last Disk]", "Bit 3:  [0=\xFAltimo disco, 1=no es el \xFAltimo]"},
  }};
  for (int i = 0; i < kVdkFlagBits; ++i) {
    const auto& t = checkTexts[static_cast<std::size_t>(i)];
    checks_[i] = new QCheckBox(TrQ(session, t[0], t[1]), frame2);
    checks_[i]->setObjectName(QStringLiteral("Check(%1)").arg(i));
    checks_[i]->setToolTip(TrQ(session, t[2], t[3]));
    // i is captured by value, so each box passes its own bit index.
    connect(checks_[i], &QCheckBox::toggled, this, [this, i] { Check_Click(i); });
    flagsLayout->addRow(checks_[i]);
  }
  flagsLayout->addRow(
      new QLabel(TrQ(session, "Bits 4-7 = Unused in VDK v1.0", "Bits 4-7 = sin uso en VDK v1.0"),
                 frame2));
  form->addRow(frame2);

  compression_ = addBox("Compresion", 1);
  compression_->setToolTip(QStringLiteral("?"));
  form->addRow(TrQ(session, "Compresion Bit 0-2 (0-5):", "Compresi\xF3n bits 0-2 (0-5):"),
               compression_);
  nameLength_ = addBox("DiskNameLength", 0);
  nameLength_->setReadOnly(true);
  form->addRow(
      TrQ(session, "Name length Bit 3-7 (0-31):", "Longitud del nombre bits 3-7 (0-31):"),
      nameLength_);
  name_ = addBox("DiskName", static_cast<int>(kVdkMaxNameLength));
  connect(name_, &QLineEdit::textChanged, this, [this] { DiskName_Change(); });
  // Every edit of the name recomputes both lengths, and so does the load in showFields.
  form->addRow(name_);
  // Compression variables are neither shown nor kept.
  variables_ = addBox("CompresionVaribles", 0);
  variables_->setEnabled(false);
  form->addRow(variables_);

  auto* aceptar = new QPushButton(TrQ(session, "OK", "Aceptar"), this);
  aceptar->setObjectName(QStringLiteral("Aceptar"));
  auto* cancelar = new QPushButton(TrQ(session, "Cancel", "Cancelar"), this);
  cancelar->setObjectName(QStringLiteral("Cancelar"));
  // Return in a box checks that box; only a click on OK stores the header.
  aceptar->setAutoDefault(false);
  cancelar->setAutoDefault(false);
  connect(aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
  connect(cancelar, &QPushButton::clicked, this, [this] { Cancelar_Click(); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(aceptar);
  buttons->addWidget(cancelar);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(frame1);
  outer->addLayout(buttons);

  showFields(VdkHeaderFieldsOf(session.Disk.ImageHeader, session.Language));
}

QLineEdit* VdkHeaderDialog::addBox(const char* name, int maxLength) {
  auto* box = new QLineEdit(this);
  box->setObjectName(QLatin1String(name));
  // A zero limit leaves QLineEdit's default maximum length in place.
  if (maxLength > 0) box->setMaxLength(maxLength);
  return box;
}

void VdkHeaderDialog::showFields(const VdkHeaderFields& f) {
  // Bits 4-7 have no check box, so they are kept here and handed back unchanged by fields().
  unusedFlagBits_ = f.UnusedFlagBits;
  // Setting the index runs Signature_Change. Setting the flags text below runs Flags_Change, which
  // ticks the check boxes to match.
  signature_->setCurrentIndex(f.Signature);
  headerLength_->setText(ToQString(f.HeaderLength));
  version_->setText(ToQString(f.Version));
  compatibility_->setText(ToQString(f.CompatibilityVersion));
  id_->setText(ToQString(f.Id));
  selectSourceItem(f.SourceIdItem, ToQString(f.SourceIdText));
  sourceVersion_->setText(ToQString(f.SourceVersion));
  tracks_->setEditText(ToQString(f.Tracks));
  sides_->setEditText(ToQString(f.Sides));
  flags_->setText(ToQString(f.Flags));
  compression_->setText(ToQString(f.Compresion));
  nameLength_->setText(ToQString(f.DiskNameLength));
  name_->setText(ToQString(f.DiskName));
  // A name that is set puts its own length in the boxes; the loaded length
  // stands when there is none.
  headerLength_->setText(ToQString(f.HeaderLength));
}

void VdkHeaderDialog::selectSourceItem(int item, const QString& textWhenNone) {
  sourceId_->setCurrentIndex(item);
  // At item -1 the list shows no entry, so the text goes into the edit line instead; a valid
  // item's own text is left as it is.
  if (item < 0) sourceId_->setEditText(textWhenNone);
}

VdkHeaderFields VdkHeaderDialog::fields() const {
  VdkHeaderFields f;
  f.Signature = signature_->currentIndex();
  f.HeaderLength = FromQString(headerLength_->text());
  f.Version = FromQString(version_->text());
  f.CompatibilityVersion = FromQString(compatibility_->text());
  f.SourceIdItem = sourceId_->currentIndex();
  // currentText is the edit line, so a typed ID that matches no item still reaches the returned
  // fields.
  f.SourceIdText = FromQString(sourceId_->currentText());
  f.Id = FromQString(id_->text());
  f.SourceVersion = FromQString(sourceVersion_->text());
  f.Tracks = FromQString(tracks_->currentText());
  f.Sides = FromQString(sides_->currentText());
  f.Flags = FromQString(flags_->text());
  f.UnusedFlagBits = unusedFlagBits_;
  f.Compresion = FromQString(compression_->text());
  f.DiskNameLength = FromQString(nameLength_->text());
  f.DiskName = FromQString(name_->text());
  return f;
}

void VdkHeaderDialog::Signature_Change() {
  if (signature_->currentIndex() < 0 && !signature_->currentText().isEmpty())
    signature_->setCurrentIndex(0);
}

void VdkHeaderDialog::SourceID_Click(int item) {
  // A pick outside the fixed items, such as -1, leaves the ID box alone.
  if (item < 0 || item >= static_cast<int>(kVdkSourceIdItems.size())) return;
  id_->setText(QString::number(kVdkSourceIdItems[static_cast<std::size_t>(item)].Value));
}

void VdkHeaderDialog::SourceID_LostFocus() {
  // The list's text becomes a number in the ID box, and ID_LostFocus then checks that number and
  // reselects the list to match it.
  id_->setText(QString::number(SourceIdFromListText(FromQString(sourceId_->currentText()))));
  ID_LostFocus();
}

void VdkHeaderDialog::ID_LostFocus() {
  const int id = SourceIdFromText(FromQString(id_->text()));
  id_->setText(QString::number(id));
  // A number with a list entry selects that entry. When SourceIdItemOf gives a negative item, the
  // number itself is shown as the list's text.
  selectSourceItem(SourceIdItemOf(id), QString::number(id));
}

void VdkHeaderDialog::Flags_Change() {
  // Writing the box below fires textChanged again, and ticking the boxes fires toggled. The guard
  // stops both from re-entering.
  if (flagsUpdating_) return;
  flagsUpdating_ = true;
  const int v = FlagsFromText(FromQString(flags_->text()));
  // Writing the parsed number back replaces whatever was typed with FlagsFromText's reading of it.
  flags_->setText(QString::number(v));
  // Bit i of the value ticks Check(i). A value of 5 ticks Check(0) and Check(2) and clears the
  // other two.
  for (int i = 0; i < kVdkFlagBits; ++i) checks_[i]->setChecked((v >> i) & 1);
  flagsUpdating_ = false;
}

void VdkHeaderDialog::Check_Click(int) {
  if (flagsUpdating_) return;
  flagsUpdating_ = true;
  int v = 0;
  for (int i = 0; i < kVdkFlagBits; ++i)
    if (checks_[i]->isChecked()) v |= 1 << i;
  flags_->setText(QString::number(v));
  flagsUpdating_ = false;
}

void VdkHeaderDialog::DiskName_Change() {
  // The length is the size of the converted std::string.
  const auto length = FromQString(name_->text()).size();
  nameLength_->setText(QString::number(length));
  // A 5-character name gives a name length of 5 and a header length of 5 + VdkHeader::kMinLength.
  headerLength_->setText(QString::number(length + VdkHeader::kMinLength));
}

void VdkHeaderDialog::Version_LostFocus(QLineEdit* box) {
  box->setText(ToQString(NormalizeVersionText(FromQString(box->text()))));
}

void VdkHeaderDialog::Aceptar_Click() {
  // Either way the dialog closes; only a stored header makes Open return true.
  if (StoreVdkHeader(session_, fields())) {
    accept();
  } else {
    reject();
  }
}

void VdkHeaderDialog::Cancelar_Click() { reject(); }

bool VdkHeaderDialog::Open(Session& session, QWidget* parent) {
  // A non-empty refusal text returns false before any dialog is built.
  if (std::string refusal = VdkHeaderRefusal(session); !refusal.empty()) {
    session.prompter().ok(refusal, session.AppTitle, PromptIcon::Exclamation);
    return false;
  }
  VdkHeaderDialog dialog(session, parent);
  return dialog.exec() == QDialog::Accepted;
}

void EnableHeaderDialogEntries(WindowMenus& menus, const Session& session) {
  // An image counts as open when it has disk data or a header.
  const bool open = !session.Disk.DiskData.empty() || !session.Disk.ImageHeader.empty();
  menus.action(OptionsEntry::HeaderInfo)->setEnabled(open);
  menus.action(OptionsEntry::Os9Info)->setEnabled(os9::IdDialogFilled(session));
}

}  // namespace brindle
