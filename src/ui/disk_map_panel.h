// The disk map of the main window: every sector of the open image as a
// block, coloured by what holds it. The map arrives with its own issue;
// until then the panel holds its controls and shows nothing.
//
// Controls, by object name:
//   Label11      the map's caption
//   TrackBlock   the map's area
#pragma once

#include <QWidget>

class QFrame;

namespace brindle {

class ControlRegistry;
class Session;

class DiskMapPanel : public QWidget {
  Q_OBJECT
 public:
  DiskMapPanel(Session& session, ControlRegistry& registry, QWidget* parent = nullptr);

  // Draws the map of the open image: afresh (reset, a new image or one
  // read again) or as it now is.
  void drawMap(bool reset);

 private:
  Session& session_;
  QFrame* map_ = nullptr;  // TrackBlock
};

}  // namespace brindle
