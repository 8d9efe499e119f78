// The context-menu commands of the main window (view, edit, convert, copy,
// delete): the menu's captions as it opens, the entry points of both lists
// (right button, Delete key, drag and drop), and what the command runner sees
// of the window.
#include <QMenu>

#include <new>

#include "commands/command_runner.h"
#include "commands/command_table.h"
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
#include "ui/principal.h"
#include "ui/sector_panel.h"
#include "workflow/file_menu_actions.h"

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

void Principal::PopMenu_Click(int index) {
  runner_->PopupOrigin = popupOrigin_;
  RunCommand(session_, [&] { runner_->popMenuClick(index); });
}

void Principal::ConvMenu_Click(int index) {
  runner_->PopupOrigin = popupOrigin_;
  RunCommand(session_, [&] { runner_->convMenuClick(index); });
}

bool Principal::preparePopMenu(int origin) {
  popupOrigin_ = origin;
  std::vector<std::string> bases;
  for (int i = 0; i < menus_->entryCount("PopMenu"); ++i) bases.push_back(menus_->entryBase("PopMenu", i));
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
    menus_->setEntry("PopMenu", static_cast<int>(i), captions[i], bases[i]);
  for (int i = 0; i < menus_->entryCount("ConvMenu"); ++i)
    menus_->setEntryEnabled("ConvMenu", i, ConversionEntryRuns(i, origin));
  return true;
}

// ---------------------------------------------------------------------------
// The grid's entry points

void Principal::ListDirec_MouseDown(int button, QPoint at) {
  if (button != Qt::RightButton) return;
  if (!preparePopMenu(kGridOrigin)) return;
  // Each entry runs PopMenu_Click.
  menus_->contextMenu()->exec(directory_->grid()->viewport()->mapToGlobal(at));
}

void Principal::ListDirec_KeyUp(int key) {
  if (key != Qt::Key_Delete) return;
  popupOrigin_ = kGridOrigin;
  PopMenu_Click(kDeleteMenuIndex);
}

// PC files dropped on the grid are copied into the image.
void Principal::ListDirec_DragDrop(const QString& source) {
  if (source != "File1") return;
  popupOrigin_ = kPcListOrigin;
  PopMenu_Click(kCopyMenuIndex);
}

// ---------------------------------------------------------------------------
// CommandHost

std::string Principal::pcFolder() { return pcBrowser_->currentFolder().toStdString(); }

std::vector<std::string> Principal::selectedPcFiles() { return pcBrowser_->selectedNames(); }

std::string Principal::currentPcFile() { return pcBrowser_->currentName(); }

std::vector<int> Principal::selectedRecords() { return directory_->selectedRecords(); }

void Principal::refreshPcList() { pcBrowser_->refreshFiles(); }

// Called once a command has put a file into the image or deleted one. Some
// of these change only the records until the commit before saving (a delete
// on OS-9), so the change is noted on the records as well as in the bytes.
// The grid's filling steps the current record past the table; the record
// the command left current stays current. The map and the sector view show
// the image as it now is.
void Principal::refillGrid() {
  session_.Disk.RecordsChanged = true;
  const int current = session_.CurrentEntryIndex;
  FillDirectoryGrid();
  session_.CurrentEntryIndex = current;
  const DirEntry* e = session_.entry(current);
  RefreshAllocationDamage(session_);
  diskMap_->drawMap(e && !e->deleted() ? current : -1);
  sectorView_->showSector(true);
}

// The file goes to the viewer window, loaded afresh with the preview's
// choices of the moment.
void Principal::viewFile(const std::string& path) {
  FileViewer::Open(session_, *preview_, session_.CurrentFileData, path, this);
}

}  // namespace brindle
