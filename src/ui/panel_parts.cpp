/*
 * Factory functions for the small widgets the panels share: named lists, captions and white
 * frames, a drawing area with its two scroll bars, and the two drag pointers. Each widget is
 * created under the given parent, but the grid layout of MakeScrolledDrawing is returned without
 * one, so the caller has to place it.
 */
#include "ui/panel_parts.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include "platform/drawing_area.h"
#include "platform/qt_prompter.h"

namespace brindle {

QComboBox* ChoiceList(const QString& name, const QStringList& items, bool editable,
                      QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  list->addItems(items);
  list->setEditable(editable);
  if (editable) {
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setCompleter(nullptr);
  }
  return list;
}

ScrolledDrawing MakeScrolledDrawing(QWidget* owner) {
  ScrolledDrawing d;
  d.Layout = new QGridLayout;
  d.Layout->setSpacing(0);
  d.Area = new DrawingArea(owner);
  d.Area->setObjectName("Archivo");
  d.Vertical = new QScrollBar(Qt::Vertical, owner);
  d.Vertical->setObjectName("VScrollA");
  d.Horizontal = new QScrollBar(Qt::Horizontal, owner);
  d.Horizontal->setObjectName("HScrollA");
  // Both bars start with nothing to scroll until the owner sets ranges from what it draws.
  d.Vertical->setRange(0, 0);
  d.Horizontal->setRange(0, 0);
  // The area sits at the top left, the vertical bar to its right and the horizontal bar below it,
  // which leaves the bottom right cell empty.
  d.Layout->addWidget(d.Area, 0, 0);
  d.Layout->addWidget(d.Vertical, 0, 1);
  d.Layout->addWidget(d.Horizontal, 1, 0);
  return d;
}

QLabel* NamedLabel(std::string_view name, std::string_view text, QWidget* parent) {
  auto* label = new QLabel(ToQString(text), parent);
  label->setObjectName(ToQString(name));
  return label;
}

QPixmap DragPicture(bool canDrop) {
  QPixmap px(24, 24);
  px.fill(Qt::transparent);
  QPainter p(&px);
  p.setPen(Qt::black);
  p.setBrush(canDrop ? QColor(120, 200, 120) : QColor(230, 120, 120));
  // With a one-pixel pen the outline covers x 4 to 19 and y 2 to 21, so a transparent margin stays
  // inside the 24-pixel square.
  p.drawRect(4, 2, 15, 19);
  if (!canDrop) {
    p.setPen(QPen(Qt::darkRed, 2));
    p.drawLine(6, 5, 17, 18);
    p.drawLine(17, 5, 6, 18);
  }
  return px;
}

QFrame* WhiteArea(const QString& name, QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setObjectName(name);
  f->setFrameShape(QFrame::StyledPanel);
  f->setFrameShadow(QFrame::Sunken);
  // Without auto fill, the white window colour of the palette would not be painted behind the
  // frame.
  f->setAutoFillBackground(true);
  QPalette p = f->palette();
  p.setColor(QPalette::Window, Qt::white);
  f->setPalette(p);
  return f;
}

}  // namespace brindle
