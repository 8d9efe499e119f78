// The main window's file preview: the current file (Session::CurrentFileData)
// drawn as rows in a drawing area, with its type named in a caption and four
// lists that steer it (BASIC display, character set, zoom, row width).
//
// Controls, by object name (the language loader reaches them by these names):
//   Archivo       the drawing area
//   VScrollA      the first row shown
//   HScrollA      the first column shown
//   Caracteres    the lists' strip (ViewStrip) as a column: VerAsc (BASIC
//                 display, accepts input only for a BASIC file),
//                 "Opci\xF3nChar" (character set), Zoom and Anchos (row
//                 width), after their captions Label7 .. Label10
//   Label5        "Type:", under the lists
//   Propiedades   the caption naming the file's type, under Label5
//
// A new file is shown with a fresh copy of its bytes, converted once (BASIC
// listing or tokens, bit-7 text as plain lines); scrolling, zooming, a change
// of character set and a new size of the area redraw from that copy. The
// current file itself is never changed.
//
// The width, BASIC display and character-set choices are stored in the
// settings file as the user makes them; the character set that the panel
// picks itself for a directory entry is kept in memory and stored when the
// window closes (storePickedChoices). The zoom is not kept. While the
// panel is busy (the main window sets it while the language loader fills
// the lists) the lists' handlers do nothing and a redraw only clears the
// area.
#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/image_bytes.h"
#include "ui/panel_parts.h"
#include "view/preview_model.h"

class QComboBox;
class QLabel;
class QScrollBar;

namespace brindle {

class ControlRegistry;
class DrawingArea;
class Session;
class ViewStrip;

class PreviewPanel : public QWidget {
  Q_OBJECT
 public:
  explicit PreviewPanel(Session& session, QWidget* parent = nullptr);

  // Shows the current file afresh as a file of this type (0 BASIC, 1 data,
  // 2 machine language, 3 text; other codes count as 2).
  void showPreview(int fileType);
  // Shows the current file afresh as a file of the type last given.
  void refresh();
  // Draws again from the copy already held (the current file is read again
  // only for a picture).
  void redraw();
  // A directory entry was selected: its extension picks the character set
  // (BIN CoCo, BAS CoCo Bas, MAX picture, as a user's choice would), then
  // the current file is shown afresh as a file of this type. The pick is
  // stored by storePickedChoices, not at once.
  void showEntry(std::string_view extension, int fileType);
  // Stores the character set the panel last picked itself, unless the user
  // chose one since (the window calls it as it closes).
  void storePickedChoices();

  void setBusy(bool busy) { busy_ = busy; }
  bool busy() const { return busy_; }

  // The names of the panel's lists and of the labels that carry the
  // language's captions (Windows-1252), for the window that embeds it.
  static constexpr std::array<std::string_view, 4> kListNames = {"VerAsc", "Opci\xF3nChar", "Zoom",
                                                                 "Anchos"};
  static constexpr std::array<std::string_view, 5> kCaptionNames = {"Label5", "Label7", "Label8",
                                                                    "Label9", "Label10"};

  // Enters the panel's captions and lists in the window's registry, where
  // the language loader reaches them; the lists' choices run the panel's
  // own handlers.
  void registerControls(ControlRegistry& registry);

  // The lists and labels by control name, matched without regard to case of
  // a-z; nullptr when the panel has no such control. Names are Windows-1252.
  QComboBox* list(std::string_view name) const;
  QLabel* label(std::string_view name) const;
  // Selects an entry of a list as a user's choice would: its handler runs.
  void selectListEntry(std::string_view name, int position);
  // Sets the edit text of an editable list (its change handler runs).
  void setListText(std::string_view name, std::string_view text);
  // Replaces an entry's text, keeping the edit text and the selection.
  void replaceListEntry(std::string_view name, int index, std::string_view text);

  // The list handlers, as the lists' events run them.
  void Anchos_Change();
  void VerAsc_Click();
  void OpcionChar_Click();
  void Zoom_Change();

  DrawingArea* area() const { return drawing_.Area; }
  QScrollBar* verticalScroll() const { return drawing_.Vertical; }
  QScrollBar* horizontalScroll() const { return drawing_.Horizontal; }
  // What the rows are cut from (the converted copy of the current file).
  const Bytes& previewText() const { return *previewText_; }
  // How many times rows have been drawn into the area so far.
  int rowsDrawn() const { return rowsDrawn_; }

 private:
  // draw false: everything but the drawing (the caption, the lists and the
  // scroll ranges and positions).
  void ShowPreview(bool reset, std::optional<int> fileType, bool draw = true);
  void setTypeCaption(const QString& text);
  void takeFreshCopy(int fileType);
  void storeSetting(std::string_view key, const std::string& value);

  Session& session_;
  bool busy_ = false;
  int previewMode_ = kBasicFile;
  std::optional<int> pickedCharSet_;  // picked for an entry, not stored yet
  // The current file's bytes, or the text the preview made of them.
  SharedBytesPtr previewText_ = std::make_shared<const Bytes>();
  std::optional<PreviewRows> rows_;  // previewText_ cut, while its cutting holds
  int rowsDrawn_ = 0;
  // How far down from the top of the area the rows last drawn reach; below
  // it the area holds only its background.
  int drawnRows_ = 0;
  bool settlingLayout_ = false;  // a resize of the area needs no redraw of its own

  ScrolledDrawing drawing_;  // Archivo, VScrollA, HScrollA
  ViewStrip* strip_ = nullptr;
  QLabel* typeCaption_ = nullptr;  // Propiedades
};

}  // namespace brindle
