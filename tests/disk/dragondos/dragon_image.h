// Builds DragonDOS images for the reader tests: a formatted disk of any track
// count, single- or double-sided (18 or 36 sectors per track), with its
// geometry, bitmap and directory on track 20, files added entry by entry,
// and track 16 made a copy of track 20 on request.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "disk/dragondos/dragondos_layout.h"

namespace brindle::test {

struct TestExtent {
  int Lsn;
  int Count;
};

class DragonImage {
 public:
  explicit DragonImage(int tracks = 40, int spt = dragondos::kSectorsPerTrack)
      : tracks_(tracks), spt_(spt) {
    using namespace dragondos;
    image_.assign(static_cast<std::size_t>(tracks) * spt * kSectorSize, '\0');
    for (int lsn = 0; lsn < tracks * spt; ++lsn)
      for (int k = 0; k < kSectorSize; ++k)
        image_[SectorOffset(lsn) + k] = static_cast<char>((lsn * 7 + k) & 0xFF);
    for (int lsn = GeometryLsn(spt); lsn < GeometryLsn(spt) + kSystemSectors; ++lsn)
      std::fill_n(image_.begin() + static_cast<long>(SectorOffset(lsn)), kSectorSize, '\0');
    for (int i = 0; i < kMaxEntries; ++i) entryByte(i, 0) = '\x89';
    for (int lsn = 0; lsn < MediumSectors(tracks, spt); ++lsn) setFree(lsn, true);
    for (int t : {kBackupTrack, kDirectoryTrack})
      for (int k = 0; k < kSystemSectors; ++k) setFree(t * spt + k, false);
    setGeometry(tracks, spt);
  }

  // Geometry bytes with matching complements.
  void setGeometry(int tracks, int spt) {
    using namespace dragondos;
    char* g = &image_[SectorOffset(GeometryLsn(spt_))];
    g[kTracksByte] = static_cast<char>(tracks);
    g[kSectorsPerTrackByte] = static_cast<char>(spt);
    g[kTracksCheckByte] = static_cast<char>(255 - tracks);
    g[kSectorsPerTrackCheckByte] = static_cast<char>(255 - spt);
  }

  char& entryByte(int i, int field) { return image_[dragondos::EntryOffset(i, spt_) + field]; }

  void setFree(int lsn, bool free) {
    using namespace dragondos;
    const std::size_t at = SectorOffset(BitmapLsn(spt_) + (lsn / 8) / kBitmapBytesPerSector) +
                           (lsn / 8) % kBitmapBytesPerSector;
    const char bit = static_cast<char>(1 << (lsn % 8));
    image_[at] = free ? static_cast<char>(image_[at] | bit) : static_cast<char>(image_[at] & ~bit);
  }

  // Writes a main entry; its live sectors are marked used in the bitmap.
  // Names given as literals keep their NUL bytes.
  template <std::size_t N>
  void mainEntry(int i, const char (&name11)[N], std::vector<TestExtent> extents, int byte24,
                 int flags = 0) {
    mainEntry(i, std::string(name11, N - 1), std::move(extents), byte24, flags);
  }
  void mainEntry(int i, std::string name11, std::vector<TestExtent> extents, int byte24,
                 int flags = 0) {
    name11.resize(11, '\0');
    entryByte(i, 0) = static_cast<char>(flags);
    for (int k = 0; k < 11; ++k) entryByte(i, 1 + k) = name11[static_cast<std::size_t>(k)];
    putExtents(i, 12, 4, extents, flags);
    entryByte(i, 24) = static_cast<char>(byte24);
  }

  // Writes a continuation entry (flag 0x01 added).
  void continuation(int i, std::vector<TestExtent> extents, int byte24, int flags = 0) {
    entryByte(i, 0) = static_cast<char>(flags | 0x01);
    for (int k = 1; k < 24; ++k) entryByte(i, k) = '\0';
    putExtents(i, 1, 7, extents, flags);
    entryByte(i, 24) = static_cast<char>(byte24);
  }

  // The bytes of the sectors of `extents`, as a reader should gather them.
  Bytes sectors(std::vector<TestExtent> extents) const {
    Bytes out;
    for (auto e : extents) out += image_.substr(dragondos::SectorOffset(e.Lsn), 256u * e.Count);
    return out;
  }

  // Makes track 16 a copy of track 20, as DragonDOS keeps it.
  DragonImage& syncBackup() {
    using namespace dragondos;
    const std::size_t len = kSystemSectors * kSectorSize;
    image_.replace(SectorOffset(kBackupTrack * spt_), len,
                   image_.substr(SectorOffset(kDirectoryTrack * spt_), len));
    return *this;
  }

  Bytes& bytes() { return image_; }

 private:
  void putExtents(int i, int at, int max, const std::vector<TestExtent>& extents, int flags) {
    for (int k = 0; k < max && k < static_cast<int>(extents.size()); ++k) {
      const TestExtent e = extents[static_cast<std::size_t>(k)];
      entryByte(i, at + 3 * k) = static_cast<char>(e.Lsn >> 8);
      entryByte(i, at + 3 * k + 1) = static_cast<char>(e.Lsn);
      entryByte(i, at + 3 * k + 2) = static_cast<char>(e.Count);
      if (!(flags & 0x80) && e.Lsn < 0x8000)
        for (int s = 0; s < e.Count; ++s) setFree(e.Lsn + s, false);
    }
  }

  int tracks_;
  int spt_;
  Bytes image_;
};

}  // namespace brindle::test
