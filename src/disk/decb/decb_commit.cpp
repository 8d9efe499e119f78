// Writing the DECB records back before a save: a granule table rebuilt from
// the live records' chains (its bytes past the 68 granules keep their
// values), the first 16 bytes of every entry, and each live file's bytes with
// 0xFF after them. Deleted records claim no granule. A granule claimed by two
// live files (a cross-linked table) keeps its bytes, so neither file's data
// is padded over the other's.
#include <algorithm>
#include <array>

#include "disk/commit.h"
#include "disk/decb/granule_allocator.h"
#include "disk/put_steps.h"

namespace brindle {

namespace {

constexpr std::size_t kFatOffset = 78592;
constexpr std::size_t kDirectoryOffset = 78848;
constexpr std::size_t kEntryBytes = 32;
constexpr int kDirectoryEntries = 68;
constexpr std::size_t kPadding = 2295;

void PutBytes(Bytes& image, std::size_t at, std::string_view bytes) {
  if (at >= image.size()) return;
  const std::size_t n = std::min(bytes.size(), image.size() - at);
  image.replace(at, n, bytes.substr(0, n));
}

}  // namespace

CommitOutcome CommitDecb(Session& s) {
  const int records = std::min(s.Disk.EntryCount, kDirectoryEntries);

  // A chain that repeats a granule or leaves the table was cut short by the
  // reader: rebuilding the table from it would lose the rest of the file.
  std::array<int, kDecbGranuleCount> claims{};
  for (int i = 0; i < records; ++i) {
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    if (e.deleted()) continue;
    std::array<bool, kDecbGranuleCount> seen{};
    for (char c : e.Chain) {
      const auto g = static_cast<std::uint8_t>(c);
      if (g >= kDecbGranuleCount || seen[g])
        return {false, "The granule chain of " + e.FullName + " is damaged: the directory was not rewritten."};
      seen[g] = true;
      ++claims[g];
    }
  }

  Bytes& image = s.Disk.DiskData;
  Bytes fat(kDecbGranuleCount, ToChar(kDecbFreeGranule));
  for (int i = 0; i < records; ++i) {
    DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    Bytes entry = BuildDecbEntry(e);
    if (e.deleted()) entry[0] = '\0';
    PutBytes(image, kDirectoryOffset + kEntryBytes * static_cast<std::size_t>(i), entry);
    if (e.deleted() || e.Chain.empty()) continue;

    const Bytes bytes = e.Data + Bytes(kPadding, ToChar(0xFF));
    std::size_t from = 0;
    for (std::size_t k = 0; k < e.Chain.size(); ++k) {
      const auto g = static_cast<std::uint8_t>(e.Chain[k]);
      if (claims[g] == 1 && from < bytes.size())
        PutBytes(image, DecbGranuleOffset(g), std::string_view(bytes).substr(from, kDecbGranuleBytes));
      from += kDecbGranuleBytes;
      fat[g] = k + 1 < e.Chain.size() ? e.Chain[k + 1]
                                      : ToChar(kDecbLastGranule | (e.LastGranuleSectors & 0x1F));
    }
  }
  PutBytes(image, kFatOffset, fat);
  return {true, {}};
}

}  // namespace brindle
