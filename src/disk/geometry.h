// Geometry shared by every file system and container here. A sector is the
// 256 bytes the controller reads at once; a track is the sectors one head
// reads in one turn; an LSN (logical sector number) counts sectors from 0
// across the whole disk, track by track, where the sectors of a track are
// numbered from 1.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brindle {

inline constexpr int kSectorSize = 256;

struct TrackSector {
  int Track = 0;
  int Sector = 1;  // 1-based, as on the disk
  bool operator==(const TrackSector&) const = default;
};

// The track and 1-based sector of an LSN on a disk of `sectorsPerTrack`
// sectors per track (counting both sides when a track is two-sided).
constexpr TrackSector LsnToTrackSector(std::int64_t lsn, int sectorsPerTrack) {
  if (sectorsPerTrack <= 0 || lsn < 0) return {};
  return {static_cast<int>(lsn / sectorsPerTrack), static_cast<int>(lsn % sectorsPerTrack) + 1};
}

constexpr std::int64_t TrackSectorToLsn(int track, int sector, int sectorsPerTrack) {
  return std::int64_t{track} * sectorsPerTrack + (sector - 1);
}

// The byte offset of an LSN in the sectors of an image.
constexpr std::size_t LsnOffset(std::int64_t lsn) {
  return static_cast<std::size_t>(lsn) * static_cast<std::size_t>(kSectorSize);
}

}  // namespace brindle
