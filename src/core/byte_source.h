// Bytes read a piece at a time from wherever they are (memory, a PC file),
// so that work over an input of any length (decoding a long recording)
// holds only the piece it is at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brindle {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t size() const = 0;
  // The bytes from offset on, at most length of them: fewer only where the
  // source ends (or can no longer be read). Valid until the next call.
  virtual std::string_view read(std::uint64_t offset, std::size_t length) = 0;
  // True once a read failed (the source has said why): what was read may
  // be incomplete.
  virtual bool failed() const { return false; }
};

// Bytes already in memory.
class MemoryByteSource final : public ByteSource {
 public:
  explicit MemoryByteSource(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t size() const override { return bytes_.size(); }
  std::string_view read(std::uint64_t offset, std::size_t length) override {
    if (offset >= bytes_.size()) return {};
    return bytes_.substr(static_cast<std::size_t>(offset), length);
  }

 private:
  std::string_view bytes_;
};

}  // namespace brindle
