// The work behind the File menu (New, Open, Save As, Exit), kept apart from
// the main window so that it runs with a scripted prompter and scripted file
// dialogs; Save, ReOpen and the Save and Undo buttons are image_workflow's
// SaveImage and RevertImage. Nothing here uses Qt.
//
// The window runs the New disk dialog, calls these, and then does its own
// part: refills the grid after Save and ReOpen, and selects the returned
// path in the PC browser after New, Open and Save As (which opens it).
//
// Every write goes through a temporary file renamed over the target, and an
// image counts as saved only when its write succeeded; a failure is reported
// and leaves the old file and the unsaved state as they were.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_dialogs.h"
#include "core/session.h"
#include "disk/new_disk_choices.h"
#include "workflow/image_workflow.h"

namespace brindle {

// What the dialogs take from the PC browser: the folder of the file list,
// and the entries and the current text of the file-pattern list
// ("Disks CoCo: *.DSK;*.OS9;...").
struct PcBrowserPlace {
  std::filesystem::path Folder;
  std::vector<std::string> PatternItems;
  std::string PatternText;
};

// The pattern part of a pattern-list entry: its text after the first ":" and
// one more character ("Disks CoCo: *.DSK;*.OS9" gives "*.DSK;*.OS9").
std::string PatternOf(std::string_view item);
// New's filter: "entry|pattern" for every entry but those at positions 3 and
// 4 (counted from 0), which hold no disk images in the default list.
std::string NewFileFilter(const std::vector<std::string>& patternItems);
// Open's and Save As's filter: the one pair of the pattern list's text.
std::string CurrentPatternFilter(std::string_view patternText);

// New, after the New disk dialog returned these choices: asks where to save
// (the save dialog titled "Crear archivo nuevo"), builds the blank image and
// writes it. Returns the new file to select in the PC browser; nothing when
// the choices are refused, the dialog is cancelled or the write fails (each
// reported but the cancel).
std::optional<std::filesystem::path> NewImageFile(Session& s, FileDialogs& dialogs,
                                                  const NewDiskChoices& choices,
                                                  const PcBrowserPlace& place);

// Open: the file chosen in the open dialog (titled in the chosen language),
// to select in the PC browser.
std::optional<std::filesystem::path> ChooseImageToOpen(const LanguageState& language,
                                                       FileDialogs& dialogs,
                                                       const PcBrowserPlace& place);

// Save As: asks for a file and saves the image to it (SaveImageTo). Returns
// the file to select in the PC browser.
std::optional<std::filesystem::path> SaveImageAs(Session& s, FileDialogs& dialogs,
                                                 const CommitStep& commit,
                                                 const PcBrowserPlace& place);

// Exit: true when the program may end; asks first (OK/Cancel, default
// Cancel) when the image has unsaved changes, with the question the window's
// close asks.
bool ConfirmExit(Session& s);

// Esc over the grid: reads the image again as it was last opened or saved
// (RevertImage), after asking (Yes/No, default No) when it has unsaved
// changes. True when it was read again.
bool RevertAfterAsking(Session& s);

}  // namespace brindle
