// The work behind the File menu (New, Open, ReOpen, Save, Save As, Exit) and
// the Save and Undo buttons, kept apart from the main window so that it runs
// with a scripted prompter and scripted file dialogs. Nothing here uses Qt.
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

#include "core/session.h"
#include "disk/commit.h"
#include "disk/new_disk_choices.h"
#include "platform/file_dialogs.h"

namespace brindle {

// What the dialogs take from the PC browser: the folder of the file list,
// and the entries and the current text of the file-pattern list
// ("Disks CoCo: *.DSK;*.OS9;...").
struct PcBrowserPlace {
  std::filesystem::path Folder;
  std::vector<std::string> PatternItems;
  std::string PatternText;
};

// Writes the directory records into the image's bytes before it is saved.
// When it says Refused, the save stops: nothing is written, the reason is
// shown and the image stays unsaved.
using CommitStep = std::function<CommitOutcome(Session&)>;

// The commit of the file-system writers, as a CommitStep: an image that
// takes no commit (FLEX, or a directory read with damage) is saved as its
// bytes stand, which nothing could have changed; records that could not be
// written back refuse the save.
CommitOutcome CommitBeforeSaving(Session& s);

// Runs the commit before a save; false (with the reason shown) when it
// refused, and the save must stop.
bool CommitForSave(Session& s, const CommitStep& commit);

// The pattern part of a pattern-list entry: its text after the first ":" and
// one more character ("Disks CoCo: *.DSK;*.OS9" gives "*.DSK;*.OS9").
std::string PatternOf(std::string_view item);
// New's filter: "entry|pattern" for every entry but those at positions 3 and
// 4 (counted from 0), which hold no disk images in the default list.
std::string NewFileFilter(const std::vector<std::string>& patternItems);
// Open's and Save As's filter: the one pair of the pattern list's text.
std::string CurrentPatternFilter(std::string_view patternText);

// The working image differs from the file as last loaded or saved, or the
// window has marked it changed (Disk.Dirty, the only test for an image read
// from a DMK file).
bool HasUnsavedChanges(const Session& s);
// The open image was read from a DMK track file and converted to plain
// sectors: this program does not write DMK files.
bool IsDmkImage(const Session& s);

// New, after the New disk dialog returned these choices: asks where to save
// (the save dialog titled "Crear archivo nuevo"), builds the blank image and
// writes it. Returns the new file to select in the PC browser; nothing when
// the choices are refused, the dialog is cancelled or the write fails (each
// reported but the cancel).
std::optional<std::filesystem::path> NewImageFile(Session& s, FileDialogs& dialogs,
                                                  const NewDiskChoices& choices,
                                                  const PcBrowserPlace& place);

// Open: the file chosen in the open dialog, to select in the PC browser.
std::optional<std::filesystem::path> ChooseImageToOpen(FileDialogs& dialogs,
                                                       const PcBrowserPlace& place);

// Save (and the Save button): commits the directory, then writes the image
// where it came from: a whole file is replaced, a drive or the OS-9 part of
// a hard-disk file is written back in place, and an image read from a DMK
// file is not written (Save As makes a plain image of it). A commit that
// refuses stops the save. True when the image was written and is now its own
// saved copy.
bool SaveImage(Session& s, const CommitStep& commit);

// Save As: asks for a file, commits, and writes the image to it (a DMK
// image as plain sectors); the image then belongs to the new file. A commit
// that refuses stops it before anything is written. Returns the file to
// select in the PC browser.
std::optional<std::filesystem::path> SaveImageAs(Session& s, FileDialogs& dialogs,
                                                 const CommitStep& commit,
                                                 const PcBrowserPlace& place);

// ReOpen (and the Undo button): the working image becomes its saved copy
// again and is analysed anew. False when no image is open.
bool ReOpenImage(Session& s);

// Exit: true when the program may end; asks first (OK/Cancel) when the image
// has unsaved changes, with the question the window's close asks.
inline constexpr const char* kUnsavedChangesQuestion =
    "La imagen abierta tiene cambios sin grabar, \xBF"
    "cerrar y perderlos?\r\n"
    "The open image has unsaved changes; close and lose them?";
bool ConfirmExit(Session& s);

}  // namespace brindle
