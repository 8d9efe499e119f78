/*
 * Lays out each DMK track record as a 128-byte IDAM table followed by 18 fixed slots of 338 bytes,
 * each holding a sync run, an ID field and a 256-byte data field. The chained setters only record
 * options, and build() reads them when it writes the 16-byte header and then every record.
 * dataOffset() works out the same positions by arithmetic, so it and the slot loop in build() must
 * change together. WithoutDataMarkSync works the other way round, finding data marks by following
 * the IDAM pointers of a finished file.
 */
#include "support/dmk_builder.h"

namespace brindle::test {

namespace {
constexpr std::size_t kTable = 128;
constexpr std::size_t kFirstGap = 32;
constexpr std::size_t kSlotBytes = 338;
}  // namespace

DmkBuilder::DmkBuilder(int tracks, int sides, std::size_t trackLength)
    : tracks_(tracks), sides_(sides), trackLength_(trackLength), slots_(StandardSlots()) {}

const std::array<int, 18>& DmkBuilder::StandardSlots() {
  // Entry s - 1 is the slot of sector s: sector 1 sits in slot 0, sector 2 in slot 7 and sector 4
  // in slot 3.
  static const std::array<int, 18> slots = {0, 7, 14, 3,  10, 17, 6, 4,  1,
                                            8, 9, 5,  11, 12, 13, 2, 15, 16};
  return slots;
}

DmkBuilder& DmkBuilder::interleave(const std::array<int, 18>& slotOfSector) {
  slots_ = slotOfSector;
  return *this;
}
DmkBuilder& DmkBuilder::firstByte(std::uint8_t b) {
  firstByte_ = b;
  return *this;
}
DmkBuilder& DmkBuilder::withoutIdamTable(int record) {
  withoutIdam_.insert(record);
  return *this;
}
DmkBuilder& DmkBuilder::withoutIdField(int record, int sector) {
  withoutId_.insert({record, sector});
  return *this;
}
DmkBuilder& DmkBuilder::sector(int record, int sector, Bytes data) {
  // Shorter data is padded with zero bytes and longer data is cut, so every sector that build()
  // copies is exactly 256 bytes.
  data.resize(256, '\0');
  contents_[{record, sector}] = std::move(data);
  return *this;
}

Bytes DmkBuilder::Marker(int record, int sector) {
  Bytes b(256, '\0');
  // Example: record 3, sector 5 gives the bytes 03 05 03 05 and so on.
  for (std::size_t i = 0; i < 256; i += 2) {
    b[i] = static_cast<char>(record);
    b[i + 1] = static_cast<char>(sector);
  }
  return b;
}

std::size_t DmkBuilder::dataOffset(int record, int sector) const {
  // 216 is the 128-byte table, the 32-byte gap and the 56 bytes from a slot's start to its data.
  // Example: record 1, sector 2, standard slots and 6400-byte tracks give 16 + 6400 + 216 + 338 *
  // 7 = 8998.
  return 16 + trackLength_ * static_cast<std::size_t>(record) + kTable + kFirstGap + 56 +
         kSlotBytes * static_cast<std::size_t>(slots_[static_cast<std::size_t>(sector - 1)]);
}

Bytes DmkBuilder::build() const {
  Bytes file(16, '\0');
  file[0] = static_cast<char>(firstByte_);
  file[1] = static_cast<char>(tracks_);
  // The track length is stored little-endian: 6400 gives 0x00 and then 0x19.
  file[2] = static_cast<char>(trackLength_ & 0xFF);
  file[3] = static_cast<char>(trackLength_ >> 8);
  // WithoutDataMarkSync reads this 0x10 bit back the same way, as one side.
  file[4] = static_cast<char>(sides_ == 1 ? 0x10 : 0x00);
  // Records run track by track, with each track's sides next to each other, as r / sides_ and r %
  // sides_ below assume.
  int records = tracks_ * sides_;
  for (int r = 0; r < records; ++r) {
    Bytes track(trackLength_, '\x4E');
    // Zeroing the table first leaves a 0 pointer after the last written entry, which is where
    // WithoutDataMarkSync stops.
    std::fill(track.begin(), track.begin() + kTable, '\0');
    // Which sector sits in each slot.
    std::array<int, 18> sectorInSlot{};
    // Inverts slots_ so that the loop below can walk the physical slots in order.
    for (int s = 1; s <= 18; ++s)
      sectorInSlot[static_cast<std::size_t>(slots_[static_cast<std::size_t>(s - 1)])] = s;
    int entry = 0;
    for (int k = 0; k < 18; ++k) {
      int s = sectorInSlot[static_cast<std::size_t>(k)];
      std::size_t at = kTable + kFirstGap + kSlotBytes * static_cast<std::size_t>(k);
      std::fill(track.begin() + at, track.begin() + at + 8, '\0');
      at += 8;
      for (int q = 0; q < 3; ++q) track[at++] = '\xA1';
      // Kept so the IDAM pointer can name the FE byte, counted from the record's start, table
      // included.
      std::size_t idMark = at;
      bool hasId = !withoutId_.count({r, s});
      // A left-out ID field keeps its bytes but loses its FE mark.
      track[at++] = hasId ? '\xFE' : '\x4E';
      track[at++] = static_cast<char>(r / sides_);
      track[at++] = static_cast<char>(r % sides_);
      track[at++] = static_cast<char>(s);
      // Size code 1 means a 256-byte sector.
      track[at++] = 1;
      at += 2;  // ID CRC, not checked by the reader
      // With the zeros and A1 bytes below, this gap puts the FB 44 bytes after the FE.
      at += 22;
      std::fill(track.begin() + at, track.begin() + at + 12, '\0');
      at += 12;
      for (int q = 0; q < 3; ++q) track[at++] = '\xA1';
      track[at++] = '\xFB';
      auto it = contents_.find({r, s});
      Bytes data = it != contents_.end() ? it->second : Marker(r, s);
      std::copy(data.begin(), data.end(), track.begin() + at);
      // Pointers are packed in slot order, so a sector without an entry leaves no hole in the
      // table; bit 15 is set on each.
      if (hasId && !withoutIdam_.count(r)) {
        std::uint32_t pointer = 0x8000 | static_cast<std::uint32_t>(idMark);
        track[static_cast<std::size_t>(2 * entry)] = static_cast<char>(pointer & 0xFF);
        track[static_cast<std::size_t>(2 * entry + 1)] = static_cast<char>(pointer >> 8);
        ++entry;
      }
    }
    file += track;
  }
  return file;
}

Bytes WithoutDataMarkSync(Bytes dmk) {
  const std::size_t tracks = static_cast<std::uint8_t>(dmk[1]);
  const std::size_t length = static_cast<std::uint8_t>(dmk[2]) |
                             (static_cast<std::size_t>(static_cast<std::uint8_t>(dmk[3])) << 8);
  const std::size_t sides = (static_cast<std::uint8_t>(dmk[4]) & 0x10) ? 1 : 2;
  for (std::size_t r = 0; r < tracks * sides; ++r) {
    const std::size_t record = 16 + r * length;
    // A record that does not fit whole in the file ends the walk, leaving it and any after it
    // untouched.
    if (record + length > dmk.size()) break;
    for (std::size_t i = 0; i < 64; ++i) {
      const std::size_t pointer =
          static_cast<std::uint8_t>(dmk[record + 2 * i]) |
          (static_cast<std::size_t>(static_cast<std::uint8_t>(dmk[record + 2 * i + 1])) << 8);
      if (pointer == 0) break;
      // The low 14 bits are the FE byte's offset from the record's start.
      const std::size_t id = record + (pointer & 0x3FFF);
      // The search starts past the mark, the four ID bytes and the two CRC bytes, and covers 43
      // bytes. In a DmkBuilder track the FB lies 44 bytes after the FE, inside that window.
      for (std::size_t q = id + 7; q < id + 7 + 43 && q < record + length; ++q) {
        const auto b = static_cast<std::uint8_t>(dmk[q]);
        // Any mark from F8 to FB counts, but only if an A1 comes right before it.
        if (b < 0xF8 || b > 0xFB || dmk[q - 1] != '\xA1') continue;
        // Walks back over the whole A1 run and stops at the first other byte, which is the zero
        // gap in a built track.
        for (std::size_t k = q - 1; dmk[k] == '\xA1'; --k) dmk[k] = '\0';
        break;
      }
    }
  }
  return dmk;
}

}  // namespace brindle::test
