// The open image across the panels: filling the directory, and showing
// whether the image has unsaved changes.
#include "ui/directory_panel.h"
#include "ui/disk_map_panel.h"
#include "ui/principal.h"
#include "ui/sector_panel.h"

namespace brindle {

void Principal::FillDirectoryGrid() { directory_->fill(); }

void Principal::showImage() {
  diskMap_->drawMap(true);
  FillDirectoryGrid();
  sectorView_->showSector(true);
}

void Principal::NoteImageAnalysed() {
  dmkBaseline_.clear();
  if (session_.Container == ImageContainer::Dmk) {
    dmkBaseline_ = session_.Disk.ImageHeader + session_.Disk.DiskData;
  }
}

void Principal::RefreshDirtyState() {
  if (session_.Container == ImageContainer::Dmk && !dmkBaseline_.empty()) {
    const DiskInfo& d = session_.Disk;
    session_.Disk.Dirty =
        d.RecordsChanged || d.ImageHeader.size() + d.DiskData.size() != dmkBaseline_.size() ||
        dmkBaseline_.compare(0, d.ImageHeader.size(), d.ImageHeader) != 0 ||
        dmkBaseline_.compare(d.ImageHeader.size(), std::string::npos, d.DiskData) != 0;
  } else {
    session_.Disk.Dirty = ImageIsDirty(session_.Disk);
  }
  const bool dirty = session_.Disk.Dirty;
  directory_->showDirty(dirty);
  // ReOpen and Save.
  menus_->setEntryEnabled("FilesMenu", 3, dirty);
  menus_->setEntryEnabled("FilesMenu", 5, dirty);
}

}  // namespace brindle
