/*
 * Connects the File menu's entries and the directory panel's Save and Undo buttons to handlers.
 * The handlers call the workflow functions and then bring the panels up to date. Each dialog gets
 * a fresh PcBrowserPlace taken from the PC browser, and a new or chosen file is shown through
 * selectPcFile. showImageState sets which entries are enabled from the image's state.
 */
#include "ui/file_menu_controller.h"

#include <QAction>
#include <QComboBox>
#include <QWidget>

#include "platform/qt_prompter.h"
#include "ui/directory_panel.h"
#include "ui/disk_map_panel.h"
#include "ui/new_disk_dialog.h"
#include "ui/pc_browser.h"
#include "ui/pc_browser_panel.h"
#include "ui/window_menus.h"
#include "workflow/file_menu_actions.h"

namespace brindle {

FileMenuController::FileMenuController(Session& session, FileDialogs& dialogs,
                                       NewDiskQuestion askNewDisk, const WindowPanels& panels,
                                       WindowMenus& menus, QWidget& window)
    : session_(session),
      dialogs_(dialogs),
      askNewDisk_(std::move(askNewDisk)),
      panels_(panels),
      menus_(menus),
      window_(window) {
  // Connects one menu entry's triggered signal to a handler given as a member pointer.
  const auto onTrigger = [this](FileEntry entry, void (FileMenuController::*work)()) {
    connect(menus_.action(entry), &QAction::triggered, this, work);
  };
  onTrigger(FileEntry::New, &FileMenuController::newImage);
  onTrigger(FileEntry::Open, &FileMenuController::open);
  onTrigger(FileEntry::ReOpen, &FileMenuController::reopen);
  onTrigger(FileEntry::Save, &FileMenuController::save);
  onTrigger(FileEntry::SaveAs, &FileMenuController::saveAs);
  onTrigger(FileEntry::Exit, &FileMenuController::exit);
  // The Save button runs the same handler as Save, and Undo the same one as ReOpen.
  connect(panels_.Directory, &DirectoryPanel::saveClicked, this, &FileMenuController::save);
  connect(panels_.Directory, &DirectoryPanel::undoClicked, this, &FileMenuController::reopen);
}

// Read again on each call, so the dialogs see the current folder and pattern list. All the items
// are kept in order, because NewFileFilter skips items by position.
PcBrowserPlace FileMenuController::pcBrowserPlace() const {
  PcBrowserPlace place;
  place.Folder = std::filesystem::path(panels_.PcBrowser->currentFolder().toStdString());
  const QComboBox* patterns = panels_.PcBrowser->patternList();
  for (int i = 0; i < patterns->count(); ++i)
    place.PatternItems.push_back(FromQString(patterns->itemText(i)));
  place.PatternText = FromQString(patterns->currentText());
  return place;
}

void FileMenuController::selectPcFile(const std::filesystem::path& path) {
  const QString folder = QString::fromStdString(path.parent_path().string());
  const QString name = QString::fromStdString(path.filename().string());
  // A file the pattern hides is not opened.
  if (panels_.PcBrowser->showFolder(folder)) panels_.PcBrowser->selectFile(name);
  panels_.PcBrowser->setPathText(QString::fromStdString(path.string()));
}

void FileMenuController::newImage() {
  // An empty askNewDisk_ asks with the real dialog; no choices means it was cancelled, and nothing
  // happens.
  std::optional<NewDiskChoices> choices =
      askNewDisk_ ? askNewDisk_()
                  : NewDiskDialog::Ask(session_.prompter(), &window_, session_.Language);
  if (!choices) return;
  if (auto path = NewImageFile(session_, dialogs_, *choices, pcBrowserPlace())) selectPcFile(*path);
}

void FileMenuController::open() {
  if (auto path = ChooseImageToOpen(session_.Language, dialogs_, pcBrowserPlace()))
    selectPcFile(*path);
}

void FileMenuController::reopen() {
  // When RevertImage fails, the window is not told to show the image again.
  if (!RevertImage(session_)) return;
  emit imageReadAgain();
}

void FileMenuController::save() {
  // Nothing happens with no open image. SaveImage's result is ignored, so the panels refresh after
  // a failed save too.
  if (session_.Source.Path.empty()) return;
  // A failure is reported and leaves the image unsaved.
  SaveImage(session_, CommitBeforeSaving);
  panels_.Directory->fill();
  // The commit can have renumbered the records and changed the bytes.
  panels_.Map->imageChanged(panels_.Map->selected());
}

void FileMenuController::saveAs() {
  if (session_.Source.Path.empty()) return;
  // The directory's path, the grid, the map and the PC browser change only when Save As returned a
  // file.
  if (auto path = SaveImageAs(session_, dialogs_, CommitBeforeSaving, pcBrowserPlace())) {
    panels_.Directory->setImagePath(QString::fromStdString(path->string()));
    panels_.Directory->fill();
    panels_.Map->imageChanged(panels_.Map->selected());
    selectPcFile(*path);
  }
}

// close() goes through the window's own close handling, unsaved-changes question included.
void FileMenuController::exit() { window_.close(); }

void FileMenuController::revertAfterAsking() {
  if (RevertAfterAsking(session_)) emit imageReadAgain();
}

// dirty alone sets ReOpen and Save.
void FileMenuController::showImageState(bool dirty) {
  menus_.action(FileEntry::ReOpen)->setEnabled(dirty);
  menus_.action(FileEntry::Save)->setEnabled(dirty);
  // Save As needs an open image.
  menus_.action(FileEntry::SaveAs)->setEnabled(!session_.Source.Path.empty());
}

}  // namespace brindle
