/*
 * Builds the main window's menus and keeps a table of them keyed by lower-cased name. Each table
 * entry holds its actions, their base texts and a count of designed entries. The constructor
 * creates the menu bar's menus and the free-standing ones, fills in the design captions, and then
 * records Designed so that later language loads can add and drop entries only above that floor.
 * Entries added to the context, conversion, language and column menus are connected as they are
 * created, and they report a choice through the class's signals.
 */
#include "ui/window_menus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <utility>

#include "core/text.h"
#include "core/ui_text.h"
#include "platform/qt_prompter.h"
#include "workflow/column_settings.h"

namespace brindle {

WindowMenus::WindowMenus(QMainWindow& window, const LanguageState& language)
    : QObject(&window), window_(window) {
  QMenuBar* bar = window.menuBar();
  QMenu* files = bar->addMenu("Files");
  QMenu* options = bar->addMenu("Options");
  QMenu* help = bar->addMenu("Help");
  // The menu bar is stored as the "mainmenu" table entry. Its entries are the three top-level menu
  // actions, and it has no Widget, so addEntry on it adds a new top-level menu instead of an
  // action.
  Menu mainMenu;
  for (QMenu* m : {files, options, help})
    mainMenu.Entries.push_back({m->menuAction(), m->menuAction()->text()});
  menus_["mainmenu"] = std::move(mainMenu);

  addMenu("FilesMenu", files);
  addMenu("OptionsMenu", options);
  addMenu("HelpMenu", help);
  // The Language menu is not put on the bar; it becomes the submenu of Options entry 0 below.
  QMenu* languages = new QMenu("Language", &window);
  addMenu("LanguageMenu", languages);
  columnsMenu_ = new QMenu(&window);
  addMenu("columnsMenu", columnsMenu_);
  contextMenu_ = new QMenu(&window);
  addMenu("PopMenu", contextMenu_);
  // Set after addMenu, so the widget's object name is MenuPop while its table key stays "popmenu".
  contextMenu_->setObjectName("MenuPop");
  conversionMenu_ = new QMenu(&window);
  addMenu("ConvMenu", conversionMenu_);

  // Design entries; the language section replaces their captions. The
  // conversion submenu is designed with seven entries; the four more of the
  // English list stand in until a language names the entries, and go with
  // a language whose list is shorter.
  const std::vector<std::pair<std::string, std::vector<const char*>>> design = {
      {"filesmenu", {"New", "-", "Open", "ReOpen (Undo)", "-", "Save", "Save As...", "-", "Exit"}},
      {"optionsmenu", {"Language", "Colours"}},
      {"helpmenu", {"Help (Information)", "Web", "About..."}},
      {"popmenu", {"View", "Edit", "Edit HEX", "Paint", "-", "Convert", "Save", "Delete"}},
      // Shown as they are when no language section names the entries.
      {"convmenu",
       {"BAS ASCII<->BAS (Token/Compress)", "BAS (CR)<->BAS (CRLF)", "-", "-> .BAS.DAT.BIN.TXT",
        "-> CAS", "-> WAV", "-> Audio", "-", "CCC <-> PAK", "-", "DSK <-> VDK"}},
  };
  // Each design caption doubles as its base text. setEntry grows a menu through addEntry, so these
  // entries are also connected, and column entries are made checkable.
  for (const auto& [name, entries] : design) {
    for (std::size_t j = 0; j < entries.size(); ++j) {
      setEntry(name, static_cast<int>(j), entries[j], entries[j]);
    }
  }
  // Entry n is captioned with grid column n + 1 in the session language; for example, entry 0 gets
  // ColumnHeaderOf(language, 1).
  for (int n = 0; n < kGridColumns; ++n) {
    std::string text = ColumnHeaderOf(language, n + 1);
    setEntry("columnsmenu", n, text, text);
  }
  // Designed becomes each menu's current size: 3 for the bar, 9 for Files, 3 for Help, 8 for the
  // context menu, kGridColumns for columns and 0 for the Language menu.
  for (auto& [name, m] : menus_) m.Designed = m.Entries.size();
  // Eleven conversion entries exist but only seven are designed. dropEntriesFrom can therefore
  // remove the last four when a language lists fewer.
  menus_["convmenu"].Designed = 7;
  // Options entries 0 and 1 come from the language; the others keep fixed
  // captions.
  Menu& opts = menus_["optionsmenu"];
  opts.Entries[0].Action->setMenu(languages);
  // The four fixed entries are added directly to the QMenu and the table, bypassing addEntry. They
  // land at positions 2 to 5, matching OptionsEntry, with base text equal to caption.
  for (const char* fixed : {"Header Info", "Info OS9/NitrOS-9", "Audio", "Opciones"}) {
    QAction* a = options->addAction(fixed);
    opts.Entries.push_back({a, fixed});
  }
  // Designed becomes 6, so dropEntriesFrom never removes the fixed entries.
  opts.Designed = opts.Entries.size();
  // Entry 5 of the context menu opens the conversion submenu.
  menus_["popmenu"].Entries[5].Action->setMenu(conversionMenu_);

  // One key sequence per File position. The empty ones fall on the separators at 1, 4 and 7.
  const QKeySequence shortcuts[] = {QKeySequence("Ctrl+N"), {}, QKeySequence("Ctrl+O"),
                                    QKeySequence("Ctrl+R"), {}, QKeySequence("Ctrl+S"),
                                    QKeySequence("Ctrl+A"), {}, QKeySequence("Ctrl+X")};
  Menu& f = menus_["filesmenu"];
  // Bounded by both sizes, so entries past the ninth get no shortcut.
  for (std::size_t j = 0; j < f.Entries.size() && j < std::size(shortcuts); ++j) {
    f.Entries[j].Action->setShortcut(shortcuts[j]);
  }
}

// Only the table key is lower-cased; the object name keeps its case.
void WindowMenus::addMenu(const QString& name, QMenu* menu) {
  menu->setObjectName(name);
  Menu m;
  m.Widget = menu;
  menus_[LowerAscii(FromQString(name))] = std::move(m);
}

// Lookup folds case with LowerAscii, so "FilesMenu" and "filesmenu" reach the same menu.
WindowMenus::Menu* WindowMenus::findMenu(std::string_view name) {
  auto it = menus_.find(LowerAscii(name));
  return it == menus_.end() ? nullptr : &it->second;
}

const WindowMenus::Menu* WindowMenus::findMenu(std::string_view name) const {
  auto it = menus_.find(LowerAscii(name));
  return it == menus_.end() ? nullptr : &it->second;
}

// Returns null for an unknown menu or an out-of-range index. The setters and getters below treat
// null as nothing to do.
QAction* WindowMenus::entryAction(std::string_view menu, int index) const {
  const Menu* m = findMenu(menu);
  if (!m || index < 0 || index >= static_cast<int>(m->Entries.size())) return nullptr;
  return m->Entries[static_cast<std::size_t>(index)].Action;
}

// Only these four menus are connected. For context and conversion entries the position is mapped
// to an enumerated entry, and a position for which the mapping gives nothing stays unconnected.
// Each lambda captures its value at connection time.
void WindowMenus::connectEntry(std::string_view menu, QAction* action, int index) {
  const std::string name = LowerAscii(menu);
  if (name == "popmenu") {
    if (const std::optional<ContextEntry> entry = ContextEntryAt(index))
      connect(action, &QAction::triggered, this,
              [this, e = *entry] { emit contextEntryChosen(e); });
  } else if (name == "convmenu") {
    if (const std::optional<ConversionEntry> entry = ConversionEntryAt(index))
      connect(action, &QAction::triggered, this, [this, e = *entry] { emit conversionChosen(e); });
  } else if (name == "languagemenu") {
    connect(action, &QAction::triggered, this, [this, index] { emit languageChosen(index); });
  } else if (name == "columnsmenu") {
    connect(action, &QAction::triggered, this, [this, index] { emit columnChosen(index); });
  }
}

// Enumerator values are positions, so FileEntry::Save (5) is the sixth entry.
QAction* WindowMenus::action(FileEntry entry) const {
  return entryAction("FilesMenu", static_cast<int>(entry));
}

QAction* WindowMenus::action(OptionsEntry entry) const {
  return entryAction("OptionsMenu", static_cast<int>(entry));
}

QAction* WindowMenus::action(HelpEntry entry) const {
  return entryAction("HelpMenu", static_cast<int>(entry));
}

// Only Options entries 2 and 5 are recaptioned; entries 3 and 4 keep their fixed captions.
void WindowMenus::followLanguage(const LanguageState& language) {
  // Each keeps its base text whatever its caption.
  setEntry("OptionsMenu", static_cast<int>(OptionsEntry::HeaderInfo),
           Tr(language, "Header Info", "Informaci\xF3n de cabecera"), "Header Info");
  setEntry("OptionsMenu", static_cast<int>(OptionsEntry::Options),
           Tr(language, "Options", "Opciones"), "Opciones");
}

// Returning -1 tells a missing menu apart from an empty one.
int WindowMenus::entryCount(std::string_view menu) const {
  const Menu* m = findMenu(menu);
  return m ? static_cast<int>(m->Entries.size()) : -1;
}

void WindowMenus::addEntry(std::string_view menu) {
  Menu* m = findMenu(menu);
  if (!m) return;
  const int index = static_cast<int>(m->Entries.size());
  QAction* a = nullptr;
  // On the menu bar, a new top-level menu with an empty title is appended. Its menu action becomes
  // the entry, unconnected.
  if (LowerAscii(menu) == "mainmenu") {
    a = window_.menuBar()->addMenu(QString())->menuAction();
  } else {
    // New entries go before the fixed ones (the Options menu keeps four).
    const auto existing = m->Widget->actions();
    // The new action is inserted before the widget action at the table's entry count. It is
    // appended when the widget holds no more actions than the table; for example, a context menu
    // with 8 entries and 8 actions gets a ninth action at the end.
    const auto next = static_cast<qsizetype>(m->Entries.size());
    QAction* before = next < existing.size() ? existing.value(next) : nullptr;
    a = new QAction(m->Widget);
    m->Widget->insertAction(before, a);
    connectEntry(menu, a, index);
    // Language and column entries are checkable so setEntryChecked can mark them.
    if (LowerAscii(menu) == "languagemenu" || LowerAscii(menu) == "columnsmenu")
      a->setCheckable(true);
  }
  // The base text stays empty until setEntry gives one.
  m->Entries.push_back({a, {}});
}

void WindowMenus::setEntry(std::string_view menu, int index, std::string_view caption,
                           std::string_view base) {
  Menu* m = findMenu(menu);
  // A negative index is ignored. A missing index is reached by adding entries: setEntry on index 4
  // of a two-entry menu adds entries 2, 3 and 4, and leaves 2 and 3 without captions.
  if (!m || index < 0) return;
  while (static_cast<int>(m->Entries.size()) <= index) addEntry(menu);
  MenuEntry& e = m->Entries[static_cast<std::size_t>(index)];
  const QString text = ToQString(caption);
  // Bar entries never become separators. The submenu's title is set too, so the bar shows the
  // caption.
  if (LowerAscii(menu) == "mainmenu") {
    e.Action->setText(PlainAmpersands(text));
    if (e.Action->menu()) e.Action->menu()->setTitle(PlainAmpersands(text));
  } else {
    // A separator keeps no text: a menu draws a separator's text over its
    // line, as the caption of a section.
    e.Action->setSeparator(text == "-");
    e.Action->setText(text == "-" ? QString() : PlainAmpersands(text));
  }
  // The base text is kept apart from the caption, so recaptioning leaves it for entryBase.
  e.Base = ToQString(base);
}

void WindowMenus::dropEntriesFrom(std::string_view menu, int count) {
  Menu* m = findMenu(menu);
  if (!m || LowerAscii(menu) == "mainmenu") return;
  // keep is the larger of Designed and count, with a negative count taken as 0. For the conversion
  // menu (Designed 7), count 5 keeps 7 entries and count 9 keeps 9.
  const std::size_t keep = std::max(m->Designed, static_cast<std::size_t>(std::max(count, 0)));
  while (m->Entries.size() > keep) {
    // Deleting a QAction also removes it from the menus that show it.
    delete m->Entries.back().Action;
    m->Entries.pop_back();
  }
}

void WindowMenus::setEntryChecked(std::string_view menu, int index, bool checked) {
  QAction* a = entryAction(menu, index);
  if (!a) return;
  // Made checkable first, so an entry of any menu can carry a check mark.
  a->setCheckable(true);
  a->setChecked(checked);
}

void WindowMenus::setEntryEnabled(std::string_view menu, int index, bool enabled) {
  if (QAction* a = entryAction(menu, index)) a->setEnabled(enabled);
}

std::string WindowMenus::entryCaption(std::string_view menu, int index) const {
  const QAction* a = entryAction(menu, index);
  if (!a) return {};
  // A separator reads back as "-", the caption setEntry takes for one, and "&&" is read back as
  // "&".
  return a->isSeparator() ? "-" : FromQString(QString(a->text()).replace("&&", "&"));
}

std::string WindowMenus::entryBase(std::string_view menu, int index) const {
  const Menu* m = findMenu(menu);
  if (!m || index < 0 || index >= static_cast<int>(m->Entries.size())) return {};
  return FromQString(m->Entries[static_cast<std::size_t>(index)].Base);
}

// False also for a missing menu or entry.
bool WindowMenus::entryChecked(std::string_view menu, int index) const {
  const QAction* a = entryAction(menu, index);
  return a && a->isChecked();
}

bool WindowMenus::entryEnabled(std::string_view menu, int index) const {
  const QAction* a = entryAction(menu, index);
  return a && a->isEnabled();
}

}  // namespace brindle
