// Deleting a DECB file: its entry's first byte becomes 0, its granules free in
// the granule table and filled with 0xFF. Granules that another live file's
// chain also claims (a cross-linked table) are left to that file. Chains of
// 40- and 80-track disks may pass granules beyond the 68th; those are freed
// too, in the same table sector.
#include <algorithm>
#include <vector>

#include "disk/decb/decb_layout.h"
#include "disk/delete_entry.h"

namespace brindle {

void DeleteDecbFile(Session& s, int index) {
  using namespace decb;
  DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  if (!e.Name.empty()) e.Name[0] = '?';
  if (!e.FullName.empty()) e.FullName[0] = '?';

  Bytes& image = s.Disk.DiskData.edit();
  if (index < kMaxEntries && EntryOffset(index) < image.size())
    image[EntryOffset(index)] = ToChar(kDeletedEntry);

  const int granules = GranuleCountForTracks(s.Disk.Tracks);
  std::vector<bool> claimed(static_cast<std::size_t>(granules), false);
  for (int j = 0; j < s.Disk.EntryCount && j < kMaxDirEntries; ++j) {
    const DirEntry& other = s.DirEntries[static_cast<std::size_t>(j)];
    if (j == index || other.deleted()) continue;
    for (char c : other.Chain)
      if (static_cast<std::uint8_t>(c) < granules) claimed[static_cast<std::uint8_t>(c)] = true;
  }

  for (char c : e.Chain) {
    const int g = static_cast<std::uint8_t>(c);
    if (g >= granules || claimed[static_cast<std::size_t>(g)]) continue;
    if (kFatOffset + g < image.size()) image[kFatOffset + g] = ToChar(kFreeGranule);
    const std::size_t at = GranuleOffset(g);
    if (at < image.size())
      std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(at),
                  std::min(kGranuleBytes, image.size() - at), ToChar(0xFF));
  }
  e.Chain.clear();
}

}  // namespace brindle
