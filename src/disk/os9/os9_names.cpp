/*
 * Converts OS-9 names between plain and media form, reading a field up to its bit-7 byte and
 * NUL-padding encoded names.
 */
#include "disk/os9/os9_names.h"

namespace brindle {

Bytes OS9Name(std::string_view name) {
  if (name.empty()) return {};
  Bytes out(name);
  for (std::size_t i = 1; i < out.size(); ++i)
    if (out[i] == '\0') out[i] = ' ';
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.empty()) return {};
  // XOR works both ways: it clears the end bit of a media name and sets it on a plain one.
  out.back() = static_cast<char>(static_cast<unsigned char>(out.back()) ^ 0x80);
  return out;
}

Bytes OS9NameOfField(std::string_view field) {
  for (std::size_t i = 0; i < field.size(); ++i)
    if (static_cast<unsigned char>(field[i]) & 0x80) return OS9Name(field.substr(0, i + 1));
  return OS9Name(field);
}

Bytes OS9NameField(std::string_view plainName, std::size_t width) {
  Bytes media = OS9Name(plainName.substr(0, width));
  media.resize(width, '\0');
  return media;
}

}  // namespace brindle
