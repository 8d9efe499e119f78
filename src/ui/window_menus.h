// The main window's menus, reached by name: the menu bar (MainMenu) with
// FilesMenu, OptionsMenu (with LanguageMenu) and HelpMenu, the grid's
// columnsMenu, the context menu PopMenu (object name MenuPop) and its
// conversion submenu ConvMenu. The language loader addresses their entries
// by position; names are matched without regard to case of a-z. Every
// entry chosen is reported by its menu's object name and position.
#pragma once

#include <QObject>
#include <QString>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/language_state.h"

class QAction;
class QMainWindow;
class QMenu;

namespace brindle {

class WindowMenus : public QObject {
  Q_OBJECT
 public:
  // Builds the menus into window's menu bar with their design entries (the
  // column names in the given language).
  WindowMenus(QMainWindow& window, const LanguageState& language);

  // -1 for no such menu.
  int entryCount(std::string_view menu) const;
  // Adds an entry at the end of the menu's language entries (the Options
  // menu keeps its fixed entries last).
  void addEntry(std::string_view menu);
  // Sets an entry's caption ("-" a separator line) and base text, adding
  // entries up to it.
  void setEntry(std::string_view menu, int index, std::string_view caption,
                std::string_view base);
  // Removes the entries from position `count` on, as far as they are not
  // the menu's designed entries (the menu bar keeps its menus).
  void dropEntriesFrom(std::string_view menu, int count);
  void setEntryChecked(std::string_view menu, int index, bool checked);
  void setEntryEnabled(std::string_view menu, int index, bool enabled);
  std::string entryCaption(std::string_view menu, int index) const;
  std::string entryBase(std::string_view menu, int index) const;
  bool entryChecked(std::string_view menu, int index) const;
  bool entryEnabled(std::string_view menu, int index) const;

  // The context menu, opened over either list.
  QMenu* contextMenu() const { return contextMenu_; }
  // The menu of column names, opened over the grid's header row.
  QMenu* columnsMenu() const { return columnsMenu_; }

 signals:
  // An entry was chosen: its menu's object name and position.
  void triggered(const QString& menu, int entry);

 private:
  struct MenuEntry {
    QAction* Action = nullptr;
    QString Base;
  };
  struct Menu {
    QMenu* Widget = nullptr;  // the menu the entries live in
    std::vector<MenuEntry> Entries;
    std::size_t Designed = 0;  // entries the window itself gives the menu
  };
  void addMenu(const QString& name, QMenu* menu);
  Menu* findMenu(std::string_view name);
  const Menu* findMenu(std::string_view name) const;
  QAction* entryAction(std::string_view menu, int index) const;

  QMainWindow& window_;
  std::map<std::string, Menu> menus_;  // keys lower-cased
  QMenu* contextMenu_ = nullptr;       // MenuPop
  QMenu* conversionMenu_ = nullptr;    // ConvMenu
  QMenu* columnsMenu_ = nullptr;       // columnsMenu
};

}  // namespace brindle
