#include "ui/principal.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "core/text.h"
#include "core/ui_text.h"
#include "core/version.h"
#include "platform/dir_grid.h"
#include "platform/program_launcher.h"
#include "platform/qt_file_dialogs.h"
#include "platform/qt_prompter.h"
#include "platform/qt_translations.h"
#include "settings/stored_path.h"
#include "ui/about_box.h"
#include "ui/audio_options_dialog.h"
#include "ui/colour_options_dialog.h"
#include "ui/context_menu_controller.h"
#include "ui/directory_panel.h"
#include "ui/disk_map_panel.h"
#include "ui/fat_editor.h"
#include "ui/file_menu_controller.h"
#include "ui/os9_id_dialog.h"
#include "ui/pc_browser.h"
#include "ui/pc_browser_panel.h"
#include "ui/preview_panel.h"
#include "ui/sector_panel.h"
#include "ui/tabbed_options_dialog.h"
#include "ui/vdk_header_dialog.h"
#include "ui/window_menus.h"
#include "workflow/column_settings.h"
#include "workflow/file_menu_actions.h"
#include "workflow/grid_sort.h"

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
  startProgress_ = externals.Progress ? std::move(externals.Progress) : ProgressDialogs();
  FileDialogs* dialogs = externals.Dialogs;
  if (dialogs == nullptr) {
    ownDialogs_ = std::make_unique<QtFileDialogs>(this);
    dialogs = ownDialogs_.get();
  }
  editBitmap_ = std::move(externals.EditBitmap);
  colourPicker_ = externals.Colours;
  if (!editBitmap_) {
    editBitmap_ = [](Session& session, QWidget* owner) {
      FatEditor editor(session, owner);
      return editor.exec() == QDialog::Accepted;
    };
  }
  setWindowTitle(QString("Brindlemark Version: ") + kVersionText);
  controls_ = std::make_unique<WindowControls>(*this, session_.Language);
  menus_ = &controls_->menus();
  buildLayout();
  const WindowPanels panels{pcBrowser_, directory_, preview_, sectorView_, diskMap_};
  controls_->setPanels(panels);
  fileMenu_ = std::make_unique<FileMenuController>(
      session_, *dialogs, std::move(externals.AskNewDisk), panels, *menus_, *this);
  contextMenu_ = std::make_unique<ContextMenuController>(session_, panels, *menus_, *launcher_,
                                                         *this, startProgress_);
  connectPanels();
  connectMenus();
  resize(1100, 760);
  refreshDirtyState();
}

Principal::~Principal() = default;

// ---------------------------------------------------------------------------
// Menus

// The column menu: its check marks mirror which columns are shown. A column
// switched on or off stays so until the grid is filled again.
void Principal::showColumnsMenu() {
  DirGrid* g = directory_->grid();
  for (int n = 1; n <= kGridColumns; ++n)
    menus_->setEntryChecked("columnsMenu", n - 1, g->columnVisible(n));
  menus_->columnsMenu()->exec(QCursor::pos());
}

void Principal::toggleColumn(int index) {
  const int column = index + 1;
  DirGrid* g = directory_->grid();
  if (column < 1 || column > kGridColumns) return;
  g->setColumnVisible(column, !g->columnVisible(column));
  menus_->setEntryChecked("columnsMenu", index, g->columnVisible(column));
  directory_->layoutTotalsLines();
}

// Each entry is connected to what it does. The Options entries open their
// dialogs; those of the two header dialogs show a change at once.
void Principal::connectMenus() {
  const auto onTrigger = [this](QAction* action, auto work) {
    connect(action, &QAction::triggered, this, work);
  };
  onTrigger(menus_->action(OptionsEntry::Colours), [this] {
    ColourOptionsDialog::Open(
        session_, colourPicker_,
        [this](long c) { directory_->setAlternateRowColor(static_cast<RgbValue>(c)); }, this);
  });
  onTrigger(menus_->action(OptionsEntry::HeaderInfo), [this] {
    VdkHeaderDialog::Open(session_, this);
    refreshDirtyState();
  });
  onTrigger(menus_->action(OptionsEntry::Os9Info), [this] {
    Os9IdDialog::Open(session_, this);
    refreshDirtyState();
  });
  onTrigger(menus_->action(OptionsEntry::Audio),
            [this] { AudioOptionsDialog::Open(session_, this); });
  onTrigger(menus_->action(OptionsEntry::Options),
            [this] { TabbedOptionsDialog::Open(session_, this); });
  onTrigger(menus_->action(HelpEntry::HelpText), [this] { showHelpText(); });
  onTrigger(menus_->action(HelpEntry::WebPage), [this] { openProjectPage(); });
  onTrigger(menus_->action(HelpEntry::About), [this] { AboutBox::Open(session_.Language, this); });
  connect(menus_, &WindowMenus::languageChosen, this, [this](int index) { chooseLanguage(index); });
  connect(menus_, &WindowMenus::columnChosen, this, [this](int index) { toggleColumn(index); });
}

// ---------------------------------------------------------------------------
// Layout

// Upper band: the PC panes beside the preview and its options. Lower band:
// the directory beside the sector frame, which holds the sector view over
// the disk map. A window made smaller than the panels can be (a screen
// without a window manager allows it) scrolls rather than laying the
// panels' controls over one another.
void Principal::buildLayout() {
  auto* scroller = new QScrollArea(this);
  scroller->setObjectName("PrincipalScroll");
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setWidgetResizable(true);
  scroller->setFocusPolicy(Qt::NoFocus);
  setCentralWidget(scroller);
  auto* central = new QWidget(scroller);
  scroller->setWidget(central);
  auto* outer = new QVBoxLayout(central);

  auto* upper = new QHBoxLayout;
  pcBrowser_ = new PcBrowserPanel(session_, controls_->registry(), this);
  pcBrowser_->setFixedWidth(260);
  upper->addWidget(pcBrowser_);
  preview_ = new PreviewPanel(session_, this);
  preview_->registerControls(controls_->registry());
  upper->addWidget(preview_, 1);
  outer->addLayout(upper, 2);

  auto* lower = new QHBoxLayout;
  directory_ = new DirectoryPanel(session_, controls_->registry(), this);
  lower->addWidget(directory_, 1);
  auto* frame = new QGroupBox(this);
  frame->setObjectName("Frame1");
  auto* sectorColumn = new QVBoxLayout(frame);
  sectorView_ = new SectorPanel(session_, controls_->registry(), frame);
  sectorColumn->addWidget(sectorView_);
  diskMap_ = new DiskMapPanel(session_, controls_->registry(), frame);
  sectorColumn->addWidget(diskMap_, 1);
  // The frame keeps its width, which is never less than the sector view's
  // rows need: narrower, they would lie over one another.
  frame->setFixedWidth(std::max(280, frame->minimumSizeHint().width()));
  lower->addWidget(frame);
  outer->addLayout(lower, 3);
}

// The wiring between the panels: a file chosen in the PC browser opens; a
// record chosen in the grid is previewed; an image read again or sorted shows
// afresh. (The lists' context menus, Delete keys and drops are the context
// commands' own.)
void Principal::connectPanels() {
  connect(pcBrowser_, &PcBrowserPanel::fileChosen, this,
          [this](const QString& path, const QString& name) { openPcFile(path, name); });

  connect(fileMenu_.get(), &FileMenuController::imageReadAgain, this, [this] { showImage(); });
  connect(directory_, &DirectoryPanel::filled, this, [this] { refreshDirtyState(); });
  connect(directory_, &DirectoryPanel::recordEdited, this, [this](int) {
    // A name or a type can change how the map shows the record.
    diskMap_->imageChanged(diskMap_->selected());
    sectorView_->showSector(true);
    refreshDirtyState();
  });
  connect(directory_, &DirectoryPanel::sorted, this, [this](bool reverted, bool redraw) {
    if (reverted) {
      showImage();
      return;
    }
    // Sorted in the view only, the image keeps every byte: the map and the
    // sector view still show it as it is.
    if (!redraw) return;
    const int current = session_.CurrentEntryIndex;
    const DirEntry* e = session_.entry(current);
    // A sort that wrote the directory renumbered the records: only the cells
    // whose colour the new order changes are repainted.
    diskMap_->imageChanged(e && !e->deleted() ? current : -1);
    sectorView_->showSector(true);
    refreshDirtyState();
  });
  connect(directory_, &DirectoryPanel::recordSelected, this,
          [this](int record) { showRecord(record); });
  // A header under the pointer shows the column's long name (its entry of
  // the column menu).
  connect(directory_->grid(), &DirGrid::headerHover, this, [this](int column) {
    directory_->grid()->setTipText(ToQString(menus_->entryCaption("columnsMenu", column - 1)));
  });
  connect(directory_->grid(), &DirGrid::headerRightClick, this,
          [this](int, int) { showColumnsMenu(); });
  // Esc reads the image again (asking first when it has unsaved changes). A
  // press, not a release: the Esc that ends a cell's edit is the editor's.
  connect(directory_, &DirectoryPanel::keyPressed, this, [this](int key) {
    if (key == Qt::Key_Escape) fileMenu_->revertAfterAsking();
  });

  // The sector view and the disk map choose and mark each other's sector.
  connect(sectorView_, &SectorPanel::sectorShown, diskMap_, &DiskMapPanel::markSector);
  connect(diskMap_, &DiskMapPanel::sectorChosen, sectorView_,
          [this](int track, int sector) { sectorView_->goTo(track, sector); });
  connect(diskMap_, &DiskMapPanel::allocationText, sectorView_, &SectorPanel::setAllocationText);
  connect(sectorView_, &SectorPanel::bitmapEditorAsked, this, [this] { openBitmapEditor(); });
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
  refreshDirtyState();
  if (!ConfirmExit(session_)) return false;
  if (!session_.SettingsPath.empty()) preview_->storePickedChoices();
  const QString name = pcBrowser_->chosenName();
  storeSetting("ArchivoActual",
               PathToSettingsText(JoinPath(pcBrowser_->currentFolder(), name).toStdString()));
  return true;
}

}  // namespace brindle
