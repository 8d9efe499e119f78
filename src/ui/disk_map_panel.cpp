/*
 * The main window's disk map: a scroll area holds the ruler beside MapArea, which paints the
 * PixelCanvas that DiskMap draws and updates from the session. Presses and drags are hit-tested
 * into a track and sector and emitted as sectorChosen, the arrow keys step from the marked sector,
 * and hovering sets the legend tooltip. The current-sector mark lives in mark_ and must be lifted
 * before DiskMap repaints cells; marks dropped by a reset are repainted at the next selection or
 * image change. Each draw or update refits the ruler and map and emits the allocation table as
 * text.
 */
#include "ui/disk_map_panel.h"

#include <functional>
#include <optional>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include "core/session.h"
#include "platform/qt_canvas_bridge.h"
#include "ui/control_registry.h"

namespace brindle {

// The map's picture: shows its canvas at the canvas's own size, reports the
// pointer (also without a button held, for the legend) and the arrow keys.
class MapArea : public QWidget {
 public:
  explicit MapArea(QWidget* parent) : QWidget(parent) {
    setObjectName("TrackBlock");
    // paintEvent covers the whole rect, white first and then the canvas, so Qt need not clear the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // Strong focus lets the arrow keys arrive; a press also takes focus.
    setFocusPolicy(Qt::StrongFocus);
    fit();
  }
  PixelCanvas canvas;
  std::function<void(QPoint, bool)> onPointer;
  std::function<void(MapKey)> onKey;

  // An empty canvas still gives a 1 by 1 area.
  void fit() { setFixedSize(std::max(1, canvas.width()), std::max(1, canvas.height())); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (canvas.width() > 0 && canvas.height() > 0) p.drawImage(0, 0, WrapCanvas(canvas));
  }
  void mousePressEvent(QMouseEvent* e) override {
    setFocus();
    if (onPointer) onPointer(e->position().toPoint(), true);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // A move is a drag while any button is down, so pointerAt both chooses a sector and updates
    // the legend.
    if (onPointer) onPointer(e->position().toPoint(), e->buttons() != Qt::NoButton);
  }
  void keyPressEvent(QKeyEvent* e) override {
    std::optional<MapKey> k;
    switch (e->key()) {
      case Qt::Key_Left: k = MapKey::Left; break;
      case Qt::Key_Right: k = MapKey::Right; break;
      case Qt::Key_Up: k = MapKey::Up; break;
      case Qt::Key_Down: k = MapKey::Down; break;
      default: break;
    }
    // Keys other than the four arrows get QWidget's default handling.
    if (k && onKey) onKey(*k);
    else QWidget::keyPressEvent(e);
  }
};

namespace {

// The ruler: one line per map row, level with its row.
class Ruler : public QLabel {
 public:
  explicit Ruler(QWidget* parent) : QLabel(parent) {
    QFont f = font();
    f.setPixelSize(9);
    setFont(f);
    setAlignment(Qt::AlignRight | Qt::AlignTop);
  }
  // The ruler has a fixed size (its width, and the map's height): laying its
  // text out to find the size it would like costs more than drawing the map
  // of a large image.
  QSize sizeHint() const override { return minimumSize(); }
  QSize minimumSizeHint() const override { return minimumSize(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setFont(font());
    // Empty lines are dropped; line r is drawn in the band starting at r * kMapRowHeight + 1,
    // right-aligned 2 pixels inside the edge.
    const QStringList lines = text().split('\n', Qt::SkipEmptyParts);
    for (int r = 0; r < lines.size(); ++r)
      p.drawText(QRect(0, r * kMapRowHeight + 1, width() - 2, kMapRowHeight),
                 Qt::AlignRight | Qt::AlignVCenter, lines[r]);
  }
};

}  // namespace

DiskMapPanel::DiskMapPanel(Session& session, ControlRegistry& registry, QWidget* parent)
    : QWidget(parent), session_(session) {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroller_ = new QScrollArea(this);
  scroller_->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroller_);
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  ruler_ = new Ruler(content);
  ruler_->setObjectName("Label11");
  // Only the width is fixed here; showDrawn sets the height to the canvas's.
  ruler_->setFixedWidth(58);
  registry.addCaption(ruler_);
  row->addWidget(ruler_, 0, Qt::AlignTop);
  map_ = new MapArea(content);
  row->addWidget(map_, 0, Qt::AlignTop | Qt::AlignLeft);
  row->addStretch(1);
  scroller_->setWidget(content);
  // The content keeps the map's own size, so a large map scrolls inside the area.
  scroller_->setWidgetResizable(false);
  scroller_->setMinimumHeight(110);
  outer->addWidget(scroller_, 1);

  map_->onPointer = [this](QPoint at, bool held) { pointerAt(at, held); };
  map_->onKey = [this](MapKey k) { keyPressed(k); };
}

const PixelCanvas& DiskMapPanel::canvas() const { return map_->canvas; }

void DiskMapPanel::drawMap(int selected) {
  const auto table = diskMap_.draw(map_->canvas, session_, selected);
  // draw gives no table for an image without data; the map and its marks then stay as they were.
  if (!table) return;
  // A full draw repainted every cell, so the old mark and the forgotten marks are dropped, not
  // lifted.
  mark_.forget();
  forgottenMarks_.clear();
  showDrawn(*table);
}

void DiskMapPanel::selectionChanged(int selected) {
  // select repaints only the changed records' cells, so the marks come off first.
  liftMarks();
  diskMap_.select(map_->canvas, selected);
  map_->update();
}

void DiskMapPanel::imageChanged(int selected) {
  liftMarks();
  const auto table = diskMap_.update(map_->canvas, session_, selected);
  if (table) showDrawn(*table);
}

void DiskMapPanel::liftMarks() {
  mark_.lift(map_->canvas);
  // Each forgotten sector's cell is painted back from what DiskMap knows.
  for (const std::int64_t lsn : forgottenMarks_) diskMap_.repaintCell(map_->canvas, lsn);
  forgottenMarks_.clear();
}

void DiskMapPanel::showDrawn(const std::string& table) {
  // Kept so followLanguage can rebuild the ruler text on a language change without drawing again.
  rulerTracks_ = session_.Disk.Tracks;
  followLanguage();
  ruler_->setFixedHeight(map_->canvas.height());
  map_->fit();
  // The scroll area does not resize its widget, so the content is resized here for the scroll
  // ranges to follow the map.
  map_->parentWidget()->adjustSize();
  map_->update();
  ruler_->update();
  emit allocationText(QString::fromLatin1(table.c_str()));
}

void DiskMapPanel::followLanguage() {
  // Before the first map there are no tracks to name.
  if (rulerTracks_ < 0) return;
  ruler_->setText(QString::fromLatin1(MapRuler(rulerTracks_, session_.Language).c_str()));
}

void DiskMapPanel::markSector(int track, int sector, bool reset) {
  if (session_.Disk.SectorsPerTrack <= 0) return;
  // The logical sector counts sectors from 1 within a track: track 2, sector 3 with 18 sectors per
  // track gives 2 * 18 + 3 - 1 = 38.
  if (reset && mark_.shown())
    forgottenMarks_.push_back(static_cast<std::int64_t>(markedTrack_) *
                                  session_.Disk.SectorsPerTrack + markedSector_ - 1);
  if (reset) mark_.forget();
  mark_.move(map_->canvas, track, sector, session_.Disk.SectorsPerTrack);
  markedTrack_ = track;
  markedSector_ = sector;
  map_->update();
  const int y = (track / kMapTracksPerRow) * kMapRowHeight;
  // Scrolls so the middle of the track's row is visible, with one row height of margin.
  scroller_->ensureVisible(0, y + kMapRowHeight / 2, 0, kMapRowHeight);
}

void DiskMapPanel::pointerAt(QPoint at, bool buttonHeld) {
  const DiskInfo& d = session_.Disk;
  // Without geometry there is nothing to hit; a miss returns before the legend is touched.
  if (buttonHeld && d.SectorsPerTrack != 0) {
    const auto hit = MapHitTest(at.x(), at.y(), d.Tracks, d.SectorsPerTrack);
    if (!hit) return;
    emit sectorChosen(hit->Track, hit->Sector);
  }
  const MapLegend legend = MapLegendAt(map_->canvas, at.x(), at.y());
  // Keep leaves the tooltip as it was.
  if (legend == MapLegend::Keep) return;
  const QString text = QString::fromLatin1(MapLegendText(session_, legend).c_str());
  map_->setToolTip(text);
  if (text.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(map_->mapToGlobal(at), text, map_);
}

void DiskMapPanel::keyPressed(MapKey key) {
  const DiskInfo& d = session_.Disk;
  // The move starts from the marked sector; the mark itself moves only when markSector is called
  // for the chosen sector.
  const auto to = MapKeyMove(key, markedTrack_, markedSector_, d.Tracks, d.SectorsPerTrack);
  if (to) emit sectorChosen(to->Track, to->Sector);
}

}  // namespace brindle
