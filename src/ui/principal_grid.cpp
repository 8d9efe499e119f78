// The open image across the panels: filling the directory, and showing
// whether the image has unsaved changes.
#include <utility>

#include "disk/damage_places.h"
#include "ui/directory_panel.h"
#include "ui/disk_map_panel.h"
#include "ui/file_menu_controller.h"
#include "ui/principal.h"
#include "ui/sector_panel.h"
#include "ui/vdk_header_dialog.h"
#include "workflow/image_workflow.h"

namespace brindle {

void Principal::showImage() {
  diskMap_->drawMap(-1);
  directory_->fill();
  sectorView_->showOpenedImage();
  if (std::exchange(session_.SectorEditor.OpenBitmapEditor, false)) openBitmapEditor();
}

void Principal::openBitmapEditor() {
  if (!editBitmap_(session_, this)) return;
  // The map's damage marks follow the bitmap as edited.
  RefreshAllocationDamage(session_);
  const int current = session_.CurrentEntryIndex;
  diskMap_->imageChanged(session_.entry(current) ? current : -1);
  refreshDirtyState();
}

bool Principal::refreshDirtyState() {
  const bool dirty = IsDirty(session_);
  directory_->showDirty(dirty);
  fileMenu_->showImageState(dirty);
  EnableHeaderDialogEntries(*menus_, session_);
  return dirty;
}

}  // namespace brindle
