// The DECB reader over damaged images. The first input byte chooses the
// case: the low two bits a blank disk of 35, 40 or 80 tracks whose track 17
// (granule table, directory, name) is overlaid with the rest of the input,
// or (3) the input taken as the whole image; bit 2 cuts the image short at a
// length taken from the next two bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/prompter.h"
#include "core/session.h"
#include "disk/decb/decb_layout.h"
#include "disk/read_budget.h"
#include "disk/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindle;
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::string image;
  const int shape = mode & 3;
  if (shape == 3) {
    image = rest;
  } else {
    const int tracks = shape == 0 ? 35 : shape == 1 ? 40 : 80;
    image.assign(static_cast<std::size_t>(tracks) * decb::kTrackBytes, '\xFF');
    const std::size_t at = decb::kFatOffset;
    const std::size_t n = std::min(rest.size(), image.size() - at);
    image.replace(at, n, rest, 0, n);
  }
  if ((mode & 4) && rest.size() >= 2) {
    const std::size_t cut =
        decb::kFatOffset - 512 + 2 * ((static_cast<std::uint8_t>(rest[0]) << 8) |
                                      static_cast<std::uint8_t>(rest[1]));
    if (cut < image.size()) image.resize(cut);
  }

  FirstChoicePrompter answers;
  Session s(answers);
  s.Disk.DiskData = image;
  const ReadResult read = ReadDecb(s);
  ShowReadReport(s, read.Report);
  const int count = read.EntryCount;
  if (count < 0 || count > decb::kMaxEntries) std::abort();
  if (s.Disk.DiskData != image) std::abort();  // reading never changes the image
  std::size_t held = 0;
  for (int i = 0; i < count; ++i) {
    if (s.DirEntries[i].Data.size() > 256 * decb::kGranuleBytes) std::abort();
    held += s.DirEntries[i].Data.size();
  }
  // However many entries share a chain, the bytes held stay a small multiple
  // of the image.
  if (held > ReadAllowance(image.size())) std::abort();
  if (count > 0 && s.Disk.AllocMap.size() != decb::kFatGranules) std::abort();
  return 0;
}
