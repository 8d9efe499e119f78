// The disk map of the main window: every sector of the open image as a
// column of pixels in its track's box, coloured by what holds it, with the
// ruler naming the tracks of each row. The map scrolls rather than grow the
// window. Pressing or dragging on it, and the arrow keys, choose the sector
// that the sector view shows; hovering names the colour in the tooltip.
//
// Controls, by object name:
//   Label11      the ruler
//   TrackBlock   the map's area
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "view/disk_map.h"

class QLabel;
class QScrollArea;

namespace brindle {

class ControlRegistry;
class Session;
class MapArea;

class DiskMapPanel : public QWidget {
  Q_OBJECT
 public:
  DiskMapPanel(Session& session, ControlRegistry& registry, QWidget* parent = nullptr);

  // Draws the map of the open image with record `selected` as the current
  // file (-1: none). An image without data leaves the map as it was.
  void drawMap(int selected);
  // Record `selected` becomes the current file (-1: none): only the cells of
  // the records that stop and start being current are repainted.
  void selectionChanged(int selected);
  // The image's bytes or records changed (a file put or deleted, the
  // allocation table edited, the records committed): the map is read again
  // with record `selected` current, and only the cells whose colour changed
  // are repainted.
  void imageChanged(int selected);
  // The record shown as the current file.
  int selected() const { return diskMap_.selected(); }

  // Names the tracks of the map last drawn in the session's language.
  void followLanguage();

  // Marks the sector that the sector view shows; reset forgets the previous
  // mark instead of restoring its column.
  void markSector(int track, int sector, bool reset);

  // The map as drawn, for tests.
  const PixelCanvas& canvas() const;

 signals:
  // The pointer or the arrow keys chose a sector.
  void sectorChosen(int track, int sector);
  // The allocation table's bytes as text, after each drawing.
  void allocationText(const QString& text);

 private:
  void pointerAt(QPoint at, bool buttonHeld);
  void keyPressed(MapKey key);
  // Takes the marks of the current sector off the map, before its cells are
  // repainted from what the map knows.
  void liftMarks();
  // After the map was read: the ruler, the sizes and the allocation text.
  void showDrawn(const std::string& table);

  Session& session_;
  QLabel* ruler_ = nullptr;        // Label11
  QScrollArea* scroller_ = nullptr;
  MapArea* map_ = nullptr;         // TrackBlock
  DiskMap diskMap_;
  MapMark mark_;
  int markedTrack_ = 0, markedSector_ = 1;
  // Sectors whose marks were forgotten but not taken off the map: their
  // cells are painted back at the map's next change.
  std::vector<std::int64_t> forgottenMarks_;
  int rulerTracks_ = -1;  // the tracks the ruler names; -1 before the first map
};

}  // namespace brindle
