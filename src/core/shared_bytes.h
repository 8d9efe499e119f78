// A byte string that can share its bytes with others (the current file with
// the open image and the preview) instead of holding a copy. The bytes are
// never changed while shared: writing to them (edit(), or taking them as a
// plain byte string to change) copies them first when anything else holds
// them, so every holder keeps the bytes it was given.
//
// Reading needs no copy: use bytes() (or a string_view) where the holder is
// not const, since taking a changeable byte string counts as writing.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/bytes.h"
#include "core/reads_bytes.h"
#include "core/image_bytes.h"

namespace brindle {

class SharedBytes : public ReadsBytes<SharedBytes> {
 public:
  SharedBytes() : bytes_(std::make_shared<Bytes>()) {}
  SharedBytes(const SharedBytes&) = default;  // shares
  SharedBytes& operator=(const SharedBytes&) = default;
  SharedBytes(SharedBytes&& other) : bytes_(std::exchange(other.bytes_, std::make_shared<Bytes>())) {}
  SharedBytes& operator=(SharedBytes&& other) {
    if (this != &other) bytes_ = std::exchange(other.bytes_, std::make_shared<Bytes>());
    return *this;
  }
  SharedBytes& operator=(Bytes bytes) {
    bytes_ = std::make_shared<Bytes>(std::move(bytes));
    return *this;
  }
  // Holds bytes that others hold too.
  void share(SharedBytesPtr bytes) {
    bytes_ = bytes ? std::const_pointer_cast<Bytes>(std::move(bytes)) : std::make_shared<Bytes>();
  }
  SharedBytesPtr shared() const { return bytes_; }

  // Reading.
  const Bytes& bytes() const { return *bytes_; }
  // The other readers come from ReadsBytes.

  // Writing: bytes of this holder's own.
  Bytes& edit() {
    if (bytes_.use_count() > 1) bytes_ = std::make_shared<Bytes>(*bytes_);
    return *bytes_;
  }
  operator Bytes&() { return edit(); }

  friend bool operator==(const SharedBytes& a, std::string_view b) { return *a.bytes_ == b; }
  friend bool operator==(const SharedBytes& a, const Bytes& b) { return *a.bytes_ == b; }
  friend bool operator==(const SharedBytes& a, const char* b) { return *a.bytes_ == b; }
  friend bool operator==(const SharedBytes& a, const SharedBytes& b) {
    return *a.bytes_ == *b.bytes_;
  }

 private:
  std::shared_ptr<Bytes> bytes_;  // never null
};

}  // namespace brindle
