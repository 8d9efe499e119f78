// A small JSON writer for image-inspect's output. Strings are Windows-1252
// bytes (texts of the program and of images) and are written as UTF-8 with
// escapes; paths are written as the system gives them (utf8). A byte that
// is part of no UTF-8 character (a path named in another encoding) is
// written as the escape of the lone surrogate U+DC00 + byte ("\udcff" for
// 0xFF), as Python's "surrogateescape" reads it back: the output stays JSON
// and the byte is not lost.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brindle::inspect {

class JsonWriter {
 public:
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  JsonWriter& key(std::string_view k);
  JsonWriter& value(std::string_view s);
  // A text already in the system's encoding (a path, an argument): written
  // as it stands, with escapes.
  JsonWriter& utf8(std::string_view s);
  JsonWriter& value(const char* s) { return value(std::string_view(s)); }
  JsonWriter& value(std::int64_t n);
  JsonWriter& value(int n) { return value(static_cast<std::int64_t>(n)); }
  JsonWriter& value(bool b);
  JsonWriter& null();
  // Bytes as a lower-case hex string.
  JsonWriter& hex(std::string_view bytes);
  const std::string& str() const { return out_; }

 private:
  void separate();
  void quoted(std::string_view utf8Text);
  std::string out_;
  bool needComma_ = false;
};

}  // namespace brindle::inspect
