// The working image's bytes, together with the copy of the file as last
// opened or saved.
//
// An image is held once: until its first change the saved copy is the
// working bytes themselves. Reading is free; every change goes through
// edit() or an assignment, which first sets the saved bytes aside (at the
// first change only) and stamps the change, so that whether the image still
// equals its saved copy is known without comparing them while nothing has
// changed. There is no other way to get at the bytes for writing.
//
// A reference from edit() may be kept while writing, but not across a
// question to the user: anything shown meanwhile may compare the image, and
// writes through an old reference would not be seen by that comparison.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/bytes.h"

namespace brindle {

class ImageBytes {
 public:
  ImageBytes() = default;
  // Replacing the bytes counts as a change. The bytes they replace become the
  // saved copy when that copy was still the working bytes (no copy is made).
  ImageBytes& operator=(Bytes bytes) {
    if (savedIsWorking_) {
      saved_ = std::move(bytes_);
      savedIsWorking_ = false;
    }
    bytes_ = std::move(bytes);
    stamp();
    forgetComparison();
    return *this;
  }

  // Reading.
  const Bytes& bytes() const { return bytes_; }
  operator const Bytes&() const { return bytes_; }
  operator std::string_view() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  char operator[](std::size_t i) const { return bytes_[i]; }
  const char* data() const { return bytes_.data(); }
  Bytes::const_iterator begin() const { return bytes_.begin(); }
  Bytes::const_iterator end() const { return bytes_.end(); }
  Bytes substr(std::size_t pos, std::size_t len = Bytes::npos) const {
    return bytes_.substr(pos, len);
  }

  // Writing: the bytes, to be changed in place.
  Bytes& edit() {
    if (savedIsWorking_) {
      saved_ = bytes_;
      savedIsWorking_ = false;
    }
    stamp();
    return bytes_;
  }

  // The bytes as they stand are the saved copy (an image just opened, or
  // saved as it stands, without a header).
  void keepAsSaved() {
    Bytes().swap(saved_);
    savedIsWorking_ = true;
    forgetComparison();
  }
  // `file` is the saved copy (a file whose header is held apart).
  void keepAsSaved(Bytes file) {
    saved_ = std::move(file);
    savedIsWorking_ = false;
    forgetComparison();
  }
  // The file as last opened or saved.
  const Bytes& saved() const { return savedIsWorking_ ? bytes_ : saved_; }
  // The saved copy becomes the working bytes again (taking its bytes, not
  // copying them) and is the working bytes until the next change.
  void revertToSaved() {
    if (!savedIsWorking_) {
      bytes_ = std::move(saved_);
      Bytes().swap(saved_);
      savedIsWorking_ = true;
    }
    stamp();
    forgetComparison();
  }

  // Changes since the bytes were made: a number that moves with every change
  // and is never reused, by this image or any other.
  std::uint64_t changeStamp() const { return stamp_; }

  // `header` followed by these bytes equals `file`. The bytes are compared
  // only when they changed since the last comparison with the same file:
  // the headers are small and always compared.
  bool withHeaderEquals(std::string_view header, std::string_view file) const {
    if (header.size() + bytes_.size() != file.size()) return false;
    if (file.substr(0, header.size()) != header) return false;
    if (header.empty() && file.data() == bytes_.data()) return true;  // the same bytes
    if (comparedStamp_ != stamp_ || comparedFile_ != file.data() ||
        comparedOffset_ != header.size()) {
      comparedSame_ = file.substr(header.size()) == std::string_view(bytes_);
      comparedStamp_ = stamp_;
      comparedFile_ = file.data();
      comparedOffset_ = header.size();
    }
    return comparedSame_;
  }
  // A file compared before may have been changed in place since.
  void forgetComparison() { comparedFile_ = nullptr; }

  friend bool operator==(const ImageBytes& a, std::string_view b) { return a.bytes_ == b; }
  friend bool operator==(const ImageBytes& a, const Bytes& b) { return a.bytes_ == b; }
  friend bool operator==(const ImageBytes& a, const char* b) { return a.bytes_ == b; }
  friend bool operator==(const ImageBytes& a, const ImageBytes& b) { return a.bytes_ == b.bytes_; }
  friend Bytes operator+(const Bytes& header, const ImageBytes& data) {
    return header + data.bytes_;
  }

 private:
  void stamp() {
    static std::atomic<std::uint64_t> last{0};
    stamp_ = ++last;
  }

  Bytes bytes_;
  Bytes saved_;
  bool savedIsWorking_ = false;
  std::uint64_t stamp_ = 0;
  mutable std::uint64_t comparedStamp_ = 0;
  mutable const char* comparedFile_ = nullptr;
  mutable std::size_t comparedOffset_ = 0;
  mutable bool comparedSame_ = false;
};

}  // namespace brindle
