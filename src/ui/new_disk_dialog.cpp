/*
 * Builds the modal New Disk dialog and keeps its controls in step with one NewDiskChoices value.
 * Each handler reads the controls through choices(), applies one rule function (ChooseImageFormat,
 * ChooseFileSystem or ChooseSides), and writes the whole result back with showChoices, so the rule
 * functions decide which other controls change. Editable number boxes are checked through
 * CheckedBoxText when their editing finishes, and again on OK, which also asks NewDiskRefusal
 * before accepting. Ask runs a dialog on the stack and returns its choices unless cancelled_ is
 * still set.
 */
#include "ui/new_disk_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/ui_text.h"
#include "platform/qt_prompter.h"

namespace brindle {
namespace {

// Builds names such as "VDiskF(2)" from an array name and an index, the form the controls' object
// names take.
QString ControlName(const char* array, int index) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

// The decimal numbers from `from` to `to` inclusive: Numbers(0, 17) gives the 18 items "0" to
// "17", and the list is empty when from > to.
QStringList Numbers(int from, int to) {
  QStringList items;
  for (int i = from; i <= to; ++i) items << QString::number(i);
  return items;
}

}  // namespace

// language_ is filled from the moved parameter before the lambda runs, and the lambda reads the
// member, so every caption follows the dialog's own language.
NewDiskDialog::NewDiskDialog(Prompter& prompter, QWidget* parent, LanguageState language)
    : QDialog(parent), prompter_(prompter), language_(std::move(language)) {
  auto text = [this](std::string_view english, std::string_view spanish) {
    return ToQString(Tr(language_, english, spanish));
  };
  setObjectName(QStringLiteral("NewDisk"));
  setWindowTitle(text("New Disk", "Disco nuevo"));
  setModal(true);

  auto* frameVdf = new QGroupBox(text("Virtual Disk Format", "Formato del disco virtual"), this);
  frameVdf->setObjectName(QStringLiteral("FrameVDF"));
  auto* vdfLayout = new QVBoxLayout(frameVdf);
  // Button i stands for ImageFormat i, because choices() and showChoices cast between the index
  // and the enum, so the captions must be listed in enum order.
  for (int i = 0; i < 4; ++i) {
    formats_[i] = new QRadioButton(ToQString(kImageFormatCaptions[i]), frameVdf);
    formats_[i]->setObjectName(ControlName("VDiskF", i));
    vdfLayout->addWidget(formats_[i]);
    connect(formats_[i], &QRadioButton::clicked, this, [this, i] { VDiskF_Click(i); });
  }

  fileSystemFrame_ = new QGroupBox(text("DOS File System", "Sistema de archivos DOS"), this);
  fileSystemFrame_->setObjectName(QStringLiteral("FrameDOS"));
  auto* dosLayout = new QVBoxLayout(fileSystemFrame_);
  // Button i stands for FileSystem i, in the same way; the frame is kept as a member because
  // showChoices and Format_Click enable and disable it.
  for (int i = 0; i < 4; ++i) {
    fileSystems_[i] = new QRadioButton(ToQString(kFileSystemCaptions[i]), fileSystemFrame_);
    fileSystems_[i]->setObjectName(ControlName("DOS", i));
    dosLayout->addWidget(fileSystems_[i]);
    connect(fileSystems_[i], &QRadioButton::clicked, this, [this, i] { DOS_Click(i); });
  }

  auto* parameters = new QGroupBox(this);
  parameters->setObjectName(QStringLiteral("Parameters"));
  auto* form = new QFormLayout(parameters);
  // Bytes is the only box that cannot be typed in, so it has no range and no check on leaving, and
  // choices() reads it with a plain toInt.
  sides_ = addBox(parameters, "Sides", {"1", "2"}, true);
  tracks_ = addBox(parameters, "Tracks", {"35", "40", "80"}, true);
  sectors_ = addBox(parameters, "Sectors", {"18", "36"}, true);
  QStringList byteItems;
  for (int b : kSectorByteSizes) byteItems << QString::number(b);
  bytes_ = addBox(parameters, "Bytes", byteItems, false);
  interleave_ = addBox(parameters, "Interleave", Numbers(0, 17), true);
  firstSector_ = addBox(parameters, "FirstSector", {"0", "1"}, true);
  form->addRow(text("Heads (Sides):", "Cabezas (caras):"), sides_);
  form->addRow(text("Tracks 35-255:", "Tracks 35-255:"), tracks_);
  form->addRow(text("Sectors (1-255):", "Sectores (1-255):"), sectors_);
  form->addRow(text("Sector Bytes:", "Bytes por sector:"), bytes_);
  form->addRow(text("Interleave:", "Entrelazado:"), interleave_);
  form->addRow(text("First Sector:", "Primer sector:"), firstSector_);
  // The sides are checked at every change: a single digit, and the sectors
  // per track follow it at once.
  connect(sides_, &QComboBox::currentTextChanged, this, [this] { Sides_Change(); });

  header_ = new QCheckBox(QStringLiteral("Header"), this);
  header_->setObjectName(QStringLiteral("Header"));
  // The header follows the image format (see HeaderFollowsFormat).
  header_->setEnabled(false);
  format_ = new QCheckBox(QStringLiteral("Format"), this);
  format_->setObjectName(QStringLiteral("Format"));
  connect(format_, &QCheckBox::clicked, this, [this] { Format_Click(); });

  okButton_ = new QPushButton(text("OK", "Aceptar"), this);
  okButton_->setObjectName(QStringLiteral("Aceptar"));
  okButton_->setDefault(true);
  cancelButton_ = new QPushButton(text("Cancel", "Cancelar"), this);
  cancelButton_->setObjectName(QStringLiteral("Cancelar"));
  headerInfoButton_ = new QPushButton(text("Header info", "Info. del encabezado"), this);
  headerInfoButton_->setObjectName(QStringLiteral("Command1"));
  // A new image's header is edited once the image is open; here the button
  // has nothing to show.
  headerInfoButton_->setEnabled(false);
  connect(okButton_, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
  connect(cancelButton_, &QPushButton::clicked, this, [this] { Cancelar_Click(); });

  // The two frames are stacked on the left, the parameters span both rows on the right, and the
  // check boxes and buttons span both columns below.
  auto* grid = new QGridLayout(this);
  grid->addWidget(frameVdf, 0, 0);
  grid->addWidget(fileSystemFrame_, 1, 0);
  grid->addWidget(parameters, 0, 1, 2, 1);
  auto* checks = new QHBoxLayout;
  checks->addWidget(header_);
  checks->addWidget(format_);
  checks->addStretch();
  grid->addLayout(checks, 2, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(headerInfoButton_);
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  grid->addLayout(buttons, 3, 0, 1, 2);

  // Starting from default choices checks one button in each group before any handler reads them;
  // with none checked, choices() would keep the struct's defaults for Format and FileSystem.
  showChoices(NewDiskChoices{});
}

// Typed values are not added to the list (NoInsert), and the check runs on the line edit's
// editingFinished, not per keystroke; a box that cannot be typed in has no line edit and gets no
// check.
QComboBox* NewDiskDialog::addBox(QWidget* parent, const char* name, const QStringList& items,
                                 bool editable) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  box->addItems(items);
  box->setEditable(editable);
  if (editable) {
    box->setInsertPolicy(QComboBox::NoInsert);
    connect(box->lineEdit(), &QLineEdit::editingFinished, this,
            [this, box] { RangedBox_Finished(box); });
  }
  return box;
}

// Searches the dialog's descendants by object name; nullptr when no combo box has that name.
QComboBox* NewDiskDialog::box(const char* name) const {
  return findChild<QComboBox*>(QLatin1String(name));
}

// Bytes, and any box not listed here, has no range; RangedBox_Finished then does nothing, while
// Aceptar_Click uses the result without a null test, so only ranged boxes may be passed there.
const RangedBox* NewDiskDialog::rangeOf(const QComboBox* box) const {
  if (box == sides_) return &kSidesBox;
  if (box == tracks_) return &kTracksBox;
  if (box == sectors_) return &kSectorsBox;
  if (box == interleave_) return &kInterleaveBox;
  if (box == firstSector_) return &kFirstSectorBox;
  return nullptr;
}

// Each ranged box's text goes through CheckedBoxValue with its range; if several buttons of a
// group were checked the highest index would win, and a group with none keeps the struct's
// default.
NewDiskChoices NewDiskDialog::choices() const {
  const auto value = [](const QComboBox* box, const RangedBox& range) {
    return CheckedBoxValue(FromQString(box->currentText()), range);
  };
  NewDiskChoices c;
  for (int i = 0; i < 4; ++i) {
    if (formats_[i]->isChecked()) c.Format = static_cast<ImageFormat>(i);
    if (fileSystems_[i]->isChecked()) c.FileSystem = static_cast<FileSystem>(i);
  }
  c.Sides = value(sides_, kSidesBox);
  c.Tracks = value(tracks_, kTracksBox);
  c.Sectors = value(sectors_, kSectorsBox);
  c.SectorBytes = bytes_->currentText().toInt();
  c.Interleave = value(interleave_, kInterleaveBox);
  c.FirstSector = value(firstSector_, kFirstSectorBox);
  c.Header = header_->isChecked();
  c.Formatted = format_->isChecked();
  return c;
}

// The enums must hold 0 to 3 to index the buttons. Only sides_ is silenced: setting its text would
// otherwise fire Sides_Change, which calls showChoices again; setChecked on a radio button emits
// no clicked, so the groups need no blocker.
void NewDiskDialog::showChoices(const NewDiskChoices& c) {
  formats_[static_cast<int>(c.Format)]->setChecked(true);
  fileSystems_[static_cast<int>(c.FileSystem)]->setChecked(true);
  const QSignalBlocker quietSides(sides_);
  sides_->setCurrentText(QString::number(c.Sides));
  tracks_->setCurrentText(QString::number(c.Tracks));
  sectors_->setCurrentText(QString::number(c.Sectors));
  const int bytesIndex = bytes_->findText(QString::number(c.SectorBytes));
  // A byte count missing from the list falls back to kDefaultSectorBytes's item; if that is
  // missing too, findText gives -1 and the box shows no selection.
  bytes_->setCurrentIndex(bytesIndex >= 0 ? bytesIndex
                                          : bytes_->findText(QString::number(kDefaultSectorBytes)));
  interleave_->setCurrentText(QString::number(c.Interleave));
  firstSector_->setCurrentText(QString::number(c.FirstSector));
  header_->setChecked(c.Header);
  format_->setChecked(c.Formatted);
  fileSystemFrame_->setEnabled(FileSystemOptionsEnabled(c));
}

// An index outside 0 to 3 is ignored; otherwise the current choices are read, the format rule
// applied, and every control rewritten.
void NewDiskDialog::VDiskF_Click(int index) {
  if (index < 0 || index > 3) return;
  NewDiskChoices c = choices();
  ChooseImageFormat(c, static_cast<ImageFormat>(index));
  showChoices(c);
}

// The same round trip as VDiskF_Click, with the file-system rule.
void NewDiskDialog::DOS_Click(int index) {
  if (index < 0 || index > 3) return;
  NewDiskChoices c = choices();
  ChooseFileSystem(c, static_cast<FileSystem>(index));
  showChoices(c);
}

// Only the frame follows the box here, without FileSystemOptionsEnabled; the next showChoices sets
// the frame by that rule again.
void NewDiskDialog::Format_Click() { fileSystemFrame_->setEnabled(format_->isChecked()); }

void NewDiskDialog::Sides_Change() {
  // An emptied box waits for the next key (or for the user to leave it).
  if (sides_->currentText().isEmpty()) return;
  // showChoices blocks sides_, so writing the checked sides text back does not start this handler
  // again.
  NewDiskChoices c = choices();
  ChooseSides(c, CheckedBoxValue(FromQString(sides_->currentText()), kSidesBox));
  showChoices(c);
}

void NewDiskDialog::RangedBox_Finished(QComboBox* box) {
  const RangedBox* range = rangeOf(box);
  if (!range) return;
  const std::string text = FromQString(box->currentText());
  // An unchanged text is not written back, so a valid entry raises no currentTextChanged.
  const std::string checked = CheckedBoxText(text, *range);
  // A sides box put back to its default runs its rule through its change.
  if (checked != text) box->setCurrentText(ToQString(checked));
}

void NewDiskDialog::Aceptar_Click() {
  // Boxes the user never left are checked here; sides is not in this list, and choices() still
  // reads it through CheckedBoxValue.
  for (QComboBox* b : {tracks_, sectors_, interleave_, firstSector_}) {
    const std::string text = FromQString(b->currentText());
    const std::string checked = CheckedBoxText(text, *rangeOf(b));
    if (checked != text) b->setCurrentText(ToQString(checked));
  }
  const NewDiskChoices c = choices();
  if (std::string refusal = NewDiskRefusal(c, language_); !refusal.empty()) {
    // The dialog stays open so that the user can change the choice.
    prompter_.ok(refusal, {}, PromptIcon::Exclamation);
    return;
  }
  // cancelled_ starts true and only this line clears it, so Cancel, Escape or closing the window
  // all count as cancelled.
  cancelled_ = false;
  accept();
}

void NewDiskDialog::Cancelar_Click() {
  cancelled_ = true;
  reject();
}

// The choices are read after exec returns, while the dialog and its widgets still exist on the
// stack.
std::optional<NewDiskChoices> NewDiskDialog::Ask(Prompter& prompter, QWidget* parent,
                                                 const LanguageState& language) {
  NewDiskDialog dialog(prompter, parent, language);
  dialog.exec();
  if (dialog.cancelled()) return std::nullopt;
  return dialog.choices();
}

}  // namespace brindle
