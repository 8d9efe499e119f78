// The main window's menus, reached by name: the menu bar (MainMenu) with
// FilesMenu, OptionsMenu (with LanguageMenu) and HelpMenu, the grid's
// columnsMenu, the context menu PopMenu (object name MenuPop) and its
// conversion submenu ConvMenu. The language loader addresses their entries
// by position; names are matched without regard to case of a-z.
//
// What an entry does is connected to it directly: the File, Options and Help
// menus' entries are reached by their enumerated entries (action()), and the
// menus whose entries a language adds report a choice as what it is: a
// context or conversion entry, a language, a column.
#pragma once

#include <QObject>
#include <QString>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_names.h"
#include "core/language_state.h"

class QAction;
class QMainWindow;
class QMenu;

namespace brindle {

// The File menu's entries, each value its position in the menu (the
// language section captions them in this order; the others are separators).
enum class FileEntry { New = 0, Open = 2, ReOpen = 3, Save = 5, SaveAs = 6, Exit = 8 };
// The Options menu's entries: the first two captioned by the language, the
// four after them fixed.
enum class OptionsEntry {
  Language = 0,
  Colours = 1,
  HeaderInfo = 2,
  Os9Info = 3,
  Audio = 4,
  Options = 5
};
// The Help menu's entries.
enum class HelpEntry { HelpText = 0, WebPage = 1, About = 2 };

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
  void setEntry(std::string_view menu, int index, std::string_view caption, std::string_view base);
  // Removes the entries from position `count` on, as far as they are not
  // the menu's designed entries (the menu bar keeps its menus).
  void dropEntriesFrom(std::string_view menu, int count);
  void setEntryChecked(std::string_view menu, int index, bool checked);
  void setEntryEnabled(std::string_view menu, int index, bool enabled);
  std::string entryCaption(std::string_view menu, int index) const;
  std::string entryBase(std::string_view menu, int index) const;
  bool entryChecked(std::string_view menu, int index) const;
  bool entryEnabled(std::string_view menu, int index) const;

  // The entries the window's own actions are connected to.
  QAction* action(FileEntry entry) const;
  QAction* action(OptionsEntry entry) const;
  QAction* action(HelpEntry entry) const;
  // The captions of the Options entries the language does not caption, in
  // the chosen language.
  void followLanguage(const LanguageState& language);

  // The context menu, opened over either list.
  QMenu* contextMenu() const { return contextMenu_; }
  // The menu of column names, opened over the grid's header row.
  QMenu* columnsMenu() const { return columnsMenu_; }

 signals:
  // An entry of the context menu or of its conversion submenu was chosen.
  void contextEntryChosen(ContextEntry entry);
  void conversionChosen(ConversionEntry entry);
  // Entry `index` of the language menu was chosen.
  void languageChosen(int index);
  // Entry `index` of the column menu was chosen (column index + 1).
  void columnChosen(int index);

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
  // Connects a new entry of the menus whose entries report a choice.
  void connectEntry(std::string_view menu, QAction* action, int index);

  QMainWindow& window_;
  std::map<std::string, Menu> menus_;  // keys lower-cased
  QMenu* contextMenu_ = nullptr;       // MenuPop
  QMenu* conversionMenu_ = nullptr;    // ConvMenu
  QMenu* columnsMenu_ = nullptr;       // columnsMenu
};

}  // namespace brindle
