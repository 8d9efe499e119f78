/*
 * A separate top-level window showing one file through view_. Its strip has lists for BASIC view,
 * character set, width and zoom, which start as copies of the main preview panel's lists. Each
 * scroll, resize or list change calls RedrawFileView, which converts the file again only for a
 * BASIC-view or width change. viewBusy_ stops redraws while the lists are being filled from the
 * main panel. Open closes the windows it finds before making a new one.
 */
#include "ui/file_viewer.h"

#include <QComboBox>
#include <QGridLayout>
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
#include "settings/language_loader.h"
#include "ui/panel_parts.h"
#include "ui/preview_panel.h"
#include "ui/view_strip.h"

namespace brindle {

namespace {

// Find and Open look for viewers among the owner's direct children by this name.
constexpr const char* kObjectName = "Archivos";

// A PC path is UTF-8; a name from an image that made no PC name is
// Windows-1252.
QString TitleText(const std::string& title) {
  // A strict UTF-8 decode; any decoding error falls back to ToQString.
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString s = utf8(QByteArrayView(title.data(), static_cast<qsizetype>(title.size())));
  return utf8.hasError() ? ToQString(title) : s;
}

// A list as its user sees it: a text typed into an editable list selects no
// item unless it is one of the items' texts.
ListChoice ChoiceOf(const QComboBox& c) {
  // Selected is the exact, case-sensitive match of the typed text, or -1 when there is none. For
  // example, a typed "40" selects the item "40", and "41" selects nothing.
  ListChoice out;
  for (int i = 0; i < c.count(); ++i) out.Items.push_back(FromQString(c.itemText(i)));
  out.Selected = c.isEditable()
                     ? c.findText(c.currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive)
                     : c.currentIndex();
  return out;
}

void ApplyChoice(QComboBox& c, const ListChoice& choice) {
  // With signals blocked, none of these changes triggers a redraw.
  const QSignalBlocker quiet(&c);
  // Only the texts of existing items are rewritten; the number of items never changes.
  for (int i = 0; i < c.count() && static_cast<std::size_t>(i) < choice.Items.size(); ++i)
    c.setItemText(i, ToQString(choice.Items[static_cast<std::size_t>(i)]));
  c.setCurrentIndex(choice.Selected);
  if (c.isEditable()) {
    // Selected -1 clears the typed text.
    c.setEditText(choice.Selected >= 0 ? c.itemText(choice.Selected) : QString());
  }
}

}  // namespace

FileViewer::FileViewer(Session& session, const PreviewPanel& main, Bytes file,
                       const std::string& title, QWidget* owner)
    : QWidget(owner, Qt::Window), session_(session), view_(std::move(file)) {
  setObjectName(kObjectName);
  // The window deletes itself when closed.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(TitleText(title));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  strip_ =
      new ViewStrip(ViewStrip::Arrangement::Row, kFileViewZoomItems, kFileViewInitialZoom, this);
  outer->addWidget(strip_);

  drawing_ = MakeScrolledDrawing(this);
  // However small the window is made, the area keeps a few pixels.
  drawing_.Area->setMinimumSize(2, 3);
  outer->addLayout(drawing_.Layout, 1);
  resize(585, 344);

  Form_Load(main);

  // Resizes, scrolls, character set and zoom only redraw. BASIC view and width change what is
  // shown, so they reload. activated fires only on a user's choice, while currentTextChanged also
  // follows typing.
  connect(drawing_.Area, &DrawingArea::resized, this, [this] { RedrawFileView(false); });
  connect(drawing_.Vertical, &QScrollBar::valueChanged, this, [this] { RedrawFileView(false); });
  connect(drawing_.Horizontal, &QScrollBar::valueChanged, this, [this] { RedrawFileView(false); });
  connect(strip_->basicViewList(), &QComboBox::activated, this, [this] { RedrawFileView(true); });
  connect(strip_->charSetList(), &QComboBox::activated, this, [this] { RedrawFileView(false); });
  connect(strip_->zoomList(), &QComboBox::currentTextChanged, this,
          [this] { RedrawFileView(false); });
  connect(strip_->widthList(), &QComboBox::currentTextChanged, this,
          [this] { RedrawFileView(true); });
}

FileViewer* FileViewer::Find(QWidget* owner) {
  if (owner == nullptr) return nullptr;
  return owner->findChild<FileViewer*>(kObjectName, Qt::FindDirectChildrenOnly);
}

// Old windows are deleted here and now, after delete-on-close is switched off so their close does
// not also schedule a deletion. The new window then starts scrolled to the top.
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
  viewer->drawing_.Vertical->setValue(0);
  return viewer;
}

void FileViewer::Form_Load(const PreviewPanel& main) {
  // Busy while the lists are copied, so that copying does not redraw; the single redraw with
  // reload comes at the end.
  viewBusy_ = true;
  takeFromMain(main, false);
  // Every file counts as BASIC: the display follows the file unless it is
  // on "Auto".
  if (std::optional<BasicView> v = FileViewBasicViewAtLoad(strip_->basicView(), view_.file())) {
    const QSignalBlocker quiet(strip_->basicViewList());
    strip_->basicViewList()->setCurrentIndex(static_cast<int>(*v));
  }
  viewBusy_ = false;
  RedrawFileView(true);
}

void FileViewer::followLanguage(const PreviewPanel& main) {
  // Keeps the viewer's own selections, so only the texts follow the main panel, and the redraw
  // converts nothing.
  viewBusy_ = true;
  takeFromMain(main, true);
  viewBusy_ = false;
  RedrawFileView(false);
}

// The labels are copied when the main panel has them. The typed text is saved before ApplyChoice,
// which clears it when no item is selected, and is put back afterwards.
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

FileViewChoices FileViewer::choices() const {
  FileViewChoices c;
  c.Basic = strip_->basicView();
  c.WidthIndex = strip_->widthIndex();
  c.WidthText = strip_->widthText();
  c.Mode = strip_->rowMode();
  c.ZoomText = strip_->zoomText();
  return c;
}

void FileViewer::RedrawFileView(bool reload) {
  // Nothing is drawn for an empty file or while busy.
  if (view_.empty() || viewBusy_) return;
  const FileViewChoices c = choices();
  if (reload) {
    // The BASIC dialect comes from the image's file system: CoCo when it has CocoBasic set,
    // otherwise Dragon.
    const BasicDialect dialect =
        FileSystemOf(session_).CocoBasic ? BasicDialect::Coco : BasicDialect::Dragon;
    view_.reload(c.Basic, [this, dialect](const Bytes& text) {
      // ConvertBasicAuto works on a copy, so the text passed in stays as it is.
      Bytes copy = text;
      return ConvertBasicAuto(copy, dialect, session_.prompter(), BasicMessagesOf(session_));
    });
  }
  PixelCanvas& canvas = drawing_.Area->canvas();
  // Only the Windows row mode needs a text line height, taken from the zoom; other modes pass 0.
  const int textLineHeight =
      c.Mode == RowMode::Windows
          ? drawing_.Area->textPainter().lineHeight(PreviewFontSize(ParseZoom(c.ZoomText)))
          : 0;
  const FileViewLayout layout = view_.layout(c, canvas.width(), canvas.height(), textLineHeight);
  {
    // New ranges may move a position; the rows below are drawn from the
    // moved positions, so the moves need no redraw of their own.
    const QSignalBlocker quietV(drawing_.Vertical), quietH(drawing_.Horizontal);
    drawing_.Vertical->setRange(0, layout.Geometry.VerticalMax);
    drawing_.Vertical->setPageStep(layout.Geometry.VisibleRows);
    drawing_.Horizontal->setRange(0, layout.Geometry.HorizontalMax);
    drawing_.Horizontal->setPageStep(layout.Geometry.VisibleColumns);
  }
  // The scroll values read here are the ones after the new ranges, since setRange may have clamped
  // them.
  view_.draw(canvas, c, layout, drawing_.Vertical->value(), drawing_.Horizontal->value());
  drawing_.Area->present();
}

QComboBox* FileViewer::list(std::string_view name) const { return strip_->list(name); }

QLabel* FileViewer::label(std::string_view name) const { return strip_->label(name); }

}  // namespace brindle
