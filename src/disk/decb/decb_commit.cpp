// Writing the DECB records back before a save: the granule table rebuilt
// from the live records' chains, the first 16 bytes of every entry, and each
// live file's bytes. Deleted records claim no granule.
//
// Only the file's own bytes are written: the rest of its last granule keeps
// what it holds (a put fills it with 0xFF when it writes the file). A file
// read from the image thus gets its granules back byte for byte, whatever
// its entry says of its last sector.
//
// The 68 standard granules are rebuilt from the chains; the rest of the table
// sector keeps its bytes (40- and 80-track DOS versions keep more granules
// there, and their chains are linked again where a live file passes them). A
// granule claimed by two live files (a cross-linked table) keeps its bytes,
// so neither file is written over the other's data.
#include <algorithm>
#include <vector>

#include "core/text.h"
#include "disk/commit.h"
#include "disk/decb/decb_layout.h"
#include "disk/put_steps.h"
#include "disk/writer_messages.h"

namespace brindle {

namespace {

using namespace decb;

void PutBytes(Bytes& image, std::size_t at, std::string_view bytes) {
  if (at >= image.size()) return;
  const std::size_t n = std::min(bytes.size(), image.size() - at);
  image.replace(at, n, bytes.substr(0, n));
}

// The reader upper-cases names, so a record read as "HELLO" may stand for
// the bytes "hello" on the disk: where the name and extension the entry is
// given differ from the stored ones only in the case of a-z, the stored
// bytes are kept, and a save renames nothing.
void KeepStoredNameCase(std::string_view image, std::size_t at, Bytes& entry) {
  constexpr std::size_t kNameBytes = kEntryNameLength + kEntryExtLength;
  const Bytes stored = SliceBytes(image, at + kEntryName, kNameBytes);
  if (stored.size() == kNameBytes && entry.size() >= kEntryName + kNameBytes &&
      UpperAscii(stored) == entry.substr(kEntryName, kNameBytes))
    entry.replace(kEntryName, kNameBytes, stored);
}

}  // namespace

CommitOutcome CommitDecb(Session& s) {
  const int records = std::min(s.Disk.EntryCount, kMaxEntries);
  const int granules = GranuleCountForTracks(s.Disk.Tracks);

  // A chain that repeats a granule or leaves the table was cut short when it
  // was read: a table rebuilt from it would lose the rest of the file. So
  // would one whose last granule counts more sectors than a granule has (its
  // table byte was a free mark or a count beyond nine): the rebuilt table
  // would end the file there.
  const auto damaged = [&s](const DirEntry& e) -> CommitOutcome {
    return {false, WriterTextOf(WriterText::kDecbChainDamaged, s.Language, e.FullName)};
  };
  std::vector<int> claims(static_cast<std::size_t>(granules), 0);
  for (int i = 0; i < records; ++i) {
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    if (e.deleted()) continue;
    if (!e.Chain.empty() && e.LastGranuleSectors > kGranuleSectors) return damaged(e);
    std::vector<bool> seen(static_cast<std::size_t>(granules), false);
    for (char c : e.Chain) {
      const int g = static_cast<std::uint8_t>(c);
      if (g >= granules || seen[static_cast<std::size_t>(g)]) return damaged(e);
      seen[static_cast<std::size_t>(g)] = true;
      ++claims[static_cast<std::size_t>(g)];
    }
  }

  Bytes& image = s.Disk.DiskData.edit();
  Bytes fat = SliceBytes(image, kFatOffset, kSectorSize);
  std::fill_n(fat.begin(), std::min<std::size_t>(fat.size(), kFatGranules), ToChar(kFreeGranule));
  for (int i = 0; i < records; ++i) {
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    Bytes entry = BuildDecbEntry(e);
    if (e.deleted()) entry[0] = ToChar(kDeletedEntry);
    KeepStoredNameCase(image, EntryOffset(i), entry);
    PutBytes(image, EntryOffset(i), entry);
    if (e.deleted() || e.Chain.empty()) continue;

    const Bytes& bytes = e.Data;
    std::size_t from = 0;
    for (std::size_t k = 0; k < e.Chain.size(); ++k, from += kGranuleBytes) {
      const auto g = static_cast<std::uint8_t>(e.Chain[k]);
      if (claims[g] == 1 && from < bytes.size())
        PutBytes(image, GranuleOffset(g), std::string_view(bytes).substr(from, kGranuleBytes));
      if (g < fat.size())
        fat[g] = k + 1 < e.Chain.size() ? e.Chain[k + 1]
                                        : ToChar(LastGranuleByte(e.LastGranuleSectors));
    }
  }
  PutBytes(image, kFatOffset, fat);
  return {true, {}};
}

}  // namespace brindle
