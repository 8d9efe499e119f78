// Deleting a DECB file: its entry's first byte becomes 0, its granules free in
// the granule table and filled with 0xFF. Granules that another live file's
// chain also claims (a cross-linked table) are left to that file.
#include <algorithm>
#include <array>

#include "disk/decb/granule_allocator.h"
#include "disk/delete_entry.h"

namespace brindle {

namespace {

constexpr std::size_t kFatOffset = 78592;
constexpr std::size_t kDirectoryOffset = 78848;
constexpr std::size_t kEntryBytes = 32;

}  // namespace

void DeleteDecbFile(Session& s, int index) {
  DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  if (!e.Name.empty()) e.Name[0] = '?';
  if (!e.FullName.empty()) e.FullName[0] = '?';

  Bytes& image = s.Disk.DiskData;
  if (index < kDecbGranuleCount) {
    const std::size_t at = kDirectoryOffset + kEntryBytes * static_cast<std::size_t>(index);
    if (at < image.size()) image[at] = '\0';
  }

  std::array<bool, kDecbGranuleCount> claimed{};
  for (int j = 0; j < s.Disk.EntryCount && j < kMaxDirEntries; ++j) {
    const DirEntry& other = s.DirEntries[static_cast<std::size_t>(j)];
    if (j == index || other.deleted()) continue;
    for (char c : other.Chain) {
      const auto g = static_cast<std::uint8_t>(c);
      if (g < kDecbGranuleCount) claimed[g] = true;
    }
  }

  for (char c : e.Chain) {
    const auto g = static_cast<std::uint8_t>(c);
    if (g >= kDecbGranuleCount || claimed[g]) continue;
    if (kFatOffset + g < image.size()) image[kFatOffset + g] = ToChar(kDecbFreeGranule);
    const std::size_t at = DecbGranuleOffset(g);
    if (at < image.size()) {
      const std::size_t n = std::min(kDecbGranuleBytes, image.size() - at);
      std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(at), n, ToChar(0xFF));
    }
  }
  e.Chain.clear();
}

}  // namespace brindle
