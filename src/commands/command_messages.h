// The message-table texts the context commands show, with the English
// default text for a session whose language has not been loaded.
#pragma once

#include <string>
#include <utility>

#include "core/message_ids.h"
#include "core/session.h"

namespace brindle {

// Line break inside a message box text.
inline constexpr const char* kLineBreak = "\r\n";

std::string CommandMessage(const Session& s, int index);

// What the commands report on their own (texts the message table does not
// hold), as kinds; `Text` and `Number` are their arguments.
enum class CommandReport {
  NotReplaced,           // Text: the image file the conversion met a problem with
  NoPcFileName,          // Text: the name that cannot be a PC file's
  TapeKeptDamaged,       // Text: the tape kept, its files taken off but maybe incomplete
  TapeKeptNotAllStored,  // Text: the tape kept, not every file on it stored
  TapeFileNoPcName,      // a tape's file whose name cannot be a PC file's
  NotDeleted,            // Text: the PC files that could not be deleted, one a line
  DeleteFilesQuestion,   // Text: the message table's question; Number: the files
  NoImageOpen,
  TextEditorNotStarted,
  HexEditorNotStarted,
  PaintNotStarted,
  EditedFileKept,   // Text: where the edited file stays (Windows-1252)
  NotHandedOver,    // Text: why the file could not be written for the external program
  NotReadBack,      // Text: why the edited file could not be read back
  EditedTooLarge,   // Number: the edited file's size, larger than any disk holds
  LineEndQuestion,  // Text: a file whose extension is not BAS or TXT, given line ends anyway?
  AlreadyOnTape,    // Text: a CAS image given "-> CAS"; the entries that take one follow
  ReadingAudio,     // what a progress dialog says while cassette audio is read
  MakingAudio,      // ... while cassette audio is made
  PuttingFiles,     // ... while files are put into the image
  Count             // not a report: the number of kinds above
};
struct CommandFinding {
  CommandFinding(CommandReport kind, std::string text = {}, std::size_t number = 0)
      : Kind(kind), Text(std::move(text)), Number(number) {}
  CommandReport Kind{};
  std::string Text;
  std::size_t Number = 0;
};

// The report's text in the chosen language (Windows-1252).
std::string CommandReportText(const CommandFinding& finding, const LanguageState& language);

}  // namespace brindle
