// The PC side of the main window: the drive list, the folder list, the file
// list, the pattern list and the path box, over the browsing rules of
// pc_browser.
//
// Controls, by object name:
//   Label4       the caption above the panes
//   Drive1       the drives offered
//   Dir1         the folder shown, its ancestors and its subfolders
//   File1        the folder's files that match the pattern (several may be
//                chosen at once)
//   DirPattern   the file patterns, editable
//   FilePath     the path box
//
// A click on a file (or moving onto one with the keys) chooses it: the panel
// shows its path and says so (fileChosen); the window opens it. The
// panel's right button, Delete key and drops are passed on for the window's
// context menu.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace brindle {

class ControlRegistry;
class Session;
class UniformItemSizes;

class PcBrowserPanel : public QWidget {
  Q_OBJECT
 public:
  PcBrowserPanel(Session& session, ControlRegistry& registry, QWidget* parent = nullptr);

  // Shows folder in the folder and file lists (false when it cannot be
  // read; nothing changes then).
  bool showFolder(const QString& folder);
  QString currentFolder() const { return folder_; }
  // Selects a file of the file list by name, which chooses it as a click
  // does.
  bool selectFile(const QString& name);
  // Lists the folder's files again; the chosen file stays chosen while it
  // is still listed, and nothing is opened by that.
  void refreshFiles();
  // Shows path as the chosen file (its folder, the file selected, the path
  // box) without choosing it again: nothing is opened.
  void showChosenFile(const QString& path);
  // Shows a path in the path box.
  void setPathText(const QString& path);

  // The names of the selected files; the chosen file's name (empty when the
  // current file is not selected).
  std::vector<std::string> selectedNames() const;
  QString chosenName() const;
  QComboBox* patternList() const { return patterns_; }

  // The controls' handlers, as their events run them.
  void File1_Click();
  void DirPattern_Click(int index);
  void DirPattern_Change(const QString& text);
  void Drive1_Change(int index);
  void FilePath_LostFocus();

 signals:
  // A file was chosen (a click, the keys, selectFile): its path and name.
  void fileChosen(const QString& path, const QString& name);
  // The right button was pressed over the file list at this place of its
  // viewport.
  void contextMenuAsked(QPoint at);
  void keyReleased(int key);
  // Something was dropped on the file list (source names the list it came
  // from).
  void dropped(const QString& source);

 public:
  // The file list's viewport, where the context menu opens.
  QWidget* fileListViewport() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillFileList();
  void refreshDrives();
  void startFileDrag();
  void chooseForMenu(QListWidgetItem* item);
  bool fileListViewportEvent(QEvent* event);
  void storeSetting(const std::string& key, const std::string& value);

  Session& session_;
  QString folder_;
  QString listedFolder_;  // the folder the file list was last filled from
  QString pathOnFocus_;
  QString pattern_ = "*.*";  // the file list's pattern
  QPoint pressAt_;
  QPixmap dropPicture_;    // a drop is possible here
  QPixmap noDropPicture_;

  QComboBox* drives_ = nullptr;      // Drive1
  QListWidget* folders_ = nullptr;   // Dir1
  QListWidget* files_ = nullptr;     // File1
  UniformItemSizes* fileSizes_ = nullptr;  // measures File1's items once per filling
  QComboBox* patterns_ = nullptr;    // DirPattern
  QLineEdit* pathBox_ = nullptr;     // FilePath
};

}  // namespace brindle
