#include "ui/panel_parts.h"

#include <QFrame>
#include <QPainter>

namespace brindle {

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

QFrame* WhiteArea(const QString& name, QWidget* parent) {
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

}  // namespace brindle
