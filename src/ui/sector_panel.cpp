/*
 * Keeps the Track, Sector and Granulo boxes and the two scroll bars in step and draws the chosen
 * sector's dump from the session's image. Each box's change handler checks its value, sends
 * corrections back through the box, and draws the sector itself. The busy_ flag marks changes the
 * panel makes itself, so one move draws once rather than once per box. Callers with several moves
 * wrap them in showSectorAfter or goTo. Each draw emits sectorShown with the position that was
 * finally shown.
 */
#include "ui/sector_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "core/disk_record.h"
#include "core/session.h"
#include "core/text.h"
#include "core/ui_text.h"
#include "disk/file_system_table.h"
#include "platform/drawing_area.h"
#include "platform/long_text_box.h"
#include "platform/qt_prompter.h"
#include "ui/control_registry.h"
#include "view/sector_dump.h"

namespace brindle {

namespace {

// The number at the start of the box's text, as LeadingNumber reads it, so text with trailing
// characters still gives a value.
double BoxValue(const QLineEdit* box) { return LeadingNumber(box->text().toStdString()); }

}  // namespace

SectorPanel::SectorPanel(Session& session, ControlRegistry& registry, QWidget* parent)
    : QWidget(parent), session_(session) {
  auto* g = new QGridLayout(this);
  g->setContentsMargins(0, 0, 0, 0);
  auto addLabel = [this, &registry](const QString& name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    registry.addCaption(l);
    return l;
  };
  dump_ = new DrawingArea(this);
  dump_->setObjectName("Sectores");
  dump_->setMinimumSize(233, 122);
  // A resize redraws the dump at the same position, without the reset work.
  connect(dump_, &DrawingArea::resized, this, [this] { showSector(false); });
  g->addWidget(dump_, 0, 0, 3, 4);
  g->addWidget(addLabel("Label1", "Sector:"), 0, 4);
  sector_ = new QLineEdit("0", this);
  sector_->setObjectName("Sector");
  sector_->setFixedWidth(36);
  g->addWidget(sector_, 1, 4);
  sectorStep_ = new QScrollBar(Qt::Vertical, this);
  sectorStep_->setObjectName("VScroll1");
  // These starting ranges only hold until an image is shown; showSector sets the maxima from the
  // disk's own track and sector counts.
  sectorStep_->setRange(1, 18);
  g->addWidget(sectorStep_, 2, 4);
  g->addWidget(addLabel("Label2", "Track:"), 3, 0);
  track_ = new QLineEdit("1", this);
  track_->setObjectName("Track");
  track_->setFixedWidth(36);
  g->addWidget(track_, 3, 1);
  trackStep_ = new QScrollBar(Qt::Horizontal, this);
  trackStep_->setObjectName("HScroll1");
  trackStep_->setRange(0, 39);
  trackStep_->setValue(1);
  g->addWidget(trackStep_, 3, 2);
  g->addWidget(addLabel("Label12", "G:"), 3, 3);
  granule_ = new QLineEdit(this);
  granule_->setObjectName("Granulo");
  granule_->setFixedWidth(36);
  granule_->setEnabled(false);
  g->addWidget(granule_, 3, 4);
  editBitmap_ = new QPushButton(this);
  editBitmap_->setObjectName("EditBat");
  connect(editBitmap_, &QPushButton::clicked, this, [this] { emit bitmapEditorAsked(); });
  // The button keeps its caption's width in every language; the table's
  // box takes what is left of the row.
  auto* bitmapRow = new QHBoxLayout;
  bitmapRow->addWidget(editBitmap_);
  bitmapRow->addWidget(addLabel("LabelFat", "FAT:"));
  allocation_ = new LongTextBox(this);
  allocation_->setObjectName("EditFAT");
  bitmapRow->addWidget(allocation_, 1);
  g->addLayout(bitmapRow, 4, 0, 1, 5);
  followLanguage();

  connect(track_, &QLineEdit::textChanged, this, [this] { trackChanged(); });
  connect(sector_, &QLineEdit::textChanged, this, [this] { sectorChanged(); });
  connect(granule_, &QLineEdit::textChanged, this, [this] { granuleChanged(); });
  // A scroll bar moves the panel by writing its box, whose handler then checks the value and
  // draws. While busy_ is set, the panel itself is moving the bar, so nothing is written back.
  connect(trackStep_, &QScrollBar::valueChanged, this, [this](int v) {
    if (!busy_) setBox(track_, QString::number(v));
  });
  connect(sectorStep_, &QScrollBar::valueChanged, this, [this](int v) {
    if (!busy_) setBox(sector_, QString::number(v));
  });
}

void SectorPanel::followLanguage() {
  const auto& lang = session_.Language;
  sector_->setToolTip(ToQString(Tr(lang, "Sector", "Sector")));
  track_->setToolTip(ToQString(Tr(lang, "Track", "Pista")));
  granule_->setToolTip(ToQString(Tr(lang, "Granule", "Granulo")));
  showBitmapButtonTexts();
}

void SectorPanel::showBitmapButtonTexts() {
  const auto& lang = session_.Language;
  editBitmap_->setText(QString::fromLatin1(std::string(Tr(lang, "Edit BAT", "Editar BAT")).c_str()));
  editBitmap_->setToolTip(QString::fromLatin1(
      std::string(Tr(lang, "Edit Bit Allocation Table", "Editar la tabla de asignaci\xF3n de bits"))
          .c_str()));
}

void SectorPanel::setBox(QLineEdit* box, const QString& text) {
  if (box->text() != text) box->setText(text);
}

void SectorPanel::setAllocationText(const QString& text) { allocation_->showText(text); }

// The old busy_ is restored, not cleared, so a call nested inside another busy stretch leaves that
// stretch busy.
void SectorPanel::showSectorAfter(const std::function<void()>& change, bool reset) {
  const bool wasBusy = busy_;
  busy_ = true;
  change();
  busy_ = wasBusy;
  showSector(reset);
}

void SectorPanel::showOpenedImage() {
  const SectorEditorRequest& r = session_.SectorEditor;
  // With busy_ set, the box handlers only check and sync their values and skip drawing; the single
  // showSector(true) below draws.
  busy_ = true;
  setBox(track_, QString::number(r.Track));
  setBox(sector_, QString::number(r.Sector));
  busy_ = false;
  showSector(true);
  // This runs after showSector(true), which also sets this box's state, so the reader's
  // GranuleBoxEnabled has the last word.
  granule_->setEnabled(session_.Disk.Tracks > 0 && r.GranuleBoxEnabled);
}

void SectorPanel::goTo(long long track, long long sector) {
  // Both boxes first, then the sector shown once.
  const QString trackText = QString::number(track), sectorText = QString::number(sector);
  // Compared before the boxes are set. For example, goTo(3, 5) while the boxes hold "3" and "5"
  // draws nothing.
  const bool changed = track_->text() != trackText || sector_->text() != sectorText;
  const bool wasBusy = busy_;
  busy_ = true;
  setBox(track_, trackText);
  setBox(sector_, sectorText);
  busy_ = wasBusy;
  // Inside showSectorAfter, wasBusy is true, so only the boxes move and the outer call draws.
  if (changed && !wasBusy) showSector(false);
}

void SectorPanel::showSector(bool reset) {
  const DiskInfo& d = session_.Disk;
  PixelCanvas& canvas = dump_->canvas();
  canvas.setTextPainter(&dump_->textPainter());
  canvas.clear();
  if (reset) {
    granule_->setEnabled(d.Tracks > 0 && FileSystemOf(session_).UnitCaption != nullptr);
    showBitmapButtonTexts();
  }
  // With no tracks there is no image, so the cleared canvas is shown blank.
  if (d.Tracks == 0) {
    dump_->present();
    return;
  }
  const bool wasBusy = busy_;
  busy_ = true;
  // The maxima are set under busy_, so a bar whose value is clipped to its new range does not
  // rewrite its box.
  trackStep_->setMaximum(d.Tracks - 1);
  sectorStep_->setMaximum(d.SectorsPerTrack);
  busy_ = wasBusy;

  if (BoxValue(track_) < 0) setBox(track_, "0");
  const SectorPosition at =
      ClampSectorPosition(BoxValue(track_), BoxValue(sector_), d.Tracks, d.SectorsPerTrack);
  if (const auto caption = FileSystemOf(session_).UnitCaption) {
    // Filling the granule box under busy_ keeps granuleChanged from moving the boxes to the
    // granule's first sector.
    busy_ = true;
    setBox(granule_, QString::fromStdString(caption(at.Track, at.Sector)));
    busy_ = false;
  }
  DrawSectorDump(canvas,
                 SectorDumpLines(SectorBytes(d.DiskData, at.Track, at.Sector, d.SectorsPerTrack)));
  dump_->present();
  emit sectorShown(at.Track, at.Sector, reset);
}

void SectorPanel::trackChanged() {
  const DiskInfo& d = session_.Disk;
  if (d.Tracks == 0) {
    setBox(track_, "0");
    return;
  }
  const double v = BoxValue(track_);
  const long long clamped = ClampTrackBox(v, d.Tracks);
  // An out-of-range value is only corrected here. For example, 40 typed with 35 tracks is
  // rewritten to ClampTrackBox's value, and that new text runs this handler again with a valid
  // number.
  if (v >= d.Tracks || v < 0) {
    setBox(track_, QString::number(clamped));
    return;  // the correction ran this handler to its end
  }
  const bool wasBusy = busy_;
  busy_ = true;
  // Raised first so that setValue is not clipped by a maximum lower than the track.
  if (clamped > trackStep_->maximum()) trackStep_->setMaximum(static_cast<int>(clamped));
  trackStep_->setValue(static_cast<int>(clamped));
  busy_ = wasBusy;
  if (!wasBusy) showSector(false);
}

void SectorPanel::sectorChanged() {
  const DiskInfo& d = session_.Disk;
  if (d.SectorsPerTrack == 0) return;
  const double v = BoxValue(sector_);
  // Sector numbers run from 1 to SectorsPerTrack; a value outside that range is rewritten and
  // handled again through the box's change.
  if (v > d.SectorsPerTrack || v < 1) {
    setBox(sector_, QString::number(ClampSectorBox(v, d.SectorsPerTrack)));
    return;
  }
  const bool wasBusy = busy_;
  busy_ = true;
  sectorStep_->setValue(static_cast<int>(RoundHalfEven(v)));
  busy_ = wasBusy;
  if (!wasBusy) showSector(false);
}

void SectorPanel::granuleChanged() {
  // Ignored while the panel fills this box itself in showSector.
  if (busy_) return;
  busy_ = true;
  const SectorPosition at = GranuleFirstSector(BoxValue(granule_));
  setBox(sector_, QString::number(at.Sector));
  setBox(track_, QString::number(at.Track));
  busy_ = false;
  // A granule choice draws with reset, unlike track or sector moves.
  showSector(true);
}

}  // namespace brindle
