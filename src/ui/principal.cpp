#include "ui/principal.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "commands/command_runner.h"
#include "commands/image_writers.h"
#include "core/text.h"
#include "core/ui_text.h"
#include "core/version.h"
#include "platform/dir_grid.h"
#include "platform/program_launcher.h"
#include "platform/qt_translations.h"
#include "platform/qt_file_dialogs.h"
#include "platform/qt_prompter.h"
#include "settings/stored_path.h"
#include "ui/audio_options_dialog.h"
#include "ui/colour_options_dialog.h"
#include "ui/tabbed_options_dialog.h"
#include "ui/directory_panel.h"
#include "ui/disk_map_panel.h"
#include "ui/fat_editor.h"
#include "ui/os9_id_dialog.h"
#include "ui/pc_browser.h"
#include "ui/pc_browser_panel.h"
#include "ui/preview_panel.h"
#include "ui/sector_panel.h"
#include "ui/vdk_header_dialog.h"
#include "ui/window_menus.h"
#include "workflow/column_settings.h"
#include "workflow/file_menu_actions.h"

namespace brindle {

Principal::Principal(Prompter& prompter, QWidget* parent)
    : Principal(prompter, PrincipalExternals{}, parent) {}

Principal::Principal(Prompter& prompter, PrincipalExternals externals, QWidget* parent)
    : QMainWindow(parent), session_(prompter) {
  setObjectName("Principal");
  ProgramLauncher* launcher = externals.Launcher;
  if (launcher == nullptr) {
    auto desktop = std::make_unique<DesktopProgramLauncher>();
    desktop->followLanguage(session_.Language);
    launcher = desktop.get();
    ownLauncher_ = std::move(desktop);
  }
  launcher_ = launcher;
  openWebPage_ = std::move(externals.OpenWebPage);
  runner_ = std::make_unique<CommandRunner>(session_, static_cast<CommandHost&>(*this), *launcher,
                                            DiskImageWriters());
  dialogs_ = externals.Dialogs;
  if (dialogs_ == nullptr) {
    ownDialogs_ = std::make_unique<QtFileDialogs>(this);
    dialogs_ = ownDialogs_.get();
  }
  askNewDisk_ = std::move(externals.AskNewDisk);
  editBitmap_ = std::move(externals.EditBitmap);
  colourPicker_ = externals.Colours;
  if (!editBitmap_) {
    editBitmap_ = [](Session& session, QWidget* owner) {
      FatEditor editor(session, owner);
      return editor.exec() == QDialog::Accepted;
    };
  }
  setWindowTitle(QString("Brindlemark Version: ") + kVersionText);
  menus_ = new WindowMenus(*this, session_.Language);
  connect(menus_, &WindowMenus::triggered, this,
          [this](const QString& menu, int entry) { onMenuTriggered(menu, entry); });
  buildLayout();
  connectPanels();
  resize(1100, 760);
  RefreshDirtyState();
}

Principal::~Principal() = default;

// ---------------------------------------------------------------------------
// Menus

// The column menu: its check marks mirror which columns are shown. A column
// switched on or off stays so until the grid is filled again.
void Principal::ListDirec_HeaderRightClick() {
  DirGrid* g = directory_->grid();
  for (int n = 1; n <= kGridColumns; ++n)
    menus_->setEntryChecked("columnsMenu", n - 1, g->columnVisible(n));
  menus_->columnsMenu()->exec(QCursor::pos());
}

void Principal::columnsMenu_Click(int index) {
  const int column = index + 1;
  DirGrid* g = directory_->grid();
  if (column < 1 || column > kGridColumns) return;
  g->setColumnVisible(column, !g->columnVisible(column));
  menus_->setEntryChecked("columnsMenu", index, g->columnVisible(column));
  directory_->layoutTotalsLines();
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
  if (menu == "OptionsMenu" && menuEntryBase("OptionsMenu", entry) == "Audio") {
    AudioOptionsDialog::Open(session_, this);
    return;
  }
  if (menu == "OptionsMenu" && entry == 1) {
    ColourOptionsDialog::Open(session_, colourPicker_, [this](long c) { setAlternateRowColor(c); }, this);
    return;
  }
  if (menu == "OptionsMenu" && entry > 1 && menuEntryBase("OptionsMenu", entry) == "Opciones") {
    TabbedOptionsDialog::Open(session_, this);
    return;
  }
  if (menu == "OptionsMenu" && menuEntryBase("OptionsMenu", entry) == "Header Info") {
    VdkHeaderDialog::Open(session_, this);
    RefreshDirtyState();
    return;
  }
  if (menu == "OptionsMenu" && menuEntryBase("OptionsMenu", entry) == "Info OS9/NitrOS-9") {
    Os9IdDialog::Open(session_, this);
    RefreshDirtyState();
    return;
  }
  if (menu == "columnsMenu") {
    columnsMenu_Click(entry);
    return;
  }
  if (menu == "ConvMenu") {
    ConvMenu_Click(entry);  // the conversion submenu's commands
    return;
  }
  if (menu == "HelpMenu") {
    HelpMenu_Click(entry);
    return;
  }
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

  connect(directory_, &DirectoryPanel::saveClicked, this, [this] { SaveBtn_Click(); });
  connect(directory_, &DirectoryPanel::undoClicked, this, [this] { UndoBtn_Click(); });
  connect(directory_, &DirectoryPanel::filled, this, [this] { RefreshDirtyState(); });
  connect(directory_, &DirectoryPanel::recordEdited, this, [this](int) {
    sectorView_->showSector(true);
    RefreshDirtyState();
  });
  connect(directory_, &DirectoryPanel::sorted, this, [this](bool reverted) {
    if (reverted) {
      showImage();
      return;
    }
    diskMap_->drawMap(-1);
    FillDirectoryGrid();
    sectorView_->showSector(true);
  });
  connect(directory_, &DirectoryPanel::recordSelected, this,
          [this](int record) { ListDirec_SelectionChange(record); });
  connect(directory_, &DirectoryPanel::contextMenuAsked, this,
          [this](QPoint at) { ListDirec_MouseDown(Qt::RightButton, at); });
  connect(directory_, &DirectoryPanel::keyReleased, this,
          [this](int key) { ListDirec_KeyUp(key); });
  // A header under the pointer shows the column's long name (its entry of
  // the column menu).
  connect(directory_->grid(), &DirGrid::headerHover, this, [this](int column) {
    directory_->grid()->setTipText(
        ToQString(menus_->entryCaption("columnsMenu", column - 1)));
  });
  connect(directory_->grid(), &DirGrid::headerRightClick, this,
          [this](int, int) { ListDirec_HeaderRightClick(); });
  connect(directory_, &DirectoryPanel::keyPressed, this,
          [this](int key) { ListDirec_KeyDown(key); });
  connect(directory_, &DirectoryPanel::dropped, this,
          [this](const QString& source) { ListDirec_DragDrop(source); });

  // The sector view and the disk map choose and mark each other's sector.
  connect(sectorView_, &SectorPanel::sectorShown, diskMap_, &DiskMapPanel::markSector);
  connect(diskMap_, &DiskMapPanel::sectorChosen, sectorView_,
          [this](int track, int sector) { sectorView_->goTo(track, sector); });
  connect(diskMap_, &DiskMapPanel::allocationText, sectorView_, &SectorPanel::setAllocationText);
  connect(sectorView_, &SectorPanel::bitmapEditorAsked, this, [this] { openBitmapEditor(); });
}

// ---------------------------------------------------------------------------
// Controls addressed by name

void Principal::setCaption(std::string_view control, std::string_view text) {
  controls_.setCaption(control, text);
}

int Principal::menuEntryCount(std::string_view menu) { return menus_->entryCount(menu); }

void Principal::addMenuEntry(std::string_view menu) { menus_->addEntry(menu); }

void Principal::setMenuEntry(std::string_view menu, int index, std::string_view caption,
                             std::string_view base) {
  menus_->setEntry(menu, index, caption, base);
}

void Principal::setMenuEntryChecked(std::string_view menu, int index, bool checked) {
  menus_->setEntryChecked(menu, index, checked);
}

void Principal::endMenuEntries(std::string_view menu, int count) {
  menus_->dropEntriesFrom(menu, count);
}

int Principal::listCount(std::string_view list) { return controls_.listCount(list); }

std::string Principal::listText(std::string_view list) { return controls_.listText(list); }

std::string Principal::listEntryText(std::string_view list, int index) {
  return controls_.listEntryText(list, index);
}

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
  sectorView_->followLanguage();
  diskMap_->followLanguage();
  // The Options entries the language text does not caption: each keeps its
  // base text whatever its caption.
  static constexpr struct {
    const char* Base;
    const char* English;
    const char* Spanish;
  } kFixedEntries[] = {{"Header Info", "Header Info", "Informaci\xF3n de cabecera"},
                       {"Opciones", "Options", "Opciones"}};
  for (int j = 0; j < menus_->entryCount("OptionsMenu"); ++j) {
    for (const auto& fixed : kFixedEntries) {
      if (menus_->entryBase("OptionsMenu", j) == fixed.Base)
        menus_->setEntry("OptionsMenu", j, Tr(session_.Language, fixed.English, fixed.Spanish),
                         fixed.Base);
    }
  }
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
