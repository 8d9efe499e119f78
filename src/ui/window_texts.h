// What the language loader needs of the main window: captions and base texts
// of controls found by name (case ignored), menu entries, the choice lists and
// the grid's headers and row colour; and the grid's column and colour
// settings that it reads from the settings file.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ui/grid_rows.h"

namespace brindle {

struct ColorSetting {
  std::string Name;  // the settings key; empty when the file has none
  RgbValue Value = 0;
  RgbValue Default = 0;
};

// Colour entries used of the ten: alternate rows, sector errors, DragonDOS
// continuation entries.
inline constexpr RgbValue kDefaultAlternateRowColor = 15138044;
inline constexpr RgbValue kDefaultSectorErrorColor = 13158655;
inline constexpr RgbValue kDefaultContinueEntryColor = 13158600;

struct GridSettings {
  std::vector<std::string> ColumnHeaders;       // 18 header texts
  std::vector<std::string> ColumnOrderList;     // display position of column n at n - 1
  std::vector<std::string> ColumnWidthList;     // width of column n at n - 1
  std::vector<std::string> VisibleColumnsList;  // one 18-flag string per file system
  std::array<ColorSetting, 10> Colors;

  // The values for column n (1 to 18) with the built-in defaults standing in
  // for entries that are missing or not numbers.
  std::string header(int n) const;
  int width(int n) const;
  int position(int n) const;
  bool visible(int fileSystemType, int n) const;
  // The colour of entry e (0 to 2), or its built-in default when unset.
  RgbValue color(int e) const;
};

class WindowTexts {
 public:
  virtual ~WindowTexts() = default;

  // A caption-bearing control (label, button, check box, top-level menu).
  virtual bool setCaption(const std::string& control, const std::string& caption) = 0;
  virtual std::string caption(const std::string& control) const = 0;
  virtual std::string baseText(const std::string& control) const = 0;
  virtual void setBaseText(const std::string& control, const std::string& text) = 0;

  // Menus: entries are added when entry >= count; a caption "-" makes a
  // separator line.
  virtual bool hasMenu(const std::string& menu) const = 0;
  virtual int menuEntryCount(const std::string& menu) const = 0;
  virtual void setMenuEntry(const std::string& menu, int entry, const std::string& caption,
                            const std::string& base) = 0;
  virtual std::string menuEntryCaption(const std::string& menu, int entry) const = 0;
  virtual std::string menuEntryBase(const std::string& menu, int entry) const = 0;
  virtual void setMenuEntryChecked(const std::string& menu, int entry, bool checked) = 0;
  virtual bool menuEntryChecked(const std::string& menu, int entry) const = 0;

  // Choice lists (VerAsc, Anchos, DirPattern, OpciónChar, Zoom). Selecting
  // an entry runs the list's own handler, as a user's choice does.
  virtual bool hasList(const std::string& list) const = 0;
  virtual std::string listText(const std::string& list) const = 0;
  virtual void setListText(const std::string& list, const std::string& text) = 0;
  virtual int listIndex(const std::string& list) const = 0;
  virtual void selectListIndex(const std::string& list, int index) = 0;
  virtual int listCount(const std::string& list) const = 0;
  // Replaces entry j, or adds it when the list has no entry j.
  virtual void setListEntry(const std::string& list, int entry, const std::string& text) = 0;

  // The directory grid.
  virtual bool gridHasColumns() const = 0;
  virtual void setGridRedraw(bool on) = 0;
  virtual void setGridHeader(int column, const std::string& text) = 0;
  virtual void setAlternateRowColor(RgbValue color) = 0;

  virtual void setBusy(bool busy) = 0;
};

}  // namespace brindle
