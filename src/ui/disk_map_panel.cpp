#include "ui/disk_map_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

#include "ui/control_registry.h"
#include "ui/panel_parts.h"

namespace brindle {

DiskMapPanel::DiskMapPanel(Session& session, ControlRegistry& registry, QWidget* parent)
    : QWidget(parent), session_(session) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel("", this);
  caption->setObjectName("Label11");
  registry.addCaption(caption);
  row->addWidget(caption, 0, Qt::AlignTop);
  map_ = WhiteArea("TrackBlock", this);
  map_->setMinimumHeight(110);
  row->addWidget(map_, 1);
}

void DiskMapPanel::drawMap(bool /*reset*/) { map_->update(); }

}  // namespace brindle
