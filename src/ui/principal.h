// The main window: a composition of panels (the PC browser panes, the
// directory with its grid and totals, the preview, the sector view and the
// disk map), each owning its controls, with the menus, the wiring between the
// panels, and the program's start-up and close. It owns the one Session of
// the running program and asks every question through the Prompter it is
// given, so tests drive it with a scripted one. The language loader reaches
// every panel's controls and the menus by name through WindowControls.
#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/colour_picker.h"
#include "core/file_dialogs.h"
#include "core/program_launcher.h"
#include "core/session.h"
#include "disk/new_disk_choices.h"
#include "platform/progress_dialog.h"
#include "settings/language_loader.h"
#include "ui/window_controls.h"
#include "ui/window_menus.h"
#include "workflow/grid_rows.h"

class QAction;
class QMenu;

namespace brindle {

class ContextMenuController;
class DirectoryPanel;
class FileMenuController;
class DiskMapPanel;
class PcBrowserPanel;
class PreviewPanel;
class SectorPanel;

// What the window reaches outside the program through; each one left null is
// the desktop's own. Tests pass fakes, so that no program starts.
struct PrincipalExternals {
  ProgramLauncher* Launcher = nullptr;
  FileDialogs* Dialogs = nullptr;  // open and save dialogs
  // The New disk dialog: the choices, or nothing when it was cancelled.
  std::function<std::optional<NewDiskChoices>()> AskNewDisk;
  // The allocation-bitmap editor: true when it stored an edited bitmap.
  std::function<bool(Session&, QWidget*)> EditBitmap;
  ColourPicker* Colours = nullptr;  // the colours dialog's picker
  // Opens a web address (UTF-8) in the default browser; false when it could
  // not be opened.
  std::function<bool(const std::string& address)> OpenWebPage;
  // The progress of long work; left empty, progress dialogs that show after
  // about a second.
  StartProgress Progress;
};

class Principal : public QMainWindow {
  Q_OBJECT
 public:
  explicit Principal(Prompter& prompter, QWidget* parent = nullptr);
  Principal(Prompter& prompter, PrincipalExternals externals, QWidget* parent = nullptr);
  ~Principal() override;

  // The start-up sequence; false when the program must end (the user
  // cancelled the settings question, or the settings file cannot be made).
  bool start();
  // True when start() ended because the settings file cannot be used.
  bool startFailed() const { return startFailed_; }

  Session& session() { return session_; }

  // --- The panels -----------------------------------------------------------
  PcBrowserPanel* pcBrowser() const { return pcBrowser_; }
  DirectoryPanel* directory() const { return directory_; }
  PreviewPanel* preview() const { return preview_; }
  SectorPanel* sectorView() const { return sectorView_; }
  DiskMapPanel* diskMap() const { return diskMap_; }

  // The context commands of both lists.
  ContextMenuController& contextMenu() { return *contextMenu_; }
  // The File menu and the Save and Undo buttons.
  FileMenuController& fileMenu() { return *fileMenu_; }

  // Loads the language of entry `index` of the language menu, checks the
  // entry and remembers it; the grid, the preview and the viewer window
  // show their texts in it.
  void chooseLanguage(int index);

  // Works out whether the open image has unsaved changes and shows it (the
  // grid's background, Undo, the File menu's ReOpen and Save, the header
  // dialogs' entries); returns it.
  bool refreshDirtyState();

  // The controls by the names the settings file gives them, and the menus.
  WindowControls& controls() { return *controls_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // What every way of closing runs (the window's close button, File > Exit):
  // asks about unsaved changes, then remembers the file chosen in the PC
  // list. False when the user keeps the window.
  bool closeSteps();

 private:
  void buildLayout();
  void connectPanels();
  // Connects the menus' entries to what they do.
  void connectMenus();
  // The column menu over the grid's header row, and an entry of it chosen.
  void showColumnsMenu();
  void toggleColumn(int index);
  // The Help menu: the help text in the text editor, the project's web page.
  void showHelpText();
  void openProjectPage();
  // A file was chosen in the PC browser: it is previewed, and opened when
  // it is an image.
  void openPcFile(const QString& path, const QString& name);
  // Shows the open image afresh in the disk map, the directory and the
  // sector view.
  void showImage();
  // Opens the allocation-bitmap editor over the open image; an edited bitmap
  // shows in the map and counts as a change.
  void openBitmapEditor();
  // A grid row was selected: its record becomes current and its file is
  // previewed in the character set its extension suggests.
  void showRecord(int record);
  void storeSetting(const std::string& key, const std::string& value);
  std::string readSetting(const std::string& key, const std::string& defaultValue);
  void showOpenImageAgain();
  void reopenLastFile();

  Session session_;
  std::unique_ptr<WindowControls> controls_;      // named controls and menus
  std::unique_ptr<ProgramLauncher> ownLauncher_;  // when none was given
  ProgramLauncher* launcher_ = nullptr;
  std::function<bool(const std::string&)> openWebPage_;
  StartProgress startProgress_;
  std::unique_ptr<FileDialogs> ownDialogs_;  // when none was given
  std::unique_ptr<FileMenuController> fileMenu_;
  std::unique_ptr<ContextMenuController> contextMenu_;
  std::function<bool(Session&, QWidget*)> editBitmap_;
  ColourPicker* colourPicker_ = nullptr;  // null: Qt's own
  bool startFailed_ = false;

  PcBrowserPanel* pcBrowser_ = nullptr;
  DirectoryPanel* directory_ = nullptr;
  PreviewPanel* preview_ = nullptr;
  SectorPanel* sectorView_ = nullptr;
  DiskMapPanel* diskMap_ = nullptr;
  WindowMenus* menus_ = nullptr;  // controls_'s menus
};

}  // namespace brindle
