/*
 * Turns a menu click, a key or a drop into a command action and runs that action's row over a
 * selection taken once at the start. runAction finds the row and takes either the grid's live
 * record indices or the PC list's selected names. It stops early when the selection is empty or
 * when an image-changing row meets an image that refuses changes. A selection-wide work runs once;
 * otherwise runOverPcFiles or runOverRecords calls the row's per-file work for each item and stops
 * at the first End. Both loops clear pcFilesChanged_ first and refresh the PC list only when it is
 * set at the end.
 */
#include "commands/command_runner.h"

#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "commands/command_table.h"
#include "convert/cas/wav_audio.h"
#include "core/text.h"
#include "disk/file_io.h"
#include "disk/image_snapshot.h"
#include "disk/put_file.h"

namespace brindle {

CommandRunner::CommandRunner(Session& session, CommandHost& host, ProgramLauncher& launcher,
                             ImageWriters writers)
    : CommandContext(session, host, launcher, std::move(writers)) {}

void CommandRunner::run(int origin, int menuIndex) {
  // The origin must be set before the click, because the number and row lookups read PopupOrigin.
  PopupOrigin = origin;
  popMenuClick(menuIndex);
}

void CommandRunner::convMenuClick(int index) {
  runAction(ConversionEntryAction(index, PopupOrigin));
}

void CommandRunner::popMenuClick(int index) {
  if (index == kConvertMenuIndex) return;
  // Example: Delete (7) from the grid gives 7 + 100 = 107, DeleteImageFiles; from the PC list it
  // gives 7, DeletePcFiles.
  runAction(ActionOf(CommandNumber(index, PopupOrigin)));
}

void CommandRunner::runAction(CommandAction action) {
  const CommandRow* row = CommandRowOf(action);
  if (row == nullptr) return;
  CommandSelection selection;
  if (fromGrid()) {
    // The rows' records, taken once: the puts of a run refill the grid.
    for (int index : host_.selectedRecords()) {
      const DirEntry* e = s_.entry(index);
      // Missing or deleted records are dropped here, so a selection of deleted rows ends the run
      // before any check or prompt.
      if (e != nullptr && !e->deleted()) selection.Records.push_back(index);
    }
    if (selection.Records.empty()) return;
  } else {
    selection.PcFiles = host_.selectedPcFiles();
    if (selection.PcFiles.empty()) return;
  }
  // This is checked before any work runs, so a refusing image ends the run with nothing done. A
  // FromGrid row started from the PC list passes, because there it writes only PC files.
  if (row->changesImageFrom(PopupOrigin) && !imageAcceptsChanges()) return;
  if (const SelectionWork* whole = std::get_if<SelectionWork>(&row->Work)) {
    (*whole)(*this, selection);
    return;
  }
  // Per-file rows hold an EachFileWork, which both loops take out with std::get.
  if (fromGrid())
    runOverRecords(*row, selection.Records);
  else
    runOverPcFiles(*row, selection.PcFiles);
}

void CommandRunner::runOverPcFiles(const CommandRow& row, const std::vector<std::string>& names) {
  const std::string folder = host_.pcFolder();
  pcFilesChanged_ = false;
  // Putting several files goes under a progress dialog; Stop puts the image
  // back as it was before the run.
  const bool putting = row.PutsUnderProgress && names.size() > 1;
  std::unique_ptr<Progress> shown =
      putting ? host_.startProgress(CommandReportText({CommandReport::PuttingFiles}, s_.Language))
              : nullptr;
  // Without a dialog, NoProgress stands in, so the loop calls advance the same way either way; a
  // false advance ends the loop.
  ProgressWatch progress(shown ? *shown : NoProgress());
  std::optional<ImageSnapshot> before;
  // ReadPcFile overwrites the session's current bytes for each file, so they are kept here for a
  // stopped run to put back.
  const SharedBytes currentFile = s_.CurrentFileData;
  // The snapshot is taken only for a putting run, the only run that shows this progress.
  if (putting) before.emplace(s_);
  // A row without a Bound reads a file of any size, using the default ReadLimitOf.
  const ReadLimitOf bound = row.Bound ? row.Bound() : ReadLimitOf();
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (!progress.advance(k, names.size())) break;
    const std::string& name = names[k];
    CommandItem item{JoinPath(folder, name), Utf8ToCp1252(name), {}};
    if (row.ReadsPcFile) {
      std::string path = item.Path;
      if (row.EachRecording) {
        // A recording is decoded a piece at a time, never read whole.
        const std::unique_ptr<PcFileSource> audio = OpenPcFileSource(s_, path, bound);
        if (!audio) continue;  // reported by the reader
        // Only a file whose first four bytes mark a WAV goes to EachRecording. Any other file
        // falls through and is read whole, like any other row's input.
        if (IsWavFile(audio->read(0, 4))) {
          if (row.EachRecording(*this, *audio, item) == CommandFlow::End) break;
          continue;
        }
      }
      // The bytes land in CurrentFileData, where the work reads them. A cancel ends the whole run,
      // while a failed read skips only this file.
      PcFileResult read = ReadPcFile(s_, path, s_.CurrentFileData, bound);
      if (read.Cancelled) break;
      if (!read) continue;  // reported by the reader
    }
    if (std::get<EachFileWork>(row.Work)(*this, item) == CommandFlow::End) break;
  }
  // The dialog is closed before the image is restored and the list is refreshed.
  shown.reset();
  if (progress.stopped()) {
    before->restore(s_);
    s_.CurrentFileData = currentFile;
    host_.imageRestored();
  }
  if (pcFilesChanged_) host_.refreshPcList();
}

void CommandRunner::runOverRecords(const CommandRow& row, const std::vector<int>& records) {
  // An image that takes no files is said so before any program starts, not
  // after the user has done the editing.
  if (row.StoresEdits && !imageTakesFiles()) return;
  const std::string folder = imagePcFolder();
  pcFilesChanged_ = false;
  for (int index : records) {
    const DirEntry* e = s_.entry(index);
    if (e == nullptr || e->deleted()) continue;  // replaced earlier in this run
    // The work finds the entry through CurrentEntryIndex and its bytes through CurrentFileData, so
    // both are set fresh for each record.
    s_.CurrentEntryIndex = index;
    s_.CurrentFileData = e->Data;
    CommandItem item;
    item.ImageName = TrimRight(e->FullName);
    item.ShownName = item.ImageName;
    // Path is set only when the entry's name can be a PC file's; otherwise it stays empty.
    if (std::optional<std::string> pcName = SafePcFileName(item.ImageName))
      item.Path = JoinPath(folder, *pcName);
    if (std::get<EachFileWork>(row.Work)(*this, item) == CommandFlow::End) break;
  }
  if (pcFilesChanged_) host_.refreshPcList();
}

}  // namespace brindle
