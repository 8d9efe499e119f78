// The reading side of a holder of bytes (the image, the current file):
// every accessor reads the byte string the holder's bytes() gives.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/bytes.h"

namespace brindle {

template <class Holder>
class ReadsBytes {
 public:
  operator const Bytes&() const { return get(); }
  operator std::string_view() const { return get(); }
  std::size_t size() const { return get().size(); }
  bool empty() const { return get().empty(); }
  char operator[](std::size_t i) const { return get()[i]; }
  const char* data() const { return get().data(); }
  Bytes::const_iterator begin() const { return get().begin(); }
  Bytes::const_iterator end() const { return get().end(); }
  Bytes substr(std::size_t pos, std::size_t len = Bytes::npos) const {
    return get().substr(pos, len);
  }

 private:
  const Bytes& get() const { return static_cast<const Holder&>(*this).bytes(); }
};

}  // namespace brindle
