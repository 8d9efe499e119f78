#include "disk/containers/dmk_container.h"

#include <algorithm>
#include <optional>

#include "disk/geometry.h"

namespace brindle {

namespace {

constexpr std::size_t kIdamTableBytes = 128;
constexpr int kIdamEntries = 64;

// A record shorter than this cannot hold 18 sectors of 256 bytes; longer
// than this is no real track.
constexpr std::size_t kMinTrackLength = kIdamTableBytes + kDmkSectorsPerTrack * kSectorSize;
constexpr std::size_t kMaxTrackLength = 0x4000;

// The layout read when the header cannot be trusted.
constexpr int kFallbackTracks = 35;
constexpr std::size_t kFallbackTrackLength = 6400;

constexpr std::size_t kFirstSlotData = 216;
constexpr std::size_t kSlotSpacing = 338;

// Bytes after the ID field in which the data address mark must appear.
constexpr std::size_t kDamWindowDouble = 43;
constexpr std::size_t kDamWindowSingle = 30;

constexpr std::uint8_t kSingleSidedOption = 0x10;
constexpr std::uint8_t kSingleBytesOptions = 0xC0;

bool IsDataMark(std::uint8_t b) { return b >= 0xF8 && b <= 0xFB; }

// The sectors 1..18 of one track as found.
using SectorSet = std::array<std::optional<Bytes>, kDmkSectorsPerTrack>;

// One track record (possibly cut short by the end of the file).
class TrackRecord {
 public:
  TrackRecord(std::string_view record, std::size_t length, bool singleBytes)
      : record_(record), length_(length), singleBytes_(singleBytes) {}

  // Finds sectors 1..18 through the IDAM table; returns false when no ID
  // field of the record can be read.
  bool readById(SectorSet& sectors) const {
    bool anyId = false;
    for (int i = 0; i < kIdamEntries; ++i) {
      std::uint32_t entry = LittleEndian16(record_, static_cast<std::size_t>(2 * i));
      if (!HasBytes(record_, static_cast<std::size_t>(2 * i), 2) || entry == 0) break;
      bool doubleDensity = (entry & 0x8000) != 0;
      std::size_t step = (doubleDensity || singleBytes_) ? 1 : 2;
      std::size_t mark = entry & 0x3FFF;
      if (mark < kIdamTableBytes || mark + 7 * step > length_) continue;
      if (!HasBytes(record_, mark, 7 * step) || ByteAt(record_, mark) != 0xFE) continue;
      anyId = true;
      int sector = ByteAt(record_, mark + 3 * step);
      int sizeCode = ByteAt(record_, mark + 4 * step);
      if (sector < 1 || sector > kDmkSectorsPerTrack || sizeCode != 1) continue;
      auto& slot = sectors[static_cast<std::size_t>(sector - 1)];
      if (slot) continue;  // a repeated ID: the first one stands
      slot = dataAfterId(mark + 7 * step, step, doubleDensity);
    }
    return anyId;
  }

  // Sectors 1..18 at the fixed positions of a standard track.
  void readBySlot(SectorSet& sectors) const {
    for (int s = 0; s < kDmkSectorsPerTrack; ++s) {
      std::size_t at =
          kFirstSlotData +
          kSlotSpacing * static_cast<std::size_t>(kStandardSlots[static_cast<std::size_t>(s)]);
      if (at + kSectorSize <= length_ && HasBytes(record_, at, kSectorSize))
        sectors[static_cast<std::size_t>(s)] = Bytes(record_.substr(at, kSectorSize));
    }
  }

 private:
  // The 256 data bytes after the data mark (with or without sync bytes
  // before it) that follows an ID field ending at from (single-density
  // bytes stored twice are taken once).
  std::optional<Bytes> dataAfterId(std::size_t from, std::size_t step, bool doubleDensity) const {
    std::size_t window = (doubleDensity ? kDamWindowDouble : kDamWindowSingle) * step;
    for (std::size_t q = from; q < from + window && q < length_; q += step) {
      std::uint8_t b = ByteAt(record_, q);
      // The three A1 sync bytes usually stand before the mark, but some
      // Dragon tools write the directory tracks without them: the mark is
      // taken wherever it stands in its window.
      if (!IsDataMark(b)) continue;
      std::size_t start = q + step;
      std::size_t span = kSectorSize * step;
      if (start + span > length_ || !HasBytes(record_, start, span)) return std::nullopt;
      Bytes data(kSectorSize, '\0');
      for (std::size_t k = 0; k < kSectorSize; ++k) data[k] = record_[start + k * step];
      return data;
    }
    return std::nullopt;
  }

  std::string_view record_;
  std::size_t length_;
  bool singleBytes_;
};

}  // namespace

namespace {

constexpr std::size_t kTrackZeroGap = 144;
constexpr std::size_t kTrackZeroGapLength = 32;

// The 32 bytes of the gap at the start of track 0 are all 0x4E.
bool HasStandardGap(std::string_view file) {
  if (!HasBytes(file, kTrackZeroGap, kTrackZeroGapLength)) return false;
  const auto gap = file.substr(kTrackZeroGap, kTrackZeroGapLength);
  return std::all_of(gap.begin(), gap.end(), [](char c) { return c == 0x4E; });
}

// The header describes the file: a track count, a track length a record of
// 18 sectors can have, a file of exactly that many records, and a first
// track whose IDAM table points at an ID address mark inside its record.
bool HasConsistentHeader(std::string_view file) {
  if (!HasBytes(file, 0, kDmkHeaderBytes)) return false;
  const std::size_t tracks = ByteAt(file, 1);
  const std::size_t trackLength = LittleEndian16(file, 2);
  const std::size_t sides = (ByteAt(file, 4) & kSingleSidedOption) ? 1 : 2;
  if (tracks == 0 || trackLength < kMinTrackLength || trackLength > kMaxTrackLength) return false;
  if (file.size() != kDmkHeaderBytes + tracks * sides * trackLength) return false;
  const std::string_view record = file.substr(kDmkHeaderBytes, trackLength);
  bool anyMark = false;
  for (int i = 0; i < kIdamEntries; ++i) {
    const std::size_t mark = LittleEndian16(record, static_cast<std::size_t>(2 * i)) & 0x3FFF;
    if (mark == 0) break;
    if (mark < kIdamTableBytes || mark >= trackLength) return false;
    anyMark = anyMark || ByteAt(record, mark) == 0xFE;
  }
  return anyMark;
}

}  // namespace

bool IsDmk(std::string_view file) {
  std::uint8_t first = ByteAt(file, 0);
  if (first != 0x00 && first != 0xFF) return false;
  return HasStandardGap(file) || HasConsistentHeader(file);
}

DmkConversion ConvertDmk(std::string_view file) {
  DmkConversion c;
  c.Header = SliceBytes(file, 0, kDmkHeaderBytes);
  int tracks = ByteAt(file, 1);
  std::size_t trackLength = LittleEndian16(file, 2);
  std::uint8_t options = ByteAt(file, 4);
  c.Sides = (options & kSingleSidedOption) ? 1 : 2;
  c.HeaderUsable = HasBytes(file, 0, kDmkHeaderBytes) && tracks >= 1 &&
                   trackLength >= kMinTrackLength && trackLength <= kMaxTrackLength;
  if (!c.HeaderUsable) {
    tracks = kFallbackTracks;
    trackLength = kFallbackTrackLength;
    c.Sides = 1;
  }
  bool singleBytes = (options & kSingleBytesOptions) != 0;
  c.DeclaredTracks = tracks * c.Sides;

  std::string_view records =
      file.size() > kDmkHeaderBytes ? file.substr(kDmkHeaderBytes) : std::string_view{};
  // Only the records that the file holds at least in part; a file cut short
  // gives a short image.
  std::size_t present = (records.size() + trackLength - 1) / trackLength;
  c.TracksRead =
      static_cast<int>(std::min<std::size_t>(present, static_cast<std::size_t>(c.DeclaredTracks)));
  c.Data.reserve(static_cast<std::size_t>(c.TracksRead) * kDmkSectorsPerTrack * kSectorSize);

  for (int r = 0; r < c.TracksRead; ++r) {
    std::size_t base = static_cast<std::size_t>(r) * trackLength;
    TrackRecord track(records.substr(base, trackLength), trackLength, singleBytes);
    SectorSet sectors;
    if (!track.readById(sectors)) {
      track.readBySlot(sectors);
      ++c.SlotLayoutTracks;
    }
    for (int s = 0; s < kDmkSectorsPerTrack; ++s) {
      const auto& data = sectors[static_cast<std::size_t>(s)];
      if (data) {
        c.Data.append(*data);
        continue;
      }
      c.Data.append(kSectorSize, '\0');
      if (c.MissingSectors++ == 0) {
        c.FirstMissingTrack = r;
        c.FirstMissingSector = s + 1;
      }
    }
  }
  return c;
}

std::vector<ContainerFinding> DmkFindings(const DmkConversion& c) {
  std::vector<ContainerFinding> found;
  if (!c.HeaderUsable) found.push_back({ContainerProblem::DmkHeaderUnusable});
  if (c.TracksRead < c.DeclaredTracks)
    found.push_back({ContainerProblem::DmkFileCut, c.TracksRead, c.DeclaredTracks});
  if (c.SlotLayoutTracks > 0)
    found.push_back({ContainerProblem::DmkSlotLayout, c.SlotLayoutTracks});
  if (c.MissingSectors > 0) {
    ContainerFinding missing{ContainerProblem::DmkSectorsMissing, c.MissingSectors};
    missing.Track = c.FirstMissingTrack / c.Sides;
    if (c.Sides == 2) missing.Side = c.FirstMissingTrack % c.Sides;
    missing.Sector = c.FirstMissingSector;
    found.push_back(missing);
  }
  return found;
}

}  // namespace brindle
