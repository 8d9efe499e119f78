#include "ui/sector_panel.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "ui/control_registry.h"
#include "ui/panel_parts.h"

namespace brindle {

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
  dump_ = WhiteArea("Sectores", this);
  dump_->setMinimumSize(233, 122);
  g->addWidget(dump_, 0, 0, 3, 4);
  g->addWidget(addLabel("Label1", "Sector:"), 0, 4);
  sector_ = new QLineEdit("0", this);
  sector_->setObjectName("Sector");
  sector_->setToolTip("Sector");
  sector_->setFixedWidth(36);
  g->addWidget(sector_, 1, 4);
  sectorStep_ = new QScrollBar(Qt::Vertical, this);
  sectorStep_->setObjectName("VScroll1");
  sectorStep_->setRange(1, 18);
  g->addWidget(sectorStep_, 2, 4);
  g->addWidget(addLabel("Label2", "Track:"), 3, 0);
  track_ = new QLineEdit("1", this);
  track_->setObjectName("Track");
  track_->setToolTip("Pista");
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
  granule_->setToolTip("Granulo");
  granule_->setFixedWidth(36);
  g->addWidget(granule_, 3, 4);
  g->addWidget(addLabel("LabelFat", "FAT:"), 4, 0);
  allocation_ = new QLineEdit(this);
  allocation_->setObjectName("EditFAT");
  allocation_->setReadOnly(true);
  g->addWidget(allocation_, 4, 1, 1, 4);
}

void SectorPanel::showSector(bool /*reset*/) {
  dump_->update();
}

}  // namespace brindle
