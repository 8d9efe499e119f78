/*
 * Keeps two maps from lower-cased object names to captioned widgets and to combo boxes, so callers
 * reach controls by name whatever the case of a-z. A caption entry holds its widget and a base
 * text: setCaption changes both, showCaption changes only what is shown, and setBaseText changes
 * only the base. List operations call the owner's hooks when given and otherwise act on the
 * QComboBox directly, keeping the selection and edit text where entries change. Unknown names are
 * ignored, or answered with an empty string, null or -1. A control is found only after it has been
 * added.
 */
#include "ui/control_registry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include "core/text.h"
#include "platform/qt_prompter.h"

namespace brindle {

namespace {

// Reads what a label, button or group box shows; a button's doubled "&&" is collapsed to "&". Any
// other widget gives an empty string.
QString CaptionOf(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w))
    return QString(b->text()).replace("&&", "&");
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  return {};
}

// Writes by widget kind, with button text passed through PlainAmpersands; a widget of any other
// kind is left unchanged.
void SetCaptionOf(QWidget* w, const QString& text) {
  if (auto* l = qobject_cast<QLabel*>(w)) {
    l->setText(text);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->setText(PlainAmpersands(text));
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    g->setTitle(text);
  }
}

}  // namespace

void ControlRegistry::addCaption(QWidget* control) {
  // A second control with the same name replaces the first, and whatever it shows at this moment
  // becomes its base text.
  captions_[LowerAscii(FromQString(control->objectName()))] = {control, CaptionOf(control)};
}

void ControlRegistry::addList(QComboBox* list, ListHooks hooks) {
  lists_[LowerAscii(FromQString(list->objectName()))] = {list, std::move(hooks)};
}

const ControlRegistry::Caption* ControlRegistry::findCaption(std::string_view name) const {
  // The asked name is lower-cased like the keys, so "SaveBtn" and "savebtn" find the same entry.
  auto it = captions_.find(LowerAscii(name));
  return it == captions_.end() ? nullptr : &it->second;
}

const ControlRegistry::List* ControlRegistry::findList(std::string_view name) const {
  auto it = lists_.find(LowerAscii(name));
  return it == lists_.end() ? nullptr : &it->second;
}

void ControlRegistry::setCaption(std::string_view control, std::string_view text) {
  auto it = captions_.find(LowerAscii(control));
  if (it == captions_.end()) return;
  SetCaptionOf(it->second.Widget, ToQString(text));
  it->second.Base = ToQString(text);
}

void ControlRegistry::showCaption(std::string_view control, std::string_view text) {
  if (const Caption* c = findCaption(control)) SetCaptionOf(c->Widget, ToQString(text));
}

void ControlRegistry::setBaseText(std::string_view control, std::string_view text) {
  auto it = captions_.find(LowerAscii(control));
  if (it != captions_.end()) it->second.Base = ToQString(text);
}

std::string ControlRegistry::caption(std::string_view control) const {
  const Caption* c = findCaption(control);
  return c ? FromQString(CaptionOf(c->Widget)) : std::string();
}

std::string ControlRegistry::baseText(std::string_view control) const {
  const Caption* c = findCaption(control);
  return c ? FromQString(c->Base) : std::string();
}

QComboBox* ControlRegistry::list(std::string_view name) const {
  const List* l = findList(name);
  return l ? l->Box : nullptr;
}

int ControlRegistry::listCount(std::string_view list) const {
  const List* l = findList(list);
  return l ? l->Box->count() : -1;
}

std::string ControlRegistry::listText(std::string_view list) const {
  const List* l = findList(list);
  return l ? FromQString(l->Box->currentText()) : std::string();
}

std::string ControlRegistry::listEntryText(std::string_view list, int index) const {
  const List* l = findList(list);
  // An index outside the entries gives an empty string instead of reaching itemText.
  if (!l || index < 0 || index >= l->Box->count()) return {};
  return FromQString(l->Box->itemText(index));
}

int ControlRegistry::listIndex(std::string_view list) const {
  const List* l = findList(list);
  return l ? l->Box->currentIndex() : -1;
}

void ControlRegistry::selectListEntry(std::string_view list, int position) {
  const List* l = findList(list);
  if (!l || position < 0 || position >= l->Box->count()) return;
  // A Select hook takes the place of setCurrentIndex entirely, so the owner's handler runs as on a
  // user's choice.
  if (l->Hooks.Select) {
    l->Hooks.Select(position);
  } else {
    l->Box->setCurrentIndex(position);
  }
}

void ControlRegistry::setListText(std::string_view list, std::string_view text) {
  const List* l = findList(list);
  if (!l) return;
  QComboBox* c = l->Box;
  if (l->Hooks.SetText) {
    l->Hooks.SetText(text);
    return;
  }
  const QString t = ToQString(text);
  // An editable box takes any text; otherwise only an entry whose text findText matches is
  // selected, and unmatched text leaves the selection as it was.
  if (c->isEditable()) {
    c->setEditText(t);
  } else if (int i = c->findText(t); i >= 0) {
    c->setCurrentIndex(i);
  }
}

void ControlRegistry::replaceListEntry(std::string_view list, int index, std::string_view text) {
  const List* l = findList(list);
  if (!l || index < 0 || index >= l->Box->count()) return;
  if (l->Hooks.Replace) {
    l->Hooks.Replace(index, text);
    return;
  }
  QComboBox* c = l->Box;
  // Text and index are read first because setItemText on the current entry can change both; each
  // is put back afterwards.
  const QString edit = c->currentText();
  const int selected = c->currentIndex();
  c->setItemText(index, ToQString(text));
  if (c->currentIndex() != selected) c->setCurrentIndex(selected);
  if (c->isEditable()) c->setEditText(edit);
}

void ControlRegistry::addListEntry(std::string_view list, std::string_view text) {
  const List* l = findList(list);
  if (!l) return;
  QComboBox* c = l->Box;
  // Saved so that an editable box still shows the same text after addItem.
  const QString edit = c->currentText();
  c->addItem(ToQString(text));
  if (c->isEditable()) c->setEditText(edit);
}

}  // namespace brindle
