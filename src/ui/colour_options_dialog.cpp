/*
 * Builds the colour options dialog: one row per colour entry, each with a label, a text box
 * showing the colour and a "..." button, plus a Normal button. ColorsUpdating is raised around
 * every write the dialog makes to the boxes, so the textChanged those writes cause does not act in
 * Color_Change. A caller may pass its own ColourPicker; otherwise the dialog creates and owns a
 * QtColourPicker. A changed colour is stored in the session at once, and the alternate-row entry
 * also goes to the optional callback.
 */
#include "ui/colour_options_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/qt_colour_picker.h"
#include "platform/qt_prompter.h"

namespace brindle {

ColourOptionsDialog::ColourOptionsDialog(Session& session, ColourPicker* picker,
                                         std::function<void(long)> alternateRowColour,
                                         QWidget* parent)
    : QDialog(parent), session_(session), picker_(picker),
      alternateRowColour_(std::move(alternateRowColour)) {
  // A null picker makes the dialog create one. ownPicker_ keeps it alive as long as the dialog,
  // and picker_ points to it.
  if (picker_ == nullptr) {
    ownPicker_ = std::make_unique<QtColourPicker>(this);
    picker_ = ownPicker_.get();
  }
  setObjectName("Opciones");
  setWindowTitle(ToQString(ColourOptionsCaption(session_)));
  auto* grid = new QGridLayout(this);
  // Row i holds entry i, and the object names LabelN, ColorN and BtnColoresN carry the same index.
  for (int i = 0; i < kColourOptionCount; ++i) {
    const QString n = QString::number(i);
    labels_[i] = new QLabel(ToQString(ColourLabel(session_, i)), this);
    labels_[i]->setObjectName("Label" + n);
    boxes_[i] = new QLineEdit(this);
    boxes_[i]->setObjectName("Color" + n);
    auto* pick = new QPushButton("...", this);
    pick->setObjectName("BtnColores" + n);
    grid->addWidget(labels_[i], i, 0);
    grid->addWidget(boxes_[i], i, 1);
    grid->addWidget(pick, i, 2);
    connect(pick, &QPushButton::clicked, this, [this, i] { BtnColores_Click(i); });
    // Every text change in a box goes to Color_Change with the row's index; the dialog's own
    // writes are filtered out there by ColorsUpdating.
    connect(boxes_[i], &QLineEdit::textChanged, this, [this, i] { Color_Change(i); });
  }
  auto* normal = new QPushButton("Normal", this);
  normal->setObjectName("Normal");
  grid->addWidget(normal, kColourOptionCount, 2);
  connect(normal, &QPushButton::clicked, this, [this] { Normal_Click(); });

  // The flag is raised so that filling the boxes with the session's current colours calls no
  // picker and stores nothing.
  ColorsUpdating = true;
  for (int i = 0; i < kColourOptionCount; ++i)
    showColour(i, session_.Language.Colors[static_cast<std::size_t>(i)].Value);
  ColorsUpdating = false;
}

ColourOptionsDialog::~ColourOptionsDialog() = default;

void ColourOptionsDialog::Open(Session& session, ColourPicker* picker,
                               std::function<void(long)> alternateRowColour, QWidget* parent) {
  ColourOptionsDialog dialog(session, picker, std::move(alternateRowColour), parent);
  dialog.exec();
}

QLineEdit* ColourOptionsDialog::colourBox(int entry) const {
  // Out-of-range entries give nullptr instead of reading past the arrays.
  return entry >= 0 && entry < kColourOptionCount ? boxes_[entry] : nullptr;
}

QLabel* ColourOptionsDialog::label(int entry) const {
  return entry >= 0 && entry < kColourOptionCount ? labels_[entry] : nullptr;
}

long ColourOptionsDialog::boxColour(int entry) const {
  QLineEdit* box = colourBox(entry);
  // The colour is read back from the box's background, not from its text; an entry with no box
  // gives 0.
  return box ? ValueOfQColor(box->palette().color(QPalette::Base)) : 0;
}

// The box shows the colour as text, and as its background the number in
// that text.
void ColourOptionsDialog::showColour(int entry, long colour) {
  // There is no range check here: callers pass entries from 0 to kColourOptionCount - 1. The
  // background is set from the box's text after setText, so it shows ColourText's output read back
  // through ColourOfText.
  QLineEdit* box = boxes_[entry];
  box->setText(ToQString(ColourText(colour)));
  QPalette p = box->palette();
  p.setColor(QPalette::Base, QColorOfValue(ColourOfText(FromQString(box->text()))));
  box->setPalette(p);
}

void ColourOptionsDialog::Color_Change(int entry) {
  // Ignores writes made by the dialog itself and entries that have no box.
  if (ColorsUpdating || colourBox(entry) == nullptr) return;
  // The picker starts from the background, which still holds the colour shown before this text
  // change.
  const long colour = picker_->pick(boxColour(entry));
  // The flag keeps showColour's setText from entering this handler again.
  ColorsUpdating = true;
  showColour(entry, colour);
  ColorsUpdating = false;
  // Only the alternate-row entry goes to the callback, and that happens before the colour is
  // stored.
  if (entry == kAlternateRowColor && alternateRowColour_) alternateRowColour_(colour);
  StoreColour(session_, entry, colour);
}

void ColourOptionsDialog::Normal_Click() {
  ColorsUpdating = true;
  // The session's colours are reset first; the boxes then show each entry's Default.
  RestoreDefaultColours(session_);
  for (int i = 0; i < kColourOptionCount; ++i)
    showColour(i, session_.Language.Colors[static_cast<std::size_t>(i)].Default);
  ColorsUpdating = false;
  if (alternateRowColour_) alternateRowColour_(ColourOfText(FromQString(boxes_[0]->text())));
}

}  // namespace brindle
