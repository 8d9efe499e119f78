/*
 * Builds the four lists of a view strip in the order its arrangement asks for, then serves them by
 * member, by name or by their current choice. The constructor lays each caption and list either
 * into a grid, one pair per row, or into a single horizontal row. A column keeps nextRow_ and a
 * stretched empty row at its foot so that addBelow can append widgets. The readers map each list's
 * index or text onto the types in view/, with defaults when nothing is selected.
 */
#include "ui/view_strip.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <array>

#include "core/text.h"
#include "platform/qt_prompter.h"
#include "ui/panel_parts.h"

namespace brindle {

namespace {

// Both names are compared after upper-casing ASCII, so "verasc" matches "VerAsc".
bool SameName(std::string_view a, std::string_view b) { return UpperAscii(a) == UpperAscii(b); }

enum class Choice { BasicView, CharSet, Zoom, Width };

// The order of the lists in each arrangement.
constexpr std::array<Choice, 4> kColumnOrder = {Choice::BasicView, Choice::CharSet, Choice::Zoom,
                                                Choice::Width};
constexpr std::array<Choice, 4> kRowOrder = {Choice::CharSet, Choice::Width, Choice::Zoom,
                                             Choice::BasicView};

QStringList Items(std::span<const std::string_view> texts) {
  QStringList items;
  for (std::string_view t : texts) items << ToQString(t);
  return items;
}

}  // namespace

ViewStrip::ViewStrip(Arrangement arrangement, std::span<const std::string_view> zoomItems,
                     std::string_view initialZoom, QWidget* parent)
    : QGroupBox(parent) {
  setObjectName("Caracteres");
  QHBoxLayout* row = nullptr;
  if (arrangement == Arrangement::Column)
    column_ = new QGridLayout(this);
  else
    row = new QHBoxLayout(this);

  // The arrangement chooses only the order; each choice builds the same caption and list either
  // way.
  for (Choice choice : arrangement == Arrangement::Column ? kColumnOrder : kRowOrder) {
    QLabel* caption = nullptr;
    QComboBox* list = nullptr;
    switch (choice) {
      case Choice::BasicView:
        caption = NamedLabel("Label7", "Basic:", this);
        list = basicView_ = ChoiceList(ToQString("VerAsc"), Items(kBasicViewItems), false, this);
        break;
      case Choice::CharSet:
        caption = NamedLabel("Label8", "Characters:", this);
        list = charSet_ = ChoiceList(ToQString("Opci\xF3nChar"), Items(kRowModeNames), false, this);
        break;
      case Choice::Zoom:
        caption = NamedLabel("Label9", "Zoom:", this);
        list = zoom_ = ChoiceList(ToQString("Zoom"), Items(zoomItems), true, this);
        // findText gives -1 when no item has initialZoom's text, and index -1 leaves nothing
        // selected.
        zoom_->setCurrentIndex(zoom_->findText(ToQString(initialZoom)));
        break;
      case Choice::Width:
        caption = NamedLabel("Label10", "Width:", this);
        list = width_ = ChoiceList(ToQString("Anchos"), Items(kWidthItems), true, this);
        break;
    }
    if (column_) {
      column_->addWidget(caption, nextRow_, 0);
      column_->addWidget(list, nextRow_, 1);
      ++nextRow_;
    } else {
      row->addWidget(caption);
      // In a row only the lists stretch, so they take the spare width while the captions keep
      // their size.
      row->addWidget(list, 1);
    }
  }
  // The empty row after the last list takes the spare height, which keeps the lists at the top.
  if (column_) column_->setRowStretch(nextRow_, 1);
}

void ViewStrip::addBelow(QWidget* w) {
  if (!column_) return;
  // The stretch moves down one row. With four lists, w goes into row 4, which loses its stretch,
  // and row 5 then takes the spare height.
  column_->setRowStretch(nextRow_, 0);
  column_->addWidget(w, nextRow_, 0, 1, 2);
  ++nextRow_;
  column_->setRowStretch(nextRow_, 1);
}

QComboBox* ViewStrip::list(std::string_view name) const {
  for (QComboBox* c : {basicView_, charSet_, zoom_, width_})
    if (SameName(FromQString(c->objectName()), name)) return c;
  return nullptr;
}

QLabel* ViewStrip::label(std::string_view name) const {
  // findChildren searches all descendants, so a label inside a widget added by addBelow is found
  // too.
  for (QLabel* l : findChildren<QLabel*>())
    if (SameName(FromQString(l->objectName()), name)) return l;
  return nullptr;
}

BasicView ViewStrip::basicView() const {
  const int i = basicView_->currentIndex();
  // Indexes 0 to 2 map onto BasicView in order; any other index, -1 included, gives Auto.
  return i >= 0 && i <= 2 ? static_cast<BasicView>(i) : BasicView::Auto;
}

RowMode ViewStrip::rowMode() const {
  const int i = charSet_->currentIndex();
  return i >= 0 && i <= 3 ? static_cast<RowMode>(i) : RowMode::Windows;
}

// An edited text selects no entry unless it is one of the entries' texts.
int ViewStrip::widthIndex() const {
  return width_->findText(width_->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

std::string ViewStrip::widthText() const { return FromQString(width_->currentText()); }

std::string ViewStrip::zoomText() const { return FromQString(zoom_->currentText()); }

}  // namespace brindle
