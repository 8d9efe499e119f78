// The sector view of the main window: the dump of one sector with the
// fields that choose it (track, sector, granule) and the allocation entry
// of its granule. The sector editor arrives with its own issue; until then
// the panel holds its controls and shows nothing.
//
// Controls, by object name:
//   Sectores            the dump area
//   Label1, Sector      the sector's caption and number; VScroll1 steps it
//   Label2, Track       the track's caption and number; HScroll1 steps it
//   Label12, Granulo    the granule's caption and number
//   LabelFat, EditFAT   the allocation entry's caption and value (read-only)
#pragma once

#include <QWidget>

class QFrame;
class QLineEdit;
class QScrollBar;

namespace brindle {

class ControlRegistry;
class Session;

class SectorPanel : public QWidget {
  Q_OBJECT
 public:
  SectorPanel(Session& session, ControlRegistry& registry, QWidget* parent = nullptr);

  // Shows the chosen sector of the open image: afresh (reset, a new image
  // or one read again) or as it now is.
  void showSector(bool reset);

 private:
  Session& session_;
  QFrame* dump_ = nullptr;             // Sectores
  QLineEdit* sector_ = nullptr;        // Sector
  QScrollBar* sectorStep_ = nullptr;   // VScroll1
  QLineEdit* track_ = nullptr;         // Track
  QScrollBar* trackStep_ = nullptr;    // HScroll1
  QLineEdit* granule_ = nullptr;       // Granulo
  QLineEdit* allocation_ = nullptr;    // EditFAT
};

}  // namespace brindle
