// The PC browser panes of the main window and the road by which every file is
// opened: a click in the file list.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "disk/file_io.h"
#include "platform/dir_grid.h"
#include "platform/qt_prompter.h"
#include "ui/pc_browser.h"
#include "ui/principal.h"
#include "workflow/image_workflow.h"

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

// Listing the same folder again (a new pattern, files written or deleted by a
// command) keeps the chosen file chosen while it is still listed, so that
// closing the window still remembers it; nothing is opened by that.
void Principal::fillFileList() {
  QString chosen;
  if (listedFolder_ == folder_ && file1_->currentItem() && file1_->currentItem()->isSelected())
    chosen = file1_->currentItem()->text();
  FolderListing listing = ListFolder(folder_, PatternFilters(pattern_));
  file1_->clear();
  file1_->addItems(listing.Files);
  listedFolder_ = folder_;
  if (chosen.isEmpty()) return;
  const QList<QListWidgetItem*> same = file1_->findItems(chosen, Qt::MatchExactly);
  if (!same.isEmpty()) file1_->setCurrentItem(same.front(), QItemSelectionModel::ClearAndSelect);
}

void Principal::Drive1_Change(int index) {
  const QString root = drive1_->itemText(index);
  if (showFolder(root)) return;
  prompter().ok("Error..!!! 68  Device unavailable: " + FromQString(root));
  // The drive list goes back to the drive of the folder still shown.
  QStringList roots;
  for (int i = 0; i < drive1_->count(); ++i) roots << drive1_->itemText(i);
  const int back = drive1_->findText(DriveOf(folder_, roots));
  if (back >= 0) drive1_->setCurrentIndex(back);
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
  // A bare name is taken as a name in the file list's folder.
  const QString folder = ResolvePathBox(typed, folder_);
  if (!typed.contains('/')) filePath_->setText(JoinPath(folder_, typed));
  if (!folder.isEmpty()) showFolder(folder);  // no such folder, or a file: nothing moves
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

  // The path as the system names it (UTF-8), never a Windows-1252 text.
  std::string usedPath = path.toStdString();
  Bytes read;
  const LoadSaveResult loaded = LoadOrSaveFile(session_, "A", usedPath, read);
  if (loaded.Cancelled) return;
  // A file that could not be read (a FIFO, a device, a denied access: each
  // reported) is neither previewed nor opened.
  if (!loaded) return;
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
  if (IsDirty(session_)) {
    if (!prompter().okCancel(session_.Messages[4], {}, PromptIcon::Question)) {
      showOpenImageAgain();
      return;
    }
  }
  session_.Disk.PcFolder = folder_.toStdString();
  pathDsk_->setText(path);
  clearSortState();
  OpenImage(session_, std::move(read), loaded.Source);
  DrawDiskMap(true);
  FillDirectoryGrid();
  ShowSector(true);
}

// The user kept the open image: the file list, the path box and the preview
// go back to it, so that the window shows one file, the one the grid shows.
// Nothing is opened or read again.
void Principal::showOpenImageAgain() {
  const QString path = pathDsk_->text();
  if (path.isEmpty()) return;
  const QString folder = FolderOf(path);
  if (QDir::cleanPath(folder) != folder_) showFolder(folder);
  file1_->clearSelection();
  const QList<QListWidgetItem*> same = file1_->findItems(NameOf(path), Qt::MatchExactly);
  if (!same.isEmpty()) file1_->setCurrentItem(same.front(), QItemSelectionModel::ClearAndSelect);
  filePath_->setText(path);
  session_.CurrentFileData = session_.Disk.SavedFile;
  session_.CurrentFileType = "2";
  ShowPreview(true, 2);
}

// ---------------------------------------------------------------------------
// Context menu, drag and drop and the Delete key of the file list

void Principal::File1_MouseDown(int button, QPoint at) {
  if (button != Qt::RightButton || file1_->count() == 0) return;
  if (!preparePopMenu(0)) return;
  menuPop_->exec(file1_->viewport()->mapToGlobal(at));  // each entry runs PopMenu_Click
}

void Principal::File1_KeyUp(int key) {
  if (key != Qt::Key_Delete) return;
  popupOrigin_ = 0;
  PopMenu_Click(7);
}

// Rows of the grid dropped on the file list are copied to the PC.
void Principal::File1_DragDrop(const QString& source) {
  if (source != "ListDirec") return;
  popupOrigin_ = 100;
  PopMenu_Click(6);
}

void Principal::startFileDrag() {
  auto* drag = new QDrag(file1_);
  auto* mime = new QMimeData;
  mime->setData(kDragSourceMime, QByteArray("File1"));
  drag->setMimeData(mime);
  drag->setPixmap(noDropPicture_);
  drag->exec(Qt::CopyAction);
}

namespace {
QString SourceOf(const QDropEvent* e) {
  return e->mimeData() && e->mimeData()->hasFormat(kDragSourceMime)
             ? QString::fromUtf8(e->mimeData()->data(kDragSourceMime))
             : QString();
}
}  // namespace

bool Principal::file1ViewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(event);
      file1PressAt_ = m->position().toPoint();
      if (m->button() == Qt::RightButton) {
        File1_MouseDown(Qt::RightButton, file1PressAt_);
        return true;
      }
      return false;
    }
    case QEvent::MouseMove: {
      auto* m = static_cast<QMouseEvent*>(event);
      if ((m->buttons() & Qt::LeftButton) && !file1_->selectedItems().isEmpty() &&
          (m->position().toPoint() - file1PressAt_).manhattanLength() >=
              QApplication::startDragDistance()) {
        startFileDrag();
        return true;
      }
      return false;
    }
    case QEvent::DragEnter: {
      auto* d = static_cast<QDragEnterEvent*>(event);
      const bool fromGrid = SourceOf(d) == "ListDirec";
      if (fromGrid) listDirec_->setDragPicture(dragPicture_);
      d->setAccepted(fromGrid);
      return true;
    }
    case QEvent::DragMove: {
      auto* d = static_cast<QDragMoveEvent*>(event);
      d->setAccepted(SourceOf(d) == "ListDirec");
      return true;
    }
    case QEvent::DragLeave:
      listDirec_->setDragPicture(noDropPicture_);
      return false;
    case QEvent::Drop: {
      auto* d = static_cast<QDropEvent*>(event);
      File1_DragDrop(SourceOf(d));
      d->acceptProposedAction();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace brindle
