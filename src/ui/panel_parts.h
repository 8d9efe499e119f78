// Small parts the main window's panels share.
#pragma once

#include <QPixmap>
#include <QString>

class QFrame;
class QWidget;

namespace brindle {

// The pictures a drag between the PC file list and the grid carries. They
// only have to be told apart: a green page for "a drop is possible here", a
// red crossed one for "no drop".
QPixmap DragPicture(bool canDrop);

// A white, sunken area that a panel draws into.
QFrame* WhiteArea(const QString& name, QWidget* parent);

}  // namespace brindle
