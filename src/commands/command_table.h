// The context commands, one row each: how the window and image-inspect
// name it (its numbers in the command table, the conversion submenu's entry
// whose caption says what it does), what runs, whether it changes the open
// image, whether it reads each selected PC file and the most of one it makes
// sense of. The CommandRunner runs a row over the selection of the list the
// menu belongs to.
#pragma once

#include <optional>
#include <variant>

#include "commands/command_context.h"
#include "commands/command_names.h"
#include "core/byte_source.h"
#include "disk/file_io.h"

namespace brindle {

// A number no command has.
inline constexpr int kNoCommandNumber = -1;

// How one list reaches a command: by its number in the command table (the
// context menu's index plus the list's origin), by the conversion
// submenu's entry whose caption says what it does, or both.
struct CommandReach {
  constexpr CommandReach() = default;
  constexpr CommandReach(int number, std::optional<ConversionEntry> conversion = std::nullopt)
      : Number(number), Conversion(conversion) {}
  int Number = kNoCommandNumber;
  std::optional<ConversionEntry> Conversion{};
};

// What a command does to the open image.
enum class ImageChange {
  None,
  FromGrid,  // run on the grid's files, it stores what it makes in the image
  Always,
};

// What runs: once for each selected file, whose bytes (read from the PC
// file, or the record's) are the session's CurrentFileData, or once for the
// whole selection.
using EachFileWork = CommandFlow (*)(CommandContext&, const CommandItem&);
using SelectionWork = void (*)(CommandContext&, const CommandSelection&);
using CommandWork = std::variant<EachFileWork, SelectionWork>;
// What runs for a PC file that is a WAV recording, read a piece at a time.
using RecordingWork = CommandFlow (*)(CommandContext&, ByteSource&, const CommandItem&);

// A row names what it sets; the rest keeps the defaults below.
struct CommandRow {
  CommandAction Action = CommandAction::None;
  CommandReach FromPcList{};
  CommandReach FromGrid{};
  ImageChange Changes = ImageChange::None;
  // Whether each selected PC file is read before the work runs, refused
  // when larger than Bound says (no Bound: any size).
  bool ReadsPcFile = false;
  ReadLimitOf (*Bound)() = nullptr;
  // The work stores what the user edits into the image: an image that takes
  // no files says so before any program starts.
  bool StoresEdits = false;
  // Several files put at once go under a progress dialog; Stop puts the
  // image back as it was before the run.
  bool PutsUnderProgress = false;
  // Runs in place of Work for a PC file that is a WAV recording.
  RecordingWork EachRecording = nullptr;
  CommandWork Work{};

  const CommandReach& from(int origin) const {
    return origin == kGridOrigin ? FromGrid : FromPcList;
  }
  bool changesImageFrom(int origin) const {
    return Changes == ImageChange::Always ||
           (Changes == ImageChange::FromGrid && origin == kGridOrigin);
  }
};

// The row of action; null for None.
const CommandRow* CommandRowOf(CommandAction action);

// The action of a command number; None for every number without one,
// negative numbers and numbers above 124 included.
CommandAction ActionOf(int number);

// What entry submenuIndex of the conversion submenu runs from the list of
// origin, by its caption (BASIC, line ends, tape files, -> CAS, -> WAV);
// None for separators and for entries that run nothing there.
CommandAction ConversionEntryAction(int submenuIndex, int origin);

// The action the grid's conversion submenu numbers `number` (120 and up);
// None for every other number.
CommandAction GridConversionAction(int number);

}  // namespace brindle
