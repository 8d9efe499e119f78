// The open disk image: one DiskInfo record and the directory table of
// DirEntry records that the image analysis fills and the grid, the viewers,
// the commands and the writers read and edit in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/image_bytes.h"

namespace brindle {

// File-system codes of DiskInfo::FileSystemType.
enum FileSystem : int { kDecb = 0, kDragonDos = 1, kOs9 = 2, kFlex = 3 };

// Capacity of the directory table: records 0 to 1,700.
inline constexpr int kMaxDirEntries = 1701;

// Bit 7 of DirEntry::Flags marks a deleted (free) entry in every file system.
inline constexpr std::uint8_t kDeletedFlag = 0x80;

// A date and time as seconds since 1970-01-01 00:00 (local, no zone); 0 means
// "no date".
using DateTime = std::int64_t;

struct DiskInfo {
  Bytes ImageHeader;        // container header (VDK header, DMK header) or empty
  // The working image, plain 256-byte sectors (changed only through
  // DiskData.edit() or an assignment), and with it the whole file as last
  // loaded or saved (DiskData.saved()).
  ImageBytes DiskData;
  // A DMK image's header and data as converted when it was opened or saved:
  // its change state, since the track file never equals them.
  Bytes DmkBaseline;
  Bytes AllocMap;           // allocation table as read from the image
  Bytes ComputedAllocMap;   // DragonDOS bitmap rebuilt from the directory
  // The sectors the last reading of the image found damage in, ascending,
  // as the allocation table now compares with the records (see
  // RefreshAllocationDamage); and among them those of the reading's other
  // findings, which no edit of the table mends.
  std::vector<std::int64_t> DamagedSectors;
  std::vector<std::int64_t> LastingDamagedSectors;
  int FileSystemType = 0;   // kDecb .. kFlex; -1 only while detecting
  std::string PcFolder;     // PC folder of the open image file (as the system names it)
  int Tracks = 0;
  int SectorsPerTrack = 0;
  int SectorsPerCluster = 0;  // OS-9 DD.BIT
  int Sides = 0;
  int EntryCount = 0;       // records of DirEntries in use
  int DeletedCount = 0;
  int ContinuationCount = 0;
  std::int64_t MaxEntries = 0;
  std::int64_t DataSectors = 0;
  std::int64_t TotalSectors = 0;
  std::int64_t UsedSectors = 0;
  std::int64_t TotalBytes = 0;
  std::int64_t OS9Owner = 0;
  int OS9Attributes = 0;
  std::int64_t OS9DiskId = 0;
  int OS9Format = 0;
  std::int64_t OS9Spt = 0;
  Bytes OS9Reserved;        // DD.RES, two raw bytes
  std::int64_t OS9BootLsn = 0;
  std::int64_t OS9BootSize = 0;
  Bytes OS9Lsn0Rest;        // LSN0 bytes 63..254
  DateTime DiskDate = 0;
  std::string DiskName;
  std::int64_t OS9RootLsn = 0;  // DD.DIR (3 bytes)
  Bytes FlexDirData;        // FLEX directory entry areas, 24 bytes per entry
  // Set by a change that touches only records (a rename or delete that
  // reaches the image with the commit before saving), so that it counts as
  // an unsaved change; cleared when an image is opened, reverted or saved.
  bool RecordsChanged = false;
};

struct DirEntry {
  std::string Name;
  std::string Ext;
  std::string FullName;
  std::uint8_t FileType = 0;   // 0 BASIC, 1 data, 2 machine language, 3 text
  char Format = '\0';          // 'A' ASCII, 'B' binary, NUL unknown
  std::uint8_t Flags = 0;      // bit 7: deleted
  Bytes Data;                  // the file's contents
  std::int64_t AllocUnits = 0;
  Bytes Chain;                 // allocation sequence
  std::int64_t Sectors = 0;
  std::int64_t Size = 0;       // size in bytes
  std::uint8_t NextEntry = 0;  // DragonDOS continuation entry
  std::string ErrorMark;       // non-empty: data holds a sector-error block
  std::int64_t Start = 0;      // first allocation unit
  std::int64_t LastSectorBytes = 0;
  std::uint8_t LastGranuleSectors = 0;
  Bytes Descriptor;            // OS-9 raw file descriptor
  std::uint8_t Attributes = 0;
  std::int64_t Owner = 0;
  int Links = 0;
  DateTime Modified = 0;
  DateTime Created = 0;
  int Depth = 0;

  bool deleted() const { return (Flags & kDeletedFlag) != 0; }
};

}  // namespace brindle
