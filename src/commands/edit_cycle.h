// The edit and paint cycles of an image file: the file (or a bitmap of its
// picture) is written into a private temporary folder, the external program
// is started on it, the user says when the editing is done, and the file is
// read back and stored into the very record the cycle was run on (its name
// as stored, whatever a put by name would make of it), but only when it
// changed compared with what was written out. The temporary folder goes
// when the cycle ends, except when the user's changes could not be stored:
// then the edited file stays, and the user is told where it is.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "commands/command_context.h"
#include "core/bytes.h"
#include "core/language_state.h"
#include "core/program_launcher.h"

namespace brindle {

// The edit cycle of the grid's file in the text editor or the hex editor
// (a tokenised BASIC program may go as text, with line feeds added), and
// the paint cycle of a CoCo MAX picture as a bitmap.
CommandFlow RunEditCycle(CommandContext& c, const CommandItem& item, ExternalProgram program);
CommandFlow RunPaintCycle(CommandContext& c, const CommandItem& item);

// A folder of our own under the system's temporary folder, removed with
// everything in it when the object goes, unless keep() was called. Empty
// path() when it could not be made.
class CycleFolder {
 public:
  CycleFolder();
  ~CycleFolder();
  CycleFolder(const CycleFolder&) = delete;
  CycleFolder& operator=(const CycleFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // The folder and what it holds stay when the object goes.
  void keep() { kept_ = true; }

 private:
  std::filesystem::path path_;
  bool kept_ = false;
};

// The message for an edited file that was not stored in the image and was
// kept at path (UTF-8).
std::string EditedFileKeptText(const std::filesystem::path& path, const LanguageState& language);

// The name the file gets in the cycle's folder: the entry's name made safe
// for the PC, with ".txt" for the text editor and ".bmp" for the paint
// program, so that a desktop opener knows what to start.
std::string CycleFileName(std::string_view imageName, ExternalProgram program);

// Every CR followed by LF; and every CR LF back to CR.
Bytes AddLineFeeds(std::string_view text);
Bytes RemoveLineFeeds(std::string_view text);

// What a text editor saved, in the line ends of what it was given. When the
// text sent held no LF at all, every line end the editor wrote (CR LF, LF or
// CR) becomes CR, and a line end it added after a last line that had none
// is dropped; otherwise the text is left as the editor saved it.
Bytes NormaliseEditedText(std::string_view edited, std::string_view sent);

// The message for a program that could not be started.
std::string ProgramStartFailure(ExternalProgram program, const LanguageState& language);

}  // namespace brindle
