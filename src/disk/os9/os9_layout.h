// The OS-9 / NitrOS-9 disk layout: the identification sector (LSN0), the
// allocation map, file descriptors and directory entries. All numbers are
// big-endian.
//
// LSN0, the identification sector:
//   0x00 3 DD.TOT sectors on the medium      0x11 2 DD.SPT sectors per track
//   0x03 1 DD.TKS sectors per track          0x13 2 DD.RES reserved, kept raw
//   0x04 2 DD.MAP bytes in the map           0x15 3 DD.BT  boot file LSN
//   0x06 2 DD.BIT sectors per map bit        0x18 2 DD.BSZ boot file size
//   0x08 3 DD.DIR root descriptor LSN        0x1A 5 DD.DAT date of creation
//   0x0B 2 DD.OWN owner (unsigned)           0x1F 32 DD.NAM volume name
//   0x0D 1 DD.ATT disk attributes            0x3F..0xFE kept unchanged
//   0x0E 2 DD.DSK disk id (signed)           (byte 0xFF is not kept)
//   0x10 1 DD.FMT format bits
// The allocation map follows from LSN 1: DD.MAP bytes, one bit per DD.BIT
// sectors, most significant bit first, set when used.
//
// A file descriptor sector:
//   0     FD.ATT  attributes, bit 0..7: read, write, execute, public read,
//                 public write, public execute, shareable, directory
//   1-2   FD.OWN  owner (unsigned)
//   3-7   FD.DAT  date of last change (year - 1900, month, day, hour, minute)
//   8     FD.LNK  link count
//   9-12  FD.SIZ  size in bytes (signed 32-bit)
//   13-15 FD.DCR  date of creation (year - 1900, month, day)
//   16-   FD.SEG  48 segments: 3 bytes first LSN, 2 bytes sector count
// A directory's contents are 32-byte entries: 29 bytes of name (bit 7 on the
// last character, first byte 0 for a deleted entry) and the 3-byte LSN of the
// child's descriptor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/bytes.h"
#include "disk/geometry.h"
#include "disk/os9/os9_names.h"

namespace brindle::os9 {

// LSN0 fields: offset and width.
inline constexpr std::size_t kDdTot = 0x00;  // 3
inline constexpr std::size_t kDdTks = 0x03;  // 1
inline constexpr std::size_t kDdMap = 0x04;  // 2
inline constexpr std::size_t kDdBit = 0x06;  // 2
inline constexpr std::size_t kDdDir = 0x08;  // 3
inline constexpr std::size_t kDdOwn = 0x0B;  // 2
inline constexpr std::size_t kDdAtt = 0x0D;  // 1
inline constexpr std::size_t kDdDsk = 0x0E;  // 2
inline constexpr std::size_t kDdFmt = 0x10;  // 1
inline constexpr std::size_t kDdSpt = 0x11;  // 2
inline constexpr std::size_t kDdRes = 0x13;  // 2
inline constexpr std::size_t kDdBt = 0x15;   // 3
inline constexpr std::size_t kDdBsz = 0x18;  // 2
inline constexpr std::size_t kDdDat = 0x1A;  // 5
inline constexpr std::size_t kDdNam = 0x1F;  // 32
inline constexpr std::size_t kDdRest = 0x3F;
inline constexpr std::size_t kDdRestBytes = 192;
inline constexpr std::size_t kDdDatBytes = 5;
inline constexpr std::size_t kDdNamBytes = kOs9VolumeNameWidth;
inline constexpr std::size_t kDdResBytes = 2;

inline constexpr std::int64_t kMapLsn = 1;

// File descriptor fields: offset and width.
inline constexpr std::size_t kFdAtt = 0;   // 1
inline constexpr std::size_t kFdOwn = 1;   // 2
inline constexpr std::size_t kFdDat = 3;   // 5
inline constexpr std::size_t kFdLnk = 8;   // 1
inline constexpr std::size_t kFdSiz = 9;   // 4
inline constexpr std::size_t kFdDcr = 13;  // 3
inline constexpr std::size_t kFdSeg = 16;
inline constexpr int kFdDatBytes = 5;
inline constexpr int kFdDcrBytes = 3;
inline constexpr std::size_t kFdSegBytes = kSectorSize - kFdSeg;  // 240: 48 segments
inline constexpr std::size_t kSegmentBytes = 5;  // 3 bytes first LSN, 2 bytes count

inline constexpr std::size_t kDirectoryEntryBytes = kOs9EntryNameWidth + 3;  // name, LSN
inline constexpr std::uint8_t kDirectoryAttribute = 0x80;

// The segment at byte `at` of a segment list (FD.SEG, or DirEntry::Chain).
inline std::int64_t SegmentLsn(std::string_view list, std::size_t at) {
  return BigEndian24(list, at);
}
inline std::int64_t SegmentSectors(std::string_view list, std::size_t at) {
  return BigEndian16(list, at + 3);
}
inline Bytes Segment(std::int64_t lsn, std::int64_t sectors) {
  Bytes b(kSegmentBytes, '\0');
  PutBigEndian(b, 0, static_cast<std::uint32_t>(lsn), 3);
  PutBigEndian(b, 3, static_cast<std::uint32_t>(sectors), 2);
  return b;
}

// The identification sector of an image, as read (shorter than a sector
// only when the image is); a field whose bytes are missing reads as 0.
// The setters change this copy; bytes() gives it back for writing.
class IdSector {
 public:
  explicit IdSector(std::string_view image) : b_(SliceBytes(image, 0, kSectorSize)) {}

  std::int64_t totalSectors() const { return BigEndian24(b_, kDdTot); }
  int trackSectors() const { return ByteAt(b_, kDdTks); }
  int mapBytes() const { return static_cast<int>(BigEndian16(b_, kDdMap)); }
  int sectorsPerBit() const { return static_cast<int>(BigEndian16(b_, kDdBit)); }
  std::int64_t rootLsn() const { return BigEndian24(b_, kDdDir); }
  int owner() const { return static_cast<int>(BigEndian16(b_, kDdOwn)); }
  int attributes() const { return ByteAt(b_, kDdAtt); }
  std::int16_t diskId() const { return static_cast<std::int16_t>(BigEndian16(b_, kDdDsk)); }
  int format() const { return ByteAt(b_, kDdFmt); }
  std::int16_t sectorsPerTrack() const {
    return static_cast<std::int16_t>(BigEndian16(b_, kDdSpt));
  }
  Bytes reserved() const { return SliceBytes(b_, kDdRes, kDdResBytes); }
  std::int64_t bootLsn() const { return BigEndian24(b_, kDdBt); }
  std::int16_t bootSize() const { return static_cast<std::int16_t>(BigEndian16(b_, kDdBsz)); }
  Bytes date() const { return SliceBytes(b_, kDdDat, kDdDatBytes); }
  Bytes name() const { return SliceBytes(b_, kDdNam, kDdNamBytes); }
  Bytes rest() const { return SliceBytes(b_, kDdRest, kDdRestBytes); }

  // The sectors before any file may lie: LSN0 and the allocation map.
  std::int64_t systemSectors() const {
    return kMapLsn + (std::int64_t{mapBytes()} + kSectorSize - 1) / kSectorSize;
  }

  // The fields a volume's settings may change. A short sector grows to a
  // whole one, its missing bytes 0, before the first change.
  void setTotalSectors(std::int64_t v) { put(kDdTot, static_cast<std::uint32_t>(v), 3); }
  void setTrackSectors(int v) { put(kDdTks, static_cast<std::uint32_t>(v), 1); }
  void setOwner(int v) { put(kDdOwn, static_cast<std::uint32_t>(v), 2); }
  void setAttributes(int v) { put(kDdAtt, static_cast<std::uint32_t>(v), 1); }
  void setDiskId(std::int16_t v) { put(kDdDsk, static_cast<std::uint16_t>(v), 2); }
  void setFormat(int v) { put(kDdFmt, static_cast<std::uint32_t>(v), 1); }
  void setSectorsPerTrack(std::int16_t v) { put(kDdSpt, static_cast<std::uint16_t>(v), 2); }
  // The identification sector dialog sets every field, numbers unsigned
  // (16-bit fields up to 65,535, 24-bit ones up to 16,777,215).
  void setMapBytes(std::uint32_t v) { put(kDdMap, v, 2); }
  void setSectorsPerBit(std::uint32_t v) { put(kDdBit, v, 2); }
  void setRootLsn(std::uint32_t v) { put(kDdDir, v, 3); }
  void setReserved(std::uint32_t v) { put(kDdRes, v, 2); }
  void setBootLsn(std::uint32_t v) { put(kDdBt, v, 3); }
  void setBootSize(std::uint32_t v) { put(kDdBsz, v, 2); }
  void setDate(std::string_view media) { putBytes(kDdDat, media, kDdDatBytes); }
  void setName(std::string_view media) { putBytes(kDdNam, media, kDdNamBytes); }

  const Bytes& bytes() const { return b_; }

 private:
  void put(std::size_t at, std::uint32_t v, int width) {
    b_.resize(kSectorSize, '\0');
    PutBigEndian(b_, at, v, width);
  }
  // The field's bytes, cut or padded with NUL bytes to its width.
  void putBytes(std::size_t at, std::string_view media, std::size_t width) {
    b_.resize(kSectorSize, '\0');
    Bytes field(media.substr(0, width));
    field.resize(width, '\0');
    b_.replace(at, width, field);
  }

  Bytes b_;
};

// A file descriptor sector as read; fields whose bytes are missing read as 0.
class Descriptor {
 public:
  explicit Descriptor(std::string_view fd) : fd_(fd) {}

  int attributes() const { return ByteAt(fd_, kFdAtt); }
  int owner() const { return static_cast<int>(BigEndian16(fd_, kFdOwn)); }
  Bytes modified() const { return SliceBytes(fd_, kFdDat, kFdDatBytes); }
  int links() const { return ByteAt(fd_, kFdLnk); }
  std::int32_t size() const { return static_cast<std::int32_t>(BigEndian32(fd_, kFdSiz)); }
  Bytes created() const { return SliceBytes(fd_, kFdDcr, kFdDcrBytes); }
  std::string_view segments() const {
    return fd_.size() > kFdSeg ? fd_.substr(kFdSeg, kFdSegBytes) : std::string_view();
  }

 private:
  std::string_view fd_;
};

}  // namespace brindle::os9
