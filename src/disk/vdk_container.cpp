#include "disk/vdk_container.h"

#include <algorithm>

#include "core/codecs.h"

namespace brindle {

namespace {
constexpr std::size_t kMinHeaderLength = 12;
}

bool IsVdk(std::string_view file) {
  return file.size() >= 2 && (file[0] | 0x20) == 'd' && (file[1] | 0x20) == 'k';
}

VdkSplit SplitVdk(std::string_view file) {
  VdkSplit v;
  // The length field is read as a signed 16-bit number, so values of 0x8000
  // and more count as short headers too.
  std::int64_t declared = BytesToInt(SliceBytes(file, 2, 2), "");
  std::size_t length = declared < static_cast<std::int64_t>(kMinHeaderLength)
                           ? kMinHeaderLength
                           : static_cast<std::size_t>(declared);
  length = std::min(length, file.size());
  v.Header = Bytes(file.substr(0, length));
  v.Data = Bytes(file.substr(length));

  std::uint8_t sides = ByteAt(file, 9);
  v.Sides = (sides == 1 || sides == 2) ? sides : 1;
  v.Compression = ByteAt(file, 11) & 0x07;
  std::size_t nameLength = ByteAt(file, 11) >> 3;
  // The name lies inside the header.
  std::size_t room = v.Header.size() > kMinHeaderLength ? v.Header.size() - kMinHeaderLength : 0;
  v.DiskName = SliceBytes(v.Header, kMinHeaderLength, std::min(nameLength, room));
  return v;
}

}  // namespace brindle
