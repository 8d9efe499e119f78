/*
 * Shows the fields of an OS-9 identification sector as text boxes, with check boxes for the
 * attribute bits and lists for the low format bits, and writes the user's changes back. On
 * construction it fills the boxes from IdFieldTextsOf when IdDialogFilled allows, sets the check
 * boxes and lists from the ATT and FMT boxes, and records the result in shown_. Leaving a number
 * box normalises it with LeftBoxText and, for ATT or FMT, pushes its bits into the check boxes or
 * lists, which in turn rewrite that box. OK normalises every number box and hands shown_ and the
 * current texts to StoreIdFields, closing only when that succeeds.
 */
#include "ui/os9_id_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/ui_text.h"
#include "platform/qt_prompter.h"

namespace brindle {
namespace {

using os9::kIdFieldCount;

// An English and a Spanish caption, picked by the session's language through TrQ.
struct Caption {
  std::string_view English;
  std::string_view Spanish;
};

// Caption i labels box Text(i), so the order must match the os9 field numbers, such as kNamField,
// kAttField and kFmtField.
constexpr std::array<Caption, kIdFieldCount> kFieldCaptions = {{
    {"Number of Sectors on Media (TOT) :", "N\xFAmero de sectores del medio (TOT) :"},
    {"Track Size (in sectors) (TKS) :", "Tama\xF1o de pista (en sectores) (TKS) :"},
    {"Number of Bytes in the Allocation Bit Map (MAP) :",
     "N\xFAmero de bytes del mapa de asignaci\xF3n (MAP) :"},
    {"Number of Sectors per Cluster (BIT) :", "N\xFAmero de sectores por grupo (BIT) :"},
    {"Starting Sector of the Root Directory (DIR) :",
     "Sector inicial del directorio ra\xEDz (DIR) :"},
    {"Owner\x92s User Number (OWN) :", "N\xFAmero de usuario del propietario (OWN) :"},
    {"Disk Attributes (ATT) :", "Atributos del disco (ATT) :"},
    {"Disk Identification (for Internal Use) (DSK) :",
     "Identificaci\xF3n del disco (uso interno) (DSK) :"},
    {"Disk Format, Density, Number of Sides (FMT) :",
     "Formato, densidad y n\xFAmero de caras (FMT) :"},
    {"Number of Sectors Per Track (SPT) :", "N\xFAmero de sectores por pista (SPT) :"},
    {"Reserved Data for Future Use (Not Used) (RES) :",
     "Datos reservados para uso futuro (sin uso) (RES) :"},
    {"Starting Sector of the Boot Strap File (BT ) :",
     "Sector inicial del archivo de arranque (BT ) :"},
    {"Size of the Boot Strap file (in Bytes) (BSZ) :",
     "Tama\xF1o del archivo de arranque (en bytes) (BSZ) :"},
    {"Date And Time of Creation (Y:M:D:H:M) (DAT) :",
     "Fecha y hora de creaci\xF3n (A:M:D:H:M) (DAT) :"},
    {"Volume Name (NAM) :", "Nombre del volumen (NAM) :"},
    {"Path Descriptor Options (OPT) :", "Opciones del descriptor de ruta (OPT) :"},
    {"Media Integrity (SYN) :", "Integridad del medio (SYN) :"},
    {"Map Starting Sector (MLS) :", "Sector inicial del mapa (MLS) :"},
    {"Media Logical Sector Size (LSZ) :", "Tama\xF1o del sector l\xF3gico (LSZ) :"},
    {"Sector 0 Version ID (S0V) :", "Versi\xF3n del sector 0 (S0V) :"},
}};

// Caption k belongs to check box Att(k), which stands for bit k of the ATT value.
constexpr std::array<Caption, os9::kAttributeBits> kAttributeCaptions = {{
    {"Bit 0 Read", "Bit 0 Lectura"},
    {"Bit 1 Write", "Bit 1 Escritura"},
    {"Bit 2 Execute", "Bit 2 Ejecuci\xF3n"},
    {"Bit 3 Public read", "Bit 3 Lectura p\xFA" "blica"},
    {"Bit 4 Public write", "Bit 4 Escritura p\xFA" "blica"},
    {"Bit 5 Public execute", "Bit 5 Ejecuci\xF3n p\xFA" "blica"},
    {"Bit 6 Single user", "Bit 6 Un solo usuario"},
    {"Bit 7 Directory", "Bit 7 Directorio"},
}};

// List k has two items whose index equals bit k of FMT; Text_LostFocus and DiskFormat_Click both
// rely on item 0 meaning the bit is clear.
struct FormatList {
  Caption Label;
  Caption Item0;
  Caption Item1;
};
constexpr std::array<FormatList, os9::kFormatBits> kFormatLists = {{
    {{"Bit 0 Number of sides:", "Bit 0 N\xFAmero de caras:"},
     {"0 = Single Side   1 side", "0 = Una cara   1 cara"},
     {"1 = Double Side 2 sides", "1 = Doble cara 2 caras"}},
    {{"Bit 1 Density:", "Bit 1 Densidad:"},
     {"0 = Single  (40 Track)", "0 = Simple  (40 pistas)"},
     {"1 = Double (80 Track)", "1 = Doble (80 pistas)"}},
    {{"Bit 2 Track density:", "Bit 2 Densidad de pistas:"},
     {"0 = Single   (48 tracks per inch)", "0 = Simple   (48 pistas por pulgada)"},
     {"1 = Double (96 tracks per inch)", "1 = Doble (96 pistas por pulgada)"}},
}};

QString TrQ(const Session& s, const Caption& c) {
  return ToQString(Tr(s.Language, c.English, c.Spanish));
}

QString Indexed(const char* array, int index) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

// The default QLocale's group separator and decimal point, so the number boxes use the marks of
// the locale current when the dialog is made.
NumberMarks LocaleMarks() {
  const QLocale locale;
  return NumberMarksFor(locale.groupSeparator().toStdString(),
                        locale.decimalPoint().toStdString());
}

}  // namespace

Os9IdDialog::Os9IdDialog(Session& session, QWidget* parent)
    : Os9IdDialog(session, LocaleMarks(), parent) {}

Os9IdDialog::Os9IdDialog(Session& session, NumberMarks marks, QWidget* parent)
    : QDialog(parent), session_(session), marks_(marks) {
  setObjectName(QStringLiteral("InfoNitros"));
  setWindowTitle(TrQ(session, {"Header OS9/NitrOS-9", "Cabecera OS9/NitrOS-9"}));
  setModal(true);

  auto* fieldsGrid = new QGridLayout;
  for (int i = 0; i < kIdFieldCount; ++i) {
    auto* label = new QLabel(TrQ(session, kFieldCaptions[static_cast<std::size_t>(i)]), this);
    label->setObjectName(Indexed("Label", i));
    text_[i] = new QLineEdit(this);
    text_[i]->setObjectName(Indexed("Text", i));
    text_[i]->setMinimumWidth(220);
    // The note under the volume name box takes the row after it.
    const int row = i <= os9::kNamField ? i : i + 1;
    fieldsGrid->addWidget(label, row, 0);
    fieldsGrid->addWidget(text_[i], row, 1);
    // Only number fields are checked and normalised when the user leaves them.
    if (os9::IsNumberField(i))
      connect(text_[i], &QLineEdit::editingFinished, this, [this, i] { Text_LostFocus(i); });
    // Later versions' fields, which this sector does not hold.
    if (os9::kIdFieldWidths[static_cast<std::size_t>(i)] == 0) text_[i]->setReadOnly(true);
  }
  // NAM's box accepts at most as many characters as the field's width.
  text_[os9::kNamField]->setMaxLength(static_cast<int>(os9::kIdFieldWidths[os9::kNamField]));
  auto* note = new QLabel(TrQ(session, {"Which the Last Character Hasthe Most Significant Bit Set",
                                        "Cuyo \xFAltimo car\xE1" "cter tiene activado el bit m\xE1s "
                                        "significativo"}),
                          this);
  // The note gets the index after the last field caption, Label(kIdFieldCount).
  note->setObjectName(Indexed("Label", kIdFieldCount));
  fieldsGrid->addWidget(note, os9::kNamField + 1, 1, 1, 2);
  fieldsGrid->setColumnStretch(1, 1);
  auto* arrowAtt = new QLabel(QStringLiteral("<-----"), this);
  arrowAtt->setObjectName(QStringLiteral("Label3"));
  fieldsGrid->addWidget(arrowAtt, os9::kAttField, 2);
  auto* arrowFmt = new QLabel(QStringLiteral("<-----"), this);
  arrowFmt->setObjectName(QStringLiteral("Label2"));
  fieldsGrid->addWidget(arrowFmt, os9::kFmtField, 2);

  auto* frame1 = new QGroupBox(TrQ(session, {"Disk Attibutes :", "Atributos del disco :"}), this);
  frame1->setObjectName(QStringLiteral("Frame1"));
  auto* attLayout = new QVBoxLayout(frame1);
  // Attr cannot be typed in; Att_Click fills it with AttributeLetters of the checked bits.
  attr_ = new QLineEdit(frame1);
  attr_->setObjectName(QStringLiteral("Attr"));
  attr_->setReadOnly(true);
  attLayout->addWidget(attr_);
  for (int k = 0; k < os9::kAttributeBits; ++k) {
    att_[k] = new QCheckBox(TrQ(session, kAttributeCaptions[static_cast<std::size_t>(k)]), frame1);
    att_[k]->setObjectName(Indexed("Att", k));
    // toggled fires for changes made in code too, which is why Text_LostFocus blocks each box
    // while setting it.
    connect(att_[k], &QCheckBox::toggled, this, [this] { Att_Click(); });
    attLayout->addWidget(att_[k]);
  }

  auto* frame2 = new QGroupBox(TrQ(session, {"Media Attributes", "Atributos del medio"}), this);
  frame2->setObjectName(QStringLiteral("Frame2"));
  auto* fmtLayout = new QGridLayout(frame2);
  for (int k = 0; k < os9::kFormatBits; ++k) {
    const FormatList& f = kFormatLists[static_cast<std::size_t>(k)];
    auto* label = new QLabel(TrQ(session, f.Label), frame2);
    label->setObjectName(Indexed("Label1", k));
    format_[k] = new QComboBox(frame2);
    format_[k]->setObjectName(Indexed("DiskFormat", k));
    format_[k]->addItem(TrQ(session, f.Item0));
    format_[k]->addItem(TrQ(session, f.Item1));
    // currentIndexChanged also fires for changes made in code; Text_LostFocus blocks each list
    // while setting it.
    connect(format_[k], &QComboBox::currentIndexChanged, this, [this] { DiskFormat_Click(); });
    fmtLayout->addWidget(label, k, 0);
    fmtLayout->addWidget(format_[k], k, 1);
  }

  auto* aceptar = new QPushButton(TrQ(session, {"OK", "Aceptar"}), this);
  aceptar->setObjectName(QStringLiteral("Aceptar"));
  auto* cancelar = new QPushButton(TrQ(session, {"Cancel", "Cancelar"}), this);
  cancelar->setObjectName(QStringLiteral("Cancelar"));
  // Return in a box checks that box; only a click on OK writes the sector.
  aceptar->setAutoDefault(false);
  cancelar->setAutoDefault(false);
  connect(aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
  connect(cancelar, &QPushButton::clicked, this, [this] { Cancelar_Click(); });

  auto* side = new QVBoxLayout;
  side->addWidget(frame1);
  side->addWidget(frame2);
  side->addStretch();
  auto* top = new QHBoxLayout;
  top->addLayout(fieldsGrid, 1);
  top->addLayout(side);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(aceptar);
  buttons->addWidget(cancelar);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top);
  outer->addLayout(buttons);

  // When IdDialogFilled is false the boxes stay empty and filled_ stays false, so leaving a box
  // does nothing and OK only closes the dialog.
  filled_ = os9::IdDialogFilled(session);
  if (!filled_) return;
  const os9::IdFieldTexts texts = os9::IdFieldTextsOf(session.Disk.DiskData, marks_);
  for (int i = 0; i < kIdFieldCount; ++i) text_[i]->setText(ToQString(texts[static_cast<std::size_t>(i)]));
  // The check boxes start clear and the lists at item 0, so any set bit calls Att_Click or
  // DiskFormat_Click, which rewrite the box; this runs before shown_ is taken, so shown_ holds the
  // rewritten texts.
  Text_LostFocus(os9::kAttField);
  Text_LostFocus(os9::kFmtField);
  // What OK compares with: a box left as it opened keeps its bytes.
  shown_ = this->texts();
}

// The boxes' texts as UTF-8, in field order.
os9::IdFieldTexts Os9IdDialog::texts() const {
  os9::IdFieldTexts t;
  for (int i = 0; i < kIdFieldCount; ++i) t[static_cast<std::size_t>(i)] = FromQString(text_[i]->text());
  return t;
}

// Does nothing before the boxes are filled or for a box that is not a number field; the normalised
// text is written back only when it differs.
void Os9IdDialog::Text_LostFocus(int index) {
  if (!filled_ || !os9::IsNumberField(index)) return;
  const std::string typed = FromQString(text_[index]->text());
  const std::string left = os9::LeftBoxText(index, typed, marks_);
  if (left != typed) text_[index]->setText(ToQString(left));
  const auto v = os9::FieldValue(index, left, marks_);
  // Example: an ATT value of 5 checks Att(0) and Att(2) and clears the other six.
  if (index == os9::kAttField) {
    // The boxes are set quietly and the ATT box rebuilt once.
    bool changed = false;
    for (int k = 0; k < os9::kAttributeBits; ++k) {
      // The difference is noted before setting, and the blocker lasts one pass, so Att_Click runs
      // at most once, after the loop.
      const bool on = (v >> k) & 1;
      changed |= att_[k]->isChecked() != on;
      QSignalBlocker block(att_[k]);
      att_[k]->setChecked(on);
    }
    // With no box changed, the ATT text stays as LeftBoxText left it; Att_Click would rewrite it
    // as a plain number.
    if (changed) Att_Click();
  } else if (index == os9::kFmtField) {
    bool changed = false;
    for (int k = 0; k < os9::kFormatBits; ++k) {
      // Example: an FMT value of 6 puts list 0 on item 0 and lists 1 and 2 on item 1.
      const int item = (v >> k) & 1;
      changed |= format_[k]->currentIndex() != item;
      QSignalBlocker block(format_[k]);
      format_[k]->setCurrentIndex(item);
    }
    if (changed) DiskFormat_Click();
  }
}

// Rebuilds ATT from the check boxes: Att(0) and Att(7) give 1 + 128 = 129, written without
// digit-group marks, and none checked empties the box instead of showing 0.
void Os9IdDialog::Att_Click() {
  int v = 0;
  for (int k = 0; k < os9::kAttributeBits; ++k)
    if (att_[k]->isChecked()) v |= 1 << k;
  attr_->setText(ToQString(os9::AttributeLetters(v)));
  text_[os9::kAttField]->setText(v == 0 ? QString() : QString::number(v));
}

void Os9IdDialog::DiskFormat_Click() {
  // The lists stand for bits 0 to 2; the bits above them stay as the box
  // holds them.
  const auto held = filled_ ? os9::FieldValue(os9::kFmtField,
                                              FromQString(text_[os9::kFmtField]->text()), marks_)
                            : 0;
  // Clears the bits the lists stand for and keeps the rest: with the three lists, a held 13 masked
  // with ~7 leaves 8, and lists on items 1, 0, 1 add 5, giving 13 again.
  auto v = held & ~std::int64_t{(1 << os9::kFormatBits) - 1};
  for (int k = 0; k < os9::kFormatBits; ++k)
    if (format_[k]->currentIndex() == 1) v |= 1 << k;
  text_[os9::kFmtField]->setText(v == 0 ? QString() : QString::number(v));
}

void Os9IdDialog::Aceptar_Click() {
  // Without filled boxes nothing is written and the dialog closes as rejected.
  if (!filled_) {
    reject();
    return;
  }
  // Boxes the user never left are normalised here, so StoreIdFields sees checked texts; when it
  // fails the dialog stays open.
  for (int i = 0; i < kIdFieldCount; ++i)
    if (os9::IsNumberField(i)) {
      const std::string typed = FromQString(text_[i]->text());
      const std::string left = os9::LeftBoxText(i, typed, marks_);
      if (left != typed) text_[i]->setText(ToQString(left));
    }
  if (os9::StoreIdFields(session_, shown_, texts(), marks_)) accept();
}

void Os9IdDialog::Cancelar_Click() { reject(); }

bool Os9IdDialog::Open(Session& session, QWidget* parent) {
  // With a refusal the message is shown under the application title and no dialog is built.
  if (std::string refusal = os9::IdSectorRefusal(session); !refusal.empty()) {
    session.prompter().ok(refusal, session.AppTitle, PromptIcon::Exclamation);
    return false;
  }
  Os9IdDialog dialog(session, parent);
  // True only on Accepted, which comes only from Aceptar_Click after StoreIdFields succeeded.
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace brindle
