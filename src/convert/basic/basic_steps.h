// The two directions of the BASIC conversion, called by ConvertBasic.
#pragma once

#include <optional>

#include "convert/basic/convert_basic.h"

namespace brindle {

// Lists a tokenised program; nullopt when the user cancelled on a token
// error. Cuts a CoCo program in `data` to its stated length.
std::optional<Bytes> DetokeniseBasic(Bytes& data, BasicDialect dialect, Prompter& prompter,
                                     const BasicMessages& messages);

// Tokenises program text. Strips the trailing CR and LF bytes of `data`.
Bytes TokeniseBasic(Bytes& data, BasicDialect dialect, Prompter& prompter,
                    const BasicMessages& messages);

// The index of the first keyword of the dialect's statement (or function)
// list, in token order, that the text at p begins with; -1 when none does.
int FindStatementKeyword(BasicDialect dialect, std::string_view text, std::size_t p);
int FindFunctionKeyword(BasicDialect dialect, std::string_view text, std::size_t p);

// Where a tokenised program's first line is loaded, and the size of the
// header in front of it.
inline constexpr unsigned kCocoLoadAddress = 0x2601;
inline constexpr std::size_t kCocoHeaderSize = 3;
inline constexpr unsigned kDragonLoadAddress = 0x2401;
inline constexpr std::size_t kDragonHeaderSize = 9;

}  // namespace brindle
