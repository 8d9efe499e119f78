/*
 * Builds and runs the PC browser panel, a column of drive list, folder tree, multi-select file
 * list, editable pattern list and path box. Every move between folders goes through showFolder: it
 * sets folder_, rebuilds the folder tree and refills the file list from pattern_. fillFileList
 * keeps the chosen file selected when the same folder is listed again. Choosing a file writes its
 * path into the box and emits fileChosen. Right clicks, the menu key, key releases and drops are
 * only reported by signals. One event filter, on the path box, the file list and its viewport,
 * carries the focus, key, menu and drag handling.
 */
#include "ui/pc_browser_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/session.h"
#include "platform/dir_grid.h"
#include "platform/qt_prompter.h"
#include "platform/uniform_item_sizes.h"
#include "settings/default_settings.h"
#include "settings/ini_store.h"
#include "ui/control_registry.h"
#include "ui/panel_parts.h"
#include "ui/pc_browser.h"
#include "ui/window_reports.h"

namespace brindle {

namespace {

// Returns the source name carried in the panels' own MIME format, or an empty string for a drag
// without that format.
QString SourceOf(const QDropEvent* e) {
  return e->mimeData() && e->mimeData()->hasFormat(kDragSourceMime)
             ? QString::fromUtf8(e->mimeData()->data(kDragSourceMime))
             : QString();
}

}  // namespace

PcBrowserPanel::PcBrowserPanel(Session& session, ControlRegistry& registry, QWidget* parent)
    : QWidget(parent), session_(session),
      dropPicture_(DragPicture(true)),
      noDropPicture_(DragPicture(false)) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel("Pc Directory:", this);
  caption->setObjectName("Label4");
  registry.addCaption(caption);
  v->addWidget(caption);
  drives_ = new QComboBox(this);
  drives_->setObjectName("Drive1");
  v->addWidget(drives_);
  folders_ = new QListWidget(this);
  folders_->setObjectName("Dir1");
  // The folder list gets two shares of the spare height and the file list gets three.
  v->addWidget(folders_, 2);
  files_ = new QListWidget(this);
  files_->setObjectName("File1");
  files_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  fileSizes_ = new UniformItemSizes(files_);
  v->addWidget(files_, 3);
  patterns_ = new QComboBox(this);
  patterns_->setObjectName("DirPattern");
  patterns_->setEditable(true);
  patterns_->setInsertPolicy(QComboBox::NoInsert);
  for (const char* p :
       {"Disks CoCo & Dragon: *.DSK;*.VDK;*.OS9;*.VHD;*.CAS;*.WAV",
        "Disks CoCo: *.DSK;*.OS9;*.VHD;*.CAS;*.WAV", "Disks Dragon: *.VDK;*.OS9;*.VHD;*.CAS;*.WAV",
        "Files CoCo y Dragon: *.BAS;*.BIN;*.TXT;*.DAT",
        "Disks & Files CoCo & Dragon: "
        "*.DSK;*.VDK;*.OS9;*.VHD;*.CAS;*.WAV;*.CCC;*.PAK;*.BAS;*.BIN;*.TXT;*.DAT",
        "All files: *.*"}) {
    patterns_->addItem(p);
  }
  // Index 5, all files, matches the starting "*.*" of pattern_. setCurrentIndex does not emit
  // activated, so nothing is stored here.
  patterns_->setCurrentIndex(5);
  v->addWidget(patterns_);
  pathBox_ = new QLineEdit(this);
  pathBox_->setObjectName("FilePath");
  v->addWidget(pathBox_);

  // The loader's choice of a pattern does the work a user's choice does.
  ControlRegistry::ListHooks hooks;
  hooks.Select = [this](int position) {
    patterns_->setCurrentIndex(position);
    DirPattern_Click(position);
  };
  registry.addList(patterns_, std::move(hooks));

  // The drives are filled first because showFolder matches the shown folder against these entries.
  refreshDrives();
  connect(drives_, &QComboBox::activated, this, [this](int i) { Drive1_Change(i); });
  // Each folder item keeps its full path in UserRole, since its text is indented and holds only
  // the last part of the path.
  connect(folders_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { showFolder(item->data(Qt::UserRole).toString()); });
  connect(files_, &QListWidget::itemClicked, this, [this] { File1_Click(); });
  connect(patterns_, &QComboBox::activated, this, [this](int i) { DirPattern_Click(i); });
  connect(patterns_->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& t) { DirPattern_Change(t); });
  // The list gets the filter for keys and menus, and its viewport gets it for mouse and drag
  // events.
  files_->installEventFilter(this);
  files_->viewport()->installEventFilter(this);
  files_->setAcceptDrops(true);
  pathBox_->installEventFilter(this);
}

void PcBrowserPanel::storeSetting(const std::string& key, const std::string& value) {
  if (session_.SettingsPath.empty()) return;  // before start-up (tests of single controls)
  std::string v = value;
  IniValue(session_, kGeneralSection, key, v, "G");
}

void PcBrowserPanel::refreshDrives() {
  drives_->clear();
  for (const QString& root : DriveRoots()) drives_->addItem(root);
}

bool PcBrowserPanel::showFolder(const QString& folder) {
  const QString clean = QDir::cleanPath(folder);
  // Empty filters are enough here: the call tests whether the folder can be read and returns its
  // subfolders, and the file list is filled later with the pattern.
  FolderListing listing = ListFolder(clean, {});
  if (!listing.Ok) return false;
  folder_ = clean;

  folders_->clear();
  // The folder's ancestors first (as a path tree), then its subfolders.
  QStringList parts = clean.split('/', Qt::SkipEmptyParts);
  QString path = "/";
  auto addFolder = [this](const QString& label, const QString& target, int depth) {
    // Each level indents by two spaces. For "/home/u", "/" is at 0, "home" at 2, "u" at 4 and the
    // subfolders of "u" at 6.
    auto* item = new QListWidgetItem(QString(depth * 2, ' ') + label, folders_);
    item->setData(Qt::UserRole, target);
  };
  addFolder("/", "/", 0);
  for (int i = 0; i < parts.size(); ++i) {
    path = JoinPath(path, parts[i]);
    addFolder(parts[i], path, i + 1);
  }
  // The shown folder is the last ancestor row, and it is made current before the subfolders are
  // appended below it.
  folders_->setCurrentRow(folders_->count() - 1);
  for (const QString& sub : listing.Folders) addFolder(sub, JoinPath(clean, sub), parts.size() + 1);

  // The roots are read back from the drive list itself, so the match can only pick an entry that
  // is offered.
  const QString drive = DriveOf(clean, [this] {
    QStringList roots;
    for (int i = 0; i < drives_->count(); ++i) roots << drives_->itemText(i);
    return roots;
  }());
  int driveIndex = drives_->findText(drive);
  // A folder on no listed drive leaves the choice in the drive list as it was.
  if (driveIndex >= 0) drives_->setCurrentIndex(driveIndex);
  fillFileList();
  return true;
}

void PcBrowserPanel::refreshFiles() { fillFileList(); }

// Listing the same folder again (a new pattern, files written or deleted by a
// command) keeps the chosen file chosen while it is still listed, so that
// closing the window still remembers it; nothing is opened by that.
void PcBrowserPanel::fillFileList() {
  QString chosen;
  // A name is carried over only when the same folder is listed again, so a new folder starts with
  // nothing chosen.
  if (listedFolder_ == folder_ && files_->currentItem() && files_->currentItem()->isSelected())
    chosen = files_->currentItem()->text();
  FolderListing listing = ListFolder(folder_, PatternFilters(pattern_));
  files_->clear();
  files_->addItems(listing.Files);
  fileSizes_->measure();
  listedFolder_ = folder_;
  if (chosen.isEmpty()) return;
  const QList<QListWidgetItem*> same = files_->findItems(chosen, Qt::MatchExactly);
  // Reselecting the item emits no fileChosen, so nothing is opened.
  if (!same.isEmpty()) files_->setCurrentItem(same.front(), QItemSelectionModel::ClearAndSelect);
}

void PcBrowserPanel::Drive1_Change(int index) {
  const QString root = drives_->itemText(index);
  // On success, showFolder has already set the drive list to this root.
  if (showFolder(root)) return;
  session_.prompter().ok(
      WindowReportText({WindowReport::DeviceUnavailable, FromQString(root)}, session_.Language));
  // The drive list goes back to the drive of the folder still shown.
  QStringList roots;
  for (int i = 0; i < drives_->count(); ++i) roots << drives_->itemText(i);
  const int back = drives_->findText(DriveOf(folder_, roots));
  if (back >= 0) drives_->setCurrentIndex(back);
}

void PcBrowserPanel::DirPattern_Click(int index) {
  // An index outside the list changes nothing and stores nothing.
  if (index < 0 || index >= patterns_->count()) return;
  storeSetting("MuestraActual", std::to_string(index));
  // The edit text replaces any text typed before the choice.
  patterns_->setEditText(patterns_->itemText(index));
  pattern_ = PatternOfEntry(patterns_->itemText(index));
  fillFileList();
}

void PcBrowserPanel::DirPattern_Change(const QString& text) {
  // This runs on each edit, so the file list follows the typing, and unlike a choice from the list
  // nothing is stored.
  pattern_ = PatternOfEntry(text);
  fillFileList();
}

void PcBrowserPanel::FilePath_LostFocus() {
  const QString typed = pathBox_->text();
  // When the text has not changed since the box got focus, leaving the box never moves the folder.
  if (typed == pathOnFocus_) return;
  // A bare name is taken as a name in the file list's folder.
  const QString folder = ResolvePathBox(typed, folder_);
  // A bare name is shown as a full path even when it names no folder.
  if (!typed.contains('/')) pathBox_->setText(JoinPath(folder_, typed));
  if (!folder.isEmpty()) showFolder(folder);  // no such folder, or a file: nothing moves
}

bool PcBrowserPanel::selectFile(const QString& name) {
  // The match is exact and case-sensitive, and the first matching item wins.
  for (int i = 0; i < files_->count(); ++i) {
    if (files_->item(i)->text() == name) {
      files_->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
      File1_Click();
      return true;
    }
  }
  return false;
}

void PcBrowserPanel::File1_Click() {
  QListWidgetItem* item = files_->currentItem();
  if (!item) return;
  const QString name = item->text();
  const QString path = JoinPath(folder_, name);
  pathBox_->setText(path);
  emit fileChosen(path, name);
}

void PcBrowserPanel::showChosenFile(const QString& path) {
  const QString folder = FolderOf(path);
  // A path in another folder first moves both lists there. If that folder cannot be read, the
  // current folder stays and the name may not be found.
  if (QDir::cleanPath(folder) != folder_) showFolder(folder);
  // Because the selection is cleared first, a name that is not listed leaves nothing selected,
  // while the path box still shows the path.
  files_->clearSelection();
  const QList<QListWidgetItem*> same = files_->findItems(NameOf(path), Qt::MatchExactly);
  if (!same.isEmpty()) files_->setCurrentItem(same.front(), QItemSelectionModel::ClearAndSelect);
  pathBox_->setText(path);
}

void PcBrowserPanel::setPathText(const QString& path) { pathBox_->setText(path); }

std::vector<std::string> PcBrowserPanel::selectedNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < files_->count(); ++i) {
    // Names are given in list order, as UTF-8.
    if (files_->item(i)->isSelected()) names.push_back(files_->item(i)->text().toStdString());
  }
  return names;
}

QString PcBrowserPanel::chosenName() const {
  QListWidgetItem* item = files_->currentItem();
  return item && item->isSelected() ? item->text() : QString();
}

QWidget* PcBrowserPanel::fileListViewport() const { return files_->viewport(); }

// ---------------------------------------------------------------------------
// Events of the path box and the file list

bool PcBrowserPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pathBox_) {
    if (event->type() == QEvent::FocusIn) {
      pathOnFocus_ = pathBox_->text();
    } else if (event->type() == QEvent::FocusOut) {
      FilePath_LostFocus();
    } else if (event->type() == QEvent::KeyPress) {
      int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter ||
          key == Qt::Key_Tab) {
        FilePath_LostFocus();
        // The handled text becomes the new baseline, so the focus loss that follows a Tab or Down
        // does not handle it a second time.
        pathOnFocus_ = pathBox_->text();
        // Return and Enter are consumed. Tab and Down pass on so that the focus can move.
        return key != Qt::Key_Tab && key != Qt::Key_Down;
      }
    }
  } else if (watched == files_->viewport()) {
    if (fileListViewportEvent(event)) return true;
  } else if (watched == files_ && event->type() == QEvent::ContextMenu) {
    // The menu asked for from the keyboard (the Menu key, Shift+F10) is the
    // current file's; the right button is handled as it is pressed.
    auto* c = static_cast<QContextMenuEvent*>(event);
    if (c->reason() == QContextMenuEvent::Mouse) return true;
    QListWidgetItem* item = files_->currentItem();
    if (item) {
      chooseForMenu(item);
      // The menu is asked for at the centre of the current item, in viewport coordinates.
      emit contextMenuAsked(files_->visualItemRect(item).center());
    }
    return true;
  } else if (watched == files_ && event->type() == QEvent::KeyPress &&
             IsMenuKeyPress(*static_cast<QKeyEvent*>(event))) {
    // The menu key becomes a keyboard context menu event sent back to the list, and the
    // ContextMenu branch above then handles it.
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QPoint(),
                           static_cast<QKeyEvent*>(event)->modifiers());
    QCoreApplication::sendEvent(files_, &menu);
    return true;
  } else if (watched == files_ && event->type() == QEvent::KeyRelease) {
    int key = static_cast<QKeyEvent*>(event)->key();
    // Every released key is reported, including the navigation keys below.
    emit keyReleased(key);
    switch (key) {
      // A move that leaves the current item unselected chooses nothing.
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_Home:
      case Qt::Key_End:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        // Moving through the list with the keys opens the file as a click.
        if (files_->currentItem() && files_->currentItem()->isSelected()) File1_Click();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// A file outside the selection becomes the selection, as a right click
// chooses it in any desktop file list; within the selection, the selection
// stays. Either way it becomes the list's current file. Nothing is opened.
void PcBrowserPanel::chooseForMenu(QListWidgetItem* item) {
  if (!item) return;
  // NoUpdate makes the item current without disturbing a selection of several files.
  files_->setCurrentItem(item, item->isSelected() ? QItemSelectionModel::NoUpdate
                                                  : QItemSelectionModel::ClearAndSelect);
}

void PcBrowserPanel::startFileDrag() {
  auto* drag = new QDrag(files_);
  auto* mime = new QMimeData;
  // The source name "File1" travels with the drag, so this list's own drop test refuses it.
  mime->setData(kDragSourceMime, QByteArray("File1"));
  drag->setMimeData(mime);
  // The pointer says whether the place under it takes the file.
  drag->setDragCursor(dropPicture_, Qt::CopyAction);
  drag->setDragCursor(noDropPicture_, Qt::IgnoreAction);
  // exec returns only when the drag ends, and only a copy is offered.
  drag->exec(Qt::CopyAction);
}

bool PcBrowserPanel::fileListViewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(event);
      // Every press records its place, which is where the drag distance is measured from.
      pressAt_ = m->position().toPoint();
      if (m->button() == Qt::RightButton) {
        // On an empty list the right button is swallowed with no menu. Over a blank part of a
        // filled list, itemAt gives null, nothing is chosen, and the menu is still asked for.
        if (files_->count() != 0) {
          chooseForMenu(files_->itemAt(pressAt_));
          emit contextMenuAsked(pressAt_);
        }
        return true;
      }
      // Left presses go on to the list so that it selects as usual.
      return false;
    }
    case QEvent::MouseMove: {
      auto* m = static_cast<QMouseEvent*>(event);
      // The drag distance is a Manhattan length: a press at (5,5) and a move to (9,11) give
      // 4+6=10.
      if ((m->buttons() & Qt::LeftButton) && !files_->selectedItems().isEmpty() &&
          (m->position().toPoint() - pressAt_).manhattanLength() >=
              QApplication::startDragDistance()) {
        startFileDrag();
        return true;
      }
      return false;
    }
    case QEvent::DragEnter: {
      auto* d = static_cast<QDragEnterEvent*>(event);
      // Only drags carrying "ListDirec" are accepted, and any other drag shows the no-drop
      // pointer.
      d->setAccepted(SourceOf(d) == "ListDirec");
      return true;
    }
    case QEvent::DragMove: {
      auto* d = static_cast<QDragMoveEvent*>(event);
      d->setAccepted(SourceOf(d) == "ListDirec");
      return true;
    }
    case QEvent::DragLeave:
      return false;
    case QEvent::Drop: {
      auto* d = static_cast<QDropEvent*>(event);
      // The panel only reports the drop, together with its source name.
      emit dropped(SourceOf(d));
      d->acceptProposedAction();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace brindle
