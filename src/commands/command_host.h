// What the context commands need of the main window, and the two image
// writers they call. The window's context-menu controller implements
// CommandHost; tests use a fake.
//
// The controller keeps one CommandRunner and routes every entry point to it:
// the context menu of either list sets PopupOrigin (kPcListOrigin or
// kGridOrigin) before it opens, a menu entry runs popMenuClick(index), a
// conversion entry convMenuClick(index); the Delete key runs deleteKey with
// the origin of the list that has the focus; a drop of PC files on the grid
// runs dropPcFilesOnGrid, a drop of grid rows on the PC list
// dropRecordsOnPcList.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_names.h"
#include "core/bytes.h"
#include "core/progress.h"
#include "core/session.h"

namespace brindle {

class CommandHost {
 public:
  virtual ~CommandHost() = default;

  // The PC file list: the folder it shows (UTF-8) and the names of its
  // selected files in list order.
  virtual std::string pcFolder() = 0;
  virtual std::vector<std::string> selectedPcFiles() = 0;

  // The grid: the record index that each selected row carries, in row order.
  virtual std::vector<int> selectedRecords() = 0;

  // Lists the PC folder again, so that files written or deleted show.
  virtual void refreshPcList() = 0;
  // Fills the grid again from the directory table (this also refreshes the
  // change state).
  virtual void refillGrid() = 0;
  // Shows the session's CurrentFileData for the file at path (UTF-8).
  virtual void viewFile(const std::string& path) = 0;
  // The caption of an entry of the conversion submenu as the language gave
  // it; empty where there is no menu (the language's default caption is
  // then named).
  virtual std::string conversionCaption(ConversionEntry) { return {}; }
  // The progress of a piece of long work, which label (Windows-1252) says;
  // it ends when the Progress is destroyed. Null where nothing is shown.
  virtual std::unique_ptr<Progress> startProgress(const std::string& label) {
    (void)label;
    return nullptr;
  }
  // The image was put back as it was before a run that was stopped: it is
  // shown again, and counts as changed only if it did before the run.
  virtual void imageRestored() { refillGrid(); }
};

// How a put into the image ended.
enum class PutOutcome {
  Stored,
  NotStored,    // this file was not stored (reported); the run goes on
  Cancelled,    // the user cancelled a question: the run ends
  ImageLocked,  // the image takes no files at all (reported): the run ends
};

// The image writers the commands call. Put stores data in the open image
// under the file part of name (Windows-1252), replacing a live entry of the
// same name when overwrite is set, and leaves the new record current; the
// record's ASCII flag is `format` ('A' or 'B'), or when that is 0 what the
// file's type and bytes say.
// Delete deletes the record at the index it is given, makes it current and
// tells whether it did. Replace stores data in place of the live record at
// the index it is given, which keeps its name as stored, and leaves it
// current. None of them refreshes the grid.
struct ImageWriters {
  std::function<PutOutcome(Session&, std::string_view name, bool overwrite, const Bytes& data, char format)> Put;
  std::function<bool(Session&, int index)> Delete;
  std::function<PutOutcome(Session&, int index, const Bytes& data)> Replace;
};

}  // namespace brindle
