// The PC browser panes of the main window and the road by which every file is
// opened: a click in the file list.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "disk/analysis.h"
#include "disk/file_io.h"
#include "platform/dir_grid.h"
#include "platform/qt_prompter.h"
#include "ui/pc_browser.h"
#include "ui/principal.h"

namespace brindle {

void Principal::refreshDrives() {
  drive1_->clear();
  for (const QString& root : DriveRoots()) drive1_->addItem(root);
}

bool Principal::showFolder(const QString& folder) {
  const QString clean = QDir::cleanPath(folder);
  FolderListing listing = ListFolder(clean, {});
  if (!listing.Ok) return false;
  folder_ = clean;

  dir1_->clear();
  // The folder's ancestors first (as a path tree), then its subfolders.
  QStringList parts = clean.split('/', Qt::SkipEmptyParts);
  QString path = "/";
  auto addFolder = [this](const QString& label, const QString& target, int depth) {
    auto* item = new QListWidgetItem(QString(depth * 2, ' ') + label, dir1_);
    item->setData(Qt::UserRole, target);
  };
  addFolder("/", "/", 0);
  for (int i = 0; i < parts.size(); ++i) {
    path = JoinPath(path, parts[i]);
    addFolder(parts[i], path, i + 1);
  }
  dir1_->setCurrentRow(dir1_->count() - 1);
  for (const QString& sub : listing.Folders) addFolder(sub, JoinPath(clean, sub), parts.size() + 1);

  const QString drive = DriveOf(clean, [this] {
    QStringList roots;
    for (int i = 0; i < drive1_->count(); ++i) roots << drive1_->itemText(i);
    return roots;
  }());
  int driveIndex = drive1_->findText(drive);
  if (driveIndex >= 0) drive1_->setCurrentIndex(driveIndex);
  fillFileList();
  return true;
}

void Principal::fillFileList() {
  FolderListing listing = ListFolder(folder_, PatternFilters(pattern_));
  file1_->clear();
  file1_->addItems(listing.Files);
}

void Principal::Drive1_Change(int index) {
  const QString root = drive1_->itemText(index);
  if (!showFolder(root)) {
    prompter().ok("Error..!!! 68  Device unavailable: " + FromQString(root));
    int back = drive1_->findText(DriveOf(folder_, {drive1_->itemText(index)}));
    if (back >= 0) drive1_->setCurrentIndex(back);
  }
}

void Principal::DirPattern_Click(int index) {
  if (index < 0 || index >= dirPattern_->count()) return;
  storeSetting("MuestraActual", std::to_string(index));
  dirPattern_->setEditText(dirPattern_->itemText(index));
  pattern_ = PatternOfEntry(dirPattern_->itemText(index));
  fillFileList();
}

void Principal::DirPattern_Change(const QString& text) {
  pattern_ = PatternOfEntry(text);
  fillFileList();
}

void Principal::FilePath_LostFocus() {
  const QString typed = filePath_->text();
  if (typed == filePathOnFocus_) return;
  const QString folder = ResolvePathBox(typed, folder_);
  if (folder.isEmpty()) return;  // no such folder, or a file: nothing changes
  if (!typed.contains('/')) filePath_->setText(JoinPath(folder_, typed));
  showFolder(folder);
}

bool Principal::selectFile(const QString& name) {
  for (int i = 0; i < file1_->count(); ++i) {
    if (file1_->item(i)->text() == name) {
      file1_->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
      File1_Click();
      return true;
    }
  }
  return false;
}

void Principal::clearSortState() {
  for (const GridSortKey& key : listDirec_->sortKeys()) {
    listDirec_->setHeaderPicture(key.Column, -1);
    listDirec_->setColumnWidthPx(key.Column, listDirec_->columnWidthPx(key.Column) - 25);
  }
  listDirec_->sortKeys().clear();
}

void Principal::File1_Click() {
  QListWidgetItem* item = file1_->currentItem();
  if (!item) return;
  const QString name = item->text();
  const QString path = JoinPath(folder_, name);
  filePath_->setText(path);

  std::string usedPath = FromQString(path);
  Bytes read;
  const LoadSaveResult loaded = LoadOrSaveFile(session_, "A", usedPath, read);
  if (loaded.Cancelled) return;
  session_.CurrentFileData = read;
  session_.CurrentFileType = IsBasicName(name) ? "0" : "2";
  ShowPreview(true, IsBasicName(name) ? 0 : 2);

  if (!IsImageName(name)) return;
  // The size test and the image use the bytes as read: the preview may turn
  // its own copy into plain text, never the image.
  if (static_cast<qint64>(read.size()) < kSmallestImage) {
    prompter().ok("Disco Virtual muy peque\xF1o, como para leer el Directorio");
    return;
  }
  RefreshDirtyState();
  if (session_.Disk.Dirty) {
    if (!prompter().okCancel(session_.Messages[4], {}, PromptIcon::Question)) return;
    session_.Disk.Dirty = false;
  }
  session_.Source = loaded.Source;
  session_.Disk.DiskData = read;
  session_.Disk.SavedFile = std::move(read);
  session_.Disk.RecordsChanged = false;
  session_.Disk.PcFolder = FromQString(folder_);
  session_.Disk.DiskName = FromQString(name);
  pathDsk_->setText(path);
  clearSortState();
  AnalyseImage(session_);
  DrawDiskMap(true);
  FillDirectoryGrid();
  ShowSector(true);
}

}  // namespace brindle
