// Follows one DECB file's granule chain through the granule table and
// gathers its bytes.
#pragma once

#include <string_view>

#include "core/disk_record.h"
#include "disk/chain_result.h"

namespace brindle::decb {

// Non-empty value of DirEntry::ErrorMark for a file that holds a sector-error
// block (256 bytes of 0xEB at a multiple of 256 from its start); the reader
// also gives it to files whose chains run into each other.
inline constexpr std::string_view kSectorErrorMark = "E";

// Reads the file of `entry` from entry.Start: appends each granule to
// entry.Chain (one byte per granule, in chain order) and its bytes to
// entry.Data, and marks entry.ErrorMark when the data holds a sector-error
// block. `fat` is the granule table with one byte per granule the geometry
// holds (GranuleCountForTracks); `image` is the whole working image.
//
// A complete chain also sets LastGranuleSectors, Size and AllocUnits; the
// last granule gives (sectors - 1) * 256 + LastSectorBytes of its bytes,
// kept within the granule. A damaged chain keeps what it gathered in Chain
// and Data, leaves Size, AllocUnits and LastGranuleSectors at 0, and says
// why it stopped. The walk never reads a granule twice, so it ends within
// fat.size() steps, and never reads outside `image`.
//
// `allowance`, when given, is the number of bytes that may still be added to
// Data (a damaged directory can make every file list the same granules); it
// is reduced by what is taken, and the result says when it cut the data.
ChainResult FollowGranuleChain(std::string_view image, std::string_view fat, DirEntry& entry,
                               std::size_t* allowance = nullptr);

// True when some 256-byte block of data, counted from its start, is all 0xEB.
bool HoldsSectorErrorBlock(std::string_view data);

}  // namespace brindle::decb
