// The file-viewer window (object name "Archivos"): one file shown as rows in
// a window of its own, modeless and resizable, with the same lists as the
// main window's preview on a larger area. Its decisions are those of
// view/file_view_model.h; the window only reads its lists, sets its scroll
// bars and shows what the model draws.
//
// Controls, by object name: the drawing area Archivo with VScrollA down its
// right side and HScrollA along its lower side; across the top, the lists'
// strip Caracteres (ViewStrip) as a row: Label8 and "Opci\xF3nChar"
// (OpciónChar), Label10 and Anchos, Label9 and Zoom, Label7 and VerAsc.
//
// It opens with the main preview's captions and its choices of character
// set, width and BASIC display (not its zoom, nor a typed width). The View
// command opens it; a second View closes the first window and opens a fresh
// one. Nothing it does is stored in the settings file.
#pragma once

#include <QWidget>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "ui/panel_parts.h"
#include "view/file_view_model.h"

class QComboBox;
class QLabel;
class QScrollBar;

namespace brindle {

class DrawingArea;
class PreviewPanel;
class Session;
class ViewStrip;

class FileViewer : public QWidget {
  Q_OBJECT
 public:
  // A viewer of `file`, titled `title` (a PC path or a file name, UTF-8),
  // with the lists of `main` taken over. It is a window of its own above
  // `owner`, deleted when closed.
  FileViewer(Session& session, const PreviewPanel& main, Bytes file, const std::string& title,
             QWidget* owner);

  // Closes the viewer open above owner, if any, and shows a fresh one.
  static FileViewer* Open(Session& session, const PreviewPanel& main, const Bytes& file,
                          const std::string& title, QWidget* owner);
  // The viewer open above owner; nullptr when there is none.
  static FileViewer* Find(QWidget* owner);

  // The captions and list items of `main` in a newly chosen language; the
  // viewer's own choices stay.
  void followLanguage(const PreviewPanel& main);

  // Draws again: with reload, the shown text is taken afresh from the file
  // and converted as the BASIC display asks.
  void RedrawFileView(bool reload);

  QComboBox* list(std::string_view name) const;
  QLabel* label(std::string_view name) const;
  DrawingArea* area() const { return drawing_.Area; }
  QScrollBar* verticalScroll() const { return drawing_.Vertical; }
  QScrollBar* horizontalScroll() const { return drawing_.Horizontal; }
  // What the rows are cut from (FileViewText).
  const Bytes& viewText() const { return view_.text(); }
  const Bytes& file() const { return view_.file(); }

 private:
  void Form_Load(const PreviewPanel& main);
  // The captions and list items of `main`; its selections too, unless the
  // viewer keeps its own.
  void takeFromMain(const PreviewPanel& main, bool keepOwnChoices);
  FileViewChoices choices() const;

  Session& session_;
  FileView view_;
  bool viewBusy_ = false;

  ViewStrip* strip_ = nullptr;
  ScrolledDrawing drawing_;  // Archivo, VScrollA, HScrollA
};

}  // namespace brindle
