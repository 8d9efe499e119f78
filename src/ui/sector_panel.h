// The sector view of the main window: the dump of one sector with the
// fields that choose it (track, sector, granule) and the allocation entry
// of its granule. The Track, Sector and Granulo boxes and the two scroll
// bars are linked: changing one updates the others and shows the sector.
//
// Controls, by object name:
//   Sectores            the dump area
//   Label1, Sector      the sector's caption and number; VScroll1 steps it
//   Label2, Track       the track's caption and number; HScroll1 steps it
//   Label12, Granulo    the granule's caption and number (DECB only)
//   LabelFat, EditFAT   the allocation table's caption and bytes (read-only)
//   EditBat             opens the allocation-bitmap editor
#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;
class QScrollBar;

namespace brindle {

class ControlRegistry;
class DrawingArea;
class LongTextBox;
class Session;

class SectorPanel : public QWidget {
  Q_OBJECT
 public:
  SectorPanel(Session& session, ControlRegistry& registry, QWidget* parent = nullptr);

  // Shows the chosen sector of the open image: afresh (reset: a new image,
  // or one read again, forgets the map's mark) or as it now is.
  void showSector(bool reset);
  // Runs change, during which moves to another sector (a record chosen in
  // the grid) only set the boxes, then shows the sector the boxes name once.
  void showSectorAfter(const std::function<void()>& change, bool reset);

  // After an image has been opened: the first sector its reader asks for,
  // the granule box enabled only where the reader says, shown afresh.
  void showOpenedImage();

  // Moves to a track and then a sector, as the disk map's mouse and keys do.
  void goTo(long long track, long long sector);

  // The allocation table's bytes as text (EditFAT).
  void setAllocationText(const QString& text);

  // Shows the texts the settings file does not hold (the boxes' tips, the
  // bitmap button) in the session's language.
  void followLanguage();

 signals:
  // A sector has been shown; reset says the map's mark is forgotten first.
  void sectorShown(int track, int sector, bool reset);
  // The EditBat button was pressed.
  void bitmapEditorAsked();

 private:
  void trackChanged();
  void sectorChanged();
  void granuleChanged();
  // Sets a box's text unless it already holds it (its change handler runs
  // only on a change).
  void showBitmapButtonTexts();
  static void setBox(QLineEdit* box, const QString& text);

  Session& session_;
  DrawingArea* dump_ = nullptr;        // Sectores
  QLineEdit* sector_ = nullptr;        // Sector
  QScrollBar* sectorStep_ = nullptr;   // VScroll1
  QLineEdit* track_ = nullptr;         // Track
  QScrollBar* trackStep_ = nullptr;    // HScroll1
  QLineEdit* granule_ = nullptr;       // Granulo
  LongTextBox* allocation_ = nullptr;  // EditFAT
  QPushButton* editBitmap_ = nullptr;  // EditBat
  bool busy_ = false;
};

}  // namespace brindle
