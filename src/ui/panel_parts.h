// Small parts the main window's panels share.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <string_view>

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QScrollBar;
class QWidget;

namespace brindle {

class DrawingArea;

// A file's drawing area `Archivo` with its scroll bars `VScrollA` and
// `HScrollA` (both at 0), laid out in a grid of their own: the preview and
// the viewer window show a file in one.
struct ScrolledDrawing {
  DrawingArea* Area = nullptr;
  QScrollBar* Vertical = nullptr;
  QScrollBar* Horizontal = nullptr;
  QGridLayout* Layout = nullptr;
};
ScrolledDrawing MakeScrolledDrawing(QWidget* owner);

// A list of the preview's or the viewer's choices, named `name`. An
// editable one takes a typed width or zoom as typed: no entry is added, and
// no entry completes the text while it is typed ("2" is not "256").
QComboBox* ChoiceList(const QString& name, const QStringList& items, bool editable,
                      QWidget* parent);

// A caption named `name` (a Windows-1252 control name) showing `text`
// (Windows-1252) until the language's caption replaces it.
QLabel* NamedLabel(std::string_view name, std::string_view text, QWidget* parent);

// The pictures a drag between the PC file list and the grid carries. They
// only have to be told apart: a green page for "a drop is possible here", a
// red crossed one for "no drop".
QPixmap DragPicture(bool canDrop);

// A white, sunken area that a panel draws into.
QFrame* WhiteArea(const QString& name, QWidget* parent);

}  // namespace brindle
