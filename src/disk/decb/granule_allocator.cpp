/*
 * Finds and takes granules of a DECB image for a file being written. A granule counts as free only
 * when its table byte reads free and no live record's chain, as LiveDecbGranules gathers it, holds
 * it. Two orders, stepped by StepGranuleSearch, decide which granule is tested next.
 * AllocateGranule searches, extends the record's chain, copies one granule of data into the image
 * and links the granule into the caller's table copy. FreeDecbGranules counts free space by the
 * same test the search uses.
 */
#include "disk/decb/granule_allocator.h"

#include <algorithm>

#include "disk/decb/decb_sides.h"

namespace brindle {

namespace {

// The search orders end once they leave this window; the values inside it
// but outside 0..67 are stepped over without a test.
constexpr int kSearchLow = -6;
// With the first-granule order, 67 steps to -2, -1, 68, 69, -4, -3 and 70, all stepped over, and
// 71 ends the search.
constexpr int kSearchHigh = 70;
// Every order visits each value at most once; this only guards the loop.
constexpr int kMaxSearchSteps = 4 * (kSearchHigh - kSearchLow + 1);

// Every value a chain byte can hold.
constexpr std::size_t kGranuleNumbers = 256;

// A claimed vector shorter than g, such as the empty default, claims nothing; g must also lie in
// the 68-granule table and in the bytes read.
bool IsFree(std::string_view fat, int g, const std::vector<bool>& claimed) {
  if (g < 0 || g >= decb::kFatGranules || static_cast<std::size_t>(g) >= fat.size()) return false;
  if (static_cast<std::size_t>(g) < claimed.size() && claimed[static_cast<std::size_t>(g)])
    return false;
  return ByteAt(fat, static_cast<std::size_t>(g)) == decb::kFreeGranule;
}

// Tests g, then each value the order steps to, until a free granule turns up or the order leaves
// the window.
int SearchInOrder(std::string_view fat, int g, bool first, const std::vector<bool>& claimed) {
  for (int steps = 0; steps < kMaxSearchSteps; ++steps) {
    if (IsFree(fat, g, claimed)) return g;
    g = StepGranuleSearch(g, first);
    if (g < kSearchLow || g > kSearchHigh) return -1;
  }
  return -1;
}

}  // namespace

std::vector<bool> LiveDecbGranules(const Session& s, int except) {
  // Sized for every byte value so any chain byte indexes it; only records below both EntryCount
  // and the loaded entries are read.
  std::vector<bool> claimed(kGranuleNumbers, false);
  const int records = std::min<int>(s.Disk.EntryCount, static_cast<int>(s.DirEntries.size()));
  for (int j = 0; j < records; ++j) {
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(j)];
    if (j == except || e.deleted()) continue;
    for (char c : e.Chain) claimed[static_cast<std::uint8_t>(c)] = true;
  }
  return claimed;
}

int CountFreeDecbGranules(std::string_view fat, const std::vector<bool>& claimed) {
  int n = 0;
  for (int g = 0; g < decb::kFatGranules; ++g) n += IsFree(fat, g, claimed) ? 1 : 0;
  return n;
}

Bytes GranuleTableBytes(const Session& s, std::size_t count) {
  std::size_t at = decb::kFatOffset;
  if (decb::HoldsTwoSides(s))
    at = static_cast<std::size_t>(decb::ImageLsnOfFirstSide(decb::kFatOffset / kSectorSize)) *
         kSectorSize;
  return SliceBytes(s.Disk.DiskData, at, count);
}

int FreeDecbGranules(const Session& s, int replaced) {
  Bytes fat = GranuleTableBytes(s, decb::kFatGranules);
  const std::vector<bool> claimed = LiveDecbGranules(s, replaced);
  // The replaced file's granules that no other live file claims: the ones
  // its delete frees.
  if (replaced >= 0)
    for (char c : s.DirEntries[static_cast<std::size_t>(replaced)].Chain) {
      const auto g = static_cast<std::uint8_t>(c);
      // Only this local table copy changes; granules past its end (a short image) are left out.
      if (g < fat.size() && !claimed[g]) fat[g] = ToChar(decb::kFreeGranule);
    }
  return CountFreeDecbGranules(fat, claimed);
}

int StepGranuleSearch(int g, bool first) {
  const bool odd = (g % 2) != 0;  // -1, -3 and -5 are odd too
  if (first) {
    if (!odd) return g + 1;
    // From 32 the first-granule order runs 32, 33, 34, 35, 30, 31, 36, 37, 28, 29, 38, moving
    // outwards a pair at a time on each side.
    return g < 34 ? 67 - g : 65 - g;
  }
  if (odd && g < 32) return g - 3;
  // The next-granule order climbs to 67, wraps to 30, then falls a pair at a time: 66, 67, 30, 31,
  // 28, 29, 26.
  return g + 1 > 67 ? 30 : g + 1;
}

int FindFreeGranule(std::string_view fat, int start, bool first, const std::vector<bool>& claimed) {
  int g = SearchInOrder(fat, start, first, claimed);
  // The fallback runs only when the count still shows a free granule.
  if (g < 0 && CountFreeDecbGranules(fat, claimed) > 0) g = SearchInOrder(fat, 32, true, claimed);
  return g;
}

int AllocateGranule(Session& s, int index, int& granule, int first, Bytes& fat, Bytes& data) {
  // No record is left out of the claimed set, so granules already in this record's own chain are
  // never taken again.
  const int g = (index >= 0 && index < kMaxDirEntries)
                    ? FindFreeGranule(fat, granule, first != 0, LiveDecbGranules(s))
                    : -1;
  granule = g;
  if (g < 0) return -1;

  DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  // Only -1 starts a new chain; any other value appends to the existing one.
  if (first == -1) {
    e.Start = g;
    e.Chain.assign(1, ToChar(static_cast<unsigned>(g)));
  } else {
    e.Chain.push_back(ToChar(static_cast<unsigned>(g)));
  }

  Bytes& image = s.Disk.DiskData.edit();
  const std::size_t at = decb::GranuleOffset(g);
  // A short image grows with zero bytes to the granule's end, so the copy below stays inside it.
  if (image.size() < at + decb::kGranuleBytes) image.resize(at + decb::kGranuleBytes, '\0');
  // With less than a granule of data left, only that much is copied and the rest of the granule
  // keeps its bytes.
  const std::size_t n = std::min(decb::kGranuleBytes, data.size());
  image.replace(at, n, data, 0, n);
  data.erase(0, n);

  if (e.Chain.size() > 1) {
    // The granule before the new one now links to it: a chain 34, 35 sets fat[34] to 35.
    const std::size_t previous = ByteAt(e.Chain, e.Chain.size() - 2);
    if (previous < fat.size()) fat[previous] = ToChar(static_cast<unsigned>(g));
  }
  // The new granule is the file's end until a later call links past it.
  fat[static_cast<std::size_t>(g)] = ToChar(decb::kLastGranuleMark + e.LastGranuleSectors);
  return g;
}

}  // namespace brindle
