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
#include <map>
#include <string>
#include <vector>

#include "core/session.h"
#include "settings/language_loader.h"
#include "ui/grid_rows.h"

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

class DirGrid;

class Principal : public QMainWindow, public LanguageSink {
  Q_OBJECT
 public:
  explicit Principal(Prompter& prompter, QWidget* parent = nullptr);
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

  // --- Menus and option lists ---------------------------------------------
  void LanguageMenu_Click(int index);
  void OpcionChar_Click(int index);
  void VerAsc_Click(int index);
  void Anchos_Click(int index);

  // --- Directory grid -----------------------------------------------------
  void FillDirectoryGrid();
  void LayoutTotalsLines();
  void RefreshDirtyState();
  // Called after every analysis of freshly loaded or reverted bytes: a DMK
  // image is converted to plain sectors when it is read, so its working
  // bytes never equal the saved file; the change test then compares them
  // with the converted bytes as they were right after the analysis.
  void NoteImageAnalysed();
  DirGrid* grid() const { return listDirec_; }
  const std::array<std::string, 3>& totalsLines() const { return totalsLines_; }

  // --- Views of other parts of the window (hooks) --------------------------
  // Each lives in its own source file; until the preview, the disk map and
  // the sector view are built their panels stay empty.
  void ShowPreview(bool reset, int fileType);
  void DrawDiskMap(bool reset);
  void ShowSector(bool reset);

  // --- LanguageSink: the language loader reaches controls by name ---------
  void beginLoad() override { busy_ = true; }
  void endLoad() override { busy_ = false; }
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
  void buildPopMenuCaptions();
  void startFileDrag();
  bool file1ViewportEvent(QEvent* event);
  void refreshDrives();
  void storeSetting(const std::string& key, const std::string& value);
  std::string readSetting(const std::string& key, const std::string& defaultValue);
  void clearSortState();
  void reopenLastFile();
  void applyColumnSettings();
  QColor colorOf(RgbValue v) const;

  Session session_;
  std::array<std::string, 3> totalsLines_;
  std::map<std::string, Caption> captions_;  // keys lower-cased
  std::map<std::string, Menu> menus_;        // keys lower-cased
  std::map<std::string, QComboBox*> lists_;  // keys lower-cased
  QString folder_;
  QString filePathOnFocus_;
  QString pattern_ = "*.*";  // the file list's pattern
  int popupOrigin_ = 0;
  Bytes dmkBaseline_;  // header and data of a DMK image right after its analysis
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
  QFrame* archivo_ = nullptr;
  QScrollBar* vScrollA_ = nullptr;
  QScrollBar* hScrollA_ = nullptr;
  QComboBox* verAsc_ = nullptr;
  QComboBox* anchos_ = nullptr;
  QComboBox* zoom_ = nullptr;
  QComboBox* opcionChar_ = nullptr;
  QLabel* propiedades_ = nullptr;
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
