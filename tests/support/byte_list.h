// Bytes written out as a list of numbers, for test data: {0xFF, 0x00, 'A'}.
#pragma once

#include <initializer_list>

#include "core/bytes.h"

namespace brindle::test {

inline Bytes ByteList(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values) b += static_cast<char>(v);
  return b;
}

}  // namespace brindle::test
