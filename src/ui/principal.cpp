#include "ui/principal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "commands/command_runner.h"
#include "commands/image_writers.h"
#include "core/text.h"
#include "core/version.h"
#include "platform/dir_grid.h"
#include "platform/elided_label.h"
#include "platform/program_launcher.h"
#include "platform/qt_translations.h"
#include "platform/qt_file_dialogs.h"
#include "platform/qt_prompter.h"
#include "settings/stored_path.h"
#include "ui/pc_browser.h"
#include "ui/preview_panel.h"
#include "workflow/column_settings.h"
#include "workflow/file_menu_actions.h"

namespace brindle {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Menu and button texts treat "&" as a shortcut marker; captions from the
// settings file mean a plain "&".
QString PlainAmpersands(const QString& s) {
  QString out = s;
  return out.replace('&', "&&");
}

QString CaptionOf(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return QString(b->text()).replace("&&", "&");
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
  return {};
}

void SetCaptionOf(QWidget* w, const QString& text) {
  if (auto* l = qobject_cast<QLabel*>(w)) {
    l->setText(text);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->setText(PlainAmpersands(text));
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    g->setTitle(text);
  }
}

QFrame* Panel(const QString& name, QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setObjectName(name);
  f->setFrameShape(QFrame::StyledPanel);
  f->setFrameShadow(QFrame::Sunken);
  f->setAutoFillBackground(true);
  QPalette p = f->palette();
  p.setColor(QPalette::Window, Qt::white);
  f->setPalette(p);
  return f;
}

// The two drag pictures only have to be told apart: a green page for "a drop
// is possible here", a red crossed one for "no drop".
QPixmap DragPicture(bool canDrop) {
  QPixmap px(24, 24);
  px.fill(Qt::transparent);
  QPainter p(&px);
  p.setPen(Qt::black);
  p.setBrush(canDrop ? QColor(120, 200, 120) : QColor(230, 120, 120));
  p.drawRect(4, 2, 15, 19);
  if (!canDrop) {
    p.setPen(QPen(Qt::darkRed, 2));
    p.drawLine(6, 5, 17, 18);
    p.drawLine(17, 5, 6, 18);
  }
  return px;
}

}  // namespace

Principal::Principal(Prompter& prompter, QWidget* parent)
    : Principal(prompter, PrincipalExternals{}, parent) {}

Principal::Principal(Prompter& prompter, PrincipalExternals externals, QWidget* parent)
    : QMainWindow(parent), session_(prompter) {
  setObjectName("Principal");
  ProgramLauncher* launcher = externals.Launcher;
  if (launcher == nullptr) {
    ownLauncher_ = std::make_unique<DesktopProgramLauncher>();
    launcher = ownLauncher_.get();
  }
  runner_ = std::make_unique<CommandRunner>(session_, static_cast<CommandHost&>(*this), *launcher,
                                            DiskImageWriters());
  dialogs_ = externals.Dialogs;
  if (dialogs_ == nullptr) {
    ownDialogs_ = std::make_unique<QtFileDialogs>(this);
    dialogs_ = ownDialogs_.get();
  }
  askNewDisk_ = std::move(externals.AskNewDisk);
  setWindowTitle(QString("Brindlemark Version: ") + kVersionText);
  buildMenus();
  buildLayout();
  dragPicture_ = DragPicture(true);
  noDropPicture_ = DragPicture(false);
  listDirec_->setDragPicture(noDropPicture_);
  connectGridCommands();
  resize(1100, 760);
  RefreshDirtyState();
}

Principal::~Principal() = default;

// ---------------------------------------------------------------------------
// Menus

void Principal::addMenu(const QString& name, QMenu* menu) {
  menu->setObjectName(name);
  Menu m;
  m.Widget = menu;
  menus_[Lower(FromQString(name))] = std::move(m);
}

void Principal::buildMenus() {
  struct Design {
    const char* Name;
    std::vector<const char*> Entries;
  };
  QMenu* files = menuBar()->addMenu("Files");
  QMenu* options = menuBar()->addMenu("Options");
  QMenu* help = menuBar()->addMenu("Help");
  for (QMenu* m : {files, options, help}) mainMenuActions_.push_back(m->menuAction());
  Menu mainMenu;
  for (QAction* a : mainMenuActions_) mainMenu.Entries.push_back({a, a->text()});
  menus_["mainmenu"] = std::move(mainMenu);
  menus_["mainmenu"].Widget = nullptr;

  addMenu("FilesMenu", files);
  addMenu("OptionsMenu", options);
  addMenu("HelpMenu", help);
  QMenu* language = new QMenu("Language", this);
  addMenu("LanguageMenu", language);
  columnsMenu_ = new QMenu(this);
  addMenu("columnsMenu", columnsMenu_);
  menuPop_ = new QMenu(this);
  addMenu("PopMenu", menuPop_);
  menuPop_->setObjectName("MenuPop");
  convMenu_ = new QMenu(this);
  addMenu("ConvMenu", convMenu_);

  // Design entries; the language section replaces their captions.
  const std::vector<std::pair<std::string, std::vector<const char*>>> design = {
      {"filesmenu", {"New", "-", "Open", "ReOpen (Undo)", "-", "Save", "Save As...", "-", "Exit"}},
      {"optionsmenu", {"Language", "Colours"}},
      {"helpmenu", {"Help (Information)", "Web", "About..."}},
      {"popmenu", {"View", "Edit", "Edit HEX", "Paint", "-", "Convert", "Save", "Delete"}},
  };
  for (const auto& [name, entries] : design) {
    for (std::size_t j = 0; j < entries.size(); ++j) {
      setMenuEntry(name, static_cast<int>(j), entries[j], entries[j]);
    }
  }
  for (int n = 0; n < kGridColumns; ++n) {
    std::string text = ColumnHeaderOf(session_.Language, n + 1);
    setMenuEntry("columnsmenu", n, text, text);
  }
  // Options entries 0 and 1 come from the language; the others keep fixed
  // captions.
  Menu& opts = menus_["optionsmenu"];
  opts.Entries[0].Action->setMenu(language);
  for (const char* fixed : {"Header Info", "Info OS9/NitrOS-9", "Audio", "Opciones"}) {
    QAction* a = options->addAction(fixed);
    int index = static_cast<int>(opts.Entries.size());
    opts.Entries.push_back({a, fixed});
    connect(a, &QAction::triggered, this, [this, index] { onMenuTriggered("OptionsMenu", index); });
  }
  // Entry 5 of the context menu opens the conversion submenu.
  menus_["popmenu"].Entries[5].Action->setMenu(convMenu_);

  const QKeySequence shortcuts[] = {QKeySequence("Ctrl+N"), {}, QKeySequence("Ctrl+O"),
                                    QKeySequence("Ctrl+R"), {}, QKeySequence("Ctrl+S"),
                                    QKeySequence("Ctrl+A"), {}, QKeySequence("Ctrl+X")};
  Menu& f = menus_["filesmenu"];
  for (std::size_t j = 0; j < f.Entries.size() && j < std::size(shortcuts); ++j) {
    f.Entries[j].Action->setShortcut(shortcuts[j]);
  }
}

void Principal::onMenuTriggered(const QString& menu, int entry) {
  if (menu == "FilesMenu") {
    FilesMenu_Click(entry);
    return;
  }
  if (menu == "LanguageMenu") {
    LanguageMenu_Click(entry);
    return;
  }
  if (menu == "MenuPop") {
    PopMenu_Click(entry);
    return;
  }
  if (menu == "ConvMenu") {
    PopMenu_Click(20 + entry);  // the conversion submenu's commands
    return;
  }
  // The other menus arrive with their own issues.
}

// ---------------------------------------------------------------------------
// Layout

QLabel* Principal::addLabel(const QString& name, const QString& text) {
  auto* l = new QLabel(text, this);
  l->setObjectName(name);
  registerCaption(l);
  return l;
}

void Principal::registerCaption(QWidget* w) {
  captions_[Lower(FromQString(w->objectName()))] = {w, CaptionOf(w)};
}

QWidget* Principal::buildPcPanes() {
  auto* box = new QWidget(this);
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(addLabel("Label4", "Pc Directory:"));
  drive1_ = new QComboBox(box);
  drive1_->setObjectName("Drive1");
  v->addWidget(drive1_);
  dir1_ = new QListWidget(box);
  dir1_->setObjectName("Dir1");
  v->addWidget(dir1_, 2);
  file1_ = new QListWidget(box);
  file1_->setObjectName("File1");
  file1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  v->addWidget(file1_, 3);
  dirPattern_ = new QComboBox(box);
  dirPattern_->setObjectName("DirPattern");
  dirPattern_->setEditable(true);
  dirPattern_->setInsertPolicy(QComboBox::NoInsert);
  for (const char* p :
       {"Disks CoCo & Dragon: *.DSK;*.VDK;*.OS9;*.VHD;*.CAS;*.WAV",
        "Disks CoCo: *.DSK;*.OS9;*.VHD;*.CAS;*.WAV", "Disks Dragon: *.VDK;*.OS9;*.VHD;*.CAS;*.WAV",
        "Files CoCo y Dragon: *.BAS;*.BIN;*.TXT;*.DAT",
        "Disks & Files CoCo & Dragon: "
        "*.DSK;*.VDK;*.OS9;*.VHD;*.CAS;*.WAV;*.CCC;*.PAK;*.BAS;*.BIN;*.TXT;*.DAT",
        "All files: *.*"}) {
    dirPattern_->addItem(p);
  }
  dirPattern_->setCurrentIndex(5);
  v->addWidget(dirPattern_);
  filePath_ = new QLineEdit(box);
  filePath_->setObjectName("FilePath");
  v->addWidget(filePath_);
  lists_["dirpattern"] = dirPattern_;

  refreshDrives();
  connect(drive1_, &QComboBox::activated, this, [this](int i) { Drive1_Change(i); });
  connect(dir1_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { showFolder(item->data(Qt::UserRole).toString()); });
  connect(file1_, &QListWidget::itemClicked, this, [this] { File1_Click(); });
  connect(dirPattern_, &QComboBox::activated, this, [this](int i) { DirPattern_Click(i); });
  connect(dirPattern_->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& t) { DirPattern_Change(t); });
  file1_->installEventFilter(this);
  file1_->viewport()->installEventFilter(this);
  file1_->setAcceptDrops(true);
  filePath_->installEventFilter(this);
  return box;
}

// The preview panel brings its own controls; the language loader reaches
// its captions and lists through the window, by name, like every other.
QWidget* Principal::buildPreview() {
  preview_ = new PreviewPanel(session_, this);
  for (std::string_view name : PreviewPanel::kCaptionNames) {
    if (QLabel* l = preview_->label(name)) registerCaption(l);
  }
  for (std::string_view name : PreviewPanel::kListNames) {
    if (QComboBox* c = preview_->list(name)) lists_[Lower(name)] = c;
  }
  return preview_;
}

QWidget* Principal::buildSectorFrame() {
  auto* frame = new QGroupBox(this);
  frame->setObjectName("Frame1");
  frame->setFixedWidth(280);
  auto* g = new QGridLayout(frame);
  sectores_ = Panel("Sectores", frame);
  sectores_->setMinimumSize(233, 122);
  g->addWidget(sectores_, 0, 0, 3, 4);
  g->addWidget(addLabel("Label1", "Sector:"), 0, 4);
  sector_ = new QLineEdit("0", frame);
  sector_->setObjectName("Sector");
  sector_->setToolTip("Sector");
  sector_->setFixedWidth(36);
  g->addWidget(sector_, 1, 4);
  vScroll1_ = new QScrollBar(Qt::Vertical, frame);
  vScroll1_->setObjectName("VScroll1");
  vScroll1_->setRange(1, 18);
  g->addWidget(vScroll1_, 2, 4);
  g->addWidget(addLabel("Label2", "Track:"), 3, 0);
  track_ = new QLineEdit("1", frame);
  track_->setObjectName("Track");
  track_->setToolTip("Pista");
  track_->setFixedWidth(36);
  g->addWidget(track_, 3, 1);
  hScroll1_ = new QScrollBar(Qt::Horizontal, frame);
  hScroll1_->setObjectName("HScroll1");
  hScroll1_->setRange(0, 39);
  hScroll1_->setValue(1);
  g->addWidget(hScroll1_, 3, 2);
  g->addWidget(addLabel("Label12", "G:"), 3, 3);
  granulo_ = new QLineEdit(frame);
  granulo_->setObjectName("Granulo");
  granulo_->setToolTip("Granulo");
  granulo_->setFixedWidth(36);
  g->addWidget(granulo_, 3, 4);
  g->addWidget(addLabel("LabelFat", "FAT:"), 4, 0);
  editFat_ = new QLineEdit(frame);
  editFat_->setObjectName("EditFAT");
  editFat_->setReadOnly(true);
  g->addWidget(editFat_, 4, 1, 1, 4);
  g->addWidget(addLabel("Label11", ""), 5, 0, Qt::AlignTop);
  trackBlock_ = Panel("TrackBlock", frame);
  trackBlock_->setMinimumHeight(110);
  g->addWidget(trackBlock_, 5, 1, 1, 4);
  g->setRowStretch(5, 1);
  return frame;
}

void Principal::buildLayout() {
  auto* central = new QWidget(this);
  setCentralWidget(central);
  auto* outer = new QVBoxLayout(central);

  // Upper band: the PC panes beside the preview and its options.
  auto* upper = new QHBoxLayout;
  QWidget* panes = buildPcPanes();
  panes->setFixedWidth(260);
  upper->addWidget(panes);
  upper->addWidget(buildPreview(), 1);
  outer->addLayout(upper, 2);

  // Lower band: the directory grid with its totals beside the sector frame.
  auto* lower = new QHBoxLayout;
  auto* gridColumn = new QVBoxLayout;
  auto* title = new QHBoxLayout;
  // Labels that show names and paths, or lines as wide as the grid's
  // columns, cut what does not fit: no file name sets the window's size.
  auto cutLabel = [this](const QString& name, const QString& text, Qt::TextElideMode mode) {
    auto* l = new ElidedLabel(mode, this);
    l->setObjectName(name);
    l->setText(text);
    registerCaption(l);
    return l;
  };
  label3_ = cutLabel("Label3", "CoCo Directory:", Qt::ElideRight);
  pathDsk_ = cutLabel("PathDsk", "", Qt::ElideMiddle);
  title->addWidget(label3_);
  title->addWidget(pathDsk_, 1);
  saveBtn_ = new QPushButton("Save", this);
  saveBtn_->setObjectName("SaveBtn");
  registerCaption(saveBtn_);
  undoBtn_ = new QPushButton("Undo", this);
  undoBtn_->setObjectName("UndoBtn");
  registerCaption(undoBtn_);
  title->addWidget(saveBtn_);
  title->addWidget(undoBtn_);
  gridColumn->addLayout(title);

  listDirec_ = new DirGrid(this);
  listDirec_->setObjectName("ListDirec");
  gridColumn->addWidget(listDirec_, 1);

  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPixelSize(11);
  for (int i = 0; i < 3; ++i) {
    totales_[static_cast<std::size_t>(i)] = new ElidedLabel(Qt::ElideNone, this);
    totales_[static_cast<std::size_t>(i)]->setObjectName(QString("totales%1").arg(i));
    totales_[static_cast<std::size_t>(i)]->setFont(fixed);
    totales_[static_cast<std::size_t>(i)]->setTextFormat(Qt::PlainText);
    gridColumn->addWidget(totales_[static_cast<std::size_t>(i)]);
  }
  auto* bottom = new QHBoxLayout;
  info_ = cutLabel("Info", "", Qt::ElideRight);
  verContinuaciones_ = new QCheckBox("View # Continues", this);
  verContinuaciones_->setObjectName("VerContinuaciones");
  registerCaption(verContinuaciones_);
  verBorrados_ = new QCheckBox("View # Deleted", this);
  verBorrados_->setObjectName("VerBorrados");
  registerCaption(verBorrados_);
  bottom->addWidget(info_, 1);
  bottom->addWidget(verContinuaciones_);
  bottom->addWidget(verBorrados_);
  gridColumn->addLayout(bottom);
  lower->addLayout(gridColumn, 1);
  lower->addWidget(buildSectorFrame());
  outer->addLayout(lower, 3);

  connect(saveBtn_, &QPushButton::clicked, this, [this] { SaveBtn_Click(); });
  connect(undoBtn_, &QPushButton::clicked, this, [this] { UndoBtn_Click(); });
  connect(verBorrados_, &QCheckBox::clicked, this, [this] { FillDirectoryGrid(); });
  connect(verContinuaciones_, &QCheckBox::clicked, this, [this] { FillDirectoryGrid(); });
  connect(listDirec_, &DirGrid::scrollChange, this, [this] { LayoutTotalsLines(); });
  connect(listDirec_, &DirGrid::columnWidthChanged, this,
          [this](int, int, bool&) { LayoutTotalsLines(); });
}

// ---------------------------------------------------------------------------
// Controls addressed by name

Principal::Menu* Principal::findMenu(std::string_view name) {
  auto it = menus_.find(Lower(name));
  return it == menus_.end() ? nullptr : &it->second;
}

const Principal::Menu* Principal::findMenu(std::string_view name) const {
  auto it = menus_.find(Lower(name));
  return it == menus_.end() ? nullptr : &it->second;
}

QComboBox* Principal::findList(std::string_view name) const {
  auto it = lists_.find(Lower(name));
  return it == lists_.end() ? nullptr : it->second;
}

const Principal::Caption* Principal::findCaption(std::string_view name) const {
  auto it = captions_.find(Lower(name));
  return it == captions_.end() ? nullptr : &it->second;
}

void Principal::setCaption(std::string_view control, std::string_view text) {
  auto it = captions_.find(Lower(control));
  if (it != captions_.end()) {
    SetCaptionOf(it->second.Widget, ToQString(text));
    it->second.Base = ToQString(text);
  }
}

void Principal::showCaption(std::string_view control, std::string_view text) {
  if (const Caption* c = findCaption(control)) SetCaptionOf(c->Widget, ToQString(text));
}

std::string Principal::caption(std::string_view control) const {
  const Caption* c = findCaption(control);
  return c ? FromQString(CaptionOf(c->Widget)) : std::string();
}

std::string Principal::baseText(std::string_view control) const {
  const Caption* c = findCaption(control);
  return c ? FromQString(c->Base) : std::string();
}

void Principal::setBaseText(std::string_view control, std::string_view text) {
  auto it = captions_.find(Lower(control));
  if (it != captions_.end()) it->second.Base = ToQString(text);
}

int Principal::menuEntryCount(std::string_view menu) {
  const Menu* m = findMenu(menu);
  return m ? static_cast<int>(m->Entries.size()) : -1;
}

void Principal::addMenuEntry(std::string_view menu) {
  Menu* m = findMenu(menu);
  if (!m) return;
  const int index = static_cast<int>(m->Entries.size());
  QAction* a = nullptr;
  if (Lower(menu) == "mainmenu") {
    a = menuBar()->addMenu(QString())->menuAction();
  } else {
    // New entries go before the fixed ones (the Options menu keeps four).
    const auto existing = m->Widget->actions();
    const auto next = static_cast<qsizetype>(m->Entries.size());
    QAction* before = next < existing.size() ? existing.value(next) : nullptr;
    a = new QAction(m->Widget);
    m->Widget->insertAction(before, a);
    const QString name = m->Widget->objectName();
    connect(a, &QAction::triggered, this, [this, name, index] { onMenuTriggered(name, index); });
    if (Lower(menu) == "languagemenu" || Lower(menu) == "columnsmenu") a->setCheckable(true);
  }
  m->Entries.push_back({a, {}});
}

void Principal::setMenuEntry(std::string_view menu, int index, std::string_view caption,
                             std::string_view base) {
  Menu* m = findMenu(menu);
  if (!m || index < 0) return;
  while (static_cast<int>(m->Entries.size()) <= index) addMenuEntry(menu);
  MenuEntry& e = m->Entries[static_cast<std::size_t>(index)];
  const QString text = ToQString(caption);
  if (Lower(menu) == "mainmenu") {
    e.Action->setText(PlainAmpersands(text));
    if (e.Action->menu()) e.Action->menu()->setTitle(PlainAmpersands(text));
  } else {
    e.Action->setSeparator(text == "-");
    if (text != "-") e.Action->setText(PlainAmpersands(text));
  }
  e.Base = ToQString(base);
}

void Principal::setMenuEntryChecked(std::string_view menu, int index, bool checked) {
  Menu* m = findMenu(menu);
  if (!m || index < 0 || index >= static_cast<int>(m->Entries.size())) return;
  QAction* a = m->Entries[static_cast<std::size_t>(index)].Action;
  a->setCheckable(true);
  a->setChecked(checked);
}

std::string Principal::menuEntryCaption(std::string_view menu, int index) const {
  const Menu* m = findMenu(menu);
  if (!m || index < 0 || index >= static_cast<int>(m->Entries.size())) return {};
  QAction* a = m->Entries[static_cast<std::size_t>(index)].Action;
  return a->isSeparator() ? "-" : FromQString(QString(a->text()).replace("&&", "&"));
}

std::string Principal::menuEntryBase(std::string_view menu, int index) const {
  const Menu* m = findMenu(menu);
  if (!m || index < 0 || index >= static_cast<int>(m->Entries.size())) return {};
  return FromQString(m->Entries[static_cast<std::size_t>(index)].Base);
}

bool Principal::menuEntryChecked(std::string_view menu, int index) const {
  const Menu* m = findMenu(menu);
  if (!m || index < 0 || index >= static_cast<int>(m->Entries.size())) return false;
  return m->Entries[static_cast<std::size_t>(index)].Action->isChecked();
}

bool Principal::menuEntryEnabled(std::string_view menu, int index) const {
  const Menu* m = findMenu(menu);
  if (!m || index < 0 || index >= static_cast<int>(m->Entries.size())) return false;
  return m->Entries[static_cast<std::size_t>(index)].Action->isEnabled();
}

int Principal::listCount(std::string_view list) {
  QComboBox* c = findList(list);
  return c ? c->count() : -1;
}

std::string Principal::listText(std::string_view list) {
  QComboBox* c = findList(list);
  return c ? FromQString(c->currentText()) : std::string();
}

int Principal::listIndex(std::string_view list) const {
  QComboBox* c = findList(list);
  return c ? c->currentIndex() : -1;
}

void Principal::selectListEntry(std::string_view list, int position) {
  QComboBox* c = findList(list);
  if (!c || position < 0 || position >= c->count()) return;
  if (preview_->list(list) == c) {
    preview_->selectListEntry(list, position);  // runs the list's handler
    return;
  }
  c->setCurrentIndex(position);
  if (c == dirPattern_) DirPattern_Click(position);
}

void Principal::setListText(std::string_view list, std::string_view text) {
  QComboBox* c = findList(list);
  if (!c) return;
  if (c->isEditable() && preview_->list(list) == c) {
    preview_->setListText(list, text);
    return;
  }
  const QString t = ToQString(text);
  if (c->isEditable()) {
    c->setEditText(t);
  } else if (int i = c->findText(t); i >= 0) {
    c->setCurrentIndex(i);
  }
}

void Principal::replaceListEntry(std::string_view list, int index, std::string_view text) {
  QComboBox* c = findList(list);
  if (!c || index < 0 || index >= c->count()) return;
  if (preview_->list(list) == c) {
    preview_->replaceListEntry(list, index, text);
    return;
  }
  const QString edit = c->currentText();
  const int selected = c->currentIndex();
  c->setItemText(index, ToQString(text));
  if (c->currentIndex() != selected) c->setCurrentIndex(selected);
  if (c->isEditable()) c->setEditText(edit);
}

void Principal::addListEntry(std::string_view list, std::string_view text) {
  QComboBox* c = findList(list);
  if (!c) return;
  const QString edit = c->currentText();
  c->addItem(ToQString(text));
  if (c->isEditable()) c->setEditText(edit);
}

void Principal::beginLoad() {
  busy_ = true;
  preview_->setBusy(true);
}

void Principal::endLoad() {
  busy_ = false;
  preview_->setBusy(false);
  // Qt's own buttons and dialogs speak the chosen language too.
  FollowLanguageInQtTexts(UiLanguageOf(session_.Language));
}

void Principal::setAlternateRowColor(long color) {
  listDirec_->setAlternateRowColor(colorOf(static_cast<RgbValue>(color)));
}

int Principal::gridColumnCount() { return listDirec_->columnCount(); }

void Principal::suspendGridRedraw() { listDirec_->setRedraw(false); }

void Principal::setColumnHeader(int column, std::string_view text) {
  listDirec_->setHeaderText(column, ToQString(text));
}

// ---------------------------------------------------------------------------
// Close

void Principal::closeEvent(QCloseEvent* event) {
  if (closeSteps()) {
    event->accept();
  } else {
    event->ignore();
  }
}

bool Principal::closeSteps() {
  RefreshDirtyState();
  if (!ConfirmExit(session_)) return false;
  QString name;
  QListWidgetItem* item = file1_->currentItem();
  if (item && item->isSelected()) name = item->text();
  storeSetting("ArchivoActual", PathToSettingsText(JoinPath(folder_, name).toStdString()));
  return true;
}

bool Principal::eventFilter(QObject* watched, QEvent* event) {
  if (watched == filePath_) {
    if (event->type() == QEvent::FocusIn) {
      filePathOnFocus_ = filePath_->text();
    } else if (event->type() == QEvent::FocusOut) {
      FilePath_LostFocus();
    } else if (event->type() == QEvent::KeyPress) {
      int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter ||
          key == Qt::Key_Tab) {
        FilePath_LostFocus();
        filePathOnFocus_ = filePath_->text();
        return key != Qt::Key_Tab && key != Qt::Key_Down;
      }
    }
  } else if (watched == file1_->viewport()) {
    if (file1ViewportEvent(event)) return true;
  } else if (watched == file1_ && event->type() == QEvent::KeyRelease) {
    int key = static_cast<QKeyEvent*>(event)->key();
    File1_KeyUp(key);
    switch (key) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_Home:
      case Qt::Key_End:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        // Moving through the list with the keys opens the file as a click.
        if (file1_->currentItem() && file1_->currentItem()->isSelected()) File1_Click();
        break;
      default:
        break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace brindle
