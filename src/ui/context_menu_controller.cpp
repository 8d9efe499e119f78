#include "ui/context_menu_controller.h"

#include <QMenu>
#include <QWidget>
#include <new>

#include "commands/command_runner.h"
#include "commands/image_writers.h"
#include "commands/menu_captions.h"
#include "core/text.h"
#include "core/ui_text.h"
#include "disk/damage_places.h"
#include "platform/dir_grid.h"
#include "ui/directory_panel.h"
#include "ui/disk_map_panel.h"
#include "ui/file_viewer.h"
#include "ui/pc_browser.h"
#include "ui/pc_browser_panel.h"
#include "ui/preview_panel.h"
#include "ui/sector_panel.h"
#include "ui/window_menus.h"

namespace brindle {

namespace {

// Runs a command; one that runs out of memory stops where it stands and
// says so, and the window goes on.
template <typename Command>
void RunCommand(Session& s, Command command) {
  try {
    command();
  } catch (const std::bad_alloc&) {
    s.prompter().ok(OutOfMemoryText(s.Language), s.AppTitle, PromptIcon::Critical);
  }
}

}  // namespace

ContextMenuController::ContextMenuController(Session& session, const WindowPanels& panels,
                                             WindowMenus& menus, ProgramLauncher& launcher,
                                             QWidget& window, StartProgress startProgress)
    : session_(session),
      panels_(panels),
      menus_(menus),
      window_(window),
      startProgress_(std::move(startProgress)),
      runner_(std::make_unique<CommandRunner>(session, static_cast<CommandHost&>(*this), launcher,
                                              DiskImageWriters())) {
  connect(&menus_, &WindowMenus::contextEntryChosen, this, &ContextMenuController::run);
  connect(&menus_, &WindowMenus::conversionChosen, this, &ContextMenuController::runConversion);
  PcBrowserPanel* pcBrowser = panels_.PcBrowser;
  connect(pcBrowser, &PcBrowserPanel::contextMenuAsked, this,
          &ContextMenuController::pcListMenuAsked);
  connect(pcBrowser, &PcBrowserPanel::keyReleased, this, &ContextMenuController::pcListKeyReleased);
  connect(pcBrowser, &PcBrowserPanel::dropped, this, &ContextMenuController::droppedOnPcList);
  DirectoryPanel* directory = panels_.Directory;
  connect(directory, &DirectoryPanel::contextMenuAsked, this,
          &ContextMenuController::gridMenuAsked);
  connect(directory, &DirectoryPanel::keyReleased, this, &ContextMenuController::gridKeyReleased);
  connect(directory, &DirectoryPanel::dropped, this, &ContextMenuController::droppedOnGrid);
}

ContextMenuController::~ContextMenuController() = default;

void ContextMenuController::run(ContextEntry entry) {
  runner_->PopupOrigin = origin_;
  RunCommand(session_, [&] { runner_->popMenuClick(static_cast<int>(entry)); });
}

void ContextMenuController::runConversion(ConversionEntry entry) {
  runner_->PopupOrigin = origin_;
  RunCommand(session_, [&] { runner_->convMenuClick(static_cast<int>(entry)); });
}

void ContextMenuController::runFrom(int origin, ContextEntry entry) {
  origin_ = origin;
  run(entry);
}

bool ContextMenuController::prepare(int origin) {
  origin_ = origin;
  std::vector<std::string> bases;
  for (int i = 0; i < menus_.entryCount("PopMenu"); ++i)
    bases.push_back(menus_.entryBase("PopMenu", i));
  std::vector<std::string> captions;
  if (origin == kGridOrigin) {
    const std::vector<int> records = selectedRecords();
    captions = GridMenuCaptions(session_, bases, records);
    for (std::string& c : captions) c = ShownName(c);  // names from the image
    // The last selected row's record stays current.
    if (!records.empty()) session_.CurrentEntryIndex = records.back();
  } else {
    captions = PcListMenuCaptions(session_, bases, selectedPcFiles());
  }
  if (captions.empty()) return false;
  for (std::size_t i = 0; i < captions.size() && i < bases.size(); ++i)
    menus_.setEntry("PopMenu", static_cast<int>(i), captions[i], bases[i]);
  // Entries a language adds beyond the commands run nothing: disabled, as
  // the conversion entries that run nothing from this list.
  for (int i = 0; i < menus_.entryCount("PopMenu"); ++i)
    menus_.setEntryEnabled("PopMenu", i, ContextEntryAt(i).has_value());
  for (int i = 0; i < menus_.entryCount("ConvMenu"); ++i)
    menus_.setEntryEnabled("ConvMenu", i, ConversionEntryRuns(i, origin));
  return true;
}

// ---------------------------------------------------------------------------
// The file list's entry points

void ContextMenuController::pcListMenuAsked(QPoint at) {
  if (!prepare(kPcListOrigin)) return;
  // Each entry runs its command.
  menus_.contextMenu()->exec(panels_.PcBrowser->fileListViewport()->mapToGlobal(at));
}

void ContextMenuController::pcListKeyReleased(int key) {
  if (key == Qt::Key_Delete) runFrom(kPcListOrigin, ContextEntry::Delete);
}

// Rows of the grid dropped on the file list are copied to the PC.
void ContextMenuController::droppedOnPcList(const QString& source) {
  if (source == "ListDirec") runFrom(kGridOrigin, ContextEntry::Copy);
}

// ---------------------------------------------------------------------------
// The grid's entry points

void ContextMenuController::gridMenuAsked(QPoint at) {
  if (!prepare(kGridOrigin)) return;
  // Each entry runs its command.
  menus_.contextMenu()->exec(panels_.Directory->grid()->viewport()->mapToGlobal(at));
}

void ContextMenuController::gridKeyReleased(int key) {
  if (key == Qt::Key_Delete) runFrom(kGridOrigin, ContextEntry::Delete);
}

// PC files dropped on the grid are copied into the image.
void ContextMenuController::droppedOnGrid(const QString& source) {
  if (source == "File1") runFrom(kPcListOrigin, ContextEntry::Copy);
}

// ---------------------------------------------------------------------------
// CommandHost

std::string ContextMenuController::pcFolder() {
  return panels_.PcBrowser->currentFolder().toStdString();
}

std::vector<std::string> ContextMenuController::selectedPcFiles() {
  return panels_.PcBrowser->selectedNames();
}

std::vector<int> ContextMenuController::selectedRecords() {
  return panels_.Directory->selectedRecords();
}

void ContextMenuController::refreshPcList() { panels_.PcBrowser->refreshFiles(); }

// Called once a command has put a file into the image or deleted one. Some
// of these change only the records until the commit before saving (a delete
// on OS-9), so the change is noted on the records as well as in the bytes.
// The grid's filling steps the current record past the table; the record
// the command left current stays current. The map and the sector view show
// the image as it now is.
void ContextMenuController::refillGrid() { showImageAfterCommand(true); }

void ContextMenuController::imageRestored() { showImageAfterCommand(false); }

void ContextMenuController::showImageAfterCommand(bool changed) {
  if (changed) session_.Disk.RecordsChanged = true;
  const int current = session_.CurrentEntryIndex;
  panels_.Directory->fill();
  session_.CurrentEntryIndex = current;
  const DirEntry* e = session_.entry(current);
  const bool live = e && !e->deleted();
  RefreshAllocationDamage(session_);
  panels_.Map->imageChanged(live ? current : -1);
  // The file the command left current stays chosen in the grid, and the
  // preview shows what it holds now; the sector view shows once the sector
  // that choice leads to.
  panels_.Sectors->showSectorAfter(
      [&] {
        if (live) panels_.Directory->selectRecords({current});
      },
      true);
}

// The file goes to the viewer window, loaded afresh with the preview's
// choices of the moment.
void ContextMenuController::viewFile(const std::string& path) {
  FileViewer::Open(session_, *panels_.Preview, session_.CurrentFileData, path, &window_);
}

std::unique_ptr<Progress> ContextMenuController::startProgress(const std::string& label) {
  return startProgress_ ? startProgress_(&window_, label) : nullptr;
}

std::string ContextMenuController::conversionCaption(ConversionEntry entry) {
  std::string caption = menus_.entryBase("ConvMenu", static_cast<int>(entry));
  return caption == "-" ? std::string() : caption;
}

}  // namespace brindle
