/*
 * Reads, splits and writes VDK headers. IsVdk checks the signature. Parse reads the fields and
 * bounds the header length to at least 12 and at most the file. SplitVdk cuts the file at that
 * length and keeps the raw header bytes. Build writes a fresh header whose length field comes from
 * the name and Rest it holds.
 */
#include "disk/containers/vdk_container.h"

#include <algorithm>
#include <cstdint>

namespace brindle {

bool IsVdk(std::string_view file) {
  // OR-ing 0x20 lower-cases ASCII letters, so "DK", "Dk" and "dk" all match.
  return file.size() >= 2 && (file[0] | 0x20) == 'd' && (file[1] | 0x20) == 'k';
}

VdkHeader VdkHeader::Parse(std::string_view file) {
  VdkHeader h;
  h.Signature = SliceBytes(file, kMagic, 2);
  // The field is read as signed. Bytes 0x00 0x80 give -32768, which is below 12 and so counts as
  // 12.
  const auto declared =
      static_cast<std::int16_t>(ByteAt(file, kLength) | ByteAt(file, kLength + 1) << 8);
  h.Length = declared < static_cast<std::int16_t>(kMinLength) ? kMinLength
                                                              : static_cast<std::size_t>(declared);
  h.Length = std::min(h.Length, file.size());
  h.Version = ByteAt(file, kVersion);
  h.CompatibleVersion = ByteAt(file, kCompatibleVersion);
  h.SourceId = ByteAt(file, kSourceId);
  h.SourceVersion = ByteAt(file, kSourceVersion);
  h.Tracks = ByteAt(file, kTracks);
  h.Sides = ByteAt(file, kSides);
  h.Flags = ByteAt(file, kFlags);
  h.Compression = ByteAt(file, kCompressionAndNameLength) & 0x07;
  // The top five bits give a name length of 0 to 31.
  const std::size_t nameLength = ByteAt(file, kCompressionAndNameLength) >> 3;
  const std::string_view header = file.substr(0, h.Length);
  // A short header cuts the name. A 14-byte header declaring a 5-byte name yields only 2 name
  // bytes.
  const std::size_t room = header.size() > kName ? header.size() - kName : 0;
  h.DiskName = SliceBytes(header, kName, std::min(nameLength, room));
  h.Rest = SliceBytes(header, kName + h.DiskName.size(), header.size());
  return h;
}

Bytes VdkHeader::Build() const {
  // The stored name length has five bits, so at most 31 name bytes fit.
  const std::string name = DiskName.substr(0, 31);
  Bytes h(kMinLength, '\0');
  h[kMagic] = Signature.size() > 0 ? Signature[0] : 'd';
  h[kMagic + 1] = Signature.size() > 1 ? Signature[1] : 'k';
  // The length written comes from the name and Rest, not from the Length field.
  const std::size_t length = kMinLength + name.size() + Rest.size();
  h[kLength] = ToChar(length & 0xFF);
  h[kLength + 1] = ToChar((length >> 8) & 0xFF);
  h[kVersion] = ToChar(Version);
  h[kCompatibleVersion] = ToChar(CompatibleVersion);
  h[kSourceId] = ToChar(SourceId);
  h[kSourceVersion] = ToChar(SourceVersion);
  h[kTracks] = ToChar(Tracks);
  h[kSides] = ToChar(Sides);
  h[kFlags] = ToChar(Flags);
  h[kCompressionAndNameLength] = ToChar((name.size() << 3) | (Compression & 0x07));
  return h + name + Rest;
}

VdkSplit SplitVdk(std::string_view file) {
  const VdkHeader h = VdkHeader::Parse(file);
  VdkSplit v;
  v.Header = Bytes(file.substr(0, h.Length));
  v.Data = Bytes(file.substr(h.Length));
  // Any stored side count other than 1 or 2 is read as one side.
  v.Sides = (h.Sides == 1 || h.Sides == 2) ? h.Sides : 1;
  v.Compression = h.Compression;
  v.DiskName = h.DiskName;
  return v;
}

}  // namespace brindle
