// The preview of the main window: the current file in the preview panel.
// The panel works on its own copy of the file; the current file and the
// image are never changed by showing them.
#include "ui/preview_panel.h"
#include "ui/principal.h"

namespace brindle {

void Principal::ShowPreview(bool reset, int fileType) {
  if (!reset) {
    preview_->redraw();
  } else if (fileType < 0) {
    preview_->refresh();
  } else {
    preview_->showPreview(fileType);
  }
}

void Principal::ListDirec_SelectionChange(int record) {
  const DirEntry* e = session_.entry(record);
  if (!e) return;
  session_.CurrentEntryIndex = record;
  session_.CurrentFileData = e->Data;
  preview_->showEntry(e->Ext, e->FileType);
}

}  // namespace brindle
