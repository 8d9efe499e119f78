#include "ui/principal.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "commands/command_runner.h"
#include "commands/image_writers.h"
#include "core/text.h"
#include "core/version.h"
#include "platform/dir_grid.h"
#include "platform/program_launcher.h"
#include "platform/qt_translations.h"
#include "platform/qt_file_dialogs.h"
#include "platform/qt_prompter.h"
#include "settings/stored_path.h"
#include "ui/column_settings.h"
#include "ui/directory_panel.h"
#include "ui/disk_map_panel.h"
#include "ui/file_menu_actions.h"
#include "ui/pc_browser.h"
#include "ui/pc_browser_panel.h"
#include "ui/preview_panel.h"
#include "ui/sector_panel.h"

namespace brindle {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Menu and button texts treat "&" as a shortcut marker; captions from the
// settings file mean a plain "&".
QString PlainAmpersands(const QString& s) {
  QString out = s;
  return out.replace('&', "&&");
}

}  // namespace

Principal::Principal(Prompter& prompter, QWidget* parent)
    : Principal(prompter, PrincipalExternals{}, parent) {}

Principal::Principal(Prompter& prompter, PrincipalExternals externals, QWidget* parent)
    : QMainWindow(parent), session_(prompter) {
  setObjectName("Principal");
  ProgramLauncher* launcher = externals.Launcher;
  if (launcher == nullptr) {
    ownLauncher_ = std::make_unique<DesktopProgramLauncher>();
    launcher = ownLauncher_.get();
  }
  runner_ = std::make_unique<CommandRunner>(session_, static_cast<CommandHost&>(*this), *launcher,
                                            DiskImageWriters());
  dialogs_ = externals.Dialogs;
  if (dialogs_ == nullptr) {
    ownDialogs_ = std::make_unique<QtFileDialogs>(this);
    dialogs_ = ownDialogs_.get();
  }
  askNewDisk_ = std::move(externals.AskNewDisk);
  setWindowTitle(QString("Brindlemark Version: ") + kVersionText);
  buildMenus();
  buildLayout();
  connectPanels();
  resize(1100, 760);
  RefreshDirtyState();
}

Principal::~Principal() = default;

// ---------------------------------------------------------------------------
// Menus

void Principal::addMenu(const QString& name, QMenu* menu) {
  menu->setObjectName(name);
  Menu m;
  m.Widget = menu;
  menus_[Lower(FromQString(name))] = std::move(m);
}

void Principal::buildMenus() {
  struct Design {
    const char* Name;
    std::vector<const char*> Entries;
  };
  QMenu* files = menuBar()->addMenu("Files");
  QMenu* options = menuBar()->addMenu("Options");
  QMenu* help = menuBar()->addMenu("Help");
  for (QMenu* m : {files, options, help}) mainMenuActions_.push_back(m->menuAction());
  Menu mainMenu;
  for (QAction* a : mainMenuActions_) mainMenu.Entries.push_back({a, a->text()});
  menus_["mainmenu"] = std::move(mainMenu);
  menus_["mainmenu"].Widget = nullptr;

  addMenu("FilesMenu", files);
  addMenu("OptionsMenu", options);
  addMenu("HelpMenu", help);
  QMenu* language = new QMenu("Language", this);
  addMenu("LanguageMenu", language);
  columnsMenu_ = new QMenu(this);
  addMenu("columnsMenu", columnsMenu_);
  contextMenu_ = new QMenu(this);
  addMenu("PopMenu", contextMenu_);
  contextMenu_->setObjectName("MenuPop");
  conversionMenu_ = new QMenu(this);
  addMenu("ConvMenu", conversionMenu_);

  // Design entries; the language section replaces their captions.
  const std::vector<std::pair<std::string, std::vector<const char*>>> design = {
      {"filesmenu", {"New", "-", "Open", "ReOpen (Undo)", "-", "Save", "Save As...", "-", "Exit"}},
      {"optionsmenu", {"Language", "Colours"}},
      {"helpmenu", {"Help (Information)", "Web", "About..."}},
      {"popmenu", {"View", "Edit", "Edit HEX", "Paint", "-", "Convert", "Save", "Delete"}},
  };
  for (const auto& [name, entries] : design) {
    for (std::size_t j = 0; j < entries.size(); ++j) {
      setMenuEntry(name, static_cast<int>(j), entries[j], entries[j]);
    }
  }
  for (int n = 0; n < kGridColumns; ++n) {
    std::string text = ColumnHeaderOf(session_.Language, n + 1);
    setMenuEntry("columnsmenu", n, text, text);
  }
  // Options entries 0 and 1 come from the language; the others keep fixed
  // captions.
  Menu& opts = menus_["optionsmenu"];
  opts.Entries[0].Action->setMenu(language);
  for (const char* fixed : {"Header Info", "Info OS9/NitrOS-9", "Audio", "Opciones"}) {
    QAction* a = options->addAction(fixed);
    int index = static_cast<int>(opts.Entries.size());
    opts.Entries.push_back({a, fixed});
    connect(a, &QAction::triggered, this, [this, index] { onMenuTriggered("OptionsMenu", index); });
  }
  // Entry 5 of the context menu opens the conversion submenu.
  menus_["popmenu"].Entries[5].Action->setMenu(conversionMenu_);

  const QKeySequence shortcuts[] = {QKeySequence("Ctrl+N"), {}, QKeySequence("Ctrl+O"),
                                    QKeySequence("Ctrl+R"), {}, QKeySequence("Ctrl+S"),
                                    QKeySequence("Ctrl+A"), {}, QKeySequence("Ctrl+X")};
  Menu& f = menus_["filesmenu"];
  for (std::size_t j = 0; j < f.Entries.size() && j < std::size(shortcuts); ++j) {
    f.Entries[j].Action->setShortcut(shortcuts[j]);
  }
}

void Principal::onMenuTriggered(const QString& menu, int entry) {
  if (menu == "FilesMenu") {
    FilesMenu_Click(entry);
    return;
  }
  if (menu == "LanguageMenu") {
    LanguageMenu_Click(entry);
    return;
  }
  if (menu == "MenuPop") {
    PopMenu_Click(entry);
    return;
  }
  if (menu == "ConvMenu") {
    PopMenu_Click(20 + entry);  // the conversion submenu's commands
    return;
  }
  // The other menus arrive with their own issues.
}

// ---------------------------------------------------------------------------
// Layout

// Upper band: the PC panes beside the preview and its options. Lower band:
// the directory beside the sector frame, which holds the sector view over
// the disk map.
void Principal::buildLayout() {
  auto* central = new QWidget(this);
  setCentralWidget(central);
  auto* outer = new QVBoxLayout(central);

  auto* upper = new QHBoxLayout;
  pcBrowser_ = new PcBrowserPanel(session_, controls_, this);
  pcBrowser_->setFixedWidth(260);
  upper->addWidget(pcBrowser_);
  preview_ = new PreviewPanel(session_, this);
  preview_->registerControls(controls_);
  upper->addWidget(preview_, 1);
  outer->addLayout(upper, 2);

  auto* lower = new QHBoxLayout;
  directory_ = new DirectoryPanel(session_, controls_, this);
  lower->addWidget(directory_, 1);
  auto* frame = new QGroupBox(this);
  frame->setObjectName("Frame1");
  frame->setFixedWidth(280);
  auto* sectorColumn = new QVBoxLayout(frame);
  sectorView_ = new SectorPanel(session_, controls_, frame);
  sectorColumn->addWidget(sectorView_);
  diskMap_ = new DiskMapPanel(session_, controls_, frame);
  sectorColumn->addWidget(diskMap_, 1);
  lower->addWidget(frame);
  outer->addLayout(lower, 3);
}

// The wiring between the panels: a file chosen in the PC browser opens; a
// record chosen in the grid is previewed; the lists' context menus, Delete
// keys and drops run the context commands; a drag of grid rows over the PC
// files shows that they may be dropped there.
void Principal::connectPanels() {
  connect(pcBrowser_, &PcBrowserPanel::fileChosen, this,
          [this](const QString& path, const QString& name) { openPcFile(path, name); });
  connect(pcBrowser_, &PcBrowserPanel::contextMenuAsked, this,
          [this](QPoint at) { File1_MouseDown(Qt::RightButton, at); });
  connect(pcBrowser_, &PcBrowserPanel::keyReleased, this, [this](int key) { File1_KeyUp(key); });
  connect(pcBrowser_, &PcBrowserPanel::dropped, this,
          [this](const QString& source) { File1_DragDrop(source); });
  connect(pcBrowser_, &PcBrowserPanel::gridRowsOver, directory_,
          &DirectoryPanel::showDropPossible);

  connect(directory_, &DirectoryPanel::saveClicked, this, [this] { SaveBtn_Click(); });
  connect(directory_, &DirectoryPanel::undoClicked, this, [this] { UndoBtn_Click(); });
  connect(directory_, &DirectoryPanel::filled, this, [this] { RefreshDirtyState(); });
  connect(directory_, &DirectoryPanel::recordSelected, this,
          [this](int record) { ListDirec_SelectionChange(record); });
  connect(directory_, &DirectoryPanel::contextMenuAsked, this,
          [this](QPoint at) { ListDirec_MouseDown(Qt::RightButton, at); });
  connect(directory_, &DirectoryPanel::keyReleased, this,
          [this](int key) { ListDirec_KeyUp(key); });
  connect(directory_, &DirectoryPanel::dropped, this,
          [this](const QString& source) { ListDirec_DragDrop(source); });
}

// ---------------------------------------------------------------------------
// Controls addressed by name

Principal::Menu* Principal::findMenu(std::string_view name) {
  auto it = menus_.find(Lower(name));
  return it == menus_.end() ? nullptr : &it->second;
}

const Principal::Menu* Principal::findMenu(std::string_view name) const {
  auto it = menus_.find(Lower(name));
  return it == menus_.end() ? nullptr : &it->second;
}

void Principal::setCaption(std::string_view control, std::string_view text) {
  controls_.setCaption(control, text);
}

int Principal::menuEntryCount(std::string_view menu) {
  const Menu* m = findMenu(menu);
  return m ? static_cast<int>(m->Entries.size()) : -1;
}

void Principal::addMenuEntry(std::string_view menu) {
  Menu* m = findMenu(menu);
  if (!m) return;
  const int index = static_cast<int>(m->Entries.size());
  QAction* a = nullptr;
  if (Lower(menu) == "mainmenu") {
    a = menuBar()->addMenu(QString())->menuAction();
  } else {
    // New entries go before the fixed ones (the Options menu keeps four).
    const auto existing = m->Widget->actions();
    const auto next = static_cast<qsizetype>(m->Entries.size());
    QAction* before = next < existing.size() ? existing.value(next) : nullptr;
    a = new QAction(m->Widget);
    m->Widget->insertAction(before, a);
    const QString name = m->Widget->objectName();
    connect(a, &QAction::triggered, this, [this, name, index] { onMenuTriggered(name, index); });
    if (Lower(menu) == "languagemenu" || Lower(menu) == "columnsmenu") a->setCheckable(true);
  }
  m->Entries.push_back({a, {}});
}

void Principal::setMenuEntry(std::string_view menu, int index, std::string_view caption,
                             std::string_view base) {
  Menu* m = findMenu(menu);
  if (!m || index < 0) return;
  while (static_cast<int>(m->Entries.size()) <= index) addMenuEntry(menu);
  MenuEntry& e = m->Entries[static_cast<std::size_t>(index)];
  const QString text = ToQString(caption);
  if (Lower(menu) == "mainmenu") {
    e.Action->setText(PlainAmpersands(text));
    if (e.Action->menu()) e.Action->menu()->setTitle(PlainAmpersands(text));
  } else {
    e.Action->setSeparator(text == "-");
    if (text != "-") e.Action->setText(PlainAmpersands(text));
  }
  e.Base = ToQString(base);
}

void Principal::setMenuEntryChecked(std::string_view menu, int index, bool checked) {
  Menu* m = findMenu(menu);
  if (!m || index < 0 || index >= static_cast<int>(m->Entries.size())) return;
  QAction* a = m->Entries[static_cast<std::size_t>(index)].Action;
  a->setCheckable(true);
  a->setChecked(checked);
}

std::string Principal::menuEntryCaption(std::string_view menu, int index) const {
  const Menu* m = findMenu(menu);
  if (!m || index < 0 || index >= static_cast<int>(m->Entries.size())) return {};
  QAction* a = m->Entries[static_cast<std::size_t>(index)].Action;
  return a->isSeparator() ? "-" : FromQString(QString(a->text()).replace("&&", "&"));
}

std::string Principal::menuEntryBase(std::string_view menu, int index) const {
  const Menu* m = findMenu(menu);
  if (!m || index < 0 || index >= static_cast<int>(m->Entries.size())) return {};
  return FromQString(m->Entries[static_cast<std::size_t>(index)].Base);
}

bool Principal::menuEntryChecked(std::string_view menu, int index) const {
  const Menu* m = findMenu(menu);
  if (!m || index < 0 || index >= static_cast<int>(m->Entries.size())) return false;
  return m->Entries[static_cast<std::size_t>(index)].Action->isChecked();
}

bool Principal::menuEntryEnabled(std::string_view menu, int index) const {
  const Menu* m = findMenu(menu);
  if (!m || index < 0 || index >= static_cast<int>(m->Entries.size())) return false;
  return m->Entries[static_cast<std::size_t>(index)].Action->isEnabled();
}

int Principal::listCount(std::string_view list) { return controls_.listCount(list); }

std::string Principal::listText(std::string_view list) { return controls_.listText(list); }

void Principal::selectListEntry(std::string_view list, int position) {
  controls_.selectListEntry(list, position);
}

void Principal::setListText(std::string_view list, std::string_view text) {
  controls_.setListText(list, text);
}

void Principal::replaceListEntry(std::string_view list, int index, std::string_view text) {
  controls_.replaceListEntry(list, index, text);
}

void Principal::addListEntry(std::string_view list, std::string_view text) {
  controls_.addListEntry(list, text);
}

void Principal::beginLoad() {
  busy_ = true;
  preview_->setBusy(true);
}

void Principal::endLoad() {
  busy_ = false;
  preview_->setBusy(false);
  // Qt's own buttons and dialogs speak the chosen language too.
  FollowLanguageInQtTexts(UiLanguageOf(session_.Language));
}

void Principal::setAlternateRowColor(long color) {
  directory_->setAlternateRowColor(static_cast<RgbValue>(color));
}

int Principal::gridColumnCount() { return directory_->grid()->columnCount(); }

void Principal::suspendGridRedraw() { directory_->grid()->setRedraw(false); }

void Principal::setColumnHeader(int column, std::string_view text) {
  directory_->grid()->setHeaderText(column, ToQString(text));
}

// ---------------------------------------------------------------------------
// Close

void Principal::closeEvent(QCloseEvent* event) {
  if (closeSteps()) {
    event->accept();
  } else {
    event->ignore();
  }
}

bool Principal::closeSteps() {
  RefreshDirtyState();
  if (!ConfirmExit(session_)) return false;
  const QString name = pcBrowser_->chosenName();
  storeSetting("ArchivoActual",
               PathToSettingsText(JoinPath(pcBrowser_->currentFolder(), name).toStdString()));
  return true;
}

}  // namespace brindle
