// The File menu of the main window (New, Open, ReOpen, Save, Save As, Exit)
// and the Save and Undo buttons beside the grid. The work itself lives in
// workflow/ (file_menu_actions, image_workflow); the window asks for the
// dialogs' answers, refills the grid and selects new files in the PC
// browser, which opens them. Every save (the button, Save, Save As) writes
// the directory records into the image first, so that no put, rename or
// delete is lost.
#include <QComboBox>

#include "platform/qt_prompter.h"
#include "ui/directory_panel.h"
#include "ui/new_disk_dialog.h"
#include "ui/pc_browser.h"
#include "ui/pc_browser_panel.h"
#include "ui/principal.h"
#include "workflow/file_menu_actions.h"

namespace brindle {

PcBrowserPlace Principal::pcBrowserPlace() const {
  PcBrowserPlace place;
  place.Folder = std::filesystem::path(pcBrowser_->currentFolder().toStdString());
  const QComboBox* patterns = pcBrowser_->patternList();
  for (int i = 0; i < patterns->count(); ++i)
    place.PatternItems.push_back(FromQString(patterns->itemText(i)));
  place.PatternText = FromQString(patterns->currentText());
  return place;
}

void Principal::selectPcFile(const std::filesystem::path& path) {
  const QString folder = QString::fromStdString(path.parent_path().string());
  const QString name = QString::fromStdString(path.filename().string());
  // A file the pattern hides is not opened.
  if (pcBrowser_->showFolder(folder)) pcBrowser_->selectFile(name);
  pcBrowser_->setPathText(QString::fromStdString(path.string()));
}

void Principal::FilesMenu_Click(int index) {
  switch (index) {
    case 0: {  // New
      std::optional<NewDiskChoices> choices =
          askNewDisk_ ? askNewDisk_() : NewDiskDialog::Ask(prompter(), this, session_.Language);
      if (!choices) return;
      if (auto path = NewImageFile(session_, *dialogs_, *choices, pcBrowserPlace()))
        selectPcFile(*path);
      return;
    }
    case 2:  // Open
      if (auto path = ChooseImageToOpen(session_.Language, *dialogs_, pcBrowserPlace()))
        selectPcFile(*path);
      return;
    case 3:  // ReOpen
      if (!RevertImage(session_)) return;
      showImage();
      return;
    case 5:  // Save
      if (session_.Source.Path.empty()) return;
      // A failure is reported and leaves the image unsaved.
      SaveImage(session_, CommitBeforeSaving);
      FillDirectoryGrid();
      return;
    case 6:  // Save As
      if (session_.Source.Path.empty()) return;
      if (auto path = SaveImageAs(session_, *dialogs_, CommitBeforeSaving, pcBrowserPlace())) {
        directory_->setImagePath(QString::fromStdString(path->string()));
        FillDirectoryGrid();
        selectPcFile(*path);
      }
      return;
    case 8:  // Exit: the close runs the close steps, as the close button does
      close();
      return;
    default:
      return;
  }
}

void Principal::SaveBtn_Click() { FilesMenu_Click(5); }

void Principal::UndoBtn_Click() { FilesMenu_Click(3); }

}  // namespace brindle
