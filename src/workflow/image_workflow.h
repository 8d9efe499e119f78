// The life of the working image: opening it from the bytes of a file,
// saving it where it came from or to another file, reverting it to its saved
// copy, and whether it holds changes not yet saved. The window, image-inspect,
// the tests and the fuzz targets all open and save through these, so that an
// image behaves the same wherever it is opened.
//
// An image counts as saved only when its write succeeded: a failure leaves
// the old file and the unsaved state as they were. Every save commits the
// directory records into the image's bytes first; a commit that refuses stops
// the save before anything is written.
//
// A save over the file the image came from (Save, or Save As onto that same
// file; a hard-disk part written back in place included) first looks whether
// another program has changed the file since it was opened or last saved
// (its size, modification time or identity differ from Source.Stamp); then
// it asks (Yes/No, default No) before writing over it, and No writes nothing
// and leaves the image unsaved. Save As onto another file asks nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "disk/commit.h"

namespace brindle {

// Makes `file` (the whole file, or the part of a hard-disk file that was
// read) the working image and analyses it; `source` says where it came from,
// so that Save writes it back there.
void OpenImage(Session& s, Bytes file, ImageSource source = {});
// The same, for bytes others hold too (the current file): they are shared
// until the image first changes.
void OpenImage(Session& s, SharedBytesPtr file, ImageSource source = {});

// Reads the file at path as the PC file list does (a hard-disk file asks
// which drive; a failure is reported) and opens it. False when it could not
// be read.
bool OpenImageFile(Session& s, const std::filesystem::path& path);

// The working image (header and data) differs from the file as last opened
// or saved, or records were changed that reach the image only on commit. An
// image read from a DMK file is compared with its sectors as converted when
// it was opened, since the track file itself never equals them.
bool IsDirty(const Session& s);

// The open image was read from a DMK track file and converted to plain
// sectors: this program does not write DMK files.
bool IsDmkImage(const Session& s);

// Writes the directory records into the image's bytes before it is saved.
// When it says Refused, the save stops: nothing is written, the reason is
// shown and the image stays unsaved.
using CommitStep = std::function<CommitOutcome(Session&)>;

// The commit of the file-system writers, as a CommitStep: an image that
// takes no commit (FLEX, or a directory read with damage) is saved as its
// bytes stand, which nothing could have changed; records that could not be
// written back refuse the save.
CommitOutcome CommitBeforeSaving(Session& s);

// The titles and questions of opening, saving and leaving an image, as kinds;
// ImagePromptText words each in the language given.
enum class ImagePrompt {
  kNewFileTitle,      // the title of the dialog that names a new image file
  kOpenTitle,         // the title of the dialog that picks an image file
  kCloseUnsaved,      // close and lose the unsaved changes?
  kRevertUnsaved,     // read the image again and lose the unsaved changes?
  kChangedByAnother,  // Path: the file another program changed; save anyway?
  Count,              // not a kind: the number of kinds above
};

// The kind's text in the language given (Windows-1252; Path as it is given).
std::string ImagePromptText(ImagePrompt kind, const LanguageState& language,
                            std::string_view path = {});

// What became of a save: the commit's outcome, whether the save was refused
// (by the commit, or because a DMK file would be written over) and whether
// the image was written; Error says why not.
struct SaveOutcome {
  CommitOutcome Commit;
  bool Refused = false;
  bool Written = false;
  // Save found nothing to write: the image had not changed since it was
  // opened or last saved, nor had its file.
  bool Unchanged = false;
  std::string Error;
  // The file holds the image: it was written, or needed no writing.
  explicit operator bool() const { return Written || Unchanged; }
};

// Save: commits the directory, then writes the image where it came from: a
// whole file is replaced, the part of a hard-disk file is written back in
// place, and an image read from a DMK file is not written (Save As makes a
// plain image of it). An image that the commit leaves as it was opened or
// last saved, over a file no other program changed, is not written again.
// Every refusal and failure is reported. True when the image is now its own
// saved copy, written or unchanged.
bool SaveImage(Session& s, const CommitStep& commit);

// What a write to another file does when the system denies access: asks the
// user whether to try again (the window), or gives up at once and leaves the
// report to the caller (a program that runs without a user).
enum class DeniedAccess { AskToRetry, GiveUp };

// Save As to a file already chosen: commits and writes the image to target
// (a DMK image as plain sectors); the image then belongs to target. Saving
// onto the file the image came from is Save: refused for a DMK file, in
// place for the part of a hard-disk file. Refusals are reported; a failed
// write is reported unless deniedAccess is GiveUp.
SaveOutcome SaveImageTo(Session& s, const std::filesystem::path& target, const CommitStep& commit,
                        DeniedAccess deniedAccess = DeniedAccess::AskToRetry);

// ReOpen (and the Undo button): the working image becomes its saved copy
// again and is analysed anew; nothing is left changed. False when no image
// is open.
bool RevertImage(Session& s);

}  // namespace brindle
