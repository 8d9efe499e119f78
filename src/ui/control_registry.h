// The controls the language loader reaches by name: the captions (labels,
// buttons, check boxes, group boxes) and the option lists of every panel of
// the main window. Each panel enters its own controls as it builds them; the
// window answers the loader's questions from here, so the settings file's
// control names keep working wherever a control lives.
//
// Names are the controls' object names, Windows-1252 as the settings file
// writes them, matched without regard to case of a-z. A caption keeps a base
// text beside what it shows: handlers that decorate a caption (a count, a
// file name) build on the base.
#pragma once

#include <QString>
#include <functional>
#include <map>
#include <string>
#include <string_view>

class QComboBox;
class QWidget;

namespace brindle {

class ControlRegistry {
 public:
  // What a list's owner does in place of a plain combo box's behaviour;
  // each one left empty does what a plain combo box does.
  struct ListHooks {
    // Chooses an entry as a user's choice would (the list's handler runs).
    std::function<void(int position)> Select;
    // Sets the edit text.
    std::function<void(std::string_view text)> SetText;
    // Replaces an entry's text, keeping the selection and the edit text.
    std::function<void(int index, std::string_view text)> Replace;
  };

  // Enters a label, button, check box or group box under its object name;
  // its caption now is its base text.
  void addCaption(QWidget* control);
  // Enters an option list under its object name.
  void addList(QComboBox* list, ListHooks hooks = {});

  // --- Captions ---------------------------------------------------------
  // Sets the caption and its base text; a name that is no control is
  // ignored.
  void setCaption(std::string_view control, std::string_view text);
  // Sets only what the control shows (the base stays).
  void showCaption(std::string_view control, std::string_view text);
  void setBaseText(std::string_view control, std::string_view text);
  std::string caption(std::string_view control) const;
  std::string baseText(std::string_view control) const;

  // --- Lists ------------------------------------------------------------
  QComboBox* list(std::string_view name) const;
  int listCount(std::string_view list) const;  // -1 for no such list
  std::string listText(std::string_view list) const;
  std::string listEntryText(std::string_view list, int index) const;
  int listIndex(std::string_view list) const;  // -1 for no such list
  void selectListEntry(std::string_view list, int position);
  void setListText(std::string_view list, std::string_view text);
  void replaceListEntry(std::string_view list, int index, std::string_view text);
  void addListEntry(std::string_view list, std::string_view text);

 private:
  struct Caption {
    QWidget* Widget = nullptr;
    QString Base;
  };
  struct List {
    QComboBox* Box = nullptr;
    ListHooks Hooks;
  };
  const Caption* findCaption(std::string_view name) const;
  const List* findList(std::string_view name) const;

  std::map<std::string, Caption> captions_;  // keys lower-cased
  std::map<std::string, List> lists_;        // keys lower-cased
};

}  // namespace brindle
