// A record chosen in the grid of the main window: its file in the preview
// panel, on the disk map and in the sector view.
// The panel works on its own copy of the file; the current file and the
// image are never changed by showing them.
#include "disk/file_system_table.h"
#include "disk/geometry.h"
#include "ui/disk_map_panel.h"
#include "ui/preview_panel.h"
#include "ui/principal.h"
#include "ui/sector_panel.h"

namespace brindle {

void Principal::showRecord(int record) {
  const DirEntry* e = session_.entry(record);
  if (!e) return;
  session_.CurrentEntryIndex = record;
  session_.CurrentFileData = e->Data;
  preview_->showEntry(e->Ext, e->FileType);
  // The map shows the record as the current file, the sector view its
  // first sector.
  diskMap_->selectionChanged(record);
  const std::optional<std::int64_t> lsn = FirstShownSector(session_, record);
  const int spt = session_.Disk.SectorsPerTrack;
  if (lsn && spt > 0) {
    const TrackSector first = LsnToTrackSector(*lsn, spt);
    sectorView_->goTo(first.Track, first.Sector);
  }
}

}  // namespace brindle
