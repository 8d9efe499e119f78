// Small helpers shared by the BASIC conversion tests.
#pragma once

#include <initializer_list>
#include <string>

#include "convert/basic/convert_basic.h"

namespace brindle::test {

inline Bytes Hex(std::initializer_list<int> bytes) {
  Bytes b;
  for (int v : bytes) b += static_cast<char>(v);
  return b;
}

// Tokenises text that must convert without a message.
Bytes Tokenise(std::string text, BasicDialect dialect);
// Detokenises a program that must convert without a message.
Bytes Detokenise(Bytes program, BasicDialect dialect);

// Bytes as "FF 00 08 ..." for readable failures.
std::string HexText(std::string_view b);

}  // namespace brindle::test
