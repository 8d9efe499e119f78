/*
 * Checks the one command table that both menus index: a command number is a menu position plus the
 * origin of the list it came from (0 for the PC list, 100 for the grid), and the conversion
 * submenu adds 20. ActionOf maps each number to its action, or to None. The last test maps
 * conversion submenu positions straight to actions, and context-menu positions to the copy and
 * delete entries.
 */
#include "commands/command_table.h"

#include <gtest/gtest.h>

#include <map>

namespace brindle {
namespace {

using A = CommandAction;

TEST(CommandTable, EveryNumberHasItsActionAndTheRestNone) {
  const std::map<int, A> expected = {
      {0, A::View},
      {1, A::TextEditor},
      {2, A::HexEditor},
      {3, A::PaintProgram},
      {6, A::CopyIntoImage},
      {7, A::DeletePcFiles},
      {20, A::ConvertBasic},
      {21, A::ConvertLineEnds},
      {23, A::ConvertCas},
      {25, A::ConvertCccPak},
      {100, A::View},
      {101, A::EditCycleText},
      {102, A::EditCycleHex},
      {103, A::PaintCycle},
      {106, A::CopyToPc},
      {107, A::DeleteImageFiles},
      {120, A::ConvertBasic},
      {121, A::ConvertLineEnds},
      {123, A::ConvertCasInImage},
      {124, A::ConvertBasicReplacing},
  };
  // Walks every number below kCommandTableSize, so an entry added to the table but not to expected
  // fails as a mismatch against None.
  for (int n = 0; n < kCommandTableSize; ++n) {
    auto it = expected.find(n);
    EXPECT_EQ(ActionOf(n), it == expected.end() ? A::None : it->second) << "command " << n;
  }
  // 125 is one past the largest listed number, 124; the 16-bit extremes check the bounds test on
  // both sides.
  for (int n : {-1, -100, 125, 128, 200, 32767, -32768}) EXPECT_EQ(ActionOf(n), A::None) << n;
}

TEST(CommandTable, NumbersAreIndexPlusOriginAndTheSubmenuAddsTwenty) {
  EXPECT_EQ(CommandNumber(7, kPcListOrigin), 7);
  EXPECT_EQ(CommandNumber(7, kGridOrigin), 107);
  EXPECT_EQ(ConversionCommandNumber(0, kPcListOrigin), 20);
  EXPECT_EQ(ConversionCommandNumber(1, kGridOrigin), 121);
  EXPECT_EQ(ConversionCommandNumber(4, kGridOrigin), 124);
  // 5 + 20 + 100 = 125: nothing clamps the position to the submenu's size.
  EXPECT_EQ(ConversionCommandNumber(5, kGridOrigin), 125);  // beyond the table
  // A signed 16-bit sum: wraps rather than overflowing.
  EXPECT_EQ(CommandNumber(32767, kGridOrigin), -32669);
  // 32767 + 100 wraps to 32867 - 65536 = -32669, which ActionOf rejects like any other negative
  // number.
  EXPECT_EQ(ActionOf(CommandNumber(32767, kGridOrigin)), A::None);
}

// What each position of the conversion submenu runs from either list, and
// that separators and the entries a language adds past the named ones run
// nothing (nor name a context entry).
TEST(CommandTable, ConversionPositionsRunTheirCommandsFromEitherList) {
  struct Case {
    int Position;
    A FromPcList;
    A FromGrid;
  };
  // Positions 3 and 4 run different commands from the grid than from the PC list, and position 8
  // runs a command only from the PC list.
  const Case cases[] = {
      {0, A::ConvertBasic, A::ConvertBasic},
      {1, A::ConvertLineEnds, A::ConvertLineEnds},
      {2, A::None, A::None},  // a separator
      {3, A::ConvertCas, A::ConvertCasInImage},
      {4, A::ConvertToCas, A::ConvertToCasInImage},
      {5, A::ConvertToWav, A::ConvertToWav},
      {6, A::None, A::None},  // "-> Audio"
      {7, A::None, A::None},
      {8, A::ConvertCccPak, A::None},
      {9, A::None, A::None},
      {10, A::None, A::None},
      {11, A::None, A::None},
      {-1, A::None, A::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConversionEntryAction(c.Position, kPcListOrigin), c.FromPcList) << c.Position;
    EXPECT_EQ(ConversionEntryAction(c.Position, kGridOrigin), c.FromGrid) << c.Position;
  }
  for (int position : {-1, 4, 8, 9, 12}) EXPECT_FALSE(ContextEntryAt(position)) << position;
  EXPECT_EQ(ContextEntryAt(kCopyMenuIndex), ContextEntry::Copy);
  EXPECT_EQ(ContextEntryAt(kDeleteMenuIndex), ContextEntry::Delete);
}

}  // namespace
}  // namespace brindle
