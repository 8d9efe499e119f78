// Small helpers shared by the BASIC conversion tests.
#pragma once

#include <initializer_list>
#include <string>

#include "convert/basic/convert_basic.h"
#include "support/byte_list.h"

namespace brindle::test {

inline constexpr auto& Hex = ByteList;

// Tokenises text that must convert without a message.
Bytes Tokenise(std::string text, BasicDialect dialect);
// Detokenises a program that must convert without a message.
Bytes Detokenise(Bytes program, BasicDialect dialect);

// Bytes as "FF 00 08 ..." for readable failures.
std::string HexText(std::string_view b);

}  // namespace brindle::test
