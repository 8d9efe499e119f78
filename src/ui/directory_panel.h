// The directory of the open image: the grid with its columns, the totals
// lines under it, the geometry line, the two check boxes that show deleted
// records and continuation records, the title with the image's path, and
// the Save and Undo buttons. What the grid shows is worked out without
// widgets by grid_rows and column_settings; the panel copies it into its
// controls.
//
// Controls, by object name (the language loader reaches the captions):
//   Label3             the directory title ("CoCo" becomes the file system)
//   PathDsk            the image's path
//   SaveBtn, UndoBtn   save the image, read it again
//   ListDirec          the grid, one row per record (the row's data is the
//                      record's index)
//   totales0 .. totales2   the totals lines, fitted under the columns
//   Info               the geometry line
//   VerContinuaciones, VerBorrados   the check boxes ("#" shows the count)
//
// The grid's right button, Delete key and drops are passed on for the
// window's context menu; dragging selected rows starts here.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "workflow/grid_rows.h"
#include "workflow/grid_sort.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace brindle {

class ControlRegistry;
class DirGrid;
class Session;

class DirectoryPanel : public QWidget {
  Q_OBJECT
 public:
  DirectoryPanel(Session& session, ControlRegistry& registry, QWidget* parent = nullptr);

  // Fills the grid from the session's records, lays out the totals lines
  // and sets the captions around the grid; the current record steps past
  // the table.
  void fill();
  // Fits the totals lines under the columns as they are now wide and
  // scrolled.
  void layoutTotalsLines();
  // Shows whether the image has unsaved changes (the grid's background,
  // the Undo button).
  void showDirty(bool dirty);
  // Forgets the grid's sort keys and their header pictures.
  void clearSortState();
  // A click on the header of column (1 to 18): the next step of its sort
  // key, as ListDirec's header does it.
  void clickHeader(int column);
  const SortKeys& sortKeys() const { return sortKeys_; }
  void setAlternateRowColor(RgbValue color);

  void setImagePath(const QString& path);
  QString imagePath() const;
  // The records of the selected rows that are shown, in row order.
  std::vector<int> selectedRecords() const;
  // Selects the shown rows of these records (and no others), the first one
  // current.
  void selectRecords(const std::vector<int>& records);

  DirGrid* grid() const { return grid_; }

  // Shows the popup of a T or F cell: its items, the one checked (-1 none),
  // whether they can be chosen (not on a row that cannot be edited, a
  // deleted one among them); returns the item chosen, nothing when the popup
  // was dismissed. Tests replace the menu.
  using PopupChooser =
      std::function<std::optional<int>(const QStringList& items, int checked, bool enabled)>;
  void setPopupChooser(PopupChooser chooser) { choosePopup_ = std::move(chooser); }
  const std::array<std::string, 3>& totalsLines() const { return totalsLines_; }

 signals:
  void saveClicked();
  void undoClicked();
  // The grid was filled (also after a check box changed what it shows).
  void filled();
  // A row was selected: the record it shows.
  void recordSelected(int record);
  // The right button was pressed over the grid at this place of its
  // viewport.
  void contextMenuAsked(QPoint at);
  void keyReleased(int key);
  // A key was pressed over the grid (not in a cell's editor).
  void keyPressed(int key);
  // Something was dropped on the grid (source names the list it came from).
  void dropped(const QString& source);
  // A record was edited in its NAME, EXT, T or F cell (the image or the
  // records now hold the change).
  void recordEdited(int record);
  // A header click sorted the rows (reverted false) or reverted the image to
  // its saved copy (reverted true), after which the window shows the image
  // again. redraw: the rest of the window shows what it showed before the
  // sort no longer, as the sort wrote the new order into the image (a DECB
  // directory) or the grid was filled afresh; a sort in the view only changes
  // no byte, and the grid's rows have just been put in order.
  void sorted(bool reverted, bool redraw);

 private:
  void applyColumnSettings();
  // The sort mark in the header of each sorting column, which is shown that
  // much wider.
  void showSortMarks();
  // Puts the grid's rows in the order of a header click; false when the rows
  // do not show the records one to one (the grid is then filled again).
  bool showSortedRows(const SortClickOutcome& out);
  void connectGrid();
  void connectEditing();
  GridOptions gridOptions() const;
  // The width column n is shown at (before any sort mark).
  int shownWidth(int n) const;
  // Shows the edited record again in every row of the grid that shows it or
  // a continuation of it.
  void showEditedRecord(int record);
  // Gives a T or F column widened for its editor its width back.
  void restoreWidenedColumn();
  // Writes a column setting the user changed into the settings file.
  void storeSetting(const std::string& key, const std::string& value);
  // A left click on a T or F cell: the choice from its popup.
  void chooseFromPopup(int row, int column);

  Session& session_;
  ControlRegistry& registry_;
  std::array<std::string, 3> totalsLines_;
  QPoint pressAt_;
  int widenedColumn_ = 0;  // the T or F column widened while it is edited
  int widenedBy_ = 0;
  PopupChooser choosePopup_;
  SortKeys sortKeys_;  // kept across fills until the third click or another image

  QLabel* title_ = nullptr;                // Label3
  QLabel* imagePath_ = nullptr;            // PathDsk
  QPushButton* saveButton_ = nullptr;      // SaveBtn
  QPushButton* undoButton_ = nullptr;      // UndoBtn
  DirGrid* grid_ = nullptr;                // ListDirec
  std::array<QLabel*, 3> totals_{};        // totales0 .. totales2
  QLabel* geometry_ = nullptr;             // Info
  QCheckBox* showContinues_ = nullptr;     // VerContinuaciones
  QCheckBox* showDeleted_ = nullptr;       // VerBorrados
};

}  // namespace brindle
