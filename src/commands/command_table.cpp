#include "commands/command_table.h"

#include <array>
#include <cstdint>

#include "core/ui_text.h"

namespace brindle {

namespace {

using Table = std::array<CommandAction, kCommandTableSize>;

constexpr Table BuildTable() {
  Table t{};
  for (auto& a : t) a = CommandAction::None;
  t[0] = CommandAction::View;
  t[1] = CommandAction::TextEditor;
  t[2] = CommandAction::HexEditor;
  t[3] = CommandAction::PaintProgram;
  t[6] = CommandAction::CopyIntoImage;
  t[7] = CommandAction::DeletePcFiles;
  t[20] = CommandAction::ConvertBasic;
  t[21] = CommandAction::ConvertLineEnds;
  t[23] = CommandAction::ConvertCas;
  t[25] = CommandAction::ConvertCccPak;
  t[100] = CommandAction::View;
  t[101] = CommandAction::EditCycleText;
  t[102] = CommandAction::EditCycleHex;
  t[103] = CommandAction::PaintCycle;
  t[106] = CommandAction::CopyToPc;
  t[107] = CommandAction::DeleteImageFiles;
  t[120] = CommandAction::ConvertBasic;
  t[121] = CommandAction::ConvertLineEnds;
  t[123] = CommandAction::ConvertCasInImage;
  t[124] = CommandAction::ConvertBasicReplacing;
  return t;
}

constexpr Table kCommands = BuildTable();

}  // namespace

int CommandNumber(int menuIndex, int origin) {
  return static_cast<std::int16_t>(static_cast<std::int16_t>(menuIndex) +
                                   static_cast<std::int16_t>(origin));
}

int ConversionCommandNumber(int submenuIndex, int origin) {
  return CommandNumber(CommandNumber(submenuIndex, kConversionMenuOffset), origin);
}

CommandAction ActionOf(int number) {
  if (number < 0 || number >= kCommandTableSize) return CommandAction::None;
  return kCommands[static_cast<std::size_t>(number)];
}

std::optional<ContextEntry> ContextEntryAt(int position) {
  for (ContextEntry e :
       {ContextEntry::View, ContextEntry::Edit, ContextEntry::EditHex, ContextEntry::Paint,
        ContextEntry::Convert, ContextEntry::Copy, ContextEntry::Delete}) {
    if (static_cast<int>(e) == position) return e;
  }
  return std::nullopt;
}

std::optional<ConversionEntry> ConversionEntryAt(int position) {
  for (ConversionEntry e :
       {ConversionEntry::Basic, ConversionEntry::LineEnds, ConversionEntry::FromTape,
        ConversionEntry::ToCas, ConversionEntry::ToWav, ConversionEntry::ToAudio,
        ConversionEntry::CccPak}) {
    if (static_cast<int>(e) == position) return e;
  }
  return std::nullopt;
}

CommandAction ConversionEntryAction(int submenuIndex, int origin) {
  const bool grid = origin == kGridOrigin;
  const std::optional<ConversionEntry> entry = ConversionEntryAt(submenuIndex);
  if (!entry) return CommandAction::None;
  switch (*entry) {
    case ConversionEntry::Basic:
      return CommandAction::ConvertBasic;
    case ConversionEntry::LineEnds:
      return CommandAction::ConvertLineEnds;
    case ConversionEntry::FromTape:  // a tape unwrapped (and a file wrapped)
      return grid ? CommandAction::ConvertCasInImage : CommandAction::ConvertCas;
    case ConversionEntry::ToCas:
      return grid ? CommandAction::ConvertToCasInImage : CommandAction::ConvertToCas;
    case ConversionEntry::ToWav:
      return CommandAction::ConvertToWav;
    case ConversionEntry::CccPak:
      return grid ? CommandAction::None : CommandAction::ConvertCccPak;
    case ConversionEntry::ToAudio:
      return CommandAction::None;
  }
  return CommandAction::None;
}

}  // namespace brindle
