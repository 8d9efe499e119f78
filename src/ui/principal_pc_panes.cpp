// The road by which every file is opened: a file chosen in the PC browser
// panel is previewed and, when it is an image, opened.
#include <new>

#include "core/message_ids.h"
#include "core/ui_text.h"
#include "disk/file_io.h"
#include "platform/qt_prompter.h"
#include "ui/directory_panel.h"
#include "ui/pc_browser.h"
#include "ui/pc_browser_panel.h"
#include "ui/preview_panel.h"
#include "ui/principal.h"
#include "ui/window_reports.h"
#include "workflow/image_workflow.h"

namespace brindle {

void Principal::openPcFile(const QString& path, const QString& name) {
  // The path as the system names it (UTF-8), never a Windows-1252 text.
  std::string usedPath = path.toStdString();
  Bytes read;
  // Only an image's file may be a hard disk, whose drive is asked for; any
  // other file is read whole.
  PcFileResult loaded;
  try {
    if (IsImageName(name)) {
      // Only the part of a hard-disk file is read under the progress; Cancel
      // leaves everything as it was.
      const std::unique_ptr<Progress> reading = startProgress_(
          this, WindowReportText({WindowReport::ReadingHardDisk}, session_.Language));
      loaded = OpenImageSource(session_, usedPath, read, reading ? *reading : NoProgress());
    } else {
      loaded = ReadPcFile(session_, usedPath, read);
    }
  } catch (const std::bad_alloc&) {
    session_.prompter().ok(OutOfMemoryText(session_.Language), session_.AppTitle,
                           PromptIcon::Critical);
    return;
  }
  if (loaded.Cancelled) return;
  // A file that could not be read (a FIFO, a device, a denied access: each
  // reported) is neither previewed nor opened.
  if (!loaded) return;
  // The preview, the current file and the image share the bytes as read:
  // none of them changes bytes another holds.
  session_.CurrentFileData = std::move(read);
  session_.CurrentFileType = IsBasicName(name) ? "0" : "2";
  preview_->showPreview(IsBasicName(name) ? 0 : 2);

  if (!IsImageName(name)) return;
  if (static_cast<qint64>(session_.CurrentFileData.size()) < kSmallestImage) {
    session_.prompter().ok(WindowReportText({WindowReport::DiskTooSmall}, session_.Language));
    return;
  }
  // One comparison of the open image serves both the window and the question.
  if (refreshDirtyState()) {
    if (!session_.prompter().okCancelDefaultCancel(session_.Messages[kMsgLoseChanges], {},
                                                   PromptIcon::Question)) {
      showOpenImageAgain();
      return;
    }
  }
  session_.Disk.PcFolder = pcBrowser_->currentFolder().toStdString();
  directory_->setImagePath(path);
  directory_->clearSortState();
  OpenImage(session_, session_.CurrentFileData.shared(), loaded.Source);
  showImage();
}

// The user kept the open image: the file list, the path box and the preview
// go back to it, so that the window shows one file, the one the grid shows.
// Nothing is opened or read again.
void Principal::showOpenImageAgain() {
  const QString path = directory_->imagePath();
  if (path.isEmpty()) return;
  pcBrowser_->showChosenFile(path);
  session_.CurrentFileData.share(session_.Disk.DiskData.savedShared());
  session_.CurrentFileType = "2";
  preview_->showPreview(2);
}

}  // namespace brindle
