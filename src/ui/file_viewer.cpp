#include "ui/file_viewer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "convert/basic/convert_basic.h"
#include "core/session.h"
#include "core/text.h"
#include "disk/file_system_table.h"
#include "platform/drawing_area.h"
#include "platform/qt_prompter.h"
#include "ui/panel_parts.h"
#include "settings/language_loader.h"
#include "ui/preview_panel.h"

namespace brindle {

namespace {

constexpr const char* kObjectName = "Archivos";

bool SameName(std::string_view a, std::string_view b) { return UpperAscii(a) == UpperAscii(b); }

// A PC path is UTF-8; a name from an image that made no PC name is
// Windows-1252.
QString TitleText(const std::string& title) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString s = utf8(QByteArrayView(title.data(), static_cast<qsizetype>(title.size())));
  return utf8.hasError() ? ToQString(title) : s;
}

QComboBox* AddList(QHBoxLayout* strip, QLabel* caption, const char* name, const QStringList& items,
                   bool editable, QWidget* parent) {
  QComboBox* list = ChoiceList(ToQString(name), items, editable, parent);
  strip->addWidget(caption);
  strip->addWidget(list, 1);
  return list;
}

QLabel* Label(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(ToQString(text), parent);
  label->setObjectName(name);
  return label;
}

// A list as its user sees it: a text typed into an editable list selects no
// item unless it is one of the items' texts.
ListChoice ChoiceOf(const QComboBox& c) {
  ListChoice out;
  for (int i = 0; i < c.count(); ++i) out.Items.push_back(FromQString(c.itemText(i)));
  out.Selected = c.isEditable()
                     ? c.findText(c.currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive)
                     : c.currentIndex();
  return out;
}

void ApplyChoice(QComboBox& c, const ListChoice& choice) {
  const QSignalBlocker quiet(&c);
  for (int i = 0; i < c.count() && static_cast<std::size_t>(i) < choice.Items.size(); ++i)
    c.setItemText(i, ToQString(choice.Items[static_cast<std::size_t>(i)]));
  c.setCurrentIndex(choice.Selected);
  if (c.isEditable()) {
    c.setEditText(choice.Selected >= 0 ? c.itemText(choice.Selected) : QString());
  }
}

}  // namespace

FileViewer::FileViewer(Session& session, const PreviewPanel& main, Bytes file,
                       const std::string& title, QWidget* owner)
    : QWidget(owner, Qt::Window), session_(session), view_(std::move(file)) {
  setObjectName(kObjectName);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(TitleText(title));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* frame = new QGroupBox(this);
  frame->setObjectName("Caracteres");
  auto* strip = new QHBoxLayout(frame);
  QStringList rowModes;
  for (std::string_view m : kRowModeNames) rowModes << ToQString(m);
  opcionChar_ = AddList(strip, Label("Label8", "Characters:", frame), "Opci\xF3nChar", rowModes,
                        false, frame);
  anchos_ = AddList(strip, Label("Label10", "Width:", frame), "Anchos",
                    {"Auto", "Lineas (13)", "Lineas (13+10)", "Lineas (0)", "Todo", "32", "256"},
                    true, frame);
  QStringList zooms;
  for (std::string_view z : kFileViewZoomItems) zooms << ToQString(z);
  zoom_ = AddList(strip, Label("Label9", "Zoom:", frame), "Zoom", zooms, true, frame);
  zoom_->setCurrentIndex(zoom_->findText(ToQString(kFileViewInitialZoom)));
  verAsc_ = AddList(strip, Label("Label7", "Basic:", frame), "VerAsc",
                    {"Auto", "Comprimido", "ASC CoCo"}, false, frame);
  outer->addWidget(frame);

  const ScrolledDrawing view = MakeScrolledDrawing(this);
  archivo_ = view.Area;
  vScrollA_ = view.Vertical;
  hScrollA_ = view.Horizontal;
  // However small the window is made, the area keeps a few pixels.
  archivo_->setMinimumSize(2, 3);
  outer->addLayout(view.Layout, 1);
  resize(585, 344);

  Form_Load(main);

  connect(archivo_, &DrawingArea::resized, this, [this] { RedrawFileView(false); });
  connect(vScrollA_, &QScrollBar::valueChanged, this, [this] { RedrawFileView(false); });
  connect(hScrollA_, &QScrollBar::valueChanged, this, [this] { RedrawFileView(false); });
  connect(verAsc_, &QComboBox::activated, this, [this] { RedrawFileView(true); });
  connect(opcionChar_, &QComboBox::activated, this, [this] { RedrawFileView(false); });
  connect(zoom_, &QComboBox::currentTextChanged, this, [this] { RedrawFileView(false); });
  connect(anchos_, &QComboBox::currentTextChanged, this, [this] { RedrawFileView(true); });
}

FileViewer* FileViewer::Find(QWidget* owner) {
  if (owner == nullptr) return nullptr;
  return owner->findChild<FileViewer*>(kObjectName, Qt::FindDirectChildrenOnly);
}

FileViewer* FileViewer::Open(Session& session, const PreviewPanel& main, const Bytes& file,
                             const std::string& title, QWidget* owner) {
  // Each View shows the file of that command in a window loaded afresh.
  for (FileViewer* old :
       owner->findChildren<FileViewer*>(kObjectName, Qt::FindDirectChildrenOnly)) {
    old->setAttribute(Qt::WA_DeleteOnClose, false);
    old->close();
    delete old;
  }
  auto* viewer = new FileViewer(session, main, file, title, owner);
  viewer->show();
  viewer->vScrollA_->setValue(0);
  return viewer;
}

void FileViewer::Form_Load(const PreviewPanel& main) {
  viewBusy_ = true;
  takeFromMain(main, false);
  // Every file counts as BASIC: the display follows the file unless it is
  // on "Auto".
  if (std::optional<BasicView> v = FileViewBasicViewAtLoad(basicView(), view_.file())) {
    const QSignalBlocker quiet(verAsc_);
    verAsc_->setCurrentIndex(static_cast<int>(*v));
  }
  viewBusy_ = false;
  RedrawFileView(true);
}

void FileViewer::followLanguage(const PreviewPanel& main) {
  viewBusy_ = true;
  takeFromMain(main, true);
  viewBusy_ = false;
  RedrawFileView(false);
}

void FileViewer::takeFromMain(const PreviewPanel& main, bool keepOwnChoices) {
  for (const char* name : {"Label7", "Label8", "Label9", "Label10"}) {
    if (const QLabel* from = main.label(name)) label(name)->setText(from->text());
  }
  for (std::string_view name : {kCharSetList, kWidthList, kBasicViewList}) {
    QComboBox* own = list(name);
    const QComboBox* from = main.list(name);
    if (!own || !from) continue;
    const ListChoice mine = ChoiceOf(*own);
    const QString typed = own->currentText();
    ListChoice next = CopyComboFromMain(mine, ChoiceOf(*from));
    if (keepOwnChoices) next.Selected = mine.Selected;
    ApplyChoice(*own, next);
    if (keepOwnChoices && mine.Selected < 0 && own->isEditable()) {  // a typed width stays
      const QSignalBlocker quiet(own);
      own->setEditText(typed);
    }
  }
}

BasicView FileViewer::basicView() const {
  const int i = verAsc_->currentIndex();
  return i >= 0 && i <= 2 ? static_cast<BasicView>(i) : BasicView::Auto;
}

FileViewChoices FileViewer::choices() const {
  FileViewChoices c;
  c.Basic = basicView();
  c.WidthIndex = anchos_->findText(anchos_->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
  c.WidthText = FromQString(anchos_->currentText());
  const int mode = opcionChar_->currentIndex();
  c.Mode = mode >= 0 && mode <= 3 ? static_cast<RowMode>(mode) : RowMode::Windows;
  c.ZoomText = FromQString(zoom_->currentText());
  return c;
}

void FileViewer::RedrawFileView(bool reload) {
  if (view_.empty() || viewBusy_) return;
  const FileViewChoices c = choices();
  if (reload) {
    const BasicDialect dialect =
        FileSystemOf(session_).CocoBasic ? BasicDialect::Coco : BasicDialect::Dragon;
    view_.reload(c.Basic, [this, dialect](const Bytes& text) {
      Bytes copy = text;
      return ConvertBasicAuto(copy, dialect, session_.prompter(), BasicMessagesOf(session_));
    });
  }
  PixelCanvas& canvas = archivo_->canvas();
  const int textLineHeight =
      c.Mode == RowMode::Windows
          ? archivo_->textPainter().lineHeight(PreviewFontSize(ParseZoom(c.ZoomText)))
          : 0;
  const FileViewLayout layout = view_.layout(c, canvas.width(), canvas.height(), textLineHeight);
  {
    // New ranges may move a position; the rows below are drawn from the
    // moved positions, so the moves need no redraw of their own.
    const QSignalBlocker quietV(vScrollA_), quietH(hScrollA_);
    vScrollA_->setRange(0, layout.Geometry.VerticalMax);
    vScrollA_->setPageStep(layout.Geometry.VisibleRows);
    hScrollA_->setRange(0, layout.Geometry.HorizontalMax);
    hScrollA_->setPageStep(layout.Geometry.VisibleColumns);
  }
  view_.draw(canvas, c, layout, vScrollA_->value(), hScrollA_->value());
  archivo_->present();
}

QComboBox* FileViewer::list(std::string_view name) const {
  for (QComboBox* c : {verAsc_, opcionChar_, zoom_, anchos_})
    if (c && SameName(FromQString(c->objectName()), name)) return c;
  return nullptr;
}

QLabel* FileViewer::label(std::string_view name) const {
  for (QLabel* l : findChildren<QLabel*>())
    if (SameName(FromQString(l->objectName()), name)) return l;
  return nullptr;
}

}  // namespace brindle
