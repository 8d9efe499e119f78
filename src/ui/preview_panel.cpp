#include "ui/preview_panel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>

#include "convert/basic/convert_basic.h"
#include "convert/high_bit_text.h"
#include "core/session.h"
#include "core/text.h"
#include "disk/file_system_table.h"
#include "platform/drawing_area.h"
#include "platform/qt_prompter.h"
#include "settings/default_settings.h"
#include "settings/ini_store.h"
#include "settings/language_loader.h"
#include "ui/control_registry.h"
#include "ui/panel_parts.h"
#include "ui/view_strip.h"

namespace brindle {

PreviewPanel::PreviewPanel(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);

  drawing_ = MakeScrolledDrawing(this);
  drawing_.Area->setMinimumSize(64, 48);
  outer->addLayout(drawing_.Layout, 1);

  strip_ =
      new ViewStrip(ViewStrip::Arrangement::Column, kPreviewZoomItems, kPreviewInitialZoom, this);
  // The type caption is long ("DRAGON BAS (Compress-Tokenized)"): it takes
  // a line of its own under its label.
  strip_->addBelow(NamedLabel("Label5", "Type:", strip_));
  typeCaption_ = NamedLabel("Propiedades", "", strip_);
  strip_->addBelow(typeCaption_);
  outer->addWidget(strip_);

  connect(drawing_.Area, &DrawingArea::resized, this, [this] {
    if (!settlingLayout_) redraw();
  });
  connect(drawing_.Vertical, &QScrollBar::valueChanged, this, [this] { redraw(); });
  connect(drawing_.Horizontal, &QScrollBar::valueChanged, this, [this] { redraw(); });
  connect(strip_->basicViewList(), &QComboBox::activated, this, [this] { VerAsc_Click(); });
  connect(strip_->charSetList(), &QComboBox::activated, this, [this] { OpcionChar_Click(); });
  connect(strip_->zoomList(), &QComboBox::currentTextChanged, this, [this] { Zoom_Change(); });
  connect(strip_->widthList(), &QComboBox::currentTextChanged, this, [this] { Anchos_Change(); });
}

void PreviewPanel::showPreview(int fileType) { ShowPreview(true, fileType); }
void PreviewPanel::refresh() { ShowPreview(true, std::nullopt); }
void PreviewPanel::redraw() { ShowPreview(false, std::nullopt); }

void PreviewPanel::showEntry(std::string_view extension, int fileType) {
  if (auto mode = RowModeForExtension(extension)) {
    // The choice is taken as the user's would be, but kept in memory until
    // the window closes: a step from file to file writes no file. The
    // scroll bars settle to it over the rows shown so far, as a redraw
    // would settle them, but only the new file is drawn.
    QComboBox* list = strip_->charSetList();
    {
      const QSignalBlocker quiet(list);
      list->setCurrentIndex(static_cast<int>(*mode));
    }
    if (!busy_) {
      pickedCharSet_ = list->currentIndex();
      ShowPreview(false, std::nullopt, false);
    }
  }
  ShowPreview(true, fileType);
}

void PreviewPanel::storePickedChoices() {
  if (!pickedCharSet_) return;
  storeSetting(kOpcionCharActualKey, std::to_string(*pickedCharSet_));
  pickedCharSet_.reset();
}

void PreviewPanel::takeFreshCopy(int fileType) {
  // The current file's own bytes unless the preview turns them into text:
  // a conversion works on a copy, never on the file.
  SharedBytesPtr text = session_.CurrentFileData.shared();
  if (IsHighBitText(*text)) {
    Bytes plain = *text;
    HighBitTextToCr(plain);
    text = std::make_shared<const Bytes>(std::move(plain));
  }
  if (ShowsConvertedBasic(fileType, strip_->basicView(), *text)) {
    Bytes listing = *text;
    text = std::make_shared<const Bytes>(ConvertBasicAuto(listing, (FileSystemOf(session_).CocoBasic ? BasicDialect::Coco : BasicDialect::Dragon),
                            session_.prompter(), BasicMessagesOf(session_)));
  }
  rows_.reset();
  previewText_ = std::move(text);
}

void PreviewPanel::setTypeCaption(const QString& text) {
  if (typeCaption_->text() == text) return;
  typeCaption_->setText(text);
  // A caption of another length may widen or narrow the lists' strip, and
  // so resize the area. The layouts settle now, so that the rows are drawn
  // once at the area's new size rather than drawn again when the resize
  // comes.
  const QScopedValueRollback settling(settlingLayout_, true);
  for (QWidget* w = typeCaption_->parentWidget(); w; w = w->parentWidget()) {
    if (QLayout* l = w->layout()) l->activate();
    if (w->isWindow()) break;
  }
}

void PreviewPanel::ShowPreview(bool reset, std::optional<int> fileType, bool draw) {
  const Bytes& data = session_.CurrentFileData.bytes();
  if (!data.empty()) setTypeCaption(ToQString(PreviewCaption(data)));  // else it keeps its text
  PixelCanvas& canvas = drawing_.Area->canvas();
  // Below the rows drawn last the area holds only its background: only the
  // rows above are cleared, and only they and the rows drawn now are shown
  // anew.
  const int cleared = std::min(drawnRows_, canvas.height());
  if (draw) {
    canvas.clearAbove(cleared);
    drawnRows_ = 0;
  }
  if (data.empty() || busy_) {
    if (draw) drawing_.Area->present(QRect(0, 0, canvas.width(), cleared));
    return;
  }

  if (fileType) {
    previewMode_ = PreviewFileType(*fileType);
    if (auto view = BasicViewForNewFile(strip_->basicView(), previewMode_, data)) {
      const QSignalBlocker quiet(strip_->basicViewList());
      strip_->basicViewList()->setCurrentIndex(static_cast<int>(*view));
    }
  }
  strip_->basicViewList()->setEnabled(previewMode_ == kBasicFile);
  if (reset) takeFreshCopy(previewMode_);

  const RowMode mode = strip_->rowMode();
  const std::string zoomText = strip_->zoomText();
  const int textLineHeight =
      mode == RowMode::Windows
          ? drawing_.Area->textPainter().lineHeight(PreviewFontSize(ParseZoom(zoomText)))
          : 0;
  const PreviewPlan plan =
      PlanPreview(previewMode_, strip_->basicView(), strip_->widthIndex(), strip_->widthText(),
                  mode, zoomText, data.size(), textLineHeight);
  canvas.setFontSize(PreviewFontSize(plan.Zoom));

  // A picture is read from the current file itself, so that a picture
  // changed in place shows as it now is; its rows need no cutting pass.
  PreviewRows pictureRows;
  const PreviewRows* rows = &pictureRows;
  if (plan.Picture) {
    pictureRows = PreviewRows(std::string_view(data).substr(kPicturePreambleSize), plan.Cutting);
  } else {
    if (!rows_ || !(rows_->cutting() == plan.Cutting)) rows_.emplace(*previewText_, plan.Cutting);
    rows = &*rows_;
  }

  const PreviewGeometry g =
      ComputePreviewGeometry(rows->count(), rows->width(), canvas.width(), canvas.height(),
                             plan.CellWidth, plan.CellHeight);
  {
    // New ranges may move a position; the rows below are drawn from the
    // moved positions, so the moves need no redraw of their own.
    // A page step set again repaints its bar even when it stays the same.
    const QSignalBlocker quietV(drawing_.Vertical), quietH(drawing_.Horizontal);
    drawing_.Vertical->setRange(0, g.VerticalMax);
    if (drawing_.Vertical->pageStep() != g.VisibleRows) drawing_.Vertical->setPageStep(g.VisibleRows);
    drawing_.Horizontal->setRange(0, g.HorizontalMax);
    if (drawing_.Horizontal->pageStep() != g.VisibleColumns)
      drawing_.Horizontal->setPageStep(g.VisibleColumns);
  }
  if (!draw) return;
  const RowView view{mode, plan.Zoom, drawing_.Horizontal->value()};
  drawnRows_ = DrawPreviewRows(canvas, *rows, drawing_.Vertical->value(), g.VisibleRows, view);
  ++rowsDrawn_;
  drawing_.Area->present(QRect(0, 0, canvas.width(), std::max(cleared, drawnRows_)));
}

void PreviewPanel::storeSetting(std::string_view key, const std::string& value) {
  std::string v = value;
  IniValue(session_, kGeneralSection, key, v, "G");
}

void PreviewPanel::Anchos_Change() {
  if (busy_) return;
  storeSetting(kAnchoActualKey, strip_->widthText());
  ShowPreview(true, std::nullopt);
}

void PreviewPanel::VerAsc_Click() {
  if (busy_) return;
  storeSetting(kVerAscActualKey, std::to_string(strip_->basicViewList()->currentIndex()));
  ShowPreview(true, std::nullopt);
}

void PreviewPanel::OpcionChar_Click() {
  if (busy_) return;
  pickedCharSet_.reset();  // the user's choice stands
  storeSetting(kOpcionCharActualKey, std::to_string(strip_->charSetList()->currentIndex()));
  ShowPreview(false, std::nullopt);
}

void PreviewPanel::Zoom_Change() {
  if (busy_) return;
  if (auto capped = CappedZoomText(strip_->zoomText())) {
    // Setting the text runs this handler again, which redraws. The cursor
    // stays after the number, so that a digit typed next makes it too large
    // again rather than trailing the "%".
    QComboBox* zoom = strip_->zoomList();
    zoom->setEditText(ToQString(*capped));
    if (QLineEdit* typed = zoom->lineEdit())
      typed->setCursorPosition(static_cast<int>(capped->find_first_not_of("0123456789")));
    return;
  }
  ShowPreview(false, std::nullopt);
}

void PreviewPanel::registerControls(ControlRegistry& registry) {
  for (std::string_view name : kCaptionNames) {
    if (QLabel* l = label(name)) registry.addCaption(l);
  }
  for (std::string_view name : kListNames) {
    QComboBox* c = list(name);
    if (!c) continue;
    const std::string key(name);
    ControlRegistry::ListHooks hooks;
    hooks.Select = [this, key](int position) { selectListEntry(key, position); };
    if (c->isEditable()) {
      hooks.SetText = [this, key](std::string_view text) { setListText(key, text); };
    }
    hooks.Replace = [this, key](int index, std::string_view text) {
      replaceListEntry(key, index, text);
    };
    registry.addList(c, std::move(hooks));
  }
}

QComboBox* PreviewPanel::list(std::string_view name) const { return strip_->list(name); }

QLabel* PreviewPanel::label(std::string_view name) const { return strip_->label(name); }

void PreviewPanel::selectListEntry(std::string_view name, int position) {
  QComboBox* c = list(name);
  if (!c || position < 0 || position >= c->count()) return;
  if (c->isEditable()) {
    // The change of text runs the handler; choosing the entry already shown
    // changes nothing. An edited text gives way to the entry even when the
    // entry was the one selected before the edit.
    c->setCurrentIndex(position);
    if (c->currentText() != c->itemText(position)) c->setEditText(c->itemText(position));
    return;
  }
  {
    const QSignalBlocker quiet(c);
    c->setCurrentIndex(position);
  }
  if (c == strip_->basicViewList()) VerAsc_Click();
  if (c == strip_->charSetList()) OpcionChar_Click();
}

void PreviewPanel::setListText(std::string_view name, std::string_view text) {
  QComboBox* c = list(name);
  if (c && c->isEditable()) c->setEditText(ToQString(text));
}

void PreviewPanel::replaceListEntry(std::string_view name, int index, std::string_view text) {
  QComboBox* c = list(name);
  if (!c || index < 0 || index >= c->count()) return;
  const QString shown = c->currentText();
  const int selected = c->currentIndex();
  const QSignalBlocker quiet(c);
  c->setItemText(index, ToQString(text));
  if (c->currentIndex() != selected) c->setCurrentIndex(selected);
  if (c->isEditable() && c->currentText() != shown) c->setEditText(shown);
}

}  // namespace brindle
