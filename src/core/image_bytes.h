// The working image's bytes, together with the copy of the file as last
// opened or saved.
//
// An image is held once: until its first change the saved copy (and the
// current file, when the image was chosen as a file) share the working
// bytes. Reading is free; every change goes through edit() or an
// assignment. edit() copies the bytes first when anything else shares them,
// so that a shared buffer is never written, and stamps the change, so that
// whether the image still equals its saved copy is known without comparing
// them while nothing has changed. There is no other way to get at the bytes
// for writing.
//
// A reference from edit() may be kept while writing, but not across a
// question to the user (anything shown meanwhile may compare the image) nor
// across a share(). A reference to the bytes for reading holds the bytes as
// they were: after the first change it no longer sees the working image.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/bytes.h"
#include "core/reads_bytes.h"

namespace brindle {

// Bytes that are never changed while shared: the saved copy of an image,
// the current file.
using SharedBytesPtr = std::shared_ptr<const Bytes>;

class ImageBytes : public ReadsBytes<ImageBytes> {
 public:
  ImageBytes() : bytes_(std::make_shared<Bytes>()) {}
  // A copy holds bytes of its own, as a byte string does; the saved copy,
  // which never changes, is shared.
  ImageBytes(const ImageBytes& other)
      : bytes_(std::make_shared<Bytes>(*other.bytes_)),
        saved_(other.saved_),
        stamp_(other.stamp_) {}
  ImageBytes& operator=(const ImageBytes& other) {
    if (this != &other) *this = ImageBytes(other);
    return *this;
  }
  // What is moved from is left empty.
  ImageBytes(ImageBytes&& other)
      : bytes_(std::exchange(other.bytes_, std::make_shared<Bytes>())),
        saved_(std::move(other.saved_)),
        stamp_(other.stamp_) {}
  ImageBytes& operator=(ImageBytes&& other) {
    if (this != &other) {
      bytes_ = std::exchange(other.bytes_, std::make_shared<Bytes>());
      saved_ = std::move(other.saved_);
      stamp_ = other.stamp_;
      forgetComparison();
    }
    return *this;
  }

  // Replacing the bytes counts as a change. The bytes they replace stay the
  // saved copy when they were (no copy is made).
  ImageBytes& operator=(Bytes bytes) {
    bytes_ = std::make_shared<Bytes>(std::move(bytes));
    stamp();
    return *this;
  }
  // Takes bytes that others may hold too (the file as read): they are
  // copied only when first changed.
  void assignShared(SharedBytesPtr bytes) {
    bytes_ = bytes ? std::const_pointer_cast<Bytes>(std::move(bytes)) : std::make_shared<Bytes>();
    stamp();
  }

  // Reading.
  const Bytes& bytes() const { return *bytes_; }
  // The other readers come from ReadsBytes.
  // The working bytes, to be held by others unchanged.
  SharedBytesPtr share() const { return bytes_; }

  // Writing: the bytes, to be changed in place.
  Bytes& edit() {
    if (bytes_.use_count() > 1) bytes_ = std::make_shared<Bytes>(*bytes_);
    stamp();
    return *bytes_;
  }

  // The bytes as they stand are the saved copy (an image just opened, or
  // saved as it stands without a header).
  void keepAsSaved() {
    saved_ = bytes_;
    forgetComparison();
  }
  // `file` is the saved copy (a file whose header is held apart).
  void keepAsSaved(Bytes file) {
    saved_ = std::make_shared<Bytes>(std::move(file));
    forgetComparison();
  }
  // The file as last opened or saved, to be held by others unchanged.
  SharedBytesPtr savedShared() const { return saved_; }
  // The file as last opened or saved.
  const Bytes& saved() const {
    static const Bytes kNone;
    return saved_ ? *saved_ : kNone;
  }
  // The saved copy becomes the working bytes again (shared, not copied).
  void revertToSaved() {
    bytes_ = saved_ ? std::const_pointer_cast<Bytes>(saved_) : std::make_shared<Bytes>();
    stamp();
    forgetComparison();
  }

  // Changes since the bytes were made: a number that moves with every change
  // and is never reused, by this image or any other.
  std::uint64_t changeStamp() const { return stamp_; }

  // `header` followed by these bytes equals `file` (the saved copy or another
  // baseline). The bytes are compared only when they changed since the last
  // comparison with the same file; headers are small and always compared.
  bool withHeaderEquals(std::string_view header, std::string_view file) const {
    if (header.size() + bytes_->size() != file.size()) return false;
    if (file.substr(0, header.size()) != header) return false;
    if (header.empty() && file.data() == bytes_->data()) return true;  // the same bytes
    if (comparedStamp_ != stamp_ || comparedFile_ != file.data() ||
        comparedOffset_ != header.size()) {
      comparedSame_ = file.substr(header.size()) == std::string_view(*bytes_);
      comparedStamp_ = stamp_;
      comparedFile_ = file.data();
      comparedOffset_ = header.size();
    }
    return comparedSame_;
  }
  // A file compared before may have been changed in place since.
  void forgetComparison() { comparedFile_ = nullptr; }

  friend bool operator==(const ImageBytes& a, std::string_view b) { return *a.bytes_ == b; }
  friend bool operator==(const ImageBytes& a, const Bytes& b) { return *a.bytes_ == b; }
  friend bool operator==(const ImageBytes& a, const char* b) { return *a.bytes_ == b; }
  friend bool operator==(const ImageBytes& a, const ImageBytes& b) {
    return *a.bytes_ == *b.bytes_;
  }
  friend Bytes operator+(const Bytes& header, const ImageBytes& data) {
    return header + *data.bytes_;
  }

 private:
  void stamp() {
    static std::atomic<std::uint64_t> last{0};
    stamp_ = ++last;
  }

  std::shared_ptr<Bytes> bytes_;  // never null
  SharedBytesPtr saved_;          // null: nothing saved yet
  std::uint64_t stamp_ = 0;
  mutable std::uint64_t comparedStamp_ = 0;
  mutable const char* comparedFile_ = nullptr;
  mutable std::size_t comparedOffset_ = 0;
  mutable bool comparedSame_ = false;
};

}  // namespace brindle
