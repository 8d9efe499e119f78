// The strip of lists that steer a file drawn as rows, as the main window's
// preview and the viewer window both show it: the frame Caracteres around
// four lists, each after its caption. The preview stands the strip as a
// column beside its drawing area, the viewer window as a row above its own.
//
// Controls, by object name (the settings file and the language loader look
// them up by these names):
//   VerAsc        BASIC display, after Label7
//   "Opci\xF3nChar" (OpciónChar)  character set, after Label8
//   Zoom          zoom percentage, editable, after Label9
//   Anchos        row width, editable, after Label10
//
// The strip only builds the lists and reads what they say; its owner
// connects their signals and keeps their texts.
#pragma once

#include <QGroupBox>
#include <span>
#include <string>
#include <string_view>

#include "view/preview_model.h"
#include "view/row_painter.h"

class QComboBox;
class QGridLayout;
class QLabel;

namespace brindle {

class ViewStrip : public QGroupBox {
  Q_OBJECT
 public:
  // The preview's column (BASIC display, character set, zoom, width, one
  // under the other) or the viewer's row (character set, width, zoom, BASIC
  // display, side by side).
  enum class Arrangement { Column, Row };

  // The strip with the zoom list's items, the zoom shown being the item
  // whose text is initialZoom.
  ViewStrip(Arrangement arrangement, std::span<const std::string_view> zoomItems,
            std::string_view initialZoom, QWidget* parent);

  // Adds w under the lists of a column, across the caption and the list;
  // the rows below it take the column's spare height.
  void addBelow(QWidget* w);

  QComboBox* basicViewList() const { return basicView_; }
  QComboBox* charSetList() const { return charSet_; }
  QComboBox* zoomList() const { return zoom_; }
  QComboBox* widthList() const { return width_; }

  // The lists and labels by control name, matched without regard to case of
  // a-z; nullptr when the strip has no such control. Names are Windows-1252.
  QComboBox* list(std::string_view name) const;
  QLabel* label(std::string_view name) const;

  // What the lists say: the BASIC display and the character set (Auto and
  // Windows when nothing is selected), the width's position (kWidthTyped
  // for a typed text that is none of the items' texts) and text, and the
  // zoom's text.
  BasicView basicView() const;
  RowMode rowMode() const;
  int widthIndex() const;
  std::string widthText() const;
  std::string zoomText() const;

 private:
  QComboBox* basicView_ = nullptr;
  QComboBox* charSet_ = nullptr;
  QComboBox* zoom_ = nullptr;
  QComboBox* width_ = nullptr;
  QGridLayout* column_ = nullptr;  // the column's grid; none for a row
  int nextRow_ = 0;                // the column's first free row
};

}  // namespace brindle
