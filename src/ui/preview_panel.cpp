#include "ui/preview_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>

#include "convert/basic/convert_basic.h"
#include "disk/file_system_table.h"
#include "convert/high_bit_text.h"
#include "core/session.h"
#include "core/text.h"
#include "platform/drawing_area.h"
#include "platform/qt_prompter.h"
#include "ui/panel_parts.h"
#include "settings/default_settings.h"
#include "settings/ini_store.h"
#include "settings/language_loader.h"
#include "ui/control_registry.h"

namespace brindle {

namespace {

bool SameName(std::string_view a, std::string_view b) { return UpperAscii(a) == UpperAscii(b); }

QComboBox* AddList(QGridLayout* grid, int row, QLabel* caption, const char* name,
                   const QStringList& items, bool editable, QWidget* parent) {
  QComboBox* list = ChoiceList(ToQString(name), items, editable, parent);
  grid->addWidget(caption, row, 0);
  grid->addWidget(list, row, 1);
  return list;
}

QLabel* Label(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(ToQString(text), parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

PreviewPanel::PreviewPanel(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);

  const ScrolledDrawing view = MakeScrolledDrawing(this);
  archivo_ = view.Area;
  vScrollA_ = view.Vertical;
  hScrollA_ = view.Horizontal;
  archivo_->setMinimumSize(64, 48);
  outer->addLayout(view.Layout, 1);

  auto* frame = new QGroupBox(this);
  frame->setObjectName("Caracteres");
  auto* grid = new QGridLayout(frame);
  verAsc_ = AddList(grid, 0, Label("Label7", "Basic:", frame), "VerAsc",
                    {"Auto", "Comprimido", "ASC CoCo"}, false, frame);
  QStringList rowModes;
  for (std::string_view m : kRowModeNames) rowModes << ToQString(m);
  opcionChar_ = AddList(grid, 1, Label("Label8", "Characters:", frame), "Opci\xF3nChar", rowModes,
                        false, frame);
  zoom_ = AddList(grid, 2, Label("Label9", "Zoom:", frame), "Zoom",
                  {" 10%", "  50%", "  75%", "100%", "150%", "200%", "500%", "1000%", "2600%"},
                  true, frame);
  zoom_->setCurrentIndex(3);  // "100%"
  anchos_ = AddList(grid, 3, Label("Label10", "Width:", frame), "Anchos",
                    {"Auto", "Lineas (13)", "Lineas (13+10)", "Lineas (0)", "Todo", "32", "256"},
                    true, frame);
  // The type caption is long ("DRAGON BAS (Compress-Tokenized)"): it takes
  // a line of its own under its label.
  grid->addWidget(Label("Label5", "Type:", frame), 4, 0, 1, 2);
  propiedades_ = Label("Propiedades", "", frame);
  grid->addWidget(propiedades_, 5, 0, 1, 2);
  grid->setRowStretch(6, 1);
  outer->addWidget(frame);

  connect(archivo_, &DrawingArea::resized, this, [this] { redraw(); });
  connect(vScrollA_, &QScrollBar::valueChanged, this, [this] { redraw(); });
  connect(hScrollA_, &QScrollBar::valueChanged, this, [this] { redraw(); });
  connect(verAsc_, &QComboBox::activated, this, [this] { VerAsc_Click(); });
  connect(opcionChar_, &QComboBox::activated, this, [this] { OpcionChar_Click(); });
  connect(zoom_, &QComboBox::currentTextChanged, this, [this] { Zoom_Change(); });
  connect(anchos_, &QComboBox::currentTextChanged, this, [this] { Anchos_Change(); });
}

void PreviewPanel::showPreview(int fileType) { ShowPreview(true, fileType); }
void PreviewPanel::refresh() { ShowPreview(true, std::nullopt); }
void PreviewPanel::redraw() { ShowPreview(false, std::nullopt); }

void PreviewPanel::showEntry(std::string_view extension, int fileType) {
  if (auto mode = RowModeForExtension(extension))
    selectListEntry(kCharSetList, static_cast<int>(*mode));
  ShowPreview(true, fileType);
}

BasicView PreviewPanel::basicView() const {
  const int i = verAsc_->currentIndex();
  return i >= 0 && i <= 2 ? static_cast<BasicView>(i) : BasicView::Auto;
}

RowMode PreviewPanel::rowMode() const {
  const int i = opcionChar_->currentIndex();
  return i >= 0 && i <= 3 ? static_cast<RowMode>(i) : RowMode::Windows;
}

// An edited text selects no entry unless it is one of the entries' texts.
int PreviewPanel::widthIndex() const {
  return anchos_->findText(anchos_->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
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
  if (ShowsConvertedBasic(fileType, basicView(), *text)) {
    Bytes listing = *text;
    text = std::make_shared<const Bytes>(ConvertBasicAuto(listing, (FileSystemOf(session_).CocoBasic ? BasicDialect::Coco : BasicDialect::Dragon),
                            session_.prompter(), BasicMessagesOf(session_)));
  }
  rows_.reset();
  previewText_ = std::move(text);
}

void PreviewPanel::ShowPreview(bool reset, std::optional<int> fileType) {
  PixelCanvas& canvas = archivo_->canvas();
  canvas.clear();
  archivo_->present();
  const Bytes& data = session_.CurrentFileData.bytes();
  if (data.empty()) return;  // the caption keeps its text
  propiedades_->setText(ToQString(PreviewCaption(data)));
  if (busy_) return;

  if (fileType) {
    previewMode_ = PreviewFileType(*fileType);
    if (auto view = BasicViewForNewFile(basicView(), previewMode_, data)) {
      const QSignalBlocker quiet(verAsc_);
      verAsc_->setCurrentIndex(static_cast<int>(*view));
    }
  }
  verAsc_->setEnabled(previewMode_ == kBasicFile);
  if (reset) takeFreshCopy(previewMode_);

  const RowMode mode = rowMode();
  const std::string zoomText = FromQString(zoom_->currentText());
  const int textLineHeight =
      mode == RowMode::Windows
          ? archivo_->textPainter().lineHeight(PreviewFontSize(ParseZoom(zoomText)))
          : 0;
  const PreviewPlan plan =
      PlanPreview(previewMode_, basicView(), widthIndex(), FromQString(anchos_->currentText()),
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
    const QSignalBlocker quietV(vScrollA_), quietH(hScrollA_);
    vScrollA_->setRange(0, g.VerticalMax);
    vScrollA_->setPageStep(g.VisibleRows);
    hScrollA_->setRange(0, g.HorizontalMax);
    hScrollA_->setPageStep(g.VisibleColumns);
  }
  const RowView view{mode, plan.Zoom, hScrollA_->value()};
  DrawPreviewRows(canvas, *rows, vScrollA_->value(), g.VisibleRows, view);
  archivo_->present();
}

void PreviewPanel::storeSetting(std::string_view key, const std::string& value) {
  std::string v = value;
  IniValue(session_, kGeneralSection, key, v, "G");
}

void PreviewPanel::Anchos_Change() {
  if (busy_) return;
  storeSetting(kAnchoActualKey, FromQString(anchos_->currentText()));
  ShowPreview(true, std::nullopt);
}

void PreviewPanel::VerAsc_Click() {
  if (busy_) return;
  storeSetting(kVerAscActualKey, std::to_string(verAsc_->currentIndex()));
  ShowPreview(true, std::nullopt);
}

void PreviewPanel::OpcionChar_Click() {
  if (busy_) return;
  storeSetting(kOpcionCharActualKey, std::to_string(opcionChar_->currentIndex()));
  ShowPreview(false, std::nullopt);
}

void PreviewPanel::Zoom_Change() {
  if (busy_) return;
  if (auto capped = CappedZoomText(FromQString(zoom_->currentText()))) {
    // Setting the text runs this handler again, which redraws.
    zoom_->setEditText(ToQString(*capped));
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

QComboBox* PreviewPanel::list(std::string_view name) const {
  for (QComboBox* c : {verAsc_, opcionChar_, zoom_, anchos_})
    if (SameName(FromQString(c->objectName()), name)) return c;
  return nullptr;
}

QLabel* PreviewPanel::label(std::string_view name) const {
  for (QLabel* l : findChildren<QLabel*>())
    if (SameName(FromQString(l->objectName()), name)) return l;
  return nullptr;
}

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
  if (c == verAsc_) VerAsc_Click();
  if (c == opcionChar_) OpcionChar_Click();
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
