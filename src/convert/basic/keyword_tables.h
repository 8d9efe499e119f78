// The keyword lists of CoCo and Dragon BASIC in token order. A keyword's
// token is 0x80 plus its index; statement keywords are stored as that one
// byte, function keywords as 0xFF followed by it.
#pragma once

#include <string_view>
#include <vector>

namespace brindle {

enum class BasicDialect { Coco, Dragon };

// The four lists, built once from the tables in keyword_tables.cpp.
const std::vector<std::string_view>& CocoCommands();
const std::vector<std::string_view>& CocoFunctions();
const std::vector<std::string_view>& DragonCommands();
const std::vector<std::string_view>& DragonFunctions();

const std::vector<std::string_view>& CommandsOf(BasicDialect d);
const std::vector<std::string_view>& FunctionsOf(BasicDialect d);

// Positions in both statement lists that the tokeniser and the detokeniser
// treat specially.
inline constexpr int kRemIndex = 2;
inline constexpr int kApostropheIndex = 3;
inline constexpr int kElseIndex = 4;
inline constexpr int kDataIndex = 6;
inline constexpr int kPrintIndex = 7;

}  // namespace brindle
