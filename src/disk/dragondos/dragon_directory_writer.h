// Writing DragonDOS directory entries into both directory copies (track 20
// sector 3 on, and its backup on track 16 sector 3 on: LSN 362 and 290 on a
// single-sided disk, 722 and 578 on a double-sided one), ten 25-byte entries
// to a sector.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/session.h"
#include "disk/dragondos/dragondos_layout.h"

namespace brindle {

inline constexpr std::size_t kDragonMainExtentBytes =
    dragondos::kMainExtents * dragondos::kExtentSize;  // 12
inline constexpr std::size_t kDragonContinuationExtentBytes =
    dragondos::kContinuationExtents * dragondos::kExtentSize;  // 21
// An unused entry after the last record: deleted, end of directory,
// continuation.
inline constexpr std::uint8_t kDragonUnusedEntry = 0x89;

// True when both directory copies of a disk of spt sectors per track lie
// inside the image.
bool DragonDirectoryInImage(std::string_view image, int spt);

// Writes a 25-byte entry, or just its flag byte, into both copies of the
// open image's directory, placed by its sectors per track; bytes outside the
// image are not written.
void WriteDragonEntry(Session& s, int index, std::string_view entry);
void WriteDragonFlags(Session& s, int index, std::uint8_t flags);

// The 25 bytes of a main entry (name, extension, the first four extents of
// extents) or of a continuation entry (the first seven extents of extents);
// last is byte 24.
Bytes BuildDragonMainEntry(const DirEntry& e, std::string_view extents, std::uint8_t last);
Bytes BuildDragonContinuationEntry(std::uint8_t flags, std::string_view extents, std::uint8_t last);

// The continuation records of the live main record index, in chain order,
// found through NextEntry while the continued flag is set. Each must be a
// live continuation record of the table that no earlier step visited; nullopt
// when the chain breaks that rule.
std::optional<std::vector<int>> DragonContinuations(const Session& s, int index);

// How many continuation entries a file with these extents needs.
int DragonContinuationsNeeded(std::size_t extentBytes);

// Writes the entries of the live main record index and of its continuation
// records into both directory copies: the main entry takes the first four
// extents of its Chain, each continuation the next seven, and the last entry
// of the chain holds the bytes used in the last sector. The extents stay the
// main record's alone, as the reader keeps them: a continuation record holds
// none, so that nothing counts its sectors twice. Returns false, writing
// nothing, when the continuation chain is broken or too short for the
// extents.
bool WriteDragonFileEntries(Session& s, int index);

}  // namespace brindle
