// The File menu of the main window (New, Open, ReOpen, Save, Save As, Exit)
// and the Save and Undo buttons beside the grid. The work itself lives in
// workflow/ (file_menu_actions, image_workflow); the controller asks for the
// dialogs' answers, refills the grid and selects new files in the PC
// browser, which opens them. Every save (the button, Save, Save As) writes
// the directory records into the image first, so that no put, rename or
// delete is lost.
#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/file_dialogs.h"
#include "core/session.h"
#include "disk/new_disk_choices.h"
#include "ui/window_panels.h"

class QWidget;

namespace brindle {

class WindowMenus;
struct PcBrowserPlace;

class FileMenuController : public QObject {
  Q_OBJECT
 public:
  // The New disk dialog: the choices, or nothing when it was cancelled.
  using NewDiskQuestion = std::function<std::optional<NewDiskChoices>()>;

  // Connects itself to the File menu's entries and to the directory's Save
  // and Undo buttons. askNewDisk left empty asks with the New disk dialog;
  // window is the dialogs' parent, and what Exit closes.
  FileMenuController(Session& session, FileDialogs& dialogs, NewDiskQuestion askNewDisk,
                     const WindowPanels& panels, WindowMenus& menus, QWidget& window);

  // New, Open and Save As end by selecting the file in the PC browser,
  // which opens it.
  void newImage();
  void open();
  // ReOpen and the Undo button: the image as last opened or saved.
  void reopen();
  // Save and the Save button; a failure is reported and leaves the image
  // unsaved.
  void save();
  void saveAs();
  // The close runs the window's close steps, as the close button does.
  void exit();
  // Esc over the grid: reads the image again, asking first when it has
  // unsaved changes.
  void revertAfterAsking();
  // ReOpen and Save are enabled while the image has unsaved changes, Save
  // As while an image is open.
  void showImageState(bool dirty);

 signals:
  // The open image was read again: the window shows it afresh.
  void imageReadAgain();

 private:
  PcBrowserPlace pcBrowserPlace() const;
  // Shows the file's folder in the PC browser and selects the file there,
  // which opens it (unless the pattern hides it).
  void selectPcFile(const std::filesystem::path& path);

  Session& session_;
  FileDialogs& dialogs_;
  NewDiskQuestion askNewDisk_;
  WindowPanels panels_;
  WindowMenus& menus_;
  QWidget& window_;
};

}  // namespace brindle
