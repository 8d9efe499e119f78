// The main window: the PC browser panes, the directory grid with its totals,
// the preview, the sector view and the disk map, the menus, and the program's
// start-up and close. It owns the one Session of the running program and asks
// every question through the Prompter it is given, so tests drive it with a
// scripted one.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "ui/grid_rows.h"
#include "ui/window_texts.h"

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

class Principal : public QMainWindow, public WindowTexts {
  Q_OBJECT
 public:
  explicit Principal(Prompter& prompter, QWidget* parent = nullptr);
  ~Principal() override;

  // The start-up sequence; false when the program must end (the user
  // cancelled the settings question, or the settings file cannot be made).
  bool start();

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

  // --- Column and colour settings that the language loader fills ----------
  GridSettings& gridSettings() { return gridSettings_; }

  // --- Views of other parts of the window (hooks) --------------------------
  // Each lives in its own source file; until the preview, the disk map and
  // the sector view arrive they only clear their panels.
  void ShowPreview(bool reset, int fileType);
  void DrawDiskMap(bool reset);
  void ShowSector(bool reset);

  // --- WindowTexts: controls addressed by name -----------------------------
  bool setCaption(const std::string& control, const std::string& caption) override;
  std::string caption(const std::string& control) const override;
  std::string baseText(const std::string& control) const override;
  void setBaseText(const std::string& control, const std::string& text) override;
  bool hasMenu(const std::string& menu) const override;
  int menuEntryCount(const std::string& menu) const override;
  void setMenuEntry(const std::string& menu, int entry, const std::string& caption,
                    const std::string& base) override;
  std::string menuEntryCaption(const std::string& menu, int entry) const override;
  std::string menuEntryBase(const std::string& menu, int entry) const override;
  void setMenuEntryChecked(const std::string& menu, int entry, bool checked) override;
  bool menuEntryChecked(const std::string& menu, int entry) const override;
  bool hasList(const std::string& list) const override;
  std::string listText(const std::string& list) const override;
  void setListText(const std::string& list, const std::string& text) override;
  int listIndex(const std::string& list) const override;
  void selectListIndex(const std::string& list, int index) override;
  int listCount(const std::string& list) const override;
  void setListEntry(const std::string& list, int entry, const std::string& text) override;
  bool gridHasColumns() const override;
  void setGridRedraw(bool on) override;
  void setGridHeader(int column, const std::string& text) override;
  void setAlternateRowColor(RgbValue color) override;
  void setBusy(bool busy) override { busy_ = busy; }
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
    QMenu* Widget = nullptr;           // the menu the entries live in
    std::vector<QAction*>* Owner = nullptr;
    std::vector<MenuEntry> Entries;
    std::vector<QAction*> Fixed;       // entries not set by the language
  };

  void buildMenus();
  void buildLayout();
  QWidget* buildPcPanes();
  QWidget* buildPreview();
  QWidget* buildSectorFrame();
  QLabel* addLabel(const QString& name, const QString& text);
  void registerCaption(QWidget* w);
  Menu* findMenu(const std::string& name);
  const Menu* findMenu(const std::string& name) const;
  QComboBox* findList(const std::string& name) const;
  void addMenu(const QString& name, QMenu* menu);
  void onMenuTriggered(const QString& menu, int entry);
  void fillFileList();
  void refreshDrives();
  void storeSetting(const std::string& key, const std::string& value);
  std::string readSetting(const std::string& key, const std::string& defaultValue);
  void clearSortState();
  void reopenLastFile();
  void applyColumnSettings();
  QColor colorOf(RgbValue v) const;

  Session session_;
  GridSettings gridSettings_;
  std::array<std::string, 3> totalsLines_;
  std::map<std::string, Caption> captions_;  // keys lower-cased
  std::map<std::string, Menu> menus_;        // keys lower-cased
  std::map<std::string, QComboBox*> lists_;  // keys lower-cased
  QString folder_;
  QString filePathOnFocus_;
  bool busy_ = false;
  bool filling_ = false;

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
