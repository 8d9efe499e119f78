// The DECB steps of a put: the space check from the granule table, and the
// write of the granules, the directory entry and the table.
#include <algorithm>

#include "disk/decb/granule_allocator.h"
#include "disk/put_steps.h"

namespace brindle {

namespace {

using decb::EntryOffset;
using decb::kFatOffset;
constexpr int kDirectoryEntries = decb::kMaxEntries;

// 0xFF bytes written after a file's last byte, in its last granule.
constexpr std::size_t kPadding = 2295;

// Fills the rest of the last granule of a file just written with 0xFF, so
// that nothing of what the granule held before reads as part of it.
void FillAfterLastByte(Bytes& image, const Bytes& chain, std::size_t length) {
  if (chain.empty()) return;
  const std::size_t inLast = length - (chain.size() - 1) * decb::kGranuleBytes;
  if (inLast >= decb::kGranuleBytes) return;
  const std::size_t at =
      decb::GranuleOffset(static_cast<std::uint8_t>(chain.back())) + inLast;
  if (at >= image.size()) return;
  const std::size_t n =
      std::min({kPadding, decb::kGranuleBytes - inLast, image.size() - at});
  image.replace(at, n, n, ToChar(0xFF));
}

}  // namespace

Bytes BuildDecbEntry(const DirEntry& e) {
  Bytes entry = e.Name.substr(0, 8);
  entry.resize(8, ' ');
  Bytes ext = e.Ext.substr(0, 3);
  ext.resize(3, ' ');
  entry += ext;
  entry += ToChar(e.FileType);
  entry += ToChar(e.Format == 'B' ? 0x00 : 0xFF);
  entry += ToChar(static_cast<unsigned>(e.Start));
  entry += ToChar(static_cast<unsigned>(e.LastSectorBytes) >> 8);
  entry += ToChar(static_cast<unsigned>(e.LastSectorBytes));
  return entry;
}

bool CheckDecbSpace(const Session& s, PutPlan& plan) {
  const auto length = static_cast<std::int64_t>(plan.Data.size());
  const std::int64_t granuleBytes = static_cast<std::int64_t>(decb::kGranuleBytes);
  // An empty file still takes one granule.
  plan.Units = std::max<std::int64_t>(1, (length + granuleBytes - 1) / granuleBytes);
  plan.NeededBytes = plan.Units * granuleBytes;
  // Granules that another live record's chain holds are not free, whatever
  // the table says of them.
  const int freeGranules = FreeDecbGranules(s, plan.ReplaceIndex);
  plan.FreeSectors = std::int64_t{freeGranules} * decb::kGranuleSectors;
  return plan.Units <= freeGranules;
}

bool WriteDecbFile(Session& s, const PutPlan& plan, const Bytes& oldChain) {
  Bytes& image = s.Disk.DiskData.edit();
  Bytes fat = SliceBytes(image, kFatOffset, decb::kFatGranules);
  Bytes data = plan.Data;
  // A replaced file's granules are taken again in its chain order.
  Bytes hint;
  for (char c : oldChain)
    if (static_cast<std::uint8_t>(c) < decb::kFatGranules) hint += c;
  auto nextHint = [&hint](int otherwise) {
    if (hint.empty()) return otherwise;
    const int g = static_cast<std::uint8_t>(hint[0]);
    hint.erase(0, 1);
    return g;
  };

  int granule = nextHint(32);
  if (AllocateGranule(s, plan.Index, granule, -1, fat, data) < 0) return false;
  int last = granule;
  while (!data.empty()) {
    granule = nextHint(last);
    if (AllocateGranule(s, plan.Index, granule, 0, fat, data) < 0) return false;
    last = granule;
  }

  const DirEntry& e = s.DirEntries[static_cast<std::size_t>(plan.Index)];
  FillAfterLastByte(image, e.Chain, plan.Data.size());
  image.replace(EntryOffset(plan.Index), 16, BuildDecbEntry(e));
  image.replace(kFatOffset, decb::kFatGranules, fat);
  // A record added after the last one: the entry after it marks the end of
  // the directory, so that no stale bytes beyond read as files.
  if (plan.Index + 1 == s.Disk.EntryCount && plan.Index + 1 < kDirectoryEntries)
    image[EntryOffset(plan.Index + 1)] = ToChar(decb::kEndOfDirectory);
  return true;
}

}  // namespace brindle
