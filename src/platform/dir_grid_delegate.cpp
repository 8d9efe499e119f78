#include "platform/dir_grid_delegate.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>

#include "platform/dir_grid_model.h"
#include "platform/qt_colour_picker.h"

namespace brindle {

namespace {

// The format of the picture the painter draws into when a cell drawn into
// a picture of its own and copied there comes out the same as one drawn
// there directly; Format_Invalid when it may not.
QImage::Format TargetFormat(QPainter* painter) {
  const QPaintEngine* engine = painter->paintEngine();
  QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
  const QTransform& t = painter->deviceTransform();
  if (!device || device->devicePixelRatio() != 1 || t.type() > QTransform::TxTranslate ||
      t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()) || painter->opacity() != 1 ||
      painter->compositionMode() != QPainter::CompositionMode_SourceOver)
    return QImage::Format_Invalid;
  if (device->devType() == QInternal::Image) {
    const QImage::Format f = static_cast<QImage*>(device)->format();
    if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied) return f;
  } else if (device->devType() == QInternal::Pixmap && device->depth() == 32) {
    return static_cast<QPixmap*>(device)->hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                            : QImage::Format_RGB32;
  }
  return QImage::Format_Invalid;
}

// Text that the style lays out on one line.
bool OneLine(const QString& text) {
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029 || u == 0x9C) return false;
  }
  return true;
}

std::unique_ptr<QTextLayout> LayOut(const QString& text, const QFont& font,
                                    const QTextOption& option, int width) {
  auto layout = std::make_unique<QTextLayout>(text, font);
  layout->setCacheEnabled(true);  // the shaped glyphs kept for every drawing
  layout->setTextOption(option);
  layout->beginLayout();
  for (qreal height = 0;;) {
    QTextLine line = layout->createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout->endLayout();
  if (layout->lineCount() != 1) return nullptr;
  return layout;
}

}  // namespace

DirGridDelegate::DirGridDelegate(const DirGridModel& model, DirGridCellHost& host,
                                 QObject* parent)
    : QStyledItemDelegate(parent), model_(model), host_(host) {}

// ---------------------------------------------------------------------------
// Painting

void DirGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  QStyleOptionViewItem opt(option);
  const GridCell* cell = model_.cellAt(index.row(), index.column());
  QColor fill = cell && cell->Back ? QColorOfValue(*cell->Back) : host_.rowFill(index.row());
  opt.features &= ~QStyleOptionViewItem::Alternate;
  if (cell && cell->Indent > 0) opt.rect.setLeft(opt.rect.left() + cell->Indent);
  opt.textElideMode = model_.column(index.column()).ElideCells ? Qt::ElideRight : Qt::ElideNone;
  initCellOption(&opt, index, cell);
  QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
  if (drawKept(painter, option, opt, fill, style)) return;
  drawCell(painter, option, opt, fill, style);
  if (option.state & QStyle::State_HasFocus) {
    // The cell the keyboard is on, framed whatever the style draws.
    painter->save();
    QPen pen(option.palette.color(QPalette::Active, QPalette::Text));
    pen.setStyle(Qt::DashLine);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
  }
}

// What QStyledItemDelegate::initStyleOption gives the style, read from the
// cell itself rather than role by role through the model.
void DirGridDelegate::initCellOption(QStyleOptionViewItem* opt, const QModelIndex& index,
                                     const GridCell* cell) const {
  opt->index = index;
  opt->styleObject = nullptr;
  opt->backgroundBrush = QBrush();
  if (!cell) return;
  if (cell->Bold) {
    QFont bold;
    bold.setBold(true);
    opt->font = bold.resolve(opt->font);
    opt->fontMetrics = QFontMetrics(opt->font);
  }
  opt->displayAlignment = GridQtAlign(cell->Align);
  if (cell->Fore) opt->palette.setBrush(QPalette::Text, QBrush(QColorOfValue(*cell->Fore)));
  opt->features |= QStyleOptionViewItem::HasDisplay;
  opt->text = displayText(model_.shownText(*cell, index.column()), opt->locale);
  if (cell->Back) opt->backgroundBrush = QBrush(QColorOfValue(*cell->Back));
}

// The cell's background, then the style's item drawing over it.
void DirGridDelegate::drawCell(QPainter* painter, const QStyleOptionViewItem& option,
                               const QStyleOptionViewItem& opt, const QColor& fill,
                               QStyle* style) const {
  painter->fillRect(option.rect, fill);
  if (!drawCached(painter, option, opt, style))
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
}

// Draws a cell from its kept picture, drawing and keeping it first when
// there is none; false (nothing drawn) for a cell drawn each time: the
// focused or edited cell, decorations, brushes other than plain colours.
bool DirGridDelegate::drawKept(QPainter* painter, const QStyleOptionViewItem& option,
                               const QStyleOptionViewItem& opt, const QColor& fill,
                               QStyle* style) const {
  constexpr auto kExtras = QStyleOptionViewItem::HasCheckIndicator |
                           QStyleOptionViewItem::HasDecoration;
  if ((opt.features & kExtras) || (opt.state & (QStyle::State_HasFocus | QStyle::State_Editing)) ||
      fill.alpha() != 255 ||
      (opt.backgroundBrush.style() != Qt::NoBrush &&
       opt.backgroundBrush.style() != Qt::SolidPattern))
    return false;
  const QImage::Format format = TargetFormat(painter);
  if (format == QImage::Format_Invalid) return false;
  QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal
                                                                 : QPalette::Disabled;
  if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
  const bool selected = opt.state & QStyle::State_Selected;
  if (selected && opt.palette.brush(group, QPalette::Highlight).style() != Qt::SolidPattern)
    return false;
  keepFor(style, option);
  const int state = static_cast<int>(opt.state);
  CellKey key{opt.text,
              option.rect.size(),
              opt.rect.left() - option.rect.left(),
              static_cast<int>(opt.displayAlignment),
              static_cast<int>(opt.textElideMode),
              state,
              fill.rgba(),
              opt.backgroundBrush.style() == Qt::NoBrush ? 0 : opt.backgroundBrush.color().rgba(),
              opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text).rgba(),
              opt.font.bold(),
              opt.direction == Qt::RightToLeft,
              format};
  const QImage* picture = cells_.object(key);
  if (!picture) {
    auto drawn = std::make_unique<QImage>(option.rect.size(), format);
    QPainter p(drawn.get());
    p.setRenderHints(painter->renderHints());
    p.translate(-option.rect.topLeft());
    drawCell(&p, option, opt, fill, style);
    p.end();
    picture = drawn.get();
    const auto cost = static_cast<qsizetype>(drawn->sizeInBytes() / 1024 + 1);
    if (!cells_.insert(key, drawn.release(), cost)) return false;
  }
  painter->drawImage(option.rect.topLeft(), *picture);
  return true;
}

// What is kept was drawn with one style, font and palette.
void DirGridDelegate::keepFor(const QStyle* style, const QStyleOptionViewItem& option) const {
  if (style == cacheStyle_ && option.font == cacheFont_ &&
      option.palette.cacheKey() == cachePalette_)
    return;
  texts_.clear();
  cells_.clear();
  cacheStyle_ = style;
  cacheFont_ = option.font;
  cachePalette_ = option.palette.cacheKey();
}

// Draws a plain one-line cell as the style's item drawing would, with its
// text laid out once and kept: the style draws the background and the
// selection, the kept layout the text. False (nothing drawn) for a cell
// the style must draw whole.
bool DirGridDelegate::drawCached(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QStyleOptionViewItem& opt, QStyle* style) const {
  constexpr auto kExtras = QStyleOptionViewItem::WrapText |
                           QStyleOptionViewItem::HasCheckIndicator |
                           QStyleOptionViewItem::HasDecoration;
  if ((opt.features & kExtras) || (opt.state & (QStyle::State_HasFocus | QStyle::State_Editing)) ||
      !opt.showDecorationSelected || !OneLine(opt.text))
    return false;
  keepFor(style, option);
  QStyleOptionViewItem bare(opt);
  bare.text.clear();
  bare.features &= ~QStyleOptionViewItem::HasDisplay;
  // With the decoration shown as selected, the text area is the whole
  // cell whatever its text.
  const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &bare, opt.widget);
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
  const QRect textRect = area.adjusted(margin, 0, -margin, 0);
  const LaidOutText* text = nullptr;
  if (!opt.text.isEmpty()) {
    text = laidOut(opt, textRect);
    if (!text) return false;
  }
  style->drawControl(QStyle::CE_ItemViewItem, &bare, painter, opt.widget);
  if (!text) return true;
  QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal
                                                                 : QPalette::Disabled;
  if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
  painter->save();
  painter->setClipRect(opt.rect);
  painter->setPen(opt.palette.color(
      group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
  text->Layout->draw(painter, QPointF(textRect.x(), textRect.y() + text->Top));
  painter->restore();
  return true;
}

// Lays a line out as the style does, once per text, font, area and
// alignment; nullptr when it does not take one line.
const DirGridDelegate::LaidOutText* DirGridDelegate::laidOut(const QStyleOptionViewItem& opt,
                                                             const QRect& textRect) const {
  TextKey key{opt.text,          textRect.width(),   textRect.height(),
              static_cast<int>(opt.displayAlignment), static_cast<int>(opt.textElideMode),
              opt.font.bold(),   opt.direction == Qt::RightToLeft};
  if (LaidOutText* kept = texts_.object(key)) return kept;
  QTextOption option;
  option.setWrapMode(QTextOption::ManualWrap);
  option.setTextDirection(opt.direction);
  option.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
  auto entry = std::make_unique<LaidOutText>();
  entry->Layout = LayOut(opt.text, opt.font, option, textRect.width());
  if (!entry->Layout) return nullptr;
  const QRect lines = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                          entry->Layout->boundingRect().size().toSize(), textRect);
  entry->Top = lines.top() - textRect.top();
  if (entry->Layout->lineAt(0).naturalTextWidth() > textRect.width()) {
    const QString elided =
        QFontMetrics(opt.font).elidedText(opt.text, opt.textElideMode, textRect.width(), 0);
    if (elided != opt.text) {
      entry->Layout = LayOut(elided, opt.font, option, textRect.width());
      if (!entry->Layout) return nullptr;
    }
  }
  const LaidOutText* laid = entry.get();
  texts_.insert(key, entry.release());
  return laid;
}

// ---------------------------------------------------------------------------
// Editing

QWidget* DirGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
  QWidget* editor = host_.makeEditor(parent, index.row(), index.column());
  if (!editor) {
    auto* line = new QLineEdit(parent);
    line->setFrame(false);
    editor = line;
  }
  editor->setPalette(QApplication::palette());
  editor->setAutoFillBackground(true);
  current_ = editor;
  return editor;
}

void DirGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setText(index.data(Qt::EditRole).toString());
  } else {
    QStyledItemDelegate::setEditorData(editor, index);
    if (auto* box = qobject_cast<QComboBox*>(editor); box && box->lineEdit())
      box->lineEdit()->selectAll();
  }
}

void DirGridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  if (editor == current_) current_ = nullptr;
  QStyledItemDelegate::destroyEditor(editor, index);
}

void DirGridDelegate::finish(QWidget* editor, bool keep) {
  if (keep) emit commitData(editor);
  emit closeEditor(
      editor, keep ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache);
}

QString DirGridDelegate::editorText(QWidget* editor) {
  if (auto* line = qobject_cast<QLineEdit*>(editor)) return line->text();
  QByteArray prop = editor->metaObject()->userProperty().name();
  return prop.isEmpty() ? QString() : editor->property(prop).toString();
}

bool DirGridDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(object);
  if (!editor || hostGone_) return false;
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
        if (host_.commitEditor(editor)) finish(editor, true);
        return true;
      case Qt::Key_Escape:
        finish(editor, false);
        return true;
      default:
        return false;
    }
  }
  if (event->type() == QEvent::FocusOut) {
    // Leaving the editor keeps an accepted value; a refused one is dropped
    // rather than trapping the focus. The message box of a refusal being
    // committed takes the focus for a moment: the editor stays open under
    // it, and has the focus back once the box is closed.
    if (editor->isAncestorOf(QApplication::focusWidget()) || host_.committingEditor()) return false;
    finish(editor, host_.commitEditor(editor));
    return false;
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace brindle
