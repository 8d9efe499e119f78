/*
 * Holds one row for each command action, plus the lookups from menu numbers and conversion submenu
 * entries to actions. kRows is the only table. CommandRowOf finds a row by its action, ActionOf by
 * a number from either list, ConversionEntryAction by a submenu entry for the list of an origin,
 * and GridConversionAction by a grid number from 120 up. A compile-time check makes rows and
 * actions match one to one, so a new action needs a new row.
 */
#include "commands/command_table.h"

#include "commands/conversion_commands.h"
#include "commands/edit_cycle.h"
#include "commands/file_commands.h"
#include "convert/input_bounds.h"
#include "disk/put_file.h"

namespace brindle {

namespace {

using A = CommandAction;
using C = ConversionEntry;
using In = ConvertInput;
using Item = const CommandItem&;

// The commands that differ only in the program they start.
template <ExternalProgram kProgram>
CommandFlow InProgram(CommandContext& c, Item item) {
  return RunExternalProgram(c, item, kProgram);
}
// Each instantiation is a separate plain function, which is what an EachFileWork pointer in a
// constexpr row needs.
template <ExternalProgram kProgram>
CommandFlow EditCycleIn(CommandContext& c, Item item) {
  return RunEditCycle(c, item, kProgram);
}

// The edit and paint cycles of the grid's files: what the user saves is
// stored back into the image.
constexpr CommandRow Cycle(CommandAction action, int number, EachFileWork work) {
  // These rows have no PC list number, so they run only from the grid, as 101 to 103. StoresEdits
  // makes runOverRecords refuse them before any program starts when the image takes no files.
  return {.Action = action,
          .FromGrid = {number},
          .Changes = ImageChange::Always,
          .StoresEdits = true,
          .Work = work};
}

// Each lookup returns the first matching row. A reach left at its default holds kNoCommandNumber,
// so a row with only a submenu entry is reached through ConversionEntryAction alone.
constexpr CommandRow kRows[] = {
    {.Action = A::View, .FromPcList = {0}, .FromGrid = {100}, .ReadsPcFile = true, .Work = RunView},
    {.Action = A::TextEditor, .FromPcList = {1}, .Work = InProgram<ExternalProgram::TextEditor>},
    {.Action = A::HexEditor, .FromPcList = {2}, .Work = InProgram<ExternalProgram::HexEditor>},
    {.Action = A::PaintProgram, .FromPcList = {3}, .Work = InProgram<ExternalProgram::Paint>},
    {.Action = A::CopyIntoImage,
     .FromPcList = {6},
     .Changes = ImageChange::Always,
     .ReadsPcFile = true,
     .Bound = PutFileLimit,
     .PutsUnderProgress = true,
     .Work = RunCopyIntoImage},
    {.Action = A::DeletePcFiles, .FromPcList = {7}, .Work = RunDeletePcFiles},
    {.Action = A::ConvertBasic,
     .FromPcList = {20, C::Basic},
     .FromGrid = {120, C::Basic},
     .Changes = ImageChange::FromGrid,
     .ReadsPcFile = true,
     .Bound = BasicInputLimit,
     .Work = RunConvertBasic},
    {.Action = A::ConvertLineEnds,
     .FromPcList = {21, C::LineEnds},
     .FromGrid = {121, C::LineEnds},
     .Changes = ImageChange::FromGrid,
     .ReadsPcFile = true,
     .Work = RunConvertLineEnds},
    {.Action = A::ConvertCas,  // a tape is unwrapped, any other file put on one
     .FromPcList = {23, C::FromTape},
     .ReadsPcFile = true,
     .Bound = [] { return CassetteInputLimit(In::FileForTape, In::CasImage, In::FileForTape); },
     .Work = RunConvertCas},
    {.Action = A::ConvertCccPak,
     .FromPcList = {25, C::CccPak},
     .ReadsPcFile = true,
     .Bound = [] { return LimitAs(In::RomImage); },
     .Work = RunConvertCccPak},
    Cycle(A::EditCycleText, 101, EditCycleIn<ExternalProgram::TextEditor>),
    Cycle(A::EditCycleHex, 102, EditCycleIn<ExternalProgram::HexEditor>),
    Cycle(A::PaintCycle, 103, RunPaintCycle),
    {.Action = A::CopyToPc, .FromGrid = {106}, .Work = RunCopyToPc},
    {.Action = A::DeleteImageFiles,
     .FromGrid = {107},
     .Changes = ImageChange::Always,
     .Work = RunDeleteImageFiles},
    {.Action = A::ConvertCasInImage,
     .FromGrid = {123, C::FromTape},
     .Changes = ImageChange::Always,
     .Work = RunConvertCasInImage},
    {.Action = A::ConvertBasicReplacing,
     .FromGrid = {124},
     .Changes = ImageChange::Always,
     .Work = RunConvertBasicReplacing},
    {.Action = A::ConvertToCas,  // a recording is decoded, any other file put on a tape
     .FromPcList = {kNoCommandNumber, C::ToCas},
     .ReadsPcFile = true,
     .Bound = [] { return CassetteInputLimit(In::WavRecording, In::CasImage, In::FileForTape); },
     .EachRecording = DecodeRecording,
     .Work = RunConvertToCas},
    {.Action = A::ConvertToCasInImage,
     .FromGrid = {kNoCommandNumber, C::ToCas},
     .Changes = ImageChange::Always,
     .Work = RunConvertToCasInImage},
    {.Action = A::ConvertToWav,
     .FromPcList = {kNoCommandNumber, C::ToWav},
     .FromGrid = {kNoCommandNumber, C::ToWav},
     .ReadsPcFile = true,
     .Bound = [] { return CassetteInputLimit(In::FileForTape, In::CasImage, In::FileForTape); },
     .Work = RunConvertToWav},
};

// Every action has one row.
constexpr bool OneRowEach() {
  // None is skipped, and each other action must appear in exactly one row.
  for (int a = static_cast<int>(A::None) + 1; a < static_cast<int>(A::Count); ++a) {
    int rows = 0;
    for (const CommandRow& row : kRows) rows += static_cast<int>(row.Action) == a;
    if (rows != 1) return false;
  }
  // With every other action counted once, rows + 1 == Count means that no extra row exists,
  // including one left as None.
  return std::size(kRows) + 1 == static_cast<std::size_t>(A::Count);
}
static_assert(OneRowEach());

}  // namespace

const CommandRow* CommandRowOf(CommandAction action) {
  for (const CommandRow& row : kRows)
    if (row.Action == action) return &row;
  return nullptr;
}

CommandAction ActionOf(int number) {
  // Every reach without a number holds -1, so -1 is refused first. Otherwise it would match
  // TextEditor, the first row whose FromGrid keeps the default.
  if (number == kNoCommandNumber) return A::None;
  for (const CommandRow& row : kRows)
    if (row.FromPcList.Number == number || row.FromGrid.Number == number) return row.Action;
  return A::None;
}

CommandAction ConversionEntryAction(int submenuIndex, int origin) {
  const std::optional<ConversionEntry> entry = ConversionEntryAt(submenuIndex);
  if (!entry) return A::None;
  for (const CommandRow& row : kRows)
    if (row.from(origin).Conversion == entry) return row.Action;
  return A::None;
}

CommandAction GridConversionAction(int number) {
  // ConversionCommandNumber(0, 100) is 120, so the grid's plain menu numbers give None. Example:
  // 123 gives ConvertCasInImage, and 107 gives None.
  if (number < ConversionCommandNumber(0, kGridOrigin)) return A::None;
  for (const CommandRow& row : kRows)
    if (row.FromGrid.Number == number) return row.Action;
  return A::None;
}

}  // namespace brindle
