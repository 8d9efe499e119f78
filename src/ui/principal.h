// The main window: the PC browser panes, the directory grid with its totals,
// the preview, the sector view and the disk map, the menus, and the program's
// start-up and close. It owns the one Session of the running program and asks
// every question through the Prompter it is given, so tests drive it with a
// scripted one.
#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/command_host.h"
#include "core/program_launcher.h"
#include "core/session.h"
#include "disk/new_disk_choices.h"
#include "core/file_dialogs.h"
#include "settings/language_loader.h"
#include "workflow/grid_rows.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollBar;

namespace brindle {

class CommandRunner;
class DirGrid;
class PreviewPanel;
struct PcBrowserPlace;

// What the window reaches outside the program through; each one left null is
// the desktop's own. Tests pass fakes, so that no program starts.
struct PrincipalExternals {
  ProgramLauncher* Launcher = nullptr;
  FileDialogs* Dialogs = nullptr;  // open and save dialogs
  // The New disk dialog: the choices, or nothing when it was cancelled.
  std::function<std::optional<NewDiskChoices>()> AskNewDisk;
};

class Principal : public QMainWindow, public LanguageSink, private CommandHost {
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
  Prompter& prompter() { return session_.prompter(); }

  // --- Opening files (PC panes) ------------------------------------------
  // Shows folder in the folder and file lists (false when it cannot be
  // read; nothing changes then).
  bool showFolder(const QString& folder);
  QString currentFolder() const { return folder_; }
  // Selects a file of the file list by name, which opens it as a click does.
  bool selectFile(const QString& name);
  void File1_Click();
  void DirPattern_Click(int index);
  void DirPattern_Change(const QString& text);
  void Drive1_Change(int index);
  void FilePath_LostFocus();
  // The context menu of the file list (right button), its drag and drop
  // with the grid and its Delete key, all ending in PopMenu_Click.
  void File1_MouseDown(int button, QPoint at);
  void File1_KeyUp(int key);
  void File1_DragDrop(const QString& source);
  // Runs context-menu entry index for the list that PopupOrigin names
  // (0 the PC file list, 100 the grid); the commands live in their own file.
  void PopMenu_Click(int index);
  int popupOrigin() const { return popupOrigin_; }
  // Gets the context menu ready for the list of origin (0 the PC file list,
  // 100 the grid): sets PopupOrigin, writes the captions for that list's
  // selection and enables the conversion entries that run from it. False
  // when the list has nothing selected to work on (no menu opens).
  bool preparePopMenu(int origin);

  // The grid's own entry points to the same commands.
  void ListDirec_MouseDown(int button, QPoint at);
  void ListDirec_KeyUp(int key);
  void ListDirec_DragDrop(const QString& source);

  // --- File menu and the Save and Undo buttons -----------------------------
  // Entries 0 New, 2 Open, 3 ReOpen, 5 Save, 6 Save As, 8 Exit; the others
  // do nothing. New, Open and Save As end by selecting the file in the PC
  // browser, which opens it. Every save commits the directory first.
  void FilesMenu_Click(int index);
  void SaveBtn_Click();
  void UndoBtn_Click();

  // --- Menus and option lists ---------------------------------------------
  void LanguageMenu_Click(int index);
  void OpcionChar_Click(int index);
  void VerAsc_Click(int index);
  void Anchos_Click(int index);

  // --- Directory grid -----------------------------------------------------
  void FillDirectoryGrid();
  void LayoutTotalsLines();
  void RefreshDirtyState();
  DirGrid* grid() const { return listDirec_; }
  const std::array<std::string, 3>& totalsLines() const { return totalsLines_; }

  // --- Views of other parts of the window (hooks) --------------------------
  // Each lives in its own source file; until the disk map and the sector
  // view are built their panels stay empty.
  // Shows the current file in the preview: afresh (reset) as a file of
  // fileType (0 BASIC, 1 data, 2 machine language, 3 text; below 0 keeps
  // the type last given), or drawn again from the copy already held.
  void ShowPreview(bool reset, int fileType);
  PreviewPanel* preview() const { return preview_; }
  // A grid row was selected: its record becomes current and its file is
  // previewed in the character set its extension suggests.
  void ListDirec_SelectionChange(int row);
  void DrawDiskMap(bool reset);
  void ShowSector(bool reset);

  // --- LanguageSink: the language loader reaches controls by name ---------
  void beginLoad() override;
  void endLoad() override;
  void setCaption(std::string_view control, std::string_view text) override;
  int menuEntryCount(std::string_view menu) override;
  void addMenuEntry(std::string_view menu) override;
  void setMenuEntry(std::string_view menu, int index, std::string_view caption,
                    std::string_view baseText) override;
  void setMenuEntryChecked(std::string_view menu, int index, bool checked) override;
  int listCount(std::string_view list) override;
  std::string listText(std::string_view list) override;
  void selectListEntry(std::string_view list, int position) override;
  void setListText(std::string_view list, std::string_view text) override;
  void replaceListEntry(std::string_view list, int index, std::string_view text) override;
  void addListEntry(std::string_view list, std::string_view text) override;
  void setAlternateRowColor(long color) override;
  int gridColumnCount() override;
  void suspendGridRedraw() override;
  void setColumnHeader(int column, std::string_view text) override;

  // --- CommandHost: what the context commands see of the window -----------
 private:
  std::string pcFolder() override;
  std::vector<std::string> selectedPcFiles() override;
  std::string currentPcFile() override;
  std::vector<int> selectedRecords() override;
  void refreshPcList() override;
  void refillGrid() override;
  void viewFile(const std::string& path) override;

 public:
  // --- Reading controls by name (Windows-1252 texts) ------------------------
  std::string caption(std::string_view control) const;
  std::string baseText(std::string_view control) const;
  // Sets only the caption (handlers that decorate a caption keep the base).
  void showCaption(std::string_view control, std::string_view text);
  void setBaseText(std::string_view control, std::string_view text);
  std::string menuEntryCaption(std::string_view menu, int index) const;
  std::string menuEntryBase(std::string_view menu, int index) const;
  bool menuEntryChecked(std::string_view menu, int index) const;
  bool menuEntryEnabled(std::string_view menu, int index) const;
  int listIndex(std::string_view list) const;
  bool busy() const { return busy_; }

  // The settings file in use (set by start-up).
  const std::filesystem::path& settingsPath() const { return session_.SettingsPath; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // What every way of closing runs (the window's close button, File > Exit):
  // asks about unsaved changes, then remembers the file chosen in the PC
  // list. False when the user keeps the window.
  bool closeSteps();
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Caption {
    QWidget* Widget = nullptr;  // a label, button or check box
    QString Base;
  };
  struct MenuEntry {
    QAction* Action = nullptr;
    QString Base;
  };
  struct Menu {
    QMenu* Widget = nullptr;  // the menu the entries live in
    std::vector<MenuEntry> Entries;
  };

  void buildMenus();
  void buildLayout();
  QWidget* buildPcPanes();
  QWidget* buildPreview();
  QWidget* buildSectorFrame();
  QLabel* addLabel(const QString& name, const QString& text);
  void registerCaption(QWidget* w);
  Menu* findMenu(std::string_view name);
  const Menu* findMenu(std::string_view name) const;
  QComboBox* findList(std::string_view name) const;
  const Caption* findCaption(std::string_view name) const;
  void addMenu(const QString& name, QMenu* menu);
  void onMenuTriggered(const QString& menu, int entry);
  void fillFileList();
  void startFileDrag();
  void connectGridCommands();
  PcBrowserPlace pcBrowserPlace() const;
  // Shows the file's folder in the PC browser and selects the file there,
  // which opens it (unless the pattern hides it).
  void selectPcFile(const std::filesystem::path& path);
  bool file1ViewportEvent(QEvent* event);
  void refreshDrives();
  void storeSetting(const std::string& key, const std::string& value);
  std::string readSetting(const std::string& key, const std::string& defaultValue);
  void clearSortState();
  void showOpenImageAgain();
  void reopenLastFile();
  void applyColumnSettings();
  QColor colorOf(RgbValue v) const;

  Session session_;
  std::unique_ptr<ProgramLauncher> ownLauncher_;  // when none was given
  std::unique_ptr<CommandRunner> runner_;
  std::unique_ptr<FileDialogs> ownDialogs_;  // when none was given
  FileDialogs* dialogs_ = nullptr;
  std::function<std::optional<NewDiskChoices>()> askNewDisk_;
  QPoint gridPressAt_;
  std::array<std::string, 3> totalsLines_;
  std::map<std::string, Caption> captions_;  // keys lower-cased
  std::map<std::string, Menu> menus_;        // keys lower-cased
  std::map<std::string, QComboBox*> lists_;  // keys lower-cased
  QString folder_;
  QString listedFolder_;  // the folder the file list was last filled from
  QString filePathOnFocus_;
  QString pattern_ = "*.*";  // the file list's pattern
  int popupOrigin_ = 0;
  QPoint file1PressAt_;
  QPixmap dragPicture_;    // a drop is possible here
  QPixmap noDropPicture_;  // no drop here
  bool busy_ = false;
  bool startFailed_ = false;

  // Controls, named as the window's parts name them.
  QComboBox* drive1_ = nullptr;
  QListWidget* dir1_ = nullptr;
  QListWidget* file1_ = nullptr;
  QLineEdit* filePath_ = nullptr;
  QComboBox* dirPattern_ = nullptr;
  DirGrid* listDirec_ = nullptr;
  std::array<QLabel*, 3> totales_{};
  QLabel* info_ = nullptr;
  QLabel* label3_ = nullptr;
  QLabel* pathDsk_ = nullptr;
  QCheckBox* verBorrados_ = nullptr;
  QCheckBox* verContinuaciones_ = nullptr;
  QPushButton* saveBtn_ = nullptr;
  QPushButton* undoBtn_ = nullptr;
  PreviewPanel* preview_ = nullptr;  // Archivo with its lists and type caption
  QFrame* sectores_ = nullptr;
  QFrame* trackBlock_ = nullptr;
  QLineEdit* track_ = nullptr;
  QLineEdit* sector_ = nullptr;
  QLineEdit* granulo_ = nullptr;
  QLineEdit* editFat_ = nullptr;
  QScrollBar* hScroll1_ = nullptr;
  QScrollBar* vScroll1_ = nullptr;
  QMenu* menuPop_ = nullptr;
  QMenu* columnsMenu_ = nullptr;
  QMenu* convMenu_ = nullptr;
  std::vector<QAction*> mainMenuActions_;
};

}  // namespace brindle
